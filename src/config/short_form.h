#pragma once

#include "base/json/choice.h"

namespace zorv::config {

/// The form of a record that may be shortened to one value, which sets the given members. Its `object_form`
/// remembers which the player chose, so that saving keeps it; what does not fit the short form gets the long.
template <class T, class Short, class... Members>
json::Form<T> short_or_object(std::string_view type, json::Form<T> object, Short T::*member,
                              Members... members) {
    const auto expand = [=](const Short& value) {
        T item{};
        item.*member = value;
        ((item.*members = value), ...);
        return item;
    };
    const auto read_short = [=](const json::Value& value) { return expand(json::read<Short>(value)); };
    const auto read_object = [read = std::move(object.read)](const json::Value& value) {
        T item = read(value);
        item.object_form = true;
        return item;
    };
    return {
        [=](const json::Value& value) { return json::first_fit<T>(value, type, read_short, read_object); },
        [=, write_object = std::move(object.write)](const T& item) {
            return item == expand(item.*member) ? json::write(item.*member) : write_object(item);
        },
        std::move(object.keys)};
}

} // namespace zorv::config
