#include "app/minecraft_dir.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/reach.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/launcher_variables.h"

#include <map>

namespace zorv::app {
namespace {

void collect_json_files(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    for (auto entry = entries_or_none(folder, "a folder of versions that cannot be listed offers none");
         entry != fs::directory_iterator{};
         entry.increment(error)) {
        if (entry->is_directory(error))
            collect_json_files(entry->path(), files);
        else if (entry->path().extension() == ".json")
            files.push_back(entry->path());
    }
}

std::optional<std::string> string_member(const json::Value& document, std::string_view key) {
    const auto* member = document.find(key);
    const auto* text = member ? member->as<std::string>() : nullptr;
    return text ? std::optional{*text} : std::nullopt;
}

std::optional<std::string> loader_of(std::string_view main_class) {
    for (const char* loader : {"fabric", "neoforge", "forge"})
        if (contains(main_class, loader))
            return loader;
    return std::nullopt;
}

MinecraftDirVersion read_version(const std::string& name, const fs::path& file) {
    // Only two of its members are looked at, so the rest of a document, however large, is not built.
    static const json::NamedMembers looked_at{{"inheritsFrom", "mainClass"}, &json::Reach::kind};
    // A version whose document is broken is still listed.
    json::Value document;
    ignore_failure("a version whose document is broken is still listed",
                   [&] { document = json::parse(read_file(file), looked_at); });
    return {.name = name,
            .json_path = file,
            .jar_path = fs::path{file}.replace_extension(".jar"),
            .inherits_from = string_member(document, "inheritsFrom"),
            .loader = loader_of(string_member(document, "mainClass").value_or(""))};
}

} // namespace

fs::path minecraft_dir() {
    const auto chosen = platform::environment_variable(platform::variable::minecraft_dir);
    return chosen && !trim(*chosen).empty() ? to_path(*chosen) : platform::standard_game_folder();
}

void init_internal_dirs(const fs::path& game) {
    for (const auto& folder : {versions_dir(game), libraries_dir(game), assets_dir(game), game / "runtime"})
        with_context("Failed to create " + to_utf8(folder), [&] { create_folders(folder); });
}

std::vector<fs::path> list_version_json_files(const fs::path& folder) {
    std::vector<fs::path> files;
    collect_json_files(folder, files);
    return files;
}

std::vector<MinecraftDirVersion> list_minecraft_dir_versions(const fs::path& game) {
    std::map<std::string, fs::path> first_by_name;
    for (const auto& file : list_version_json_files(versions_dir(game)))
        first_by_name.emplace(path_text(file.stem()), file);

    std::vector<MinecraftDirVersion> versions;
    versions.reserve(first_by_name.size());
    for (const auto& [name, file] : first_by_name)
        versions.push_back(read_version(name, file));
    return versions;
}

} // namespace zorv::app
