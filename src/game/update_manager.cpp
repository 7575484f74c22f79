/*
 * Decides whether a file must be fetched again, with the cheap tests first: a forced update, then
 * existence and size, and last the digest, which needs the file's contents.
 */
#include "game/update_manager.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace zorv::game {
namespace {

/// A file that cannot be read is not intact.
bool has_digest(const fs::path& path, std::string_view sha1) {
    bool intact = false;
    // A failed read leaves before the assignment, so intact stays false and the file is fetched
    // again.
    ignore_failure("a file that cannot be read is not intact", [&] {
        intact = equals_ignoring_ascii_case(hex_digest_of_file(DigestKind::Sha1, path), sha1);
    });
    return intact;
}

} // namespace

bool UpdateManager::should_update_file(const fs::path& path) const {
    return depth == UpdateDepth::Force || !path_exists(path);
}

bool UpdateManager::should_update_hashed_file(const fs::path& path, std::string_view sha1,
                                              std::optional<std::uint64_t> size) const {
    if (depth == UpdateDepth::Force)
        return true;
    // Missing, or no file, as well.
    std::error_code unreadable;
    const auto found = fs::file_size(path, unreadable);
    if (unreadable || (size ? found != *size : found == 0))
        return true;
    // A blank digest trims to nothing and skips the check, so such a file is kept once its size
    // has passed.
    const auto digest = trim(sha1);
    return verifies_present && !digest.empty() && !has_digest(path, digest);
}

} // namespace zorv::game
