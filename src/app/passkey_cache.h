#pragma once

#include "platform/mutex.h"

#include <map>
#include <optional>
#include <string>

namespace zorv::app {

/// The passkeys that have proved right in this run. They are never written anywhere.
class PasskeyCache {
public:
    std::optional<std::string> find(const std::string& account) const;
    void remember(const std::string& account, std::string passkey);
    void forget(const std::string& account);

private:
    mutable Mutex mutex_;
    std::map<std::string, std::string> passkeys_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::app
