/*
 * Presents a list of plugin controls as rows, and edits the JSON settings that they stand for.
 * Each control's id is a dotted path into `settings_`: `value` follows it to read, and `store`
 * follows it to write. The invokable edits each turn their input into JSON and pass it to `store`,
 * which announces the values and then emits `edited`. `data` gives a row's definition from its
 * schema alone, and its value from the schema and the settings together.
 */
#include "gui/controls/controls_model.h"

#include "base/overloaded.h"
#include "base/text.h"
#include "gui/qt_text.h"

#include <algorithm>
#include <cmath>

namespace zorv::gui {
namespace {

using namespace plugin;

/// The schema's numbers are floats; this keeps a step of 0.1 from becoming 0.10000000149.
double tidy(double number) {
    // The float is written as text and read back as a double, so 0.1 comes back as 0.1. Infinity
    // and NaN have no JSON number, so they become 0.
    return std::isfinite(number) ? json::read<double>(json::write(static_cast<float>(number))) : 0;
}

bool has_bounds(const NumberSchema& number) {
    return number.min && number.max && std::isfinite(*number.min) && std::isfinite(*number.max);
}

// Both bounds must be there, so call this only after `has_bounds`. The minimum is applied last and
// wins if the bounds are crossed: with min 5 and max 3 the result is 5, which matches the slider's
// range in `input_of`.
double within_bounds(double number, const NumberSchema& schema) {
    return tidy(std::max<double>(*schema.min, std::min<double>(*schema.max, number)));
}

QVariantMap input_of(const ChoiceSchema& choice) {
    QVariantList options;
    for (const auto& variant : choice.variants)
        options.append(QVariantMap{{"label", to_qt(variant.id.value_or("null"))},
                                   {"value", to_qt(variant.name)},
                                   {"tip", to_qt(variant.description.value_or(""))}});
    return {{"kind", choice.dropdown ? "dropdown" : "buttons"},
            {"options", options},
            {"multiple", choice.multiple}};
}

QVariantMap input_of(const NumberSchema& number) {
    // A slider needs both ends, so a number that lacks one gets a kind of its own and no range.
    if (!has_bounds(number))
        return {{"kind", "unbounded"}};
    return {{"kind", "slider"},
            {"min", tidy(*number.min)},
            {"max", tidy(std::max(*number.min, *number.max))},
            {"step", tidy(std::abs(number.step))}};
}

QVariantMap definition_of(const Control& control) {
    auto definition =
        std::visit(Overloaded{[](const BooleanSchema&) {
                                  return QVariantMap{{"kind", "toggle"}};
                              },
                              [](const StringSchema&) {
                                  return QVariantMap{{"kind", "text"}};
                              },
                              [](const ChoiceSchema& choice) { return input_of(choice); },
                              [](const NumberSchema& number) { return input_of(number); },
                              [](const CopyButtonSchema& button) {
                                  return QVariantMap{{"kind", "copy"}, {"text", to_qt(button.text)}};
                              },
                              [](const auto&) {
                                  // Catches the schemas that have no overload above, so the row
                                  // still gets its name, icon and tip.
                                  return QVariantMap{{"kind", "unsupported"}};
                              }},
                   control.schema);
    definition.insert({{"name", to_qt(control.name)},
                       {"icon", to_qt(control.icon.value_or("properties"))},
                       {"tip", to_qt(control.description.value_or(""))}});
    return definition;
}

QVariant chosen(const ChoiceSchema& choice, const json::Value& value) {
    // A single choice that is null, or not a text, reads as "null". For a multiple choice, items
    // that are not texts are skipped, and anything but an array gives an empty list.
    if (!choice.multiple)
        return to_qt(json::try_read<std::string>(value).value_or("null"));
    QVariantList names;
    if (const auto* items = value.as<json::Array>())
        for (const auto& item : *items)
            if (const auto* name = item.as<std::string>())
                names.append(to_qt(*name));
    return names;
}

QVariant shown_value(const ControlSchema& schema, const json::Value& value) {
    if (const auto* choice = std::get_if<ChoiceSchema>(&schema))
        return chosen(*choice, value);
    // A missing or unreadable number is shown at the minimum, and one out of range at the nearest
    // bound. Neither is written back to the settings here.
    if (const auto* number = std::get_if<NumberSchema>(&schema); number && has_bounds(*number))
        return within_bounds(json::try_read<double>(value).value_or(*number->min), *number);
    if (std::holds_alternative<BooleanSchema>(schema))
        return value == json::Value{true};
    return to_qt(json::try_read<std::string>(value).value_or(""));
}

// Tells of a single choice whose setting holds something else, such as an array, which `chosen`
// can only show as "null". Null itself is fine, as it is what an unset value reads as.
bool has_wrong_shape(const ControlSchema& schema, const json::Value& value) {
    const auto* choice = std::get_if<ChoiceSchema>(&schema);
    return choice && !choice->multiple && !value.is_null() && !value.as<std::string>();
}

} // namespace

void ControlsModel::set_controls(std::vector<Control> controls, std::optional<Side> side) {
    // Controls without a side are kept for either. If `side` is empty, those that name a side are
    // all dropped.
    std::erase_if(controls, [&](const Control& control) { return control.side && control.side != side; });
    beginResetModel();
    controls_ = std::move(controls);
    endResetModel();
}

// Does not emit `edited`, so loading settings can be told apart from a change made through a
// control.
void ControlsModel::set_settings(json::Value settings) {
    settings_ = std::move(settings);
    announce_values();
}

void ControlsModel::toggle(int row) {
    // Whatever is not exactly true, null included, is switched to true.
    store(row, value(row) != json::Value{true});
}

void ControlsModel::type(int row, const QString& text) {
    // An emptied field stores null, not an empty text.
    store(row, text.isEmpty() ? json::Value{} : json::Value{text.toStdString()});
}

void ControlsModel::choose(int row, const QString& name) {
    store(row, name.toStdString());
}

void ControlsModel::chooseMany(int row, const QStringList& names) {
    json::Array items;
    for (const auto& name : names)
        items.emplace_back(name.toStdString());
    store(row, std::move(items));
}

void ControlsModel::slide(int row, double number) {
    // The row must hold a number with both bounds: `std::get` throws for another schema, and
    // `within_bounds` reads the bounds unchecked.
    const auto& schema = std::get<NumberSchema>(control(row).schema);
    const double step = tidy(schema.step);
    const double stepped = step * std::round(number / step);
    // A step of 0 makes the division give infinity or NaN, and the number is then used unstepped.
    // `within_bounds` also tidies the product: 3 steps of 0.1 give 0.30000000000000004, which is
    // stored as 0.3.
    store(row, within_bounds(std::isfinite(stepped) ? stepped : number, schema));
}

json::Value ControlsModel::value(int row) const {
    const auto* found = &settings_;
    // For the id "a.b" this looks up "a" and then "b" inside it. If either is absent the result is
    // null.
    for (const auto key : split(control(row).id, "."))
        if (found = found->find(key); !found)
            return {};
    return *found;
}

void ControlsModel::store(int row, json::Value value) {
    auto* place = &settings_;
    for (const auto key : split(control(row).id, ".")) {
        // Missing levels are added on the way down, so `find` has an entry to return for each key
        // and `place` is not null.
        if (!place->find(key))
            place->set(key, {});
        place = place->find(key);
    }
    *place = std::move(value);
    announce_values();
    Q_EMIT edited();
}

void ControlsModel::announce_values() {
    // Without rows there is no first or last index to announce. All rows are covered because ids
    // can overlap: storing "a" also changes what "a.b" reads. Definitions do not depend on the
    // settings and are left out.
    if (!controls_.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Value, WrongShape});
}

int ControlsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(controls_.size());
}

QVariant ControlsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto& shown = control(index.row());
    switch (role) {
    case Definition: return definition_of(shown);
    case Value: return shown_value(shown.schema, value(index.row()));
    case WrongShape: return has_wrong_shape(shown.schema, value(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> ControlsModel::roleNames() const {
    return {{Definition, "definition"}, {Value, "value"}, {WrongShape, "wrongShape"}};
}

} // namespace zorv::gui

#include "moc_controls_model.cpp"
