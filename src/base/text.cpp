/*
 * Cuts, searches, case-maps and decodes UTF-8 text. Decoding goes through one routine that takes a
 * code point off the front of a view, and trimming, word splitting, validation and repair are
 * loops around it. Cutting gives views into the caller's bytes, which must outlive them, whereas
 * mapping, replacing and repairing give strings of their own.
 */
#include "base/text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zorv {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

/// Like `take_character`, but negative for an invalid sequence.
UChar32 take_code_point(std::string_view& text) {
    // The macro counts in 32 bits, so it is shown four bytes at most, enough for any code point
    // however long the text. It reads the first byte unchecked, so `text` must not be empty. An
    // invalid sequence still uses up at least one byte, which lets the callers' loops end.
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    std::int32_t length = 0;
    UChar32 code_point = 0;
    U8_NEXT(text.data(), length, available, code_point);
    text.remove_prefix(static_cast<std::size_t>(length));
    return code_point;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes outside ASCII pass through both maps unchanged, so multi-byte characters stay whole.
std::string map_bytes(std::string_view text, char (*map)(char)) {
    std::string mapped{text};
    std::ranges::transform(mapped, mapped.begin(), map);
    return mapped;
}

using CaseMapping = void (*)(const char*, std::uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*,
                             UErrorCode&);

// Written through a sink because the length may change: "ß" in upper case is "SS".
std::string map_case(std::string_view text, CaseMapping map) {
    std::string mapped;
    icu::StringByteSink<std::string> sink{&mapped};
    UErrorCode status = U_ZERO_ERROR;
    map("", 0, {text.data(), static_cast<std::int32_t>(text.size())}, sink, nullptr, status);
    return mapped;
}

/// Removes and returns the characters at the start that are, or are not, white space.
std::string_view take_run(std::string_view& text, bool of_white_space) {
    const std::string_view whole = text;
    // `text` advances only after a character has matched, so the first that does not stays in it:
    // for words, "ab c" returns "ab" and leaves " c".
    for (auto rest = text; !rest.empty() && is_white_space(take_character(rest)) == of_white_space;)
        text = rest;
    return whole.substr(0, whole.size() - text.size());
}

} // namespace

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view trim_start(std::string_view text) {
    take_run(text, true);
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back over trail bytes to where the last character begins.
        while (start > 0 && U8_IS_TRAIL(text[start]))
            --start;
        auto last = text.substr(start);
        // Bytes left in `last` mean a stray trail byte after the character. Without this check, a
        // blank followed by a stray 0x80 would be cut off together with it.
        if (!is_white_space(take_character(last)) || !last.empty())
            break;
        text = text.substr(0, start);
    }
    return text;
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view without_prefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string_view without_suffix(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

std::optional<std::pair<std::string_view, std::string_view>> split_once(std::string_view text,
                                                                        std::string_view separator) {
    const auto at = text.find(separator);
    // An empty separator would be found at 0 each time, and `split` would never end.
    if (separator.empty() || at == std::string_view::npos)
        return std::nullopt;
    return std::pair{text.substr(0, at), text.substr(at + separator.size())};
}

// There is always at least one piece, and empty ones are kept: "a,,b," gives "a", "", "b" and "".
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (const auto halves = split_once(text, separator)) {
        pieces.push_back(halves->first);
        text = halves->second;
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trim_start(text); !text.empty(); text = trim_start(text))
        words.push_back(take_run(text, false));
    return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    auto lines = split(text, "\n");
    // What follows the last newline, empty if the text ends in one: "a\r\nb" gives "a" and "b",
    // "a\n" just "a". `split` never returns an empty list, so `back` is valid.
    const auto unterminated = lines.back();
    lines.pop_back();
    for (auto& line : lines)
        line = without_suffix(line, "\r");
    if (!unterminated.empty())
        lines.push_back(unterminated);
    return lines;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // Cut before `to` comes in, so a replacement that contains `from` is not replaced again.
    return join(split(text, from), to);
}

std::string to_ascii_lower(std::string_view text) {
    return map_bytes(text, ascii_lower);
}

std::string to_ascii_upper(std::string_view text) {
    return map_bytes(text, ascii_upper);
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::string to_lower(std::string_view text) {
    return map_case(text, icu::CaseMap::utf8ToLower);
}

std::string to_upper(std::string_view text) {
    return map_case(text, icu::CaseMap::utf8ToUpper);
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty())
        if (take_code_point(bytes) < 0)
            return false;
    return true;
}

std::string to_valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes))
        return std::string{bytes};
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty())
        append_character(text, take_character(bytes));
    return text;
}

char32_t take_character(std::string_view& text) {
    const UChar32 code_point = take_code_point(text);
    // A genuine U+FFFD looks the same as an error here, which is why `is_valid_utf8` tests the
    // negative code instead.
    return code_point < 0 ? replacement_character : static_cast<char32_t>(code_point);
}

void append_character(std::string& text, char32_t character) {
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::size_t length = 0;
    // Writes without a bounds check; four bytes hold any code point, such as U+00E9 as C3 A9.
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes.data(), length);
}

bool is_white_space(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character)) != 0;
}

bool is_numeric(char32_t character) {
    // Covers every number category, so "½" and Roman numeral characters count as well as digits.
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

bool is_alphanumeric(char32_t character) {
    return u_isUAlphabetic(static_cast<UChar32>(character)) != 0 || is_numeric(character);
}

} // namespace zorv
