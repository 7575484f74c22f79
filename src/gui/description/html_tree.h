#pragma once

#include <gumbo.h>

#include <csetjmp>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>

namespace zorv::gui {

/// Parsed HTML in an arena of bounded size. A few kilobytes of misnested tags can ask for gigabytes of nodes,
/// and the parser's own way of freeing a deep tree overflows the stack. An `svg` element comes out as a
/// `canvas`, a `math` element as a `span`.
class HtmlTree {
public:
    explicit HtmlTree(std::string_view html);

    /// Null if the document did not fit.
    const GumboNode* root() const { return root_; }

private:
    static void* allocate(void* tree, std::size_t size);

    /// The nodes point into it.
    std::string source_;
    std::pmr::monotonic_buffer_resource arena_;
    std::size_t room_ = 96 << 20;
    std::jmp_buf out_of_room_{};
    const GumboNode* root_ = nullptr;
};

/// Empty if the element lacks it.
std::string_view attribute(const GumboElement& element, const char* name);

} // namespace zorv::gui
