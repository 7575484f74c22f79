#pragma once

#include <optional>
#include <string>

namespace zorv::platform {

/// The desktop's secret store (the Secret Service), through libsecret. The library is loaded when first
/// needed, so that the launcher starts and keeps its secrets in files where it is not installed.
///
/// Each secret is found by one attribute, here the path of the file that it stands for.
class SecretStore {
public:
    /// Why no store can be asked; nothing when one may be. Asking still fails where the desktop's session
    /// has no service.
    static std::optional<std::string> why_unavailable();

    /// Nothing when the store holds no secret for `file`.
    static std::optional<std::string> find(const std::string& file);
    /// Replaces any secret that the store holds for `file`.
    static void save(const std::string& file, const std::string& label, const std::string& secret);
};

} // namespace zorv::platform
