#include "support/platform/held_entry.h"

#include <windows.h>

namespace zorv::test {

HeldEntry::HeldEntry(const std::filesystem::path& file) : file_{file} {
    // Without FILE_SHARE_DELETE, nobody else can delete or rename it while this handle is open.
    const HANDLE handle = CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    native_ = reinterpret_cast<std::intptr_t>(handle);
    in_force_ = true;
}

HeldEntry::~HeldEntry() {
    if (in_force_)
        CloseHandle(reinterpret_cast<HANDLE>(native_));
}

} // namespace zorv::test
