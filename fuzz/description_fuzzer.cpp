/*
 * Runs arbitrary text through the HTML or the Markdown description parser and aborts when a block
 * holds a picture or link that is not a web address.
 */
#include "gui/description/description_parser.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_web_address(std::string_view address) {
    std::string scheme{address.substr(0, address.find(':'))};
    for (auto& letter : scheme)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return address.empty() || scheme == "http" || scheme == "https";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv::gui;
    if (size == 0)
        return 0;
    const std::string_view text{reinterpret_cast<const char*>(data) + 1, size - 1};
    const auto blocks = data[0] & 1 ? parse_html_description(text) : parse_markdown_description(text);
    // Pictures and links come from outside: only web addresses may reach the view.
    for (const auto& block : blocks) {
        for (const auto& picture : block.pictures)
            if (!is_web_address(picture.source) || !is_web_address(picture.link))
                std::abort();
        // An empty picture address is let through, but a listed link must not be empty.
        for (const auto& link : block.links)
            if (link.empty() || !is_web_address(link))
                std::abort();
    }
    return 0;
}
