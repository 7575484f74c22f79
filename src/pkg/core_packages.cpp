/*
 * Builds the table of built-in packages and finds them by id. The helpers compose script text from
 * loader branches, which script() wraps in a meta block and an install routine, while
 * declarative() fills in a DeclarativePackage and serializes it, so both sorts end as text in a
 * CorePackage. The table is built on the first request and does not change afterwards. Many
 * entries name other entries in require or bundle instructions, so a changed id has to be changed
 * in those texts too.
 */
#include "pkg/core_packages.h"

#include "pkg/declarative.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

namespace zorv::pkg {
namespace {

constexpr std::string_view author = "Zorv Launcher";

// The id goes into CorePackage as a view, so it has to point at text that outlives the table, as
// the literals below do.
struct Heading {
    std::string_view id;
    std::string_view name;
    std::string_view description;
};

/// Without `install`, the package has no install routine, and so fails to evaluate.
CorePackage script(const Heading& heading, std::optional<std::string_view> install,
                   std::string_view more_meta = "") {
    // The name and description go between quotes unescaped, so neither may contain a double quote.
    // Braces are doubled only in the format string; an install text is an argument and keeps
    // single braces, as the one for optifine-support does. No semicolon is added after more_meta,
    // which has to end with its own.
    return {heading.id,
            PackageContentType::Script,
            fmt::format(R"(@meta {{ name "{}"; description "{}"; authors "{}"; {} }}{})",
                        heading.name,
                        heading.description,
                        author,
                        more_meta,
                        install ? fmt::format(" @install {{ {} }}", *install) : "")};
}

/// Runs the instructions of the first row that names the instance's loader, and fails on any other loader.
std::string by_loader(std::initializer_list<std::pair<std::string_view, std::string_view>> rows) {
    // Rows for fabric and quilt become: if loader fabric { ... finish; } if loader quilt { ...
    // finish; } fail unsupported_loader; Without the finish, a matching branch would run on into
    // the closing failure.
    std::string text;
    for (const auto& [loader, instructions] : rows)
        text += fmt::format("if loader {} {{ {} finish; }} ", loader, instructions);
    return text + "fail unsupported_loader;";
}

// The instructions for Fabric-like loaders may hold several statements, but the last needs its own
// semicolon, because by_loader puts finish straight after it.
std::string optifine_or(std::string_view on_fabric) {
    return by_loader({{"forgelike", R"(require "optifine-support";)"}, {"fabriclike", on_fabric}});
}

/// For a feature that the game has had itself since `version`.
std::string optifine_before(std::string_view version) {
    // The second line break ends the script comment; without it the version test would be part of
    // the comment. For 1.13 the test is "1.13+", which finishes with nothing installed. An older
    // game goes on to the loader rows, where a loader that is not Forge-like fails.
    return fmt::format("\n# Minecraft supports this itself since {}\n"
                       R"(if version "{}+" {{ finish; }} )",
                       version,
                       version) +
           by_loader({{"forgelike", R"(require "optifine-support";)"}});
}

// Fabric and Quilt need different packages, so they have a row each instead of one for fabriclike.
// Only the Forge row differs between the callers.
std::string kotlin(std::string_view on_forge) {
    return by_loader({{"forgelike", on_forge},
                      {"fabric", R"(require "fabric-language-kotlin";)"},
                      {"quilt", R"(require "quilt-kotlin-libraries";)"}});
}

// The pointer to member picks the metadata list that credits the author, so one helper serves
// packages with authors and those with maintainers. No addons are set, so such a package acts
// through its relations alone.
CorePackage declarative(const Heading& heading,
                        std::optional<std::vector<std::string>> PackageMetadata::*credit,
                        const LoaderMatch& loader, const DeclarativeRelations& relations) {
    DeclarativePackage document;
    document.meta.name = heading.name;
    document.meta.description = heading.description;
    document.meta.*credit = std::vector{std::string{author}};
    document.properties.supported_loaders = std::vector{loader};
    document.relations = relations;
    return {heading.id, PackageContentType::Declarative, document.serialize()};
}

// Each name is the id of another script in the table below. Through optifine_or these run on
// Fabric-like loaders only; on Forge-like ones optifine-support takes the place of them all.
constexpr std::string_view resource_pack_bundles = R"(
    bundle "animated-textures-support"; bundle "cem-support"; bundle "cit-support"; bundle "ctm-support";
    bundle "custom-colors-support"; bundle "custom-gui-support"; bundle "custom-sky-support";
    bundle "emissive-blocks-support"; bundle "emissive-entities-support"; bundle "hd-fonts-support";
    bundle "natural-textures-support"; bundle "random-entities-support"; bundle "splash-screen-support";
)";

// Nothing sorts this list, so a new entry has to be put in its place by id to keep the order that
// the header promises. A hyphen sorts before letters, which puts fabric-rendering-api before
// fabriclike-api.
std::vector<CorePackage> make_core_packages() {
    return {
        script({"animated-textures-support",
                "Animated Textures Support",
                "Installs mods to support animated textures in resource packs"},
               optifine_or(R"(require "animatica";)")),
        script({"cem-support",
                "Custom Entity Models Support",
                "Installs mods to support Custom Entity Models in resource packs"},
               optifine_or(R"(require "entity-model-features";)")),
        script({"cit-support",
                "Custom Item Textures Support",
                "Installs mods to support Custom Item Textures in resource packs"},
               optifine_or(R"(require "cit-resewn";)")),
        script({"ctm-support",
                "Connected Textures Support",
                "Installs mods to support Connected Textures in resource packs"},
               optifine_or(R"(require "continuity";)")),
        script({"custom-colors-support",
                "Custom Colors Support",
                "Installs mods to support custom colors in resource packs"},
               optifine_or(R"(require "colormatic";)")),
        script({"custom-gui-support",
                "Custom GUI Support",
                "Installs mods to support custom GUIs in resource packs"},
               optifine_or(R"(require "optigui";)")),
        script({"custom-sky-support",
                "Custom Skies Support",
                "Installs mods to support custom skies in resource packs"},
               optifine_or(R"(require "fabric-skyboxes" "fabric-skyboxes-interop";)")),
        script({"emissive-blocks-support",
                "Emissive Blocks Support",
                "Installs mods to support emissive blocks in resource packs"},
               optifine_or(R"(require "continuity";)")),
        script({"emissive-entities-support",
                "Emissive Entities Support",
                "Installs mods to support emissive entities in resource packs"},
               optifine_or(R"(require "entity-texture-features";)")),
        declarative({"fabric-rendering-api",
                     "Fabric Rendering API",
                     "Ensures compatability with mods that use the Fabric Rendering API"},
                    &PackageMetadata::authors,
                    LoaderMatch::FabricLike,
                    {.dependencies = {"fabriclike-api"}, .compats = {CompatPair{"sodium", "indium"}}}),
        script({"fabriclike-api", "Fabriclike API", "Installs the proper Fabric/Quilt API mod"},
               by_loader(
                   {{"fabric", R"(require "fabric-api";)"}, {"quilt", R"(require "quilted-fabric-api";)"}})),
        script({"fail", "Fail", "Automatically fails when this package is installed. Used for testing"},
               "fail;"),
        script({"hd-fonts-support",
                "HD Fonts Support",
                "Installs mods to ensure support for HD fonts in resource packs"},
               optifine_before("1.13")),
        script({"kotlin-support",
                "Kotlin Language Support",
                "Provides support for the Kotlin language for mods"},
               kotlin(R"(require "kotlin-for-forge";)")),
        script({"kotlin-support-forgelin",
                "Kotlin Language Support",
                "Provides support for the Kotlin language for mods, and installs Forgelin for Forge"},
               kotlin(R"(require "forgelin";)")),
        script({"kubejs-script-support",
                "KubeJS Script Support",
                "Adds support for loading and running KubeJS scripts"},
               R"(require "kubejs";)"),
        script({"natural-textures-support",
                "Natural Textures Support",
                "Installs mods to ensure support for natural textures in resource packs"},
               optifine_before("1.8")),
        script({"none", "None", "Does nothing; used for testing"}, std::nullopt),
        script({"optifine-resource-packs",
                "Optifine Resource Packs Support",
                "Bundles all the mods necessary to support features in Optifine resource packs"},
               optifine_or(resource_pack_bundles),
               R"(long_description "It is better to require the specific support packages you need for your )"
               R"(resource pack than all of them";)"),
        script({"optifine-support",
                "Optifine Support",
                "Installs Optifine and any necessary compatability mods"},
               R"(require <"optifine">; if loader fabriclike { require "optifabric"; })"),
        declarative({"quilt-standard-libraries",
                     "Quilt Standard Libraries",
                     "Ensures support for the Quilt Standard Libraries"},
                    &PackageMetadata::package_maintainers,
                    Loader::Quilt,
                    {.dependencies = {"qfapi-qsl"}}),
        declarative(
            {"quilted-fabric-api", "Quilted Fabric API", "Ensures support for the Quilted Fabric API"},
            &PackageMetadata::package_maintainers,
            Loader::Quilt,
            {.dependencies = {"qfapi-qsl"}}),
        script({"random-entities-support",
                "Random Entities Support",
                "Installs mods to support random entities in resource packs"},
               optifine_or(R"(require "entity-texture-features";)")),
        script({"shader-support", "Shader Support", "Installs mods to allow the loading of shader packs"},
               optifine_or(R"(require <"iris">;)")),
        script({"splash-screen-support",
                "Custom Splash Screen Support",
                "Installs mods to support custom splash screens in resource packs"},
               optifine_or(R"(require "puzzle";)")),
    };
}

} // namespace

std::span<const CorePackage> list_core_packages() {
    // The static is built once, even when several threads make the first call together. Spans and
    // pointers into it stay valid until static objects are destroyed at exit.
    static const auto packages = make_core_packages();
    return packages;
}

const CorePackage* find_core_package(std::string_view id) {
    const auto packages = list_core_packages();
    // A linear search, which does not depend on the table's order. The result points into the
    // static table, not into the local span, so it outlives this call.
    const auto found = std::ranges::find(packages, id, &CorePackage::id);
    return found == packages.end() ? nullptr : &*found;
}

} // namespace zorv::pkg
