#pragma once

#include "common/placeholders.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// A message is declared once, with its key, the names of its placeholders, its English and, where the window
// shows one, its Persian:
//
//     M(PackagesInstalled, ("count"), "Installed %count packages", "")
//
// Both texts must hold exactly the declared placeholders, and a use must give exactly those: either mistake
// stops the build, not a player's screen.

/// Unwraps a declaration's list of placeholder names, `("count")`, into template arguments.
#define ZORV_MESSAGE_PLACEHOLDERS(...) __VA_ARGS__

namespace zorv {

/// A placeholder's name as a template argument: `MessageText<Key, "count">`.
template <std::size_t Size>
struct PlaceholderName {
    consteval PlaceholderName(const char (&text)[Size]) { std::copy_n(text, Size, chars); }
    constexpr std::string_view view() const { return {chars, Size - 1}; }

    char chars[Size]{};
};

/// The value given for one placeholder; made by `ph::count = 3`.
template <PlaceholderName Name>
struct PlaceholderValue {
    std::string text;
};

/// Names a placeholder at a use of a message.
template <PlaceholderName Name>
struct Placeholder {
    PlaceholderValue<Name> operator=(std::string_view text) const { return {std::string{text}}; }
    PlaceholderValue<Name> operator=(std::integral auto number) const { return {std::to_string(number)}; }
};

namespace message_check {

// Never defined: reaching one while a message is checked stops the build with its name in the error.
void text_holds_a_placeholder_that_is_not_declared();
void declared_placeholder_is_missing_from_text();

constexpr bool mentions(std::string_view text, std::string_view name) {
    for (auto sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%', sign + 1))
        if (placeholder_after(text, sign) == name)
            return true;
    return false;
}

consteval void check_text(std::string_view text, std::initializer_list<std::string_view> declared) {
    for (auto sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%', sign + 1)) {
        const auto name = placeholder_after(text, sign);
        // A percent sign without a name after it is only a percent sign.
        if (!name.empty() && std::ranges::find(declared, name) == declared.end())
            text_holds_a_placeholder_that_is_not_declared();
    }
    for (const auto name : declared)
        if (!mentions(text, name))
            declared_placeholder_is_missing_from_text();
}

/// Whether `given` names each declared placeholder exactly once and nothing else.
consteval bool gives_exactly(std::initializer_list<std::string_view> declared,
                             std::initializer_list<std::string_view> given) {
    if (given.size() != declared.size())
        return false;
    return std::ranges::all_of(declared,
                               [&](std::string_view name) { return std::ranges::count(given, name) == 1; });
}

} // namespace message_check

/// One declared message: its key, its texts and, in its type, its placeholders.
template <class Key, PlaceholderName... Names>
struct MessageText {
    consteval MessageText(Key named, std::string_view english_text, std::string_view persian_text)
        : key{named}, english{english_text}, persian{persian_text} {
        message_check::check_text(english, {Names.view()...});
        if (!persian.empty())
            message_check::check_text(persian, {Names.view()...});
    }

    Key key;
    std::string_view english;
    /// Empty where the message is shown in English only.
    std::string_view persian;
};

/// `text` with the given values in place of its placeholders, checked against those that `message` declares.
template <class Key, PlaceholderName... Names, PlaceholderName... Given>
std::string fill_declared(const MessageText<Key, Names...>& /*message*/, std::string_view text,
                          const PlaceholderValue<Given>&... values) {
    static_assert(message_check::gives_exactly({Names.view()...}, {Given.view()...}),
                  "the values given are not the placeholders that the message declares");
    return fill_placeholders(text, {PlaceholderText{Given.view(), values.text}...});
}

/// As `fill_declared`, but one value after the other, so that a placeholder inside an earlier value is filled
/// too.
template <class Key, PlaceholderName... Names, PlaceholderName... Given>
std::string fill_declared_in_turn(const MessageText<Key, Names...>& /*message*/, std::string_view text,
                                  const PlaceholderValue<Given>&... values) {
    static_assert(message_check::gives_exactly({Names.view()...}, {Given.view()...}),
                  "the values given are not the placeholders that the message declares");
    std::string filled{text};
    ((filled = fill_placeholders(filled, {PlaceholderText{Given.view(), values.text}})), ...);
    return filled;
}

// Shared by both catalogues, one name for each placeholder that a message declares.
namespace ph {
inline constexpr Placeholder<"asset"> asset{};
inline constexpr Placeholder<"code"> code{};
inline constexpr Placeholder<"count"> count{};
inline constexpr Placeholder<"current"> current{};
inline constexpr Placeholder<"dependency"> dependency{};
inline constexpr Placeholder<"error"> error{};
inline constexpr Placeholder<"feat"> feat{};
inline constexpr Placeholder<"file"> file{};
inline constexpr Placeholder<"format"> format{};
inline constexpr Placeholder<"host"> host{};
inline constexpr Placeholder<"inst"> inst{};
inline constexpr Placeholder<"instance"> instance{};
inline constexpr Placeholder<"lib"> lib{};
inline constexpr Placeholder<"major"> major{};
inline constexpr Placeholder<"mod"> mod{};
// The placeholder's name is a keyword, hence the underscore.
inline constexpr Placeholder<"new"> new_{}; // NOLINT(readability-identifier-naming)
inline constexpr Placeholder<"num"> num{};
inline constexpr Placeholder<"pkg"> pkg{};
inline constexpr Placeholder<"plugin"> plugin{};
inline constexpr Placeholder<"repo"> repo{};
inline constexpr Placeholder<"seconds"> seconds{};
inline constexpr Placeholder<"shown"> shown{};
inline constexpr Placeholder<"side"> side{};
inline constexpr Placeholder<"size"> size{};
inline constexpr Placeholder<"subject"> subject{};
// The placeholder's name is a keyword, hence the underscore.
inline constexpr Placeholder<"template"> template_{}; // NOLINT(readability-identifier-naming)
inline constexpr Placeholder<"version"> version{};
inline constexpr Placeholder<"version1"> version1{};
inline constexpr Placeholder<"version2"> version2{};
} // namespace ph

} // namespace zorv
