#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zorv {

/// The value for one placeholder, named without its percent sign: `{"count", 3}`.
struct PlaceholderText {
    PlaceholderText(std::string_view named, std::string_view text) : name{named}, value{text} {}
    PlaceholderText(std::string_view named, std::integral auto number)
        : name{named}, value{std::to_string(number)} {}

    std::string_view name;
    std::string value;
};

using Placeholders = std::initializer_list<PlaceholderText>;

/// The name of the placeholder whose percent sign is at `sign`: empty where none follows it.
constexpr std::string_view placeholder_after(std::string_view text, std::size_t sign) {
    constexpr std::string_view name_characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const auto end = text.find_first_not_of(name_characters, sign + 1);
    return text.substr(sign + 1, end == std::string_view::npos ? std::string_view::npos : end - sign - 1);
}

/// Replaces every "%name" in `text`. Values are inserted as they are, and not searched again.
std::string fill_placeholders(std::string_view text, std::span<const PlaceholderText> values);
inline std::string fill_placeholders(std::string_view text, Placeholders values) {
    return fill_placeholders(text, std::span{values.begin(), values.size()});
}

} // namespace zorv
