#include "support/platform/temporary_folder.h"

#include "platform/file_system.h"

#include <algorithm>
#include <random>

namespace zorv::test {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    do
        path_ = fs::temp_directory_path() / ("zorv-test-" + std::to_string(random()));
    while (!fs::create_directory(path_));
}

TemporaryFolder::~TemporaryFolder() {
    try {
        platform::remove_tree(path_);
    } catch (const std::system_error&) {
        // A child that is still ending may hold a file; that is no reason to fail the test.
    }
}

std::vector<std::string> files_below(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator{folder}) {
        if (platform::entry_kind(entry) == platform::EntryKind::Folder)
            continue;
        const auto relative = entry.path().lexically_relative(folder).generic_u8string();
        files.emplace_back(relative.begin(), relative.end());
    }
    std::ranges::sort(files);
    return files;
}

} // namespace zorv::test
