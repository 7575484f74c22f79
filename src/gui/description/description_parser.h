#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv::gui {

/// Both addresses are `http` or `https`, or empty. A size of 0 is left to the picture.
struct DescriptionPicture {
    std::string source{};
    std::string link{};
    int width = 0;
    int height = 0;
};

/// A description is a column of these.
struct DescriptionBlock {
    enum Kind { Text, Code, Rule, Pictures };

    Kind kind = Text;
    /// Rich text for Qt that is safe to show: a few tags of our own choosing around escaped text.
    std::string markup{};
    std::string plain{};
    std::vector<DescriptionPicture> pictures{};
    /// The `http` or `https` addresses of the links in `markup`, in order; the n-th has the class "link<n>".
    std::vector<std::string> links{};
    /// 1 to 6 in a heading.
    int heading = 0;
    int list_depth = 0;
    int quote_depth = 0;
    bool centered = false;
    /// "•" or "3." on the first block of a list item.
    std::string marker{};
};

/// These take any bytes and never fail. What is too large or too deep to show is left out.
std::vector<DescriptionBlock> parse_html_description(std::string_view html);
std::vector<DescriptionBlock> parse_markdown_description(std::string_view markdown);

} // namespace zorv::gui
