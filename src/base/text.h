#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text is UTF-8. Views that these functions return point into their argument.

namespace zorv {

bool contains(std::string_view text, std::string_view part);

/// Without white space, as Unicode defines it, at the start, the end or both.
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);

/// Without the prefix or suffix if it is there, else unchanged.
std::string_view without_prefix(std::string_view text, std::string_view prefix);
std::string_view without_suffix(std::string_view text, std::string_view suffix);

/// Every piece between separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

/// What stands before and after the first separator.
std::optional<std::pair<std::string_view, std::string_view>> split_once(std::string_view text,
                                                                        std::string_view separator);

/// The pieces between runs of white space; none is empty.
std::vector<std::string_view> split_words(std::string_view text);

/// The lines without their LF or CR LF. A final line end starts no further line.
std::vector<std::string_view> split_lines(std::string_view text);

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& text : texts)
        joined.append(std::exchange(before, separator)).append(text);
    return joined;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

std::string to_ascii_lower(std::string_view text);
std::string to_ascii_upper(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

/// Case mapping for every script, independent of the locale.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

bool is_valid_utf8(std::string_view bytes);

/// The bytes as text, with U+FFFD for each invalid sequence.
std::string to_valid_utf8(std::string_view bytes);

/// Removes the first character from `text`, which is not empty, and returns it; U+FFFD if it is invalid.
char32_t take_character(std::string_view& text);
void append_character(std::string& text, char32_t character);

bool is_white_space(char32_t character);
bool is_numeric(char32_t character);
bool is_alphanumeric(char32_t character);

/// The whole text as a decimal number that fits `Integer`. A leading "+" is allowed, white space is not.
template <std::integral Integer>
std::optional<Integer> parse_integer(std::string_view text) {
    if (!text.starts_with("+-"))
        text = without_prefix(text, "+");
    Integer number{};
    const char* const end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    return failure == std::errc{} && stop == end ? std::optional{number} : std::nullopt;
}

} // namespace zorv
