#include "common/placeholders.h"

#include <algorithm>

namespace zorv {
namespace {

constexpr std::string_view name_characters = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

std::string fill_placeholders(std::string_view text, std::span<const PlaceholderText> values) {
    std::string filled;
    for (auto sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%')) {
        const auto end = std::min(text.find_first_not_of(name_characters, sign + 1), text.size());
        const auto name = text.substr(sign + 1, end - sign - 1);
        const auto given = std::ranges::find(values, name, &PlaceholderText::name);
        if (given == values.end()) {
            filled += text.substr(0, end);
        } else {
            filled += text.substr(0, sign);
            filled += given->value;
        }
        text.remove_prefix(end);
    }
    filled += text;
    return filled;
}

} // namespace zorv
