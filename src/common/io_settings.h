#pragma once

#include "base/files.h"
#include "platform/launcher_variables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

/// A key of `.zorv.json` and the environment variable that stands before it: ZORV_ and the key in capitals,
/// and one of the launcher's variables, which the tests keep out. Made at compile time, which holds both.
struct IoSetting {
    consteval IoSetting(std::string_view key, std::string_view variable) : key{key}, variable{variable} {
        constexpr std::string_view prefix = "ZORV_";
        bool named_by_key = variable.size() == prefix.size() + key.size() && variable.starts_with(prefix);
        for (std::size_t i = 0; named_by_key && i < key.size(); ++i)
            named_by_key =
                variable[prefix.size() + i] == (key[i] >= 'a' && key[i] <= 'z' ? key[i] - 'a' + 'A' : key[i]);
        if (!named_by_key)
            throw "the variable is ZORV_ and the key in capitals";
        if (std::ranges::find(platform::launcher_variables, variable) == platform::launcher_variables.end())
            throw "the variable is one of the launcher's";
    }

    std::string_view key;
    std::string_view variable;
};

namespace io_setting {
inline constexpr IoSetting config_path{"config_path", platform::variable::config_path};
inline constexpr IoSetting data_path{"data_path", platform::variable::data_path};
inline constexpr IoSetting link_method{"link_method", platform::variable::link_method};
inline constexpr IoSetting transfer_limit{"transfer_limit", platform::variable::transfer_limit};
} // namespace io_setting

/// The switches that steer where files are kept and how they are moved. Each comes from its
/// environment variable, else from `.zorv.json` in the home folder.
class IoConfig {
public:
    /// Reads the file. One that cannot be used is reported on standard error and counts as empty.
    static IoConfig load();

    /// What was wrong with the file, as reported.
    const std::optional<std::string>& problem() const { return problem_; }

    std::optional<std::string> text(const IoSetting& setting) const;
    std::size_t transfer_limit() const;
    LinkMethod link_method() const;

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::optional<std::int64_t> transfer_limit_;
    std::optional<std::string> problem_;
};

// These read the file once per process, and the environment on every call.
std::optional<std::string> get_io_setting(const IoSetting& setting);
/// How many transfers one batch runs at a time; at least 1.
std::size_t get_transfer_limit();
LinkMethod get_link_method();
/// What was wrong with the settings file that this process read, for the window to say again.
const std::optional<std::string>& io_settings_problem();

/// Makes `link` a link to `target`, or a copy of it, unless a file is already there. A link that the
/// system refuses becomes a copy.
void update_link(const fs::path& target, const fs::path& link, LinkMethod method = get_link_method());

} // namespace zorv
