/*
 * Links to a folder with a plain symbolic link; a failure throws, so false is never returned.
 */
#include "support/platform/links.h"

namespace zorv::test {

bool try_link_folder(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::filesystem::create_directory_symlink(target, link);
    return true;
}

} // namespace zorv::test
