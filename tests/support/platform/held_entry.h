#pragma once

#include <cstdint>
#include <filesystem>

namespace zorv::test {

/// While it lives, the file cannot be removed, not even by the superuser: it is marked immutable on Linux,
/// and held open without sharing its deletion on Windows. Where the file system allows neither, it is not
/// `in_force`, and a test that needs it passes over what needs it.
class HeldEntry {
public:
    explicit HeldEntry(const std::filesystem::path& file);
    ~HeldEntry();
    HeldEntry(const HeldEntry&) = delete;
    HeldEntry& operator=(const HeldEntry&) = delete;

    bool in_force() const { return in_force_; }

private:
    std::filesystem::path file_;
    bool in_force_ = false;
    std::intptr_t native_ = -1;
};

} // namespace zorv::test
