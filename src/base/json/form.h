#pragma once

#include "base/json/plain_value.h"
#include "base/json/reach.h"
#include "base/json/value.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// A type takes part in JSON by declaring, in its own namespace,
//
//     json::Form<T> describe(json::Tag<T>);
//
// and defining it with `json::record` (record.h) or one of the choices (choice.h). Booleans, numbers,
// strings, `Value`, optionals, smart pointers, vectors, sets, maps, pairs, tuples, arrays and
// `std::monostate` (null) need no description.

namespace zorv::json {

template <class T>
struct Tag {};

/// The keys of the records that a walk through a document met, each by its first name and its path from where
/// the walk began ("launch.memory.min"), in the order met; and those of them that the document gives.
struct KeyWalk {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> given;

    void meet(std::string path, bool is_given);
    /// The keys met that the document does not give.
    std::vector<std::string> unset() const;
};

/// How a type is read and written. A type that only ever goes one way may leave the other empty.
template <class T>
struct Form {
    std::function<T(const Value&)> read;
    std::function<Value(const T&)> write;
    /// Meets the keys of a record that `value` stands for at `at`, those of a flattened record among them,
    /// and the keys of every record within it that `value` reaches: in a member it gives, in each element of
    /// a list or a map, in the alternative that it holds. Nothing for what holds no record. Tests hold their
    /// fixtures to it, so that a field added later, however deep, is seen.
    std::function<void(const Value& value, const std::string& at, KeyWalk& walk)> walk;
    /// Reads it straight from the text, for a record that asks for it; see `PlainValue`.
    std::function<bool(PlainValue& value, T& item)> read_plain;
    /// How far `read` looks into a value, so that a document is built only that far; without it, everything.
    /// It must take in all that `read` may look at, or what is read differs from the whole document.
    std::function<const Reach&()> reach;
};

/// Fails with `problem` and the position of `where`.
[[noreturn]] void refuse(const Value& where, std::string_view problem);
/// "invalid type: <what `value` is>, expected <expected>"
[[noreturn]] void refuse_type(const Value& value, std::string_view expected);
/// "invalid length <size of the array>, expected <expected>"
[[noreturn]] void refuse_length(const Value& array, std::string_view expected);

const std::string& expect_string(const Value& value);
const Array& expect_array(const Value& value);
const Object& expect_object(const Value& value, std::string_view expected = "a map");

template <class T>
T read(const Value& value);

/// How far `read<T>` looks into a value.
template <class T>
const Reach& reach_of();

template <class T>
Value write(const T& item);

namespace detail {

bool read_bool(const Value& value);
double read_number(const Value& value);
std::uint64_t read_unsigned(const Value& value, int bits);
std::int64_t read_signed(const Value& value, int bits);
const Array& expect_tuple(const Value& value, std::size_t size);
/// The double that prints with the same shortest digits, so that 0.1f is written 0.1.
double widen(float number);

template <class T>
concept Described = requires {
    describe(Tag<T>{});
};

template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;

template <class T>
concept Pointer = requires {
    typename T::element_type;
};

template <class T>
concept Map = requires {
    typename T::mapped_type;
};

template <class T>
concept Tuple = requires {
    std::tuple_size<T>::value;
};

template <class T>
concept Sequence = requires(T items, typename T::value_type item) {
    items.insert(items.end(), std::move(item));
};

template <Described T>
const Form<T>& form_of() {
    static const Form<T> form = describe(Tag<T>{});
    return form;
}

template <Map T>
T read_map(const Value& value) {
    T entries;
    for (const auto& [key, entry] : expect_object(value))
        entries.insert_or_assign(json::read<typename T::key_type>(key),
                                 json::read<typename T::mapped_type>(entry));
    return entries;
}

template <Tuple T, std::size_t... Index>
T read_tuple(const Value& value, std::index_sequence<Index...>) {
    const Array& elements = expect_tuple(value, sizeof...(Index));
    return T{json::read<std::tuple_element_t<Index, T>>(elements[Index])...};
}

template <Sequence T>
T read_sequence(const Value& value) {
    T items;
    for (const auto& element : expect_array(value))
        items.insert(items.end(), json::read<typename T::value_type>(element));
    return items;
}

/// What a record read straight from the text may hold.
template <class T>
constexpr bool is_plainly_read() {
    if constexpr (Described<T> || std::same_as<T, std::string> || std::unsigned_integral<T>)
        return true;
    else if constexpr (Map<T>)
        return std::same_as<typename T::key_type, std::string> && is_plainly_read<typename T::mapped_type>();
    else
        return false;
}

template <class T>
concept PlainlyRead = is_plainly_read<T>();

template <PlainlyRead T>
bool read_plain(PlainValue& value, T& item) {
    if constexpr (Described<T>) {
        const auto& read = form_of<T>().read_plain;
        return read && read(value, item);
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, bool>) {
        return value.read(item);
    } else if constexpr (std::unsigned_integral<T>) {
        std::uint64_t number = 0;
        if (!value.read(number) || number > std::numeric_limits<T>::max())
            return false;
        item = static_cast<T>(number);
        return true;
    } else {
        // As the tree's, it holds what the document gives and nothing else. A key held twice is left to the
        // tree, which keeps the later.
        item = T{};
        return value.read_members([&](std::string_view key, PlainValue& member) {
            const auto size = item.size();
            // In order, as a document sorted by its keys gives them, each entry costs one comparison.
            const auto entry = item.try_emplace(item.end(), std::string{key});
            return item.size() > size && read_plain(member, entry->second);
        });
    }
}

} // namespace detail

/// Integers are strict: no fraction, no exponent, in range. Of a key that a map holds twice the later counts.
/// A `Value` comes out normalized.
template <class T>
T read(const Value& value) {
    using namespace detail;
    if constexpr (Described<T>) {
        return form_of<T>().read(value);
    } else if constexpr (std::same_as<T, Value>) {
        return value.normalized();
    } else if constexpr (std::same_as<T, std::string>) {
        return expect_string(value);
    } else if constexpr (std::same_as<T, bool>) {
        return read_bool(value);
    } else if constexpr (std::unsigned_integral<T>) {
        return static_cast<T>(read_unsigned(value, std::numeric_limits<T>::digits));
    } else if constexpr (std::signed_integral<T>) {
        return static_cast<T>(read_signed(value, std::numeric_limits<T>::digits + 1));
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(read_number(value));
    } else if constexpr (std::same_as<T, std::monostate>) {
        if (!value.is_null())
            refuse_type(value, "unit");
        return {};
    } else if constexpr (Optional<T>) {
        return value.is_null() ? T{} : T{std::in_place, json::read<typename T::value_type>(value)};
    } else if constexpr (Pointer<T>) {
        using Pointee = std::remove_const_t<typename T::element_type>;
        return std::make_unique<Pointee>(json::read<Pointee>(value));
    } else if constexpr (Map<T>) {
        return read_map<T>(value);
    } else if constexpr (Tuple<T>) {
        return read_tuple<T>(value, std::make_index_sequence<std::tuple_size_v<T>>{});
    } else {
        static_assert(Sequence<T>, "This type needs a describe(json::Tag<T>) in its namespace");
        return read_sequence<T>(value);
    }
}

template <class T>
Value write(const T& item) {
    using namespace detail;
    if constexpr (Described<T>) {
        return form_of<T>().write(item);
    } else if constexpr (std::same_as<T, float>) {
        return widen(item);
    } else if constexpr (std::convertible_to<const T&, Value>) {
        return item;
    } else if constexpr (std::same_as<T, std::monostate>) {
        return nullptr;
    } else if constexpr (Optional<T> || Pointer<T>) {
        return item ? json::write(*item) : Value{};
    } else if constexpr (Map<T>) {
        Object members;
        for (const auto& [key, entry] : item)
            members.push_back({expect_string(json::write(key)), json::write(entry)});
        return members;
    } else if constexpr (Tuple<T>) {
        return std::apply([](const auto&... parts) { return Array{json::write(parts)...}; }, item);
    } else {
        static_assert(Sequence<T>, "This type needs a describe(json::Tag<T>) in its namespace");
        Array elements;
        for (const auto& element : item)
            elements.push_back(json::write(element));
        return elements;
    }
}

namespace detail {

template <class T, std::size_t... Index>
std::vector<ReachOf> element_reaches(std::index_sequence<Index...>) {
    return {&reach_of<std::tuple_element_t<Index, T>>...};
}

} // namespace detail

template <class T>
const Reach& reach_of() {
    using namespace detail;
    if constexpr (Described<T>) {
        const auto& reach = form_of<T>().reach;
        return reach ? reach() : Reach::everything();
    } else if constexpr (std::same_as<T, Value>) {
        return Reach::everything();
    } else if constexpr (std::same_as<T, std::string> || std::is_arithmetic_v<T> ||
                         std::same_as<T, std::monostate>) {
        return Reach::kind();
    } else if constexpr (Optional<T>) {
        return reach_of<typename T::value_type>();
    } else if constexpr (Pointer<T>) {
        return reach_of<std::remove_const_t<typename T::element_type>>();
    } else if constexpr (Map<T>) {
        static const EachMember reach{&reach_of<typename T::mapped_type>};
        return reach;
    } else if constexpr (Tuple<T>) {
        static const ByPlace reach{element_reaches<T>(std::make_index_sequence<std::tuple_size_v<T>>{})};
        return reach;
    } else {
        static_assert(Sequence<T>, "This type needs a describe(json::Tag<T>) in its namespace");
        static const EachElement reach{&reach_of<typename T::value_type>};
        return reach;
    }
}

/// Meets in `walk` the keys of the records that `value`, read as a `T`, holds at `at`; see `Form::walk`.
template <class T>
void walk_keys(const Value& value, const std::string& at, KeyWalk& walk) {
    using namespace detail;
    if constexpr (Described<T>) {
        if (const auto& walk_form = form_of<T>().walk)
            walk_form(value, at, walk);
    } else if constexpr (std::same_as<T, Value> || std::same_as<T, std::string> || std::is_arithmetic_v<T>) {
        return;
    } else if constexpr (Optional<T>) {
        walk_keys<typename T::value_type>(value, at, walk);
    } else if constexpr (Pointer<T>) {
        walk_keys<std::remove_const_t<typename T::element_type>>(value, at, walk);
    } else if constexpr (Map<T>) {
        if (const auto* members = value.as<Object>())
            for (const auto& member : *members)
                walk_keys<typename T::mapped_type>(member.value, at, walk);
    } else if constexpr (Sequence<T> && !Tuple<T>) {
        if (const auto* elements = value.as<Array>())
            for (const auto& element : *elements)
                walk_keys<typename T::value_type>(element, at, walk);
    }
}

/// The keys of `T`'s record, each by its first name, in the order written, those of a flattened record among
/// them; nothing for what is not a record.
template <detail::Described T>
std::vector<std::string> keys_of() {
    KeyWalk walk;
    walk_keys<T>(Object{}, {}, walk);
    return walk.keys;
}

/// Nothing if `value` does not have the shape of a `T`.
template <class T>
std::optional<T> try_read(const Value& value) {
    try {
        return std::optional<T>{std::in_place, json::read<T>(value)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The record read straight from `text`; nothing for a type that is not read so and for a text that it does
/// not take, which `read_text` reads from the tree. Apart, so that one way can be checked against the other.
template <class T>
std::optional<T> read_straight(std::string_view text) {
    if constexpr (detail::Described<T> && std::default_initializable<T>) {
        if (const auto& read = detail::form_of<T>().read_plain) {
            std::optional<T> item{std::in_place};
            if (detail::read_plain_text(text, [&](PlainValue& root) { return read(root, *item); }))
                return item;
        }
    }
    return std::nullopt;
}

template <class T>
T read_text(std::string_view text) {
    if (auto read = read_straight<T>(text))
        return *std::move(read);
    return json::read<T>(parse(text, reach_of<T>()));
}

template <class T>
std::string to_text(const T& item) {
    return to_text(json::write(item));
}

template <class T>
std::string to_pretty_text(const T& item) {
    return to_pretty_text(json::write(item));
}

/// The name of an enumeration's value, or of anything else that is written as a string.
template <class T>
std::string name_of(const T& item) {
    return expect_string(json::write(item));
}

/// The form of a `T` that is stored as a `Stored`: `via<Uuid, std::string>(parse_uuid, format_uuid)`.
template <class T, class Stored, class From, class To>
Form<T> via(From from_stored, To to_stored) {
    return {[=](const Value& value) -> T { return std::invoke(from_stored, json::read<Stored>(value)); },
            [=](const T& item) { return json::write<Stored>(std::invoke(to_stored, item)); },
            &json::walk_keys<Stored>,
            {},
            &json::reach_of<Stored>};
}

} // namespace zorv::json
