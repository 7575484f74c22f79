/*
 * Builds the select options for package types, categories and repositories. Fixed tables decide
 * the order and wording of the first two, and offers() filters them by what the repository
 * declares. The values are the ids that the browse model's setters parse back.
 */
#include "gui/packages/package_options.h"

#include "gui/packages/package_presentation.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

using enum PackageCategory;

// The order here is the order shown. A type that is not listed never becomes an option, even if a
// repository declares it.
constexpr std::pair<PackageType, const char*> searchable_types[] = {
    {PackageType::Mod, "Mods"},
    {PackageType::ResourcePack, "Resource packs"},
    {PackageType::Datapack, "Datapacks"},
    {PackageType::Plugin, "Plugins"},
    {PackageType::Shader, "Shaders"},
    {PackageType::Modpack, "Modpacks"},
};

struct CategoryLook {
    PackageCategory category;
    const char* label;
    const char* icon;
};

// Also in display order, and a category needs a row here to be selectable. Icons may repeat, as
// "star" does for Fantasy and Magic, so only the value identifies an option.
constexpr CategoryLook category_looks[] = {
    {Adventure, "Adventure", "minecraft"},
    {Atmosphere, "Atmosphere", "sun"},
    {Audio, "Audio", "audio"},
    {Blocks, "Blocks", "box"},
    {Building, "Building", "honeycomb"},
    {Cartoon, "Cartoon", "palette"},
    {Challenge, "Challenge", "dumbbell"},
    {Combat, "Combat", "sword"},
    {Compatability, "Compatability", "link"},
    {Decoration, "Decoration", "couch"},
    {Economy, "Economy", "graph"},
    {Entities, "Entities", "animal"},
    {Equipment, "Equipment", "helmet"},
    {Exploration, "Exploration", "search"},
    {Extensive, "Extensive", "home"},
    {Fantasy, "Fantasy", "star"},
    {Fonts, "Fonts", "font"},
    {Food, "Food", "burger"},
    {GameMechanics, "Game Mechanics", "dice"},
    {Gui, "Gui", "diagram"},
    {Items, "Items", "fork"},
    {Language, "Language", "language"},
    {Library, "Library", "book"},
    {Lightweight, "Lightweight", "fullscreen"},
    {Magic, "Magic", "star"},
    {Minigame, "Minigame", "controller"},
    {Mobs, "Mobs", "animal"},
    {Multiplayer, "Multiplayer", "multiple_users"},
    {Optimization, "Optimization", "lightning"},
    {Realistic, "Realistic", "picture"},
    {Simplistic, "Simplistic", "box"},
    {Space, "Space", "moon"},
    {Social, "Social", "microphone"},
    {Storage, "Storage", "folder"},
    {Structures, "Structures", "building"},
    {Technology, "Technology", "server"},
    {Transportation, "Transportation", "bus"},
    {Tweaks, "Tweaks", "properties"},
    {Utility, "Utility", "gear"},
    {VanillaPlus, "Vanilla+", "plus"},
    {Worldgen, "Worldgen", "globe"},
};

QVariantMap option(const QString& value, const QString& label, const QString& icon) {
    return {{"value", value}, {"label", label}, {"icon", icon}};
}

} // namespace

QVariantList package_type_options(const pkg::RepoMetadata& repository) {
    QVariantList options;
    for (const auto& [type, label] : searchable_types) {
        const auto id = to_qt(to_string(type));
        // A default RepoMetadata declares no types, so it yields all six rows; one declaring only
        // shaders yields a single option.
        if (offers(repository.package_types, type))
            options.append(option(id, label, Assets::packageTypeIcon(id)));
    }
    return options;
}

QVariantList category_options(const pkg::RepoMetadata& repository) {
    QVariantList options;
    for (const auto& [category, label, icon] : category_looks)
        if (offers(repository.package_categories, category))
            options.append(option(to_qt(to_string(category)), label, icon));
    return options;
}

QVariantList repository_options(const std::map<std::string, pkg::RepoMetadata>& repositories) {
    // Its empty value is what set_repository() stores as no repository, so this entry lifts the
    // restriction. It is present even when the map is empty.
    QVariantList options{option("", "All repositories", "asterisk")};
    for (const auto& [id, repository] : repositories) {
        // The badge supplies the label, picture and any colours; the insert adds what a select
        // needs. The value is the map key, not the label, because the label may be a display name.
        auto entry = repository_badge(id, repository);
        entry.insert({{"value", to_qt(id)}, {"icon", "box"}});
        options.append(entry);
    }
    return options;
}

} // namespace zorv::gui
