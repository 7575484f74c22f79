#pragma once

#include "base/files.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

/// The switches that steer where files are kept and how they are moved. Each comes from its
/// environment variable (ZORV_ and the key in capitals), else from `.zorv.json` in the home folder.
class IoConfig {
public:
    /// Reads the file. One that cannot be used is reported on standard error and counts as empty.
    static IoConfig load();

    /// What was wrong with the file, as reported.
    const std::optional<std::string>& problem() const { return problem_; }

    std::optional<std::string> text(std::string_view key) const;
    std::size_t transfer_limit() const;
    LinkMethod link_method() const;

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::optional<std::int64_t> transfer_limit_;
    std::optional<std::string> problem_;
};

// These read the file once per process, and the environment on every call.
std::optional<std::string> get_io_setting(std::string_view key);
/// How many transfers one batch runs at a time; at least 1.
std::size_t get_transfer_limit();
LinkMethod get_link_method();
/// What was wrong with the settings file that this process read, for the window to say again.
const std::optional<std::string>& io_settings_problem();

/// Makes `link` a link to `target`, or a copy of it, unless a file is already there. A link that the
/// system refuses becomes a copy.
void update_link(const fs::path& target, const fs::path& link, LinkMethod method = get_link_method());

} // namespace zorv
