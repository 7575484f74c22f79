#pragma once

#include "base/json/choice.h"

#include <initializer_list>
#include <vector>

namespace zorv {

/// A list that JSON may also give as its only element, and that is written so when it has just one, unless
/// it is to be written as a list whatever its length.
template <class T>
struct DeserListOrSingle : std::vector<T> {
    DeserListOrSingle() = default;
    DeserListOrSingle(std::initializer_list<T> items) : std::vector<T>(items) {}
    DeserListOrSingle(std::vector<T> items) : std::vector<T>(std::move(items)) {}

    /// Not compared.
    bool written_as_list = false;
};

template <class T>
json::Form<DeserListOrSingle<T>> describe(json::Tag<DeserListOrSingle<T>>) {
    using List = std::vector<T>;
    return {
        [](const json::Value& value) -> DeserListOrSingle<T> {
            const auto read_single = [](const json::Value& single) { return List{json::read<T>(single)}; };
            return json::first_fit<List>(value, "DeserListOrSingle", read_single, json::read<List>);
        },
        [](const DeserListOrSingle<T>& list) {
            return list.size() == 1 && !list.written_as_list ? json::write(list.front())
                                                             : json::write(static_cast<const List&>(list));
        },
        // A lone element is walked as what it is, so that a record in it shows its keys either way.
        [](const json::Value& value, const std::string& at, json::KeyWalk& walk) {
            if (value.as<json::Array>())
                json::walk_keys<List>(value, at, walk);
            else
                json::walk_keys<T>(value, at, walk);
        }};
}

} // namespace zorv
