/*
 * Maps themes, menu buttons, popups and custom actions to JSON. A DropdownButton can carry an
 * action and a popup, both optional strings, and a Popup nests its controls and its own buttons.
 * When an action runs, CustomActionArg carries the payload and the state of the controls;
 * GetPopupArg wraps that same document under a further id. The two free-form members of
 * CustomActionArg are normalized as they are written.
 */
#include "plugin/documents/window.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::plugin {
namespace {

// Builds a form that sets only the write function, leaving the other members of Form at their
// defaults. It writes the item in the usual way and then normalizes the resulting value, so the
// order in which keys were added to it doesn't show in the output.
template <class T>
json::Form<T> with_sorted_keys() {
    return {.write = [](const T& item) { return json::write(item).normalized(); }};
}

} // namespace

// A theme without a type key is a base theme, because the record for Theme defaults it to the
// member's initial value.
json::Form<ThemeType> describe(json::Tag<ThemeType>) {
    using enum ThemeType;
    return json::enumeration<ThemeType>("ThemeType", {{"base", Base}, {"overlay", Overlay}});
}

json::Form<Theme> describe(json::Tag<Theme>) {
    using T = Theme;
    return json::record("Theme",
                        json::defaulted("id", &T::id),
                        json::defaulted("name", &T::name),
                        json::defaulted("description", &T::description),
                        json::defaulted("type", &T::type),
                        json::defaulted("settings", &T::settings),
                        json::defaulted("color", &T::color));
}

json::Form<DropdownButtonLocation> describe(json::Tag<DropdownButtonLocation>) {
    using enum DropdownButtonLocation;
    return json::enumeration<DropdownButtonLocation>("DropdownButtonLocation",
                                                     {{"add_template_or_instance", AddTemplateOrInstance},
                                                      {"instance_launch", InstanceLaunch},
                                                      {"instance_update", InstanceUpdate},
                                                      {"instance_more_options", InstanceMoreOptions},
                                                      {"template_more_options", TemplateMoreOptions}});
}

// The plugin, location, icon and text are required, so location's initial value in the struct
// never replaces a missing key. Neither action nor popup is required, and the record accepts a
// button with both or with none.
json::Form<DropdownButton> describe(json::Tag<DropdownButton>) {
    using T = DropdownButton;
    return json::record("DropdownButton",
                        json::required("plugin", &T::plugin),
                        json::required("location", &T::location),
                        json::required("icon", &T::icon),
                        json::required("text", &T::text),
                        json::optional("color", &T::color),
                        json::optional("tip", &T::tip),
                        json::optional("action", &T::action),
                        json::optional("popup", &T::popup));
}

// All keys may be missing. A button without an action or closes key therefore has no action and
// doesn't close the popup.
json::Form<PopupButton> describe(json::Tag<PopupButton>) {
    using T = PopupButton;
    return json::record("PopupButton",
                        json::defaulted("title", &T::title),
                        json::defaulted("icon", &T::icon),
                        json::defaulted("closes", &T::closes),
                        json::defaulted("action", &T::action),
                        json::defaulted("active", &T::active));
}

json::Form<Popup> describe(json::Tag<Popup>) {
    using T = Popup;
    return json::record("Popup",
                        json::defaulted("plugin", &T::plugin),
                        json::defaulted("title", &T::title),
                        json::defaulted("title_icon", &T::title_icon),
                        json::defaulted("controls", &T::controls),
                        json::defaulted("buttons", &T::buttons));
}

// Both members with free-form values need the sorting form. The std::map already orders
// control_state by control id, but its values are arbitrary JSON that may hold objects of their
// own. The decltype keeps the form's type in step with the member if that changes.
json::Form<CustomActionArg> describe(json::Tag<CustomActionArg>) {
    using T = CustomActionArg;
    return json::record("CustomActionArg",
                        json::required("id", &T::id),
                        json::required("payload", &T::payload).with(with_sorted_keys<json::Value>()),
                        json::optional("related_id", &T::related_id),
                        json::required("control_state", &T::control_state)
                            .with(with_sorted_keys<decltype(T::control_state)>()));
}

// The payload is a complete CustomActionArg with its own id, not a raw value as in that type, so
// the JSON has an id at both levels.
json::Form<GetPopupArg> describe(json::Tag<GetPopupArg>) {
    using T = GetPopupArg;
    return json::record("GetPopupArg", json::required("id", &T::id), json::required("payload", &T::payload));
}

} // namespace zorv::plugin
