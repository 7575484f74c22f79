/*
 * Holds the parts of reading that need no template: checked access to what a value contains, the
 * ranges of integers, and the errors. The `expect` functions and the number readers either return
 * the contents or throw, so their callers test nothing afterwards. Every refusal passes through
 * `refuse`, which adds the position. `KeyWalk` stands apart and gathers the keys that a walk
 * meets.
 */
#include "base/json/form.h"

#include "base/error.h"
#include "base/overloaded.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace zorv::json {
namespace {

// Strings are named, not quoted: they may be tokens.
std::string kind_of(const Value& value) {
    return std::visit(Overloaded{
                          [](std::nullptr_t) -> std::string { return "null"; },
                          [](bool flag) { return fmt::format("boolean `{}`", flag); },
                          [](std::integral auto number) { return fmt::format("integer `{}`", number); },
                          [](double number) { return fmt::format("floating point `{}`", to_text(number)); },
                          [](const std::string&) -> std::string { return "string"; },
                          [](const Array&) -> std::string { return "sequence"; },
                          [](const Object&) -> std::string { return "map"; },
                      },
                      value.data());
}

template <class T>
const T& expect(const Value& value, std::string_view expected) {
    const T* contents = value.as<T>();
    if (contents == nullptr)
        refuse_type(value, expected);
    return *contents;
}

// An integer out of range is an invalid value, anything else an invalid type: for `u8`, 300 gives
// the former and 1.5 the latter.
[[noreturn]] void refuse_integer(const Value& value, char signedness, int bits) {
    const auto expected = fmt::format("{}{}", signedness, bits);
    if (value.as<std::uint64_t>() == nullptr && value.as<std::int64_t>() == nullptr)
        refuse_type(value, expected);
    refuse(value, fmt::format("invalid value: {}, expected {}", kind_of(value), expected));
}

// Shifts the full 64 bits down: 8 gives 255, 7 gives 127. `bits` must be from 1 to 64, since a
// shift by 64 is undefined.
std::uint64_t largest_of(int bits) {
    return std::numeric_limits<std::uint64_t>::max() >> (64 - bits);
}

} // namespace

void refuse(const Value& where, std::string_view problem) {
    const auto [line, column] = where.position();
    if (line == 0)
        throw Error{std::string{problem}};
    fail("{} at line {} column {}", problem, line, column);
}

void refuse_type(const Value& value, std::string_view expected) {
    refuse(value, fmt::format("invalid type: {}, expected {}", kind_of(value), expected));
}

void refuse_length(const Value& array, std::string_view expected) {
    // What is not an array is refused here by its type instead.
    refuse(array, fmt::format("invalid length {}, expected {}", expect_array(array).size(), expected));
}

const std::string& expect_string(const Value& value) {
    return expect<std::string>(value, "a string");
}

const Array& expect_array(const Value& value) {
    return expect<Array>(value, "a sequence");
}

const Object& expect_object(const Value& value, std::string_view expected) {
    return expect<Object>(value, expected);
}

bool detail::read_bool(const Value& value) {
    return expect<bool>(value, "a boolean");
}

double detail::read_number(const Value& value) {
    // Integers are taken too, so that `1` reads as 1.0; beyond 2^53 they may be rounded.
    if (const auto* number = value.as<std::uint64_t>())
        return static_cast<double>(*number);
    if (const auto* number = value.as<std::int64_t>())
        return static_cast<double>(*number);
    return expect<double>(value, "a number");
}

std::uint64_t detail::read_unsigned(const Value& value, int bits) {
    const auto* number = value.as<std::uint64_t>();
    if (number == nullptr || *number > largest_of(bits))
        refuse_integer(value, 'u', bits);
    return *number;
}

std::int64_t detail::read_signed(const Value& value, int bits) {
    // One bit goes to the sign: for 8 bits `largest` is 127 and the lower bound -128. Written as
    // `-largest - 1`, that bound does not overflow at 64 bits either.
    const auto largest = static_cast<std::int64_t>(largest_of(bits - 1));
    // `std::cmp_less_equal` compares by value, where a plain comparison would convert the signed
    // side to unsigned.
    if (const auto* number = value.as<std::uint64_t>(); number && std::cmp_less_equal(*number, largest))
        return static_cast<std::int64_t>(*number);
    if (const auto* number = value.as<std::int64_t>(); number && *number >= -largest - 1)
        return *number;
    refuse_integer(value, 'i', bits);
}

const Array& detail::expect_tuple(const Value& value, std::size_t size) {
    const auto expected = fmt::format("a tuple of size {}", size);
    const auto& elements = expect<Array>(value, expected);
    if (elements.size() != size)
        refuse_length(value, expected);
    return elements;
}

double detail::widen(float number) {
    // A plain conversion of 0.1f gives 0.10000000149011612; its shortest digits, "0.1", read back
    // as a double give 0.1. Should they not parse, the plain conversion stands.
    const auto digits = fmt::format("{}", number);
    double widened = number;
    std::from_chars(digits.data(), digits.data() + digits.size(), widened);
    return widened;
}

// A path can be met more than once, as the elements of a list share theirs. It is listed once, at
// its first place, and counts as given if any meeting gave it. The insertion has to come before
// `path` is moved from.
void KeyWalk::meet(std::string path, bool is_given) {
    if (is_given)
        given.insert(path);
    if (std::ranges::find(keys, path) == keys.end())
        keys.push_back(std::move(path));
}

std::vector<std::string> KeyWalk::unset() const {
    std::vector<std::string> unset;
    std::ranges::copy_if(
        keys, std::back_inserter(unset), [&](const auto& key) { return !given.contains(key); });
    return unset;
}

} // namespace zorv::json
