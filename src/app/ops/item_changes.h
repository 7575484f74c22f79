#pragma once

#include "app/operation.h"
#include "app/ops/items.h"
#include "common/window_text.h"

namespace zorv::app {

struct SaveConfig {
    /// Of an instance only `config.instance` is saved.
    config::TemplateConfig config;
    ConfigTarget target;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToSaveConfig), saying(window_msg::Saved)),
                .changes = InvalidateTarget::Items};
    }
};

/// A folder that deleting an instance leaves as it is.
struct KeptFolder {
    /// As the player would type it.
    std::string path;
    /// Other instances use it too. Otherwise it lies outside the launcher's instances folder.
    bool shared = false;

    bool operator==(const KeptFolder&) const = default;
};

/// Deletes the instance, and its files unless they are kept: then its success text names the folder.
struct DeleteInstance {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::DeleteInstance},
                .toasts = Toasts::said(saying(window_msg::FailedToDeleteInstance),
                                       saying(window_msg::InstanceDeleted)),
                .changes = InvalidateTarget::Items};
    }
};

/// What deleting the instance would keep, for its confirmation to say beforehand.
struct FetchKeptFolder {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::Items;
    std::optional<KeptFolder> run(Context& context) const;
    bool operator==(const FetchKeptFolder&) const = default;
};

struct DeleteTemplate {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToDeleteTemplate),
                                       saying(window_msg::TemplateDeleted)),
                .changes = InvalidateTarget::Items};
    }
};

enum class UpdateMode { All, Packages, Modpack };

struct UpdateInstance {
    std::string id;
    bool force = false;
    UpdateMode mode = UpdateMode::All;

    void run(Context& context) const;
    Reporting reporting() const;
};

/// Makes an instance of every version in the game's own folder that has none yet.
struct ImportMinecraftVersions {
    void run(Context& context) const;
    Reporting reporting() const { return {.changes = InvalidateTarget::Items}; }
};

} // namespace zorv::app
