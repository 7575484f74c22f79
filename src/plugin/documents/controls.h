#pragma once

#include "base/json/form.h"
#include "common/side.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The settings that plugins add to the configuration editor and to their popups.

namespace zorv::plugin {

struct Control;

struct ChoiceVariant {
    std::optional<std::string> id;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> color;
};

struct BooleanSchema {};

struct SectionSchema {};

struct ChoiceSchema {
    std::vector<ChoiceVariant> variants;
    bool dropdown = false;
    bool multiple = false;
};

struct StringSchema {
    bool lowercase = false;
};

struct PathSchema {
    bool directory = false;
};

struct NumberSchema {
    std::optional<float> min;
    std::optional<float> max;
    float step = 1;
    bool slider = false;
};

struct StringListSchema {};

struct ListSchema {
    std::vector<Control> fields;
    bool is_map = false;
};

struct JsonSchema {};

struct KeybindSchema {};

struct CopyButtonSchema {
    std::string text;
};

using ControlSchema =
    std::variant<BooleanSchema, SectionSchema, ChoiceSchema, StringSchema, PathSchema, NumberSchema,
                 StringListSchema, ListSchema, JsonSchema, KeybindSchema, CopyButtonSchema>;

struct Control {
    /// Where its value is kept: a path of object keys, separated by ".".
    std::string id;
    std::string name;
    ControlSchema schema;
    std::optional<json::Value> default_value;
    std::optional<std::string> description;
    std::optional<std::string> color;
    std::optional<std::string> icon;
    std::optional<std::string> section;
    bool always_serialize = false;
    /// Nothing means both.
    std::optional<Side> side;
};

enum class ConfigKind { Instance, Template, BaseTemplate };

struct AddInstanceConfigControlsArg {
    std::optional<std::string> id;
    ConfigKind kind = ConfigKind::Instance;
    std::optional<std::string> plugin;
};

struct AddInstanceConfigControlsResult {
    std::vector<Control> controls;
};

json::Form<ChoiceVariant> describe(json::Tag<ChoiceVariant>);
json::Form<ChoiceSchema> describe(json::Tag<ChoiceSchema>);
json::Form<StringSchema> describe(json::Tag<StringSchema>);
json::Form<PathSchema> describe(json::Tag<PathSchema>);
json::Form<NumberSchema> describe(json::Tag<NumberSchema>);
json::Form<ListSchema> describe(json::Tag<ListSchema>);
json::Form<CopyButtonSchema> describe(json::Tag<CopyButtonSchema>);
json::Form<ControlSchema> describe(json::Tag<ControlSchema>);
json::Form<Control> describe(json::Tag<Control>);
json::Form<ConfigKind> describe(json::Tag<ConfigKind>);
json::Form<AddInstanceConfigControlsArg> describe(json::Tag<AddInstanceConfigControlsArg>);
json::Form<AddInstanceConfigControlsResult> describe(json::Tag<AddInstanceConfigControlsResult>);

} // namespace zorv::plugin
