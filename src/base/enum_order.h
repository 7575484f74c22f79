#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zorv {

/// Whether row i of a table names value i of an enumeration whose last value is `last`: for a
/// `static_assert` beside a table that is indexed by the enumeration, or that must name each value once, so
/// that a value added or moved without its row, or two rows swapped, do not compile.
template <class Table, class Row, class Enum>
consteval bool rows_in_enum_order(const Table& table, Enum Row::*value, Enum last) {
    if (std::size(table) != static_cast<std::size_t>(last) + 1)
        return false;
    std::size_t place = 0;
    for (const auto& row : table)
        if (static_cast<std::size_t>(row.*value) != place++)
            return false;
    return true;
}

/// The name of alternative `T` of a variant, for `names_in_variant_order`.
template <class T>
struct AlternativeName {
    std::string_view name;
};

/// The names of a variant's alternatives, each given with its alternative, which must be the variant's own in
/// its order: a table of names indexed by the alternative's place then cannot drift from the variant.
template <class Variant, class... Alternatives>
consteval std::array<std::string_view, sizeof...(Alternatives)>
names_in_variant_order(AlternativeName<Alternatives>... names) {
    static_assert(std::is_same_v<Variant, std::variant<Alternatives...>>,
                  "one name for each alternative, in the variant's order");
    return {names.name...};
}

} // namespace zorv
