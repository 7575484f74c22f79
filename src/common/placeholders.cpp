#include "common/placeholders.h"

#include <algorithm>

namespace zorv {

std::string fill_placeholders(std::string_view text, std::span<const PlaceholderText> values) {
    std::string filled;
    for (auto sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%')) {
        const auto name = placeholder_after(text, sign);
        const auto end = sign + 1 + name.size();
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
