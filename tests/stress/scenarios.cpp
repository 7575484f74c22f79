#include "stress/scenarios.h"

#include "auth/database.h"
#include "base/digest.h"
#include "base/files.h"
#include "game/file_locations.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/lockfile.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <random>
#include <set>

namespace zorv::test {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Key;
using testing::Pair;

constexpr std::string_view old_packages = R"("lamp@1", "plain@1", "gone")";
constexpr std::string_view new_packages = R"("lamp@2", "plain@2", "added")";

std::string config_text(const Paths& paths) {
    return read_file(launcher::get_config_path(paths));
}

} // namespace

platform::Command driver(std::string action, std::string instance) {
    return {ZORV_DRIVER, {std::move(action), std::move(instance)}};
}

FirstInstall::FirstInstall() {
    configure(settings);
    config_ = config_text(paths());
    remove_path(paths().data);
    write_file(game_dir() / "saves/Home/level.dat", "home");
}

void FirstInstall::expect_recovery() {
    EXPECT_EQ(config_text(paths()), config_);
    expect_whole_downloads(false);

    const auto report = launch_to_end();
    EXPECT_EQ(report.value_of("--username"), StandInMicrosoft::player_name);
    for (const auto& jar : report.all("classpath"))
        EXPECT_TRUE(path_exists(to_path(jar))) << jar;
    expect_whole_downloads(true);
    EXPECT_EQ(read_file(game_dir() / "saves/Home/level.dat"), "home");
}

void FirstInstall::expect_whole_downloads(bool all_of_them) const {
    const auto expect_whole = [&](const fs::path& file, const std::string& contents) {
        const auto found = read_file_if_present(file);
        EXPECT_TRUE(found ? *found == contents : !all_of_them) << file;
    };
    expect_whole(game::game_jar_path(paths(), StandInMojang::new_version), read_file(stand_in_game_jar()));
    for (const auto& [name, contents] : StandInMojang::usual_assets()) {
        const auto hash = hex_digest(DigestKind::Sha1, contents);
        if (!name.ends_with(".json"))
            expect_whole(game::asset_objects_dir(paths()) / hash.substr(0, 2) / hash, contents);
    }
}

CutShortFiles::CutShortFiles() {
    launch_game();
    const auto file = [&](const fs::path& path, std::string url) {
        files_[path] = {std::move(url), read_file(path)};
    };
    file(game::game_jar_path(paths(), StandInMojang::new_version), StandInMojang::game_jar_url());
    for (const auto* library : {"logger", "asm"}) {
        const auto path = fmt::format("org/example/{0}/1.0/{0}-1.0.jar", library);
        file(paths().libraries / path, StandInMojang::library_url(path));
    }
    for (const auto& [name, contents] : StandInMojang::usual_assets()) {
        const auto hash = hex_digest(DigestKind::Sha1, contents);
        file(game::asset_objects_dir(paths()) / hash.substr(0, 2) / hash, StandInMojang::asset_url(contents));
    }
}

std::vector<std::string> CutShortFiles::cut_some() {
    std::vector<std::string> urls;
    std::mt19937 random{std::random_device{}()};
    for (const auto& [path, file] : files_) {
        switch (random() % 3) {
        case 0: continue;
        case 1: fs::resize_file(path, 0); break;
        default: fs::resize_file(path, fs::file_size(path) / 2);
        }
        urls.push_back(file.first);
    }
    return urls;
}

void CutShortFiles::expect_repair(const std::vector<std::string>& urls) {
    web.forget_requests();
    launch_game();
    const auto asked = web.requested_urls();
    EXPECT_EQ(std::set(asked.begin(), asked.end()), std::set(urls.begin(), urls.end()));
    EXPECT_EQ(asked.size(), std::set(asked.begin(), asked.end()).size());
    for (const auto& [path, file] : files_)
        EXPECT_EQ(read_file(path), file.second) << path;
}

void AccountChange::expect_recovery() {
    EXPECT_THAT(launcher::open_config_file(paths()).accounts, Contains(Key("me")));
    EXPECT_NE(auth::AuthDatabase::open(paths().auth).get_valid_account("me"), nullptr);
    ASSERT_EQ(run(command()).error, "");
    EXPECT_EQ(launch_game().value_of("--username"), StandInMicrosoft::player_name);
    EXPECT_NE(auth::AuthDatabase::open(paths().auth).get_valid_account("me"), nullptr);
}

PackageUpdate::PackageUpdate() {
    shop_.add_mod("lamp", {{"1"}, {"2"}}).add_mod("gone").add_mod("added");
    const auto release = [&](std::string_view version) {
        const auto name = fmt::format("plain-{}.jar", version);
        return fmt::format(
            R"({{"content_versions": "{}", "filename": "plain.jar", "url": "{}", "hashes": {{"sha256": "{}"}}}})",
            version,
            shop_.add_file(name, name),
            hex_digest(DigestKind::Sha256, name));
    };
    shop_.add_declarative("plain",
                          fmt::format(R"({{"properties": {{"content_versions": ["1", "2"]}},
        "addons": {{"mod": {{"kind": "mod", "versions": [{}, {}]}}}}}})",
                                      release("1"),
                                      release("2")));

    write_file(game_dir() / "mods/mine.jar", "mine");
    want(old_packages);
    output.answer_yes_no(true);
    update(UpdateDepth::Full);
    want(new_packages);
}

void PackageUpdate::expect_recovery() {
    EXPECT_THAT(launcher::InstanceLockfile{game_dir() / "zorv_lock.json"}.contents().packages,
                AnyOf(ElementsAre(Key("gone"), Key("lamp"), Key("plain")),
                      ElementsAre(Key("added"), Key("lamp"), Key("plain"))));
    EXPECT_THAT(mods(), Contains(Pair("mine.jar", "mine")));

    const bool goes_back = std::random_device{}() % 2 == 0;
    if (goes_back)
        want(old_packages);
    ASSERT_EQ(run(driver("play")).error, "");
    if (!goes_back)
        return expect_updated_mods();
    EXPECT_EQ(mods(),
              (Files{{"gone-1.0.jar", "gone-1.0.jar"},
                     {"lamp-1.jar", "lamp-1.jar"},
                     {"mine.jar", "mine"},
                     {"plain.jar", "plain-1.jar"}}));
}

void PackageUpdate::expect_updated_mods() const {
    EXPECT_EQ(mods(),
              (Files{{"added-1.0.jar", "added-1.0.jar"},
                     {"lamp-2.jar", "lamp-2.jar"},
                     {"mine.jar", "mine"},
                     {"plain.jar", "plain-2.jar"}}));
}

void PackageUpdate::want(std::string_view packages) const {
    configure(fmt::format(R"({{"packages": [{}]}})", packages));
    use_repository(shop_.url());
}

Files PackageUpdate::mods() const {
    Files files;
    for (const auto& entry : fs::directory_iterator{game_dir() / "mods"})
        if (!is_work_file(entry))
            files[to_utf8(entry.path().filename())] = read_file(entry);
    return files;
}

ConfigSave::ConfigSave() : config_{config_text(paths())} {}

void ConfigSave::expect_recovery() {
    if (config_text(paths()) != config_) {
        EXPECT_THAT(instance_ids(), testing::UnorderedElementsAre("main", "added"));
    }
    EXPECT_EQ(run(driver("add", "later")).error, "");
    launch_game();
}

std::vector<std::string> ConfigSave::instance_ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, settings] : launcher::open_config_file(paths()).instances)
        ids.push_back(id);
    return ids;
}

} // namespace zorv::test
