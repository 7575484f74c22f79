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
    const auto write_object = std::move(object.write);
    return {
        [=](const json::Value& value) { return json::first_fit<T>(value, type, read_short, read_object); },
        [=](const T& item) {
            return item == expand(item.*member) ? json::write(item.*member) : write_object(item);
        },
        [=, walk_object = std::move(object.walk)](
            const json::Value& value, const std::string& at, json::KeyWalk& walk) {
            if (!walk_object)
                return;
            const auto short_value = json::try_read<Short>(value);
            if (!short_value)
                return walk_object(value, at, walk);
            // The short form is the record with the given members set: it sets the keys that it writes
            // otherwise than an empty record does.
            const json::Value empty = write_object(T{});
            const json::Value written = write_object(expand(*short_value));
            json::Object set;
            if (const auto* members = written.as<json::Object>())
                for (const auto& one : *members)
                    if (const auto* unset = empty.find(one.key); !unset || *unset != one.value)
                        set.push_back(one);
            walk_object(set, at, walk);
        }};
}

} // namespace zorv::config
