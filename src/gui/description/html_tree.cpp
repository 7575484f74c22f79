#include "gui/description/html_tree.h"

namespace zorv::gui {

HtmlTree::HtmlTree(std::string_view html) {
    auto options = kGumboDefaultOptions;
    options.allocator = allocate;
    options.deallocator = [](void*, void*) {};
    options.userdata = this;
    options.max_errors = 0;
    // The parser is C and cannot be told to stop. All it owns is in the arena, so jumping out leaks nothing.
    if (setjmp(out_of_room_) == 0)
        root_ = gumbo_parse_with_options(&options, html.empty() ? "" : html.data(), html.size())->root;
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
