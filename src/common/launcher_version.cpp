#include "common/launcher_version.h"

#include "base/text.h"

#include <algorithm>

namespace zorv {
namespace {

constexpr std::string_view digits = "0123456789";
constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view digits_and_letters = "0123456789abcdefghijklmnopqrstuvwxyz";

/// A run of digits or of letters. By default zero, which is what a version that has ended goes on with.
struct Component {
    /// First, so that words rank below numbers.
    bool is_number = true;
    /// Without leading zeros: numbers of any size compare by length, and then as text.
    std::size_t digit_count = 0;
    std::string_view text;

    auto operator<=>(const Component&) const = default;
};

void skip_to(std::string_view& text, std::size_t position) {
    text.remove_prefix(std::min(position, text.size()));
}

Component take_component(std::string_view& version) {
    skip_to(version, version.find_first_of(digits_and_letters));
    const bool is_word = version.find_first_of(letters) == 0;
    auto run = version.substr(0, version.find_first_not_of(is_word ? letters : digits));
    version.remove_prefix(run.size());
    if (is_word)
        return {.is_number = false, .text = run};
    skip_to(run, run.find_first_not_of('0'));
    return {.digit_count = run.size(), .text = run};
}

/// Drops a prefix such as "v".
std::string_view from_first_digit(std::string_view version) {
    skip_to(version, version.find_first_of(digits));
    return version;
}

} // namespace

std::partial_ordering compare_versions(std::string_view left, std::string_view right) {
    const auto lower_left = to_ascii_lower(left);
    const auto lower_right = to_ascii_lower(right);
    left = from_first_digit(lower_left);
    right = from_first_digit(lower_right);
    if (left.empty() || right.empty())
        return std::partial_ordering::unordered;
    while (!left.empty() || !right.empty())
        if (const auto order = take_component(left) <=> take_component(right); std::is_neq(order))
            return order;
    return std::partial_ordering::equivalent;
}

bool is_newer_than_launcher(std::string_view version) {
    return std::is_gt(compare_versions(version, launcher_version));
}

} // namespace zorv
