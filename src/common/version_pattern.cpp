/*
 * Reads version patterns from text, writes them back, and applies them to a list of known
 * versions. `from_str` and `to_string` are counterparts: `escaped` puts in the backslashes that
 * `from_str` takes out of a single version. Apart from `Single` and `Latest`, which `matches`
 * settles itself, matching rests on `select`, which turns a pattern into one unbroken stretch of
 * the list. Order thus comes from places in that list, not from comparing version texts.
 */
#include "common/version_pattern.h"

#include "base/enum_order.h"
#include "base/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace zorv {
namespace {

using enum VersionPattern::Kind;

bool ends_with_sign(std::string_view text) {
    return text.ends_with('+') || text.ends_with('-');
}

/// Adds the backslashes without which `version` would read as some other pattern.
std::string escaped(std::string version) {
    if (version == "latest" || version == "*" || version.starts_with('~'))
        version.insert(0, "\\");
    // A version named `1.20+` becomes `1.20\+`, which `from_str` reads as that one version and not
    // as `After`.
    if (ends_with_sign(version))
        version.insert(version.size() - 1, "\\");
    if (split(version, "..").size() == 2)
        version.insert(version.find(".."), "\\");
    return version;
}

/// The stretch of `known` that the pattern selects.
std::span<const std::string> select(const VersionPattern& pattern, std::span<const std::string> known) {
    // Both ends are included. An end that was not found is `known.end()`, which gives an empty
    // stretch, and so do ends in the wrong order, as in `1.20..1.18`.
    const auto stretch = [&](auto first, auto last) {
        return first <= last && last != known.end() ? std::span{first, last + 1} : known.first(0);
    };
    // `After` needs `known.end() - 1`, which an empty list does not have.
    if (known.empty())
        return known;
    const auto named = std::ranges::find(known, pattern.version);
    switch (pattern.kind) {
    case Single: return stretch(named, named);
    case Latest: return known.last(1);
    case Before: return stretch(known.begin(), named);
    case After: return stretch(named, known.end() - 1);
    case Range: return stretch(named, std::ranges::find(known, pattern.last));
    case Prefer:
    case Any: break;
    }
    return known;
}

} // namespace

VersionPattern VersionPattern::from_str(std::string_view text) {
    if (text == "latest")
        return {Latest};
    if (text == "*")
        return {Any};
    if (text.starts_with('~'))
        return {Prefer, std::string{text.substr(1)}};
    // For an empty text `size() - 1` wraps to the largest value, which `substr` cuts to the
    // length. The sign is tested before `..`, so `1.18..1.20+` is `After` with the version
    // `1.18..1.20`.
    if (const auto stem = text.substr(0, text.size() - 1); ends_with_sign(text) && !stem.ends_with('\\'))
        return {text.ends_with('+') ? After : Before, std::string{stem}};
    if (const auto ends = split(text, ".."); ends.size() == 2 && !ends[0].ends_with('\\'))
        return {Range, std::string{ends[0]}, std::string{ends[1]}};
    return single(replace_all(text, "\\", ""));
}

std::string VersionPattern::to_string() const {
    switch (kind) {
    case Single: return escaped(version);
    case Latest: return "latest";
    case Before: return version + '-';
    case After: return version + '+';
    case Range: return version + ".." + last;
    case Prefer: return '~' + version;
    case Any: break;
    }
    return "*";
}

std::string VersionPattern::debug_text() const {
    struct Format {
        std::string_view text;
        Kind kind;
    };
    constexpr auto formats = std::to_array<Format>({
        {"Single({})", Single},
        {"Latest(None)", Latest},
        {"Before({})", Before},
        {"After({})", After},
        {"Range({}, {})", Range},
        {"Prefer({})", Prefer},
        {"Any", Any},
    });
    static_assert(rows_in_enum_order(formats, &Format::kind));
    // Both arguments go to every row, as fmt ignores those that a format does not use.
    return fmt::format(fmt::runtime(formats.at(static_cast<std::size_t>(kind)).text),
                       json::to_text(version),
                       json::to_text(last));
}

bool VersionPattern::matches(std::string_view candidate, std::span<const std::string> known) const {
    if (kind == Single)
        return candidate == version;
    // Compares the texts, as a newest version that is listed twice has its first place outside
    // `last(1)`.
    if (kind == Latest)
        return !known.empty() && candidate == known.back();
    // A version that is listed twice has its first place only.
    const auto place = std::ranges::find(known, candidate);
    const auto selected = select(*this, known);
    // An unlisted candidate has the place `known.end()`, which is in no stretch, so even `*`
    // refuses it.
    return !selected.empty() && selected.begin() <= place && place < selected.end();
}

std::vector<std::string> VersionPattern::matching_versions(std::span<const std::string> known) const {
    const auto selected = select(*this, known);
    return {selected.begin(), selected.end()};
}

json::Form<VersionPattern> describe(json::Tag<VersionPattern>) {
    return json::via<VersionPattern, std::string>(&VersionPattern::from_str, &VersionPattern::to_string);
}

} // namespace zorv
