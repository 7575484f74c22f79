#pragma once

#include "base/json/form.h"
#include "plugin/documents/controls.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// What plugins add to the window: themes, menu entries, popups and the actions behind them.

namespace zorv::plugin {

/// A base theme is a whole look; overlays are laid over it.
enum class ThemeType { Base, Overlay };

struct Theme {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    ThemeType type = ThemeType::Base;
    /// A palette as JSON text, which is not read until the theme is applied.
    std::string settings;
    std::string color;
};

enum class DropdownButtonLocation {
    AddTemplateOrInstance,
    InstanceLaunch,
    InstanceUpdate,
    InstanceMoreOptions,
    TemplateMoreOptions
};

struct DropdownButton {
    /// The plugin that a press calls.
    std::string plugin;
    DropdownButtonLocation location = DropdownButtonLocation::AddTemplateOrInstance;
    std::string icon;
    std::string text;
    std::optional<std::string> color;
    std::optional<std::string> tip;
    std::optional<std::string> action;
    std::optional<std::string> popup;
};

struct PopupButton {
    std::string title;
    std::string icon;
    /// Counts only for a button without an action.
    bool closes = false;
    std::optional<std::string> action;
    /// Drawn with emphasis.
    bool active = false;
};

struct Popup {
    /// The plugin that its buttons call.
    std::string plugin;
    std::string title;
    std::string title_icon;
    std::vector<Control> controls;
    std::vector<PopupButton> buttons;
};

struct CustomActionArg {
    std::string id;
    json::Value payload;
    /// The instance or template whose menu started the action.
    std::optional<std::string> related_id;
    /// The values in the popup's controls, by their ids.
    std::map<std::string, json::Value> control_state;
};

struct GetPopupArg {
    std::string id;
    CustomActionArg payload;
};

json::Form<ThemeType> describe(json::Tag<ThemeType>);
json::Form<Theme> describe(json::Tag<Theme>);
json::Form<DropdownButtonLocation> describe(json::Tag<DropdownButtonLocation>);
json::Form<DropdownButton> describe(json::Tag<DropdownButton>);
json::Form<PopupButton> describe(json::Tag<PopupButton>);
json::Form<Popup> describe(json::Tag<Popup>);
json::Form<CustomActionArg> describe(json::Tag<CustomActionArg>);
json::Form<GetPopupArg> describe(json::Tag<GetPopupArg>);

} // namespace zorv::plugin
