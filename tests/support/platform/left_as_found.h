#pragma once

#include <filesystem>
#include <optional>

namespace zorv::test {

/// For a test that has to write where the system itself looks, outside any temporary folder: at the end of
/// the scope, removes the outermost of `path` and the folders on the way to it that was missing at its start,
/// with all that was put there; where `path` already stood, nothing. So a test that fails halfway leaves the
/// later tests of its program, which share the system's folders, nothing of its own.
class LeftAsFound {
public:
    /// `path` is absolute.
    explicit LeftAsFound(const std::filesystem::path& path);
    LeftAsFound(const LeftAsFound&) = delete;
    LeftAsFound& operator=(const LeftAsFound&) = delete;
    ~LeftAsFound();

private:
    std::optional<std::filesystem::path> made_;
};

} // namespace zorv::test
