#include "platform/data_protection.h"

#include "platform/windows/win32.h"

#include <wincrypt.h>

#include <memory>
#include <optional>

namespace zorv::platform {
namespace {

/// Without an `error`, the system's own.
std::string transform(auto function, std::string bytes, std::string_view failure,
                      std::optional<std::errc> error = std::nullopt) {
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB output{};
    if (!function(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
        if (error)
            throw_error(*error, std::string{failure});
        throw_last_error(failure);
    }
    const std::unique_ptr<BYTE, decltype(&LocalFree)> owner{output.pbData, LocalFree};
    return {reinterpret_cast<const char*>(output.pbData), output.cbData};
}

} // namespace

std::string protect_for_user(std::string_view secret, const fs::path&) {
    return transform(CryptProtectData, std::string{secret}, "The data cannot be protected");
}

std::string unprotect_for_user(std::string_view sealed, const fs::path&) {
    return transform(CryptUnprotectData,
                     std::string{sealed},
                     "The data is damaged or was protected for another user",
                     std::errc::bad_message);
}

std::string user_protection_in_use(const fs::path&) {
    return "The data of the current user is protected by Windows for the user's logon";
}

} // namespace zorv::platform
