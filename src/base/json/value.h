#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zorv::json {

class Value;
struct Member;

using Array = std::vector<Value>;

/// Members in the order in which they were read or added. A parsed object may hold a key twice.
using Object = std::vector<Member>;

/// Where the parser found a value, counted from 1. Values made in code have line 0.
struct Position {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

/// A JSON document, or any part of one. Integers are `std::uint64_t` unless they are negative.
class Value {
public:
    using Data =
        std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object>;

    Value();
    Value(std::nullptr_t);
    template <std::same_as<bool> Bool>
    Value(Bool flag);
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) Value(Integer number);
    Value(double number);
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    Value(Array elements);
    Value(Object members);
    Value(Data data, Position position);

    // Out of line, since every user of this header would otherwise compile the recursive variant's own.
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    const Data& data() const { return data_; }
    Position position() const { return position_; }
    bool is_null() const { return data_.index() == 0; }

    /// The contents if they are a `T`, one of the types of `Data`; else null.
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data_);
    }
    template <class T>
    T* as() {
        return std::get_if<T>(&data_);
    }

    /// The last member with this key; null if there is none or this is no object.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    /// Replaces or appends a member. What is no object becomes an empty one first.
    Value& set(std::string_view key, Value value);

    /// A copy whose objects, at every depth, are ordered by key and hold only the last of a repeated key.
    [[nodiscard]] Value normalized() const&;
    /// The same, made of this value's own parts rather than of copies.
    [[nodiscard]] Value normalized() &&;

    /// The order of an object's members counts, positions do not.
    friend bool operator==(const Value& a, const Value& b);

private:
    template <class Integer>
    static Data integer(Integer number);

    Data data_;
    Position position_;
};

struct Member {
    std::string key;
    Value value;

    bool operator==(const Member&) const = default;
};

// Defined where `Member` is complete, which the variant needs to be built.
template <std::same_as<bool> Bool>
Value::Value(Bool flag) : Value{Data{flag}, Position{}} {}

template <std::integral Integer>
requires(!std::same_as<Integer, bool>) Value::Value(Integer number) : Value{integer(number), Position{}} {}

template <class Integer>
Value::Data Value::integer(Integer number) {
    if constexpr (std::is_signed_v<Integer>)
        if (number < 0)
            return static_cast<std::int64_t>(number);
    return static_cast<std::uint64_t>(number);
}

/// Reads one JSON document nested less than 128 deep. Errors give a position and never quote the text, which
/// may hold secrets.
Value parse(std::string_view text);
/// As `parse`, of a text whose room it may grow for the quick reader, which then needs no copy of it: for
/// large documents.
Value parse_in_place(std::string& text);

/// Text without any white space.
std::string to_text(const Value& value);

/// Text with one entry to a line, indented by two blanks, without a final line end.
std::string to_pretty_text(const Value& value);

} // namespace zorv::json
