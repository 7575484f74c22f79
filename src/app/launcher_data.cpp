/*
 * Maps the interface's remembered state to and from one JSON file. The `describe` forms tell the
 * JSON helpers how each value is stored, and `read` and `change` share one path and one set of
 * storing options, so both find the same file. When either fails, `failure_message` turns the
 * error into text for the player.
 */
#include "app/launcher_data.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

namespace zorv::app {

// An icon is stored as a bare string, not as an object: the path `a.png` becomes `"a.png"`.
json::Form<InstanceIcon> describe(json::Tag<InstanceIcon>) {
    return {[](const json::Value& value) {
                return InstanceIcon{json::first_fit<std::string>(value, "InstanceIcon", json::expect_string)};
            },
            [](const InstanceIcon& icon) { return json::Value{icon.path}; }};
}

json::Form<LauncherData> describe(json::Tag<LauncherData>) {
    using Data = LauncherData;
    // These strings are the keys in the file, so renaming one loses what players have saved unless
    // the old key stays as an alias.
    return json::record("LauncherData",
                        json::defaulted("launcher_opened_before", &Data::launcher_opened_before),
                        json::defaulted("saved_instance_icons", &Data::saved_instance_icons),
                        json::defaulted("pinned_instances", &Data::pinned_instances).alias("pinned"),
                        json::defaulted("current_account", &Data::current_account).alias("current_user"),
                        json::defaulted("last_repository", &Data::last_repository),
                        json::defaulted("last_resolution_errors", &Data::last_resolution_errors),
                        json::defaulted("last_added_package", &Data::last_added_package),
                        json::defaulted("last_opened_instance", &Data::last_opened_instance),
                        json::defaulted("base_theme", &Data::base_theme).alias("theme"),
                        json::defaulted("overlay_themes", &Data::overlay_themes),
                        json::defaulted("zoom", &Data::zoom),
                        json::defaulted("custom_minecraft_dir", &Data::custom_minecraft_dir));
}

fs::path LauncherData::path(const fs::path& folder) {
    return folder / "launcher_data.json";
}

namespace {

constexpr json::Storing storing{
    .reading = {.open_context = "Failed to open file",
                .way_out = "fix or delete it; until then the launcher uses its defaults"},
};

} // namespace

LauncherData LauncherData::read(const fs::path& folder) {
    return json::read_file_if_present<LauncherData>(path(folder), storing.reading).value_or(LauncherData{});
}

bool LauncherData::change(const fs::path& folder, const std::function<void(LauncherData&)>& change,
                          const json::IfDamaged& if_damaged) {
    return json::update_file<LauncherData>(path(folder), storing, if_damaged, change).written;
}

MessageContents LauncherData::failure_message(std::string_view what, const Error& failure) {
    // The reader's sentence names the file and what to do, above the reason that it read.
    const auto& chain = failure.chain();
    auto text = fmt::format("{}{}", what, failure.message());
    // Compares addresses, not text: the sentence must be the outermost entry of the chain itself.
    // With the chain {"S", "R"} and `what` "W: ", the result is "S", then "W: R" on the next line.
    // A chain of one has no reason to put below, so it keeps the single line.
    if (failure.has_player_sentence() && chain.size() > 1 && &failure.player_sentence() == &chain.front())
        text = fmt::format("{}\n{}{}", chain[0], what, chain[1]);
    return {MessageContents::Text{TextKind::Error, std::move(text), std::make_shared<const Error>(failure)}};
}

} // namespace zorv::app
