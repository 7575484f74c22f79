#include "platform/opener.h"

#include "platform/windows/win32.h"

#include <objbase.h>
#include <shellapi.h>

namespace zorv::platform {

void open_with_system(std::string_view target) {
    refuse_nul(target);
    const auto wide = widen(target);
    SHELLEXECUTEINFOW request{.cbSize = sizeof request,
                              .fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI,
                              .lpFile = wide.c_str(),
                              .nShow = SW_SHOWNORMAL};

    // The shell's handlers are COM objects, and this may be any of our threads.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const bool opened = ShellExecuteExW(&request);
    const auto error = last_error();
    if (SUCCEEDED(com))
        CoUninitialize();
    if (!opened)
        throw std::system_error{error, std::string{target}};
}

} // namespace zorv::platform
