/*
 * Looks up window texts at run time in a table indexed by key. A stored saying goes through the
 * plain lookup first, and then its values are put in. They are isolated only when the text found
 * is Persian.
 */
#include "common/window_text.h"

#include <array>
#include <vector>

namespace zorv {
namespace {

struct Texts {
    std::string_view english;
    std::string_view persian;
};

#define ZORV_WINDOW_TEXTS(name, names, english, persian) Texts{english, persian},
constexpr auto texts = std::to_array({ZORV_WINDOW_MESSAGES(ZORV_WINDOW_TEXTS)});
#undef ZORV_WINDOW_TEXTS

} // namespace

std::string_view window_text(WindowText key, bool persian) {
    const auto& text = texts.at(static_cast<std::size_t>(key));
    return persian && !text.persian.empty() ? text.persian : text.english;
}

std::string window_text(const WindowSaying& said, bool persian) {
    const auto text = window_text(said.key, persian);
    // The lookup falls back to English where no Persian text is declared, so `persian` alone does
    // not tell the direction; the text found is compared with the English one instead.
    const bool right_to_left = persian && text != window_text(said.key, false);
    std::vector<PlaceholderText> given;
    given.reserve(said.values.size());
    for (const auto& [name, value] : said.values)
        given.emplace_back(name, right_to_left ? isolated(value) : value);
    return fill_placeholders(text, given);
}

std::string isolated(std::string_view value) {
    // First strong isolate, and its end.
    return "\u2068" + std::string{value} + "\u2069";
}

bool is_window_text(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < texts.size();
}

} // namespace zorv
