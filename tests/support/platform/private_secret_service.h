#pragma once

#include "platform/process.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::test {

/// A Secret Service that no desktop shares: a session bus of its own and an unlocked keyring in a temporary
/// folder. While it lives, DBUS_SESSION_BUS_ADDRESS names its bus.
///
///     std::string why;
///     const auto service = PrivateSecretService::start(why);
///     if (!service)
///         GTEST_SKIP() << why;
class PrivateSecretService {
public:
    /// Nothing where it cannot be started, with the reason in `why`.
    static std::unique_ptr<PrivateSecretService> start(std::string& why);

    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;
    ~PrivateSecretService();

private:
    PrivateSecretService() = default;

    TemporaryFolder folder_;
    std::vector<platform::Child> daemons_;
    std::optional<ScopedVariable> address_;
};

} // namespace zorv::test
