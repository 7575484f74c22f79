#pragma once

#include "app/ops/items.h"
#include "common/pkg_request.h"
#include "plugin/documents/window.h"

#include <variant>

namespace zorv::gui {
namespace modal {

struct Config {
    app::ConfigTarget target;
};

struct Settings {
    /// "general" or "accounts".
    std::string tab = "general";
};

struct DeleteInstance {
    std::string id;
};

struct DeleteTemplate {
    std::string id;
};

struct Transfer {
    /// The instance to export. Without one, an instance is imported.
    std::optional<std::string> export_id{};
};

struct Migrate {};

struct Onboarding {};

struct InstallPackage {
    PkgRequest request;
};

struct CustomPopup {
    std::shared_ptr<const plugin::Popup> popup;
};

} // namespace modal

/// The dialog that the player has opened, if any. Those that a task opens are in `QuestionQueue`.
using ModalKind = std::variant<std::monostate, modal::Config, modal::Settings, modal::DeleteInstance,
                               modal::DeleteTemplate, modal::Transfer, modal::Migrate, modal::Onboarding,
                               modal::InstallPackage, modal::CustomPopup>;

} // namespace zorv::gui
