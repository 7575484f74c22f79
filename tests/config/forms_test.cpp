/*
 * Checks the JSON forms of instances, templates and the whole configuration: what may be given,
 * what is written for it and which error a wrong value gets. Two helpers carry most of it, one for
 * texts that are read and written again, the other for texts that must be refused. Together the
 * cases fix the written form, so a change to a default, an old key name or a short form shows up
 * here.
 */
#include "config/written_config.h"

#include "support/base/failure_of.h"
#include "support/base/unset_keys.h"

#include <gmock/gmock.h>

namespace zorv::config {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// For a rewrite, expected is the JSON that is written; for a refusal, it is a part of the error
// message.
struct Case {
    std::string_view given;
    std::string_view expected;
};

// T cannot be deduced from the texts and has to be named at each call.
template <class T>
void expect_rewritten(std::initializer_list<Case> cases) {
    for (const auto& [given, written] : cases) {
        // The expected text is parsed and written again before the comparison, so its line breaks
        // and blanks do not count.
        EXPECT_EQ(json::to_text(json::read_text<T>(given)), json::to_text(json::parse(written))) << given;
        // What was written must also read back as the same value, so that saving loses nothing.
        EXPECT_EQ(json::read_text<T>(written), json::read_text<T>(given)) << given;
    }
}

template <class T>
void expect_refused(std::initializer_list<Case> cases) {
    // An input that is accepted by mistake fails here as well, since its result holds no such
    // message.
    for (const auto& refused : cases)
        EXPECT_THAT(test::failure_of([&] { json::read_text<T>(refused.given); }), HasSubstr(refused.expected))
            << refused.given;
}

TEST(InstanceForm, KeepsEverySettingInItsOrder) {
    // Given and expected are the same text, so nothing in it may be a value that is left out when
    // written or an older spelling. The two blanks in the jvm text must survive, and the null
    // banner, a key the form does not know, is kept too.
    constexpr auto everything = R"({
        "from": ["a", "b"], "type": "client", "name": "N", "icon": "i.png", "version": "latest_snapshot",
        "loader": "fabric@0.15",
        "launch": {"args": {"jvm": "-Xss4M  -Dx", "game": ["--demo"]}, "memory": {"min": "1G", "max": "4GB"},
                   "java": "zulu", "env": {"A": "1"}, "wrapper": {"cmd": "nice", "args": []},
                   "quick_play": {"type": "world", "world": "W"}, "use_log4j_config": true},
        "window": {"resolution": {"width": 800, "height": 600}}, "modpack": "m",
        "packages": ["a:b", {"id": "c"},
                     {"id": "d", "features": ["f"], "use_default_features": false, "permissions": "elevated",
                      "stability": "stable", "worlds": ["w"], "content_version": "1", "optional": true}],
        "datapack_folder": "d", "package_stability": "stable", "overrides": {"suppress": ["s"], "force": []},
        "dir": "none", "source_plugin": "p", "is_editable": true, "is_deletable": true, "custom_launch": true,
        "custom_logging_plugin": "l", "imported": true, "banner": null})";
    expect_rewritten<InstanceConfig>({{everything, everything}});

    // Guards the text above: a setting that the form knows but the text does not set is listed
    // here, so a new one has to be added to the text.
    EXPECT_THAT(test::unset_keys<InstanceConfig>(json::parse(everything)), IsEmpty());
}

TEST(InstanceForm, WritesOtherSpellingsInTheUsualOne) {
    // type is written even when it was not given, whereas null names, empty windows and false
    // flags vanish. Unknown keys are kept at the top level, the last one winning when repeated,
    // but dropped inside launch and packages. A launch that is written has its java key, null if
    // unset. A record may be given as a list by position: ["q", ["extra"], false] is the id, the
    // features and use_default_features.
    expect_rewritten<InstanceConfig>({
        {R"({"name": null, "launch": [], "window": {}, "from": [], "imported": false})", R"({"type": null})"},
        {R"({"game_dir": "g", "from": ["base"]})", R"({"from": "base", "type": null, "dir": "g"})"},
        {R"({"x": 1, "x": {"b": [1.5], "a": 2}, "banner": "b", "name": "N"})",
         R"({"type": null, "name": "N", "banner": "b", "x": {"a": 2, "b": [1.5]}})"},
        {R"({"launch": {"memory": "4G", "unknown": 1}})",
         R"({"type": null, "launch": {"memory": "4G", "java": null}})"},
        {R"({"launch": {"args": {"jvm": "", "game": []}}})",
         R"({"type": null, "launch": {"args": {"jvm": ""}, "java": null}})"},
        {R"({"packages": [{"req": "p", "note": 1}, ["q", ["extra"], false]]})",
         R"({"type": null, "packages": [{"id": "p"}, {"id": "q", "features": ["extra"], "use_default_features": false}]})"},
    });
}

TEST(InstanceForm, SaysWhatIsWrong) {
    // Old and new names are one key, so dir beside game_dir is a duplicate, as id beside req is
    // refused. null does not stand for a key left out: launch may be an empty list, as above, but
    // not null. Where a value may have several shapes, the error names the type as a whole and not
    // the part that failed.
    expect_refused<InstanceConfig>({
        {"[]", "expected struct InstanceConfig"},
        {R"({"dir": "a", "game_dir": "b"})", "duplicate field `dir`"},
        {R"({"from": null})", "untagged enum DeserListOrSingle"},
        {R"({"launch": null})", "expected struct LaunchConfig"},
        {R"({"launch": {"args": {"jvm": [1]}}})", "untagged enum Args"},
        {R"({"launch": {"memory": ["1G", "2G"]}})", "untagged enum LaunchMemory"},
        {R"({"launch": {"wrapper": []}})",
         "invalid length 0, expected struct WrapperCommand with 2 elements"},
        {R"({"launch": {"quick_play": null}})", "expected internally tagged enum QuickPlay"},
        {R"({"launch": {"quick_play": {"type": "server"}}})", "expected one of `world`, `realm`, `none`"},
        {R"({"window": {"resolution": {"width": -1, "height": 1}}})", "expected u32"},
        {R"({"version": 1.21})", "untagged enum MinecraftVersionDeser"},
        {R"({"type": "Client"})", "unknown variant `Client`, expected `client` or `server`"},
        {R"({"packages": [{"id": "a", "req": "a"}]})", "untagged enum PackageConfigDeser"},
    });
}

TEST(TemplateForm, KeepsTheShapeOfItsLoaderAndPackages) {
    // The loader and the packages are written in the shape they were given. The short shapes, a
    // bare loader and a plain list, stay short; the object shapes are filled up with every side,
    // null for a loader and an empty list for packages.
    expect_rewritten<TemplateConfig>({
        {"{}", R"({"type": null, "loader": null, "packages": []})"},
        {R"({"loader": "fabric", "x": 1, "packages": ["a"]})",
         R"({"type": null, "x": 1, "loader": "fabric", "packages": ["a"]})"},
        {R"({"loader": {}, "packages": {"global": ["a"]}})",
         R"({"type": null, "loader": {"client": null, "server": null},
             "packages": {"global": ["a"], "client": [], "server": []}})"},
    });
    expect_refused<TemplateConfig>({
        {R"({"name": 5, "loader": ["fabric"]})", "untagged enum TemplateLoaderConfiguration"},
        {R"({"packages": {"global": null}})", "untagged enum TemplatePackageConfiguration"},
    });
}

TEST(TemplateForm, LosesNothingThatWasSetInMemory) {
    // Begins in the short shapes, with one loader and one list for both sides.
    auto made =
        TemplateConfig::from_common({.loader = "fabric", .packages = {{.id = "a", .optional = true}}});
    // From here on the sides differ, which a bare loader and a plain list cannot express.
    made.loader.server = "paper";
    made.packages.client = {{.id = "b"}};

    // The writer therefore has to change to the long shapes by itself. The common loader is now
    // the client's, and the common packages are global. A package made with an id alone is written
    // bare, one with a setting as an object.
    EXPECT_EQ(json::to_text(made),
              R"({"type":null,"loader":{"client":"fabric","server":"paper"},)"
              R"("packages":{"global":[{"id":"a","optional":true}],"client":["b"],"server":[]}})");
}

TEST(ConfigForm, ReadsOldNamesAndWritesEveryKey) {
    // Every top-level key is written even if the input had none of them, and unknown ones such as
    // theme are dropped. users, default_user, profiles and global_profile are read as accounts,
    // default_account, templates and base_template. A base template that was given empty is
    // written as a template, one that was not given as null. An account type may be a name, a name
    // with null or an object; a name that is not known, "other", is kept.
    expect_rewritten<ConfigDeser>({
        {R"({"theme": 1})",
         R"({"accounts": {}, "default_account": null, "instances": {}, "instance_groups": {}, "templates": {},
             "base_template": null, "preferences": {"repositories": {}, "language": "persian"}})"},
        {R"({"users": {"a": {"microsoft": null}, "b": {"type": "microsoft", "note": 1}, "c": "other"},
             "default_user": "a", "profiles": {"t": {}}, "global_profile": {}, "instance_groups": {"g": ["i"]},
             "preferences": {"repositories": {"backup": [{"id": "r"}]}, "language": {"malay_jawi": null}}})",
         R"({"accounts": {"a": "microsoft", "b": {"type": "microsoft"}, "c": "other"}, "default_account": "a",
             "instances": {}, "instance_groups": {"g": ["i"]},
             "templates": {"t": {"type": null, "loader": null, "packages": []}},
             "base_template": {"type": null, "loader": null, "packages": []},
             "preferences": {"repositories": {"backup": [{"id": "r", "disable": false}]},
                             "language": "malay_jawi"}})"},
    });
    // Even two empty objects clash when they come under the old and the new name. An unknown
    // language is an error, unlike an unknown account type.
    expect_refused<ConfigDeser>({
        {R"({"accounts": {}, "users": {}})", "duplicate field `accounts`"},
        {R"({"accounts": {"a": 5}})", "untagged enum AccountConfig"},
        {R"({"preferences": {"language": "english"}})",
         "unknown variant `english`, expected one of `afrikaans`"},
        {R"({"preferences": {"repositories": {"preferred": [{}]}}})", "missing field `id`"},
    });
}

} // namespace
} // namespace zorv::config
