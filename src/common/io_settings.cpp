/*
 * Looks up switches in the environment first, then in values loaded from the settings file. The
 * free functions share one IoConfig, built on first use and constant afterwards, so an edit to the
 * file takes effect only in a new process. Limits and method names that do not fit fall back to a
 * usable value without an error.
 */
#include "common/io_settings.h"

#include "base/error.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/folders.h"

namespace zorv {
namespace {

constexpr std::size_t default_transfer_limit = 32;

std::map<std::string, json::Value> read_settings_file(std::optional<std::string>& problem) {
    std::map<std::string, json::Value> settings;
    const auto error = attempt([&] {
        settings = json::read_file_if_present<decltype(settings)>(platform::home_folder() / ".zorv.json")
                       .value_or(decltype(settings){});
    });
    // The assignment did not happen, so the map is still empty and loading goes on without the
    // file.
    if (error) {
        problem = "Failed to load IO config from file: " + error->one_line();
        platform::write_standard_error(*problem + '\n');
    }
    return settings;
}

// Given an error code, the file check answers false for a path that does not exist, so a folder
// yet to be created still counts.
std::optional<std::string> from_environment(const IoSetting& setting) {
    auto value = platform::environment_variable(setting.variable);
    // The same variable may name the runtime configuration file, and is then no folder to write into.
    if (std::error_code ignored; value && setting.variable == io_setting::config_path.variable &&
                                 fs::is_regular_file(to_path(*value), ignored))
        return std::nullopt;
    return value;
}

const IoConfig& io_config() {
    // Other threads wait while the first caller loads, so a bad file is reported once.
    static const IoConfig config = IoConfig::load();
    return config;
}

} // namespace

IoConfig IoConfig::load() {
    IoConfig config;
    for (const auto& [key, value] : read_settings_file(config.problem_)) {
        if (const auto* text = value.as<std::string>())
            config.texts_.emplace(key, *text);
        else if (key == io_setting::transfer_limit.key)
            config.transfer_limit_ = json::try_read<std::int64_t>(value);
    }
    return config;
}

std::optional<std::string> IoConfig::text(const IoSetting& setting) const {
    if (auto value = from_environment(setting))
        return value;
    const auto found = texts_.find(setting.key);
    return found == texts_.end() ? std::nullopt : std::optional{found->second};
}

std::size_t IoConfig::transfer_limit() const {
    const auto text = from_environment(io_setting::transfer_limit);
    const auto limit = text ? parse_integer<std::int64_t>(*text) : transfer_limit_;
    // An empty optional compares less than 1, so "0", "-4" and "8x" in the variable all give 32,
    // even if the file holds a good number.
    return limit >= 1 ? static_cast<std::size_t>(*limit) : default_transfer_limit;
}

LinkMethod IoConfig::link_method() const {
    const auto name = text(io_setting::link_method).value_or("copy");
    if (name == "copy")
        return LinkMethod::Copy;
    // Any name but "copy" and "soft" means hard links.
    return name == "soft" ? LinkMethod::Soft : LinkMethod::Hard;
}

std::optional<std::string> get_io_setting(const IoSetting& setting) {
    return io_config().text(setting);
}

std::size_t get_transfer_limit() {
    return io_config().transfer_limit();
}

LinkMethod get_link_method() {
    return io_config().link_method();
}

// Loads the file if nothing has yet, so an empty result means that reading it raised no error.
const std::optional<std::string>& io_settings_problem() {
    return io_config().problem();
}

void update_link(const fs::path& target, const fs::path& link, LinkMethod method) {
    // A soft link would take a relative target from its own folder.
    if (!path_exists(link))
        link_file(fs::absolute(target), link, method);
}

} // namespace zorv
