/*
 * Keeps passkeys by account in one map and holds the mutex for the whole of each call, so threads
 * may look up, replace and drop entries at once.
 */
#include "app/passkey_cache.h"
#include "platform/mutex.h"

namespace zorv::app {

std::optional<std::string> PasskeyCache::find(const std::string& account) const {
    const MutexLock lock{mutex_};
    const auto found = passkeys_.find(account);
    // Hands out a copy, since a reference would outlive the lock.
    return found == passkeys_.end() ? std::nullopt : std::optional{found->second};
}

void PasskeyCache::remember(const std::string& account, std::string passkey) {
    const MutexLock lock{mutex_};
    passkeys_[account] = std::move(passkey);
}

void PasskeyCache::forget(const std::string& account) {
    const MutexLock lock{mutex_};
    passkeys_.erase(account);
}

} // namespace zorv::app
