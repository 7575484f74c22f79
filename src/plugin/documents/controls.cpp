#include "plugin/documents/controls.h"

#include "base/enum_order.h"
#include "base/json/choice.h"
#include "base/json/record.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace zorv::plugin {

namespace {

constexpr auto schema_kinds = names_in_variant_order<ControlSchema>(
    AlternativeName<BooleanSchema>{"boolean"}, AlternativeName<SectionSchema>{"section"},
    AlternativeName<ChoiceSchema>{"choice"}, AlternativeName<StringSchema>{"string"},
    AlternativeName<PathSchema>{"path"}, AlternativeName<NumberSchema>{"number"},
    AlternativeName<StringListSchema>{"string_list"}, AlternativeName<ListSchema>{"list"},
    AlternativeName<JsonSchema>{"json"}, AlternativeName<KeybindSchema>{"keybind"},
    AlternativeName<CopyButtonSchema>{"copy_button"});

/// The kinds by the numbers that documents may give them, which stay whatever the variant's order: each kind
/// once.
constexpr auto numbered_kinds = std::to_array<std::string_view>({"boolean",
                                                                 "section",
                                                                 "choice",
                                                                 "string",
                                                                 "path",
                                                                 "number",
                                                                 "string_list",
                                                                 "list",
                                                                 "json",
                                                                 "keybind",
                                                                 "copy_button"});
static_assert(numbered_kinds.size() == schema_kinds.size() &&
                  std::ranges::all_of(schema_kinds,
                                      [](std::string_view kind) {
                                          return std::ranges::count(numbered_kinds, kind) == 1;
                                      }),
              "a number for each kind of control");

/// The member `key` of a record, or in its array form the element at `position`.
json::Value* field_of(json::Value& record, std::string_view key, std::size_t position) {
    auto* elements = record.as<json::Array>();
    return elements && position < elements->size() ? &(*elements)[position] : record.find(key);
}

/// The controls within a list, and only those, may give their kind by its number.
std::vector<Control> read_list_fields(json::Value fields) {
    if (auto* controls = fields.as<json::Array>()) {
        for (auto& control : *controls) {
            auto* schema = field_of(control, "schema", 2);
            auto* kind = schema ? field_of(*schema, "type", 0) : nullptr;
            const auto* index = kind ? kind->as<std::uint64_t>() : nullptr;
            if (!index)
                continue;
            if (*index >= numbered_kinds.size())
                json::refuse(*kind,
                             fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}",
                                         *index,
                                         numbered_kinds.size()));
            *kind = numbered_kinds[*index];
        }
    }
    return json::read<std::vector<Control>>(fields);
}

} // namespace

json::Form<ChoiceVariant> describe(json::Tag<ChoiceVariant>) {
    using T = ChoiceVariant;
    return json::record("Variant",
                        json::optional("id", &T::id),
                        json::required("name", &T::name),
                        json::defaulted("description", &T::description),
                        json::defaulted("color", &T::color));
}

json::Form<ChoiceSchema> describe(json::Tag<ChoiceSchema>) {
    using T = ChoiceSchema;
    return json::record("variant ControlSchema::Choice",
                        json::required("variants", &T::variants),
                        json::defaulted("dropdown", &T::dropdown),
                        json::defaulted("multiple", &T::multiple));
}

json::Form<StringSchema> describe(json::Tag<StringSchema>) {
    return json::record("variant ControlSchema::String",
                        json::defaulted("lowercase", &StringSchema::lowercase));
}

json::Form<PathSchema> describe(json::Tag<PathSchema>) {
    return json::record("variant ControlSchema::Path", json::defaulted("directory", &PathSchema::directory));
}

json::Form<NumberSchema> describe(json::Tag<NumberSchema>) {
    using T = NumberSchema;
    return json::record("variant ControlSchema::Number",
                        json::optional("min", &T::min),
                        json::optional("max", &T::max),
                        json::required("step", &T::step),
                        json::defaulted("slider", &T::slider));
}

json::Form<ListSchema> describe(json::Tag<ListSchema>) {
    using T = ListSchema;
    return json::record(
        "variant ControlSchema::List",
        json::required("fields", &T::fields).with({read_list_fields, json::write<std::vector<Control>>}),
        json::defaulted("is_map", &T::is_map));
}

json::Form<CopyButtonSchema> describe(json::Tag<CopyButtonSchema>) {
    return json::record("variant ControlSchema::CopyButton", json::required("text", &CopyButtonSchema::text));
}

json::Form<ControlSchema> describe(json::Tag<ControlSchema>) {
    return json::tagged_by<ControlSchema>(
        "ControlSchema", "type", {schema_kinds.begin(), schema_kinds.end()});
}

json::Form<Control> describe(json::Tag<Control>) {
    using T = Control;
    return json::record("Control",
                        json::required("id", &T::id),
                        json::required("name", &T::name),
                        json::required("schema", &T::schema),
                        json::defaulted("default", &T::default_value),
                        json::defaulted("description", &T::description),
                        json::defaulted("color", &T::color),
                        json::defaulted("icon", &T::icon),
                        json::defaulted("section", &T::section),
                        json::defaulted("always_serialize", &T::always_serialize),
                        json::defaulted("side", &T::side));
}

json::Form<ConfigKind> describe(json::Tag<ConfigKind>) {
    using enum ConfigKind;
    return json::enumeration<ConfigKind>(
        "ConfigKind", {{"instance", Instance}, {"template", Template}, {"base_template", BaseTemplate}});
}

json::Form<AddInstanceConfigControlsArg> describe(json::Tag<AddInstanceConfigControlsArg>) {
    using T = AddInstanceConfigControlsArg;
    return json::record("AddInstanceConfigControlsArg",
                        json::optional("id", &T::id),
                        json::required("kind", &T::kind),
                        json::optional("plugin", &T::plugin));
}

json::Form<AddInstanceConfigControlsResult> describe(json::Tag<AddInstanceConfigControlsResult>) {
    return json::record("AddInstanceConfigControlsResult",
                        json::defaulted("controls", &AddInstanceConfigControlsResult::controls));
}

} // namespace zorv::plugin
