/*
 * Turns the ids and settings that QML holds into picture sources, icon names, colours and display
 * names, mostly through constant tables. Loaders first pass through `Loader`, so that the tables
 * need only its ids; package types and plugins are looked up as they come. `PictureLoader` later
 * reads an `asset:` source from the built-in images. Nothing here keeps state.
 */
#include "gui/pictures/assets.h"

#include "common/loader.h"
#include "gui/qt_text.h"

#include <QUrl>

#include <span>

namespace zorv::gui {
namespace {

using Entry = std::pair<const char*, const char*>;

constexpr auto default_picture = "asset:default_instance";

// Keys are compared whole, so the neoforged icon needs a row for each of its two spellings, with
// and without the slash.
constexpr Entry built_in_icons[] = {
    {"builtin:/icons/fabric.png", "asset:fabric"},
    {"builtin:/icons/folia.png", "asset:folia"},
    {"builtin:/icons/forge.png", "asset:forge"},
    {"builtin:/icons/minecraft.png", "asset:minecraft"},
    {"builtin:/icons/neoforged.png", "asset:neoforge"},
    {"builtin:icons/neoforged.png", "asset:neoforge"},
    {"builtin:/icons/paper.png", "asset:paper"},
    {"builtin:/icons/quilt.png", "asset:quilt"},
    {"builtin:/icons/sponge.png", "asset:sponge"},
};

constexpr Entry loader_pictures[] = {
    {"vanilla", "asset:minecraft"},
    {"forge", "asset:forge"},
    {"neoforged", "asset:neoforge"},
    {"fabric", "asset:fabric"},
    {"quilt", "asset:quilt"},
    {"paper", "asset:paper"},
    {"sponge", "asset:sponge"},
    {"spongeforge", "asset:sponge"},
    {"folia", "asset:folia"},
};

// An id without a row, such as `vanilla`, gets the empty text from `loaderColor`.
constexpr Entry loader_colors[] = {
    {"forge", "#505c74"},
    {"neoforged", "#d6732f"},
    {"fabric", "#d4c9af"},
    {"quilt", "#dc29dd"},
    {"paper", "#fbfbfb"},
    {"sponge", "#f8ce0f"},
    {"spongeforge", "#f8ce0f"},
    {"folia", "#ff6576"},
};

constexpr Entry package_type_icons[] = {
    {"mod", "box_plus"},
    {"resource_pack", "palette"},
    {"datapack", "curly_braces"},
    {"plugin", "jigsaw"},
    {"shader", "sun"},
    {"bundle", "folder"},
    {"modpack", "honeycomb"},
};

constexpr Entry package_type_names[] = {
    {"mod", "Mod"},
    {"resource_pack", "Resource pack"},
    {"datapack", "Datapack"},
    {"plugin", "Plugin"},
    {"shader", "Shader"},
    {"bundle", "Bundle"},
    {"modpack", "Modpack"},
};

// These three have no row in `plugin_icons`, so `pluginIcon` gives just "box" for them.
constexpr Entry plugin_pictures[] = {
    {"fabric_quilt", "asset:fabric"}, {"paper", "asset:paper"}, {"sponge", "asset:sponge"}};

// clang-format off
constexpr Entry plugin_icons[] = {
    {"args", "text"},          {"automate", "gear"},             {"options", "gear"},
    {"config_split", "gear"},  {"backup", "download"},           {"better_jsons", "curly_braces"},
    {"cleanup", "trash"},      {"completions", "font"},          {"custom_files", "folder"},
    {"docs", "book"},          {"doctor", "heart"},              {"extra_versions", "curly_braces"},
    {"gamepad", "controller"}, {"glfw_fix", "heart"},            {"guardian", "helmet"},
    {"lang", "language"},      {"multiply", "honeycomb"},        {"octane", "lightning"},
    {"share", "popout"},       {"server_restart", "refresh"},    {"shortcut", "popout"},
    {"stats", "graph"},        {"skin_stealer", "multiple_users"},
    {"themes", "palette"},     {"webtools", "globe"},            {"weld", "link"},
};
// clang-format on

QString look_up(std::span<const Entry> table, const QString& key, const char* otherwise = "") {
    // Exact and case-sensitive; the first matching row wins.
    for (const auto& [candidate, value] : table)
        if (key == QLatin1String{candidate})
            return value;
    return otherwise;
}

// The keys of the loader tables have to be spelled as `id()` gives them, or their rows are never
// found.
QString canonical_id(const QString& loader) {
    return to_qt(Loader::from_str(loader.toStdString()).id());
}

} // namespace

// `builtin:/icons/forge.png` becomes `asset:forge`, a `builtin:` name without a row becomes the
// default picture, and other text, such as a path, passes unchanged.
QString Assets::iconSource(const QString& icon) {
    return icon.isEmpty() || icon.startsWith("builtin:") ? look_up(built_in_icons, icon, default_picture)
                                                         : icon;
}

QString Assets::webSource(const QString& address) {
    return address.isEmpty() || address.startsWith("http", Qt::CaseInsensitive) ? address : "http:";
}

QString Assets::avatarSource(const QString& uuid) {
    if (uuid.isEmpty())
        return "asset:default_skin";
    // Encoding keeps the id within one path segment: `a/b` becomes `a%2Fb`.
    return ZORV_AVATAR_SERVICE "/avatar/" + QUrl::toPercentEncoding(uuid) + "?overlay";
}

QString Assets::loaderPicture(const QString& loader) {
    return look_up(loader_pictures, canonical_id(loader), default_picture);
}

QString Assets::loaderName(const QString& loader) {
    return to_qt(Loader::from_str(loader.toStdString()).display_name());
}

QString Assets::loaderColor(const QString& loader) {
    return look_up(loader_colors, canonical_id(loader));
}

QString Assets::packageTypeIcon(const QString& type) {
    return look_up(package_type_icons, type, "box");
}

QString Assets::packageTypeName(const QString& type) {
    return look_up(package_type_names, type);
}

QString Assets::pluginPicture(const QString& plugin) {
    return look_up(plugin_pictures, plugin);
}

QString Assets::pluginIcon(const QString& plugin) {
    // A plugin without a row is judged by its name: `world_transfer` gives "cycle", `notes` gives
    // "box".
    return look_up(plugin_icons, plugin, plugin.contains("transfer") ? "cycle" : "box");
}

} // namespace zorv::gui

#include "moc_assets.cpp"
