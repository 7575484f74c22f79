#include "gui/description/html_tree.h"

#include "base/text.h"

#include <algorithm>
#include <utility>

namespace zorv::gui {
namespace {

constexpr std::pair<std::string_view, std::string_view> stand_in_tags[] = {
    {"<svg", "<canvas"}, {"</svg", "</canvas"}, {"<math", "<span"}, {"</math", "</span"}};

/// SVG and MathML have parsing rules of their own, and where those meet a table's the parser aborts the
/// program. So it is never told of either.
std::string without_foreign_elements(std::string_view html) {
    std::string plain;
    while (!html.empty()) {
        const auto* found = std::ranges::find_if(stand_in_tags, [&](const auto& tags) {
            return equals_ignoring_ascii_case(html.substr(0, tags.first.size()), tags.first);
        });
        const auto unchanged = html.substr(0, html.find('<', 1));
        const auto [taken, put] = found != std::end(stand_in_tags) ? *found : std::pair{unchanged, unchanged};
        plain += put;
        html.remove_prefix(taken.size());
    }
    return plain;
}

} // namespace

HtmlTree::HtmlTree(std::string_view html) : source_{without_foreign_elements(html)} {
    auto options = kGumboDefaultOptions;
    options.allocator = allocate;
    options.deallocator = [](void*, void*) {};
    options.userdata = this;
    options.max_errors = 0;
    // The parser is C and cannot be told to stop. All it owns is in the arena, so jumping out leaks nothing.
    if (setjmp(out_of_room_) == 0)
        root_ = gumbo_parse_with_options(&options, source_.data(), source_.size())->root;
}

void* HtmlTree::allocate(void* tree, std::size_t size) {
    auto& self = *static_cast<HtmlTree*>(tree);
    if (size > self.room_)
        std::longjmp(self.out_of_room_, 1);
    self.room_ -= size;
    return self.arena_.allocate(size == 0 ? 1 : size);
}

std::string_view attribute(const GumboElement& element, const char* name) {
    const auto* found = gumbo_get_attribute(&element.attributes, name);
    return found ? found->value : "";
}

} // namespace zorv::gui
