#include "platform/system.h"

#include "platform/windows/win32.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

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

/// An optional "+" and digits only, all of the text: "22631abc" is no build number.
bool is_build_of_11(std::string_view build) {
    constexpr DWORD first_build_of_11 = 22000;
    if (build.starts_with('+'))
        build.remove_prefix(1);
    DWORD number = 0;
    const auto [end, failure] = std::from_chars(build.data(), build.data() + build.size(), number);
    return !build.empty() && failure == std::errc{} && end == build.data() + build.size() &&
           number >= first_build_of_11;
}

/// What Windows says it is, whatever the program's manifest claims, which the older calls answer to.
std::optional<OSVERSIONINFOW> kernel_version() {
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    static const auto get_version = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (get_version == nullptr || get_version(&info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

const System& host_system() {
    return windows_system;
}

SystemVersion system_version() {
    // Windows 11 still calls itself 10; only the build tells them apart.
    auto build = version_text(L"CurrentBuildNumber");
    const auto kernel = kernel_version();
    if (build.empty() && kernel)
        build = std::to_string(kernel->dwBuildNumber);
    std::string major = "11";
    if (!is_build_of_11(build)) {
        const auto number = version_value<DWORD>(L"CurrentMajorVersionNumber", RRF_RT_REG_DWORD);
        // Before 10 the registry holds no major version, and 7 and 8 are 6.1 and 6.2 to Windows itself.
        if (number != 0)
            major = std::to_string(number);
        else if (kernel)
            major = std::to_string(kernel->dwMajorVersion) +
                    (kernel->dwMinorVersion == 0 ? "" : "." + std::to_string(kernel->dwMinorVersion));
        else
            major = version_text(L"CurrentVersion");
        if (major.empty())
            major = "0";
    }
    return {.version = major + " (" + build + ")", .edition = version_text(L"ProductName")};
}

bool runs_under_wine() {
    // Wine's own system library has a function that Windows's lacks.
    const HMODULE library = GetModuleHandleW(L"ntdll.dll");
    return library != nullptr && GetProcAddress(library, "wine_get_version") != nullptr;
}

// Its process heap is one for all threads, and gives back what is freed by itself.
void tune_allocator() {}

// Handles are not kept in a table that grows so.
void reserve_descriptors() {}

void release_free_memory() {}

} // namespace zorv::platform
