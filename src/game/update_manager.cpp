#include "game/update_manager.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace zorv::game {
namespace {

/// A file that cannot be read is not intact.
bool is_intact(const fs::path& path, std::string_view sha1) {
    bool intact = false;
    ignore_failure([&] {
        intact = sha1.empty() ? fs::file_size(path) > 0
                              : equals_ignoring_ascii_case(hex_digest_of_file(DigestKind::Sha1, path), sha1);
    });
    return intact;
}

} // namespace

bool UpdateManager::should_update_file(const fs::path& path) const {
    return depth == UpdateDepth::Force || !path_exists(path);
}

bool UpdateManager::should_update_hashed_file(const fs::path& path, std::string_view sha1) const {
    return should_update_file(path) || (verifies_present && !is_intact(path, trim(sha1)));
}

} // namespace zorv::game
