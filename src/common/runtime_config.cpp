#include "common/runtime_config.h"

#include "base/damaged_file.h"
#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/launcher_variables.h"

namespace zorv {
namespace {

std::optional<fs::path> user_folder() {
    constexpr std::pair<std::string_view, std::string_view> places[]{
        {"APPDATA", "ZorvLauncher"},
        {platform::variable::config_home, "zorv-launcher"},
        {"HOME", ".config/zorv-launcher"},
    };
    // An empty or relative value names no folder of the user's, but one below the working folder.
    for (const auto& [variable, below] : places)
        if (const auto folder = platform::environment_variable(variable);
            folder && to_path(*folder).is_absolute())
            return to_path(*folder) / to_path(below);
    return std::nullopt;
}

std::optional<ZorvRuntimeConfig> read_candidate(const fs::path& path, std::vector<std::string>* problems) {
    std::optional<std::string> text;
    if (attempt([&] { text = read_file_if_present(path); }) || !text)
        return std::nullopt;

    // Junk bytes are as much a damaged file as bad JSON, and as much worth saying.
    std::optional<ZorvRuntimeConfig> config;
    const auto error = attempt([&] {
        if (!is_valid_utf8(*text))
            fail("The file is not UTF-8 text");
        config = json::read_text<ZorvRuntimeConfig>(*text);
    });
    if (error) {
        // The way out stands on a line of its own, above the line that says what was wrong.
        auto problem = fmt::format("{}\nZorv Launcher config '{}' is invalid: {}; using defaults",
                                   damaged_file_message(path),
                                   to_utf8(path),
                                   error->one_line());
        platform::write_standard_error(problem + '\n');
        if (problems)
            problems->push_back(std::move(problem));
    }
    return config;
}

struct Loaded {
    std::vector<std::string> problems;
    ZorvRuntimeConfig config = load_runtime_config(&problems);
};

const Loaded& loaded() {
    static const Loaded loaded;
    return loaded;
}

} // namespace

const ZorvRuntimeConfig& runtime_config() {
    return loaded().config;
}

const std::vector<std::string>& runtime_config_problems() {
    return loaded().problems;
}

std::vector<fs::path> runtime_config_candidates() {
    const auto name = to_path(runtime_config_file_name);
    std::vector<fs::path> candidates;
    if (const auto file = platform::environment_variable(platform::variable::config_path))
        candidates.push_back(to_path(*file));
    // A folder that the system cannot name is left out.
    ignore_failure("a program folder that the system cannot name is left out", [&] {
        const auto folder = platform::executable_path().parent_path();
        candidates.push_back(folder / name);
        candidates.push_back(folder / "resources" / name);
    });
    if (const auto folder = user_folder())
        candidates.push_back(*folder / name);
    ignore_failure("a working folder that the system cannot name is left out",
                   [&] { candidates.push_back(fs::current_path() / name); });
    return candidates;
}

ZorvRuntimeConfig load_runtime_config(std::vector<std::string>* problems) {
    for (const auto& path : runtime_config_candidates())
        if (auto config = read_candidate(path, problems))
            return *std::move(config);
    return {};
}

static json::Form<LauncherIdentity> describe(json::Tag<LauncherIdentity>) {
    return json::record("LauncherIdentity",
                        json::defaulted("name", &LauncherIdentity::name),
                        json::defaulted("version", &LauncherIdentity::version));
}

static json::Form<ApiEndpoints> describe(json::Tag<ApiEndpoints>) {
    return json::record(
        "ApiEndpoints",
        json::defaulted("modrinth_api", &ApiEndpoints::modrinth_api),
        json::defaulted("curseforge_api", &ApiEndpoints::curseforge_api),
        json::defaulted("minecraft_version_manifest", &ApiEndpoints::minecraft_version_manifest),
        json::defaulted("fabric_meta", &ApiEndpoints::fabric_meta),
        json::defaulted("quilt_meta", &ApiEndpoints::quilt_meta),
        json::defaulted("neoforge_versions", &ApiEndpoints::neoforge_versions),
        json::defaulted("neoforge_maven", &ApiEndpoints::neoforge_maven));
}

static json::Form<RepositoryEndpoint> describe(json::Tag<RepositoryEndpoint>) {
    return json::record("RepositoryEndpoint",
                        json::defaulted("id", &RepositoryEndpoint::id),
                        json::defaulted("url", &RepositoryEndpoint::url),
                        json::defaulted("enabled", &RepositoryEndpoint::enabled));
}

static json::Form<UpdateSettings> describe(json::Tag<UpdateSettings>) {
    return json::record("UpdateSettings",
                        json::defaulted("enabled", &UpdateSettings::enabled),
                        json::defaulted("check_on_startup", &UpdateSettings::check_on_startup),
                        json::defaulted("manifest_url", &UpdateSettings::manifest_url));
}

json::Form<ZorvRuntimeConfig> describe(json::Tag<ZorvRuntimeConfig>) {
    return json::record("ZorvRuntimeConfig",
                        json::defaulted("launcher", &ZorvRuntimeConfig::launcher),
                        json::defaulted("apis", &ZorvRuntimeConfig::apis),
                        json::defaulted("repositories", &ZorvRuntimeConfig::repositories),
                        json::defaulted("plugin_registry_url", &ZorvRuntimeConfig::plugin_registry_url),
                        json::defaulted("updates", &ZorvRuntimeConfig::updates));
}

} // namespace zorv
