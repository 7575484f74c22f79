#pragma once

#include "platform/utf8.h"

#include <vector>

namespace zorv::test {

/// An empty folder that is removed, with all it holds, at the end of a test.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const {
        return path_ / platform::to_path(relative);
    }

private:
    std::filesystem::path path_;
};

/// Everything below `folder` that is not itself a folder, as sorted relative paths with forward slashes.
std::vector<std::string> files_below(const std::filesystem::path& folder);

} // namespace zorv::test
