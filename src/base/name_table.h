#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

// An array of `Named<T>` gives the names of an enumeration once, for text and for `json::enumeration`.

namespace zorv {

template <class T>
using Named = std::pair<std::string_view, T>;

/// The first name of `item`, which the table must hold.
template <class Table, class T>
constexpr std::string_view name_in(const Table& table, T item) {
    return std::ranges::find(table, item, &Named<T>::second)->first;
}

template <class Table, class T = typename Table::value_type::second_type>
constexpr std::optional<T> find_named(const Table& table, std::string_view name) {
    const auto found = std::ranges::find(table, name, &Named<T>::first);
    return found == table.end() ? std::nullopt : std::optional{found->second};
}

} // namespace zorv
