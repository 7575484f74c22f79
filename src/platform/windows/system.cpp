#include "platform/system.h"

#include "platform/windows/win32.h"

#include <array>
#include <charconv>

namespace zorv::platform {
namespace {

/// All zeroes when it cannot be read.
template <class Value>
Value version_value(const wchar_t* name, DWORD type) {
    Value value{};
    DWORD size = sizeof value;
    const auto status = RegGetValueW(HKEY_LOCAL_MACHINE,
                                     LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion)",
                                     name,
                                     type,
                                     nullptr,
                                     &value,
                                     &size);
    return status == ERROR_SUCCESS ? value : Value{};
}

std::string version_text(const wchar_t* name) {
    return narrow(version_value<std::array<wchar_t, 256>>(name, RRF_RT_REG_SZ).data());
}

} // namespace

const System& host_system() {
    return windows_system;
}

SystemVersion system_version() {
    // Windows 11 still calls itself 10; only the build tells them apart.
    constexpr DWORD first_build_of_11 = 22000;
    const auto build = version_text(L"CurrentBuildNumber");
    DWORD number = 0;
    std::from_chars(build.data(), build.data() + build.size(), number);
    const DWORD major = number >= first_build_of_11
                            ? 11
                            : version_value<DWORD>(L"CurrentMajorVersionNumber", RRF_RT_REG_DWORD);
    return {.version = std::to_string(major) + " (" + build + ")", .edition = version_text(L"ProductName")};
}

} // namespace zorv::platform
