#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace zorv {

namespace enum_order_detail {

template <auto Value>
consteval std::string_view signature() {
#if defined(__GNUC__)
    return __PRETTY_FUNCTION__;
#else
    return {};
#endif
}

/// Whether `Value` is one of its enumeration's named values. GCC and clang write a value without a name as a
/// cast, "Value = (zorv::Kind)3", and a named one by its name. Elsewhere none is seen to have one, and the
/// builds of those two compilers hold the check.
template <auto Value>
consteval bool has_name() {
    constexpr std::string_view text = signature<Value>();
    constexpr std::string_view lead = "Value = ";
    constexpr auto at = text.find(lead);
    return at != std::string_view::npos && text[at + lead.size()] != '(';
}

#if defined(__GNUC__)
enum class Probe { Named };
static_assert(has_name<Probe::Named>() && !has_name<static_cast<Probe>(1)>(),
              "the compiler writes an enumeration's values as this header reads them");
#endif

template <class Table>
struct RowCount : std::tuple_size<Table> {};

template <class Row, std::size_t N>
struct RowCount<Row[N]> : std::integral_constant<std::size_t, N> {};

} // namespace enum_order_detail

/// Whether row i of a table names value i of an enumeration, and the table has a row for every value: for a
/// `static_assert` beside a table that is indexed by the enumeration, or that must name each value once, so
/// that a value added anywhere or moved without its row, or two rows swapped, do not compile. The enumeration
/// is scoped, so that the value past its last may be formed to see that it has no name.
template <class Table, class Row, class Enum>
consteval bool rows_in_enum_order(const Table& table, Enum Row::*value) {
    static_assert(std::is_enum_v<Enum> && !std::is_convertible_v<Enum, std::underlying_type_t<Enum>>,
                  "a scoped enumeration");
    constexpr std::size_t rows = enum_order_detail::RowCount<Table>::value;
    if (enum_order_detail::has_name<static_cast<Enum>(rows)>())
        return false;
    std::size_t place = 0;
    for (const auto& row : table)
        if (static_cast<std::size_t>(row.*value) != place++)
            return false;
    return true;
}

/// Whether each number from 0 to `Last` is a named value of its enumeration, and the number after it is not:
/// for a `static_assert` beside a reading of the values by their numbers, so that `Last` is the last and none
/// between is missing. That the numbers stay is for the enumeration to say, by giving each its own.
template <auto Last>
consteval bool names_every_number_to() {
#if defined(__GNUC__)
    using Enum = decltype(Last);
    constexpr auto count = static_cast<std::size_t>(Last) + 1;
    return []<std::size_t... Number>(std::index_sequence<Number...>) {
        return (enum_order_detail::has_name<static_cast<Enum>(Number)>() && ...);
    }
    (std::make_index_sequence<count>{}) && !enum_order_detail::has_name<static_cast<Enum>(count)>();
#else
    return true;
#endif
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
