#pragma once

#include "app/launcher_data.h"
#include "app/operation.h"
#include "config/language.h"

namespace zorv::app {

/// The defaults, with a message, when the file is damaged.
struct FetchLauncherData {
    static constexpr auto depends_on = InvalidateTarget::LauncherData;
    LauncherData run(Context& context) const;
    bool operator==(const FetchLauncherData&) const = default;
};

struct ChangeLauncherData {
    /// Applied to what the file holds by then, on a worker thread.
    std::function<void(LauncherData&)> change;

    void run(Context& context) const;
};

/// Stores the settings that are set here, and leaves the rest of the launcher data as it finds it.
struct SaveSettings {
    std::optional<std::string> base_theme{};
    std::optional<std::vector<std::string>> overlay_themes{};
    std::optional<double> zoom{};
    /// Empty for the standard folder.
    std::optional<std::string> game_folder{};

    void run(Context& context) const;
    Reporting reporting() const {
        return {.changes = game_folder ? InvalidateTarget::Versions | InvalidateTarget::Items
                                       : InvalidateTarget::None};
    }
};

struct FetchPreferences {
    static constexpr auto depends_on = InvalidateTarget::Preferences;
    config::Language run(Context& context) const;
    bool operator==(const FetchPreferences&) const = default;
};

struct SavePreferences {
    config::Language language{};

    void run(Context& context) const;
    Reporting reporting() const { return {.changes = InvalidateTarget::Preferences}; }
};

enum class DirectoryTarget { Data, Config, Instance };

/// Opens a folder in the system's file browser.
struct ShowDirectory {
    DirectoryTarget target = DirectoryTarget::Data;
    std::string instance_id{};

    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::Opening}}; }
};

} // namespace zorv::app
