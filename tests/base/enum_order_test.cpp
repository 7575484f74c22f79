#include "base/enum_order.h"

#include <array>
#include <utility>

namespace zorv {
namespace {

struct Basket {
    enum class Fruit : unsigned char { Apple, Pear, Plum };
};
using enum Basket::Fruit;

struct Row {
    Basket::Fruit fruit;
};

// These checks hold at compile time, so that this file's building is their test.
static_assert(rows_in_enum_order(std::to_array<Row>({{Apple}, {Pear}, {Plum}}), &Row::fruit));
constexpr Row plain_rows[] = {{Apple}, {Pear}, {Plum}};
static_assert(rows_in_enum_order(plain_rows, &Row::fruit));
// A value with no row: the one appended last as well as any before it.
static_assert(!rows_in_enum_order(std::to_array<Row>({{Apple}, {Pear}}), &Row::fruit));
static_assert(!rows_in_enum_order(std::to_array<Row>({{Apple}, {Plum}}), &Row::fruit));
static_assert(!rows_in_enum_order(std::to_array<Row>({{Apple}, {Plum}, {Pear}}), &Row::fruit));
static_assert(!rows_in_enum_order(std::to_array<Row>({{Apple}, {Pear}, {Plum}, {Plum}}), &Row::fruit));

// Pairs, as the name tables hold, name their value second.
static_assert(
    rows_in_enum_order(std::to_array<std::pair<int, Basket::Fruit>>({{0, Apple}, {1, Pear}, {2, Plum}}),
                       &std::pair<int, Basket::Fruit>::second));

} // namespace
} // namespace zorv
