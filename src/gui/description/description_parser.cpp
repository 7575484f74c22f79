/*
 * Turns HTML or Markdown into a flat column of blocks. Markdown is rendered to HTML first, so both
 * take the same path: `HtmlTree` parses the source and `BlockWriter` walks the nodes depth first.
 * On the way down `inside` derives each element's `Context` from a copy of its parent's, while the
 * writer keeps what runs across the document: the open block, the waiting list marker and the
 * running totals. Source tags are not copied; those known here are mapped to fixed names.
 */
#include "gui/description/description_parser.h"

#include "base/text.h"
#include "gui/description/html_tree.h"
#include "net/url.h"

#include <md4c-html.h>

#include <algorithm>
#include <utility>

namespace zorv::gui {
namespace {

constexpr std::size_t longest_source = 256 << 10;
// Checked before a node is written, so the last text may carry the total past it.
constexpr std::size_t most_markup = 2 << 20;
constexpr std::size_t most_items = 1500;
// Bounds the recursion of both `holds_picture` and the writer.
constexpr int deepest = 64;
constexpr int deepest_indent = 8;

// Dropped with all they contain. `HtmlTree` turns `svg` into `canvas`, so drawings go too.
constexpr GumboTag hidden_tags[] = {
    GUMBO_TAG_HEAD, GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_IFRAME, GUMBO_TAG_CANVAS};

// Each ends the open block before and after itself. Table cells are not among them, so in a table
// shown row by row the plain text of a row's cells runs on in one block.
constexpr GumboTag block_tags[] = {
    GUMBO_TAG_P,       GUMBO_TAG_DIV,   GUMBO_TAG_CENTER, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_PRE,
    GUMBO_TAG_UL,      GUMBO_TAG_OL,    GUMBO_TAG_LI,     GUMBO_TAG_H1,         GUMBO_TAG_H2,
    GUMBO_TAG_H3,      GUMBO_TAG_H4,    GUMBO_TAG_H5,     GUMBO_TAG_H6,         GUMBO_TAG_DT,
    GUMBO_TAG_DD,      GUMBO_TAG_TABLE, GUMBO_TAG_TR,     GUMBO_TAG_DETAILS,    GUMBO_TAG_SUMMARY,
    GUMBO_TAG_SECTION, GUMBO_TAG_HR,
};

constexpr std::pair<GumboTag, std::string_view> style_tags[] = {
    {GUMBO_TAG_STRONG, "b"},
    {GUMBO_TAG_B, "b"},
    {GUMBO_TAG_SUMMARY, "b"},
    {GUMBO_TAG_EM, "i"},
    {GUMBO_TAG_I, "i"},
    {GUMBO_TAG_U, "u"},
    {GUMBO_TAG_DEL, "s"},
    {GUMBO_TAG_S, "s"},
    {GUMBO_TAG_CODE, "code"},
    {GUMBO_TAG_KBD, "code"},
};

bool is_among(GumboTag tag, std::span<const GumboTag> tags) {
    return std::ranges::find(tags, tag) != tags.end();
}

// The ampersand must go first, or "<" would end as "&amp;lt;". Quotes are replaced because
// addresses are put into a quoted attribute.
std::string escaped(std::string_view text) {
    return replace_all(replace_all(replace_all(text, "&", "&amp;"), "<", "&lt;"), "\"", "&quot;");
}

std::string web_address(std::string_view text) {
    const auto url = net::Url::parse(trim(text));
    return url ? url->text : "";
}

// "120px" and "120" give 120, 9000 gives 4096, and a negative or unreadable size gives 0.
int pixels(std::string_view text) {
    return std::clamp(parse_integer<int>(without_suffix(text, "px")).value_or(0), 0, 4096);
}

const GumboNode& child(const GumboElement& element, unsigned index) {
    return *static_cast<const GumboNode*>(element.children.data[index]);
}

bool holds_picture(const GumboElement& element, int depth) {
    for (unsigned index = 0; index < element.children.length && depth < deepest; ++index)
        if (const auto& node = child(element, index);
            node.type == GUMBO_NODE_ELEMENT && holds_picture(node.v.element, depth + 1))
            return true;
    return element.tag == GUMBO_TAG_IMG;
}

/// What the elements around a node do to it.
struct Context {
    /// The form that a block begun here takes.
    DescriptionBlock block{};
    // Put around each piece of text on its own, so a block's markup is balanced wherever the block
    // ends.
    std::string opening_tags{};
    std::string closing_tags{};
    std::string link{};
    int depth = 0;
    // Set within a table written as rich text, where everything must stay in the one open block.
    bool in_table = false;
};

// Takes the context by value, so what an element adds ends with it and does not reach its
// siblings.
Context inside(const GumboElement& element, Context context) {
    const auto wrap = [&](std::string_view name, const std::string& attributes = {}) {
        context.opening_tags += "<" + std::string{name} + attributes + ">";
        // Closing tags go in front: `b` around `i` gives "<b><i>" and "</i></b>".
        context.closing_tags.insert(0, "</" + std::string{name} + ">");
    };
    const auto tag = element.tag;
    auto& block = context.block;
    ++context.depth;
    block.centered |= tag == GUMBO_TAG_CENTER || attribute(element, "align") == "center";
    for (const auto& [styled, name] : style_tags)
        if (tag == styled)
            wrap(name);

    // Relies on the six heading tags being consecutive in Gumbo's enum: `h3` gives 3.
    if (tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6) {
        block.heading = tag - GUMBO_TAG_H1 + 1;
    } else if (tag == GUMBO_TAG_LI) {
        block.list_depth = std::min(block.list_depth + 1, deepest_indent);
    } else if (tag == GUMBO_TAG_BLOCKQUOTE) {
        block.quote_depth = std::min(block.quote_depth + 1, deepest_indent);
    } else if (tag == GUMBO_TAG_PRE && !context.in_table) {
        // Not done in a table, where another kind would make `block_of` begin a new block before
        // the table is closed.
        block.kind = DescriptionBlock::Code;
    } else if (tag == GUMBO_TAG_A && context.link.empty()) {
        context.link = web_address(attribute(element, "href"));
    }
    return context;
}

class BlockWriter {
public:
    void write(const GumboNode& node, const Context& context) {
        // Past a limit the node is skipped with its children, but the callers still finish, so a
        // table already begun gets its end tag.
        if (context.depth > deepest || items_ >= most_items || written_ >= most_markup)
            return;
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE)
            write_text(node.v.text.text, context);
        else if (node.type == GUMBO_NODE_ELEMENT && !is_among(node.v.element.tag, hidden_tags))
            write_element(node.v.element, inside(node.v.element, context));
    }

    std::vector<DescriptionBlock> finish() && {
        end_block();
        return std::move(blocks_);
    }

private:
    void write_element(const GumboElement& element, Context context) {
        const bool is_block = is_among(element.tag, block_tags);
        // Comes before any block is ended: a `p` in a cell must not split the table's markup.
        if (context.in_table)
            return write_in_table(element, context);
        if (is_block)
            end_block();

        if (element.tag == GUMBO_TAG_HR) {
            // The `end_block` below closes the rule at once; otherwise a second `hr` would find it
            // open and add nothing.
            block_of(DescriptionBlock::Rule, context);
        } else if (element.tag == GUMBO_TAG_BR) {
            write_line_break();
        } else if (element.tag == GUMBO_TAG_IMG) {
            write_picture(element, context);
        } else if (element.tag == GUMBO_TAG_TABLE && !holds_picture(element, 0)) {
            // Rich text cannot hold our pictures, so a table with any is shown row by row instead.
            context.in_table = true;
            // A table inside `pre` inherits `Code`, and its text would then leave the table's
            // block.
            context.block.kind = DescriptionBlock::Text;
            block_of(DescriptionBlock::Text, context).markup += "<table border=1 cellspacing=0>";
            write_children(element, context);
            blocks_.back().markup += "</table>";
        } else {
            write_children(element, context);
        }
        if (is_block)
            end_block();
    }

    void write_in_table(const GumboElement& element, const Context& context) {
        const auto tag = element.tag;
        const std::string name = tag == GUMBO_TAG_TR   ? "tr"
                                 : tag == GUMBO_TAG_TD ? "td"
                                 : tag == GUMBO_TAG_TH ? "th"
                                                       : "";
        // Other elements get no tag here; bold and the like arrive with the text through the
        // context.
        blocks_.back().markup += !name.empty() ? "<" + name + ">" : tag == GUMBO_TAG_BR ? "<br>" : "";
        write_children(element, context);
        blocks_.back().markup += !name.empty() ? "</" + name + ">" : "";
    }

    void write_children(const GumboElement& element, const Context& context) {
        // Wider than the parsed `int`, so counting on from a `start` of 2147483647 does not
        // overflow.
        long long number = parse_integer<int>(attribute(element, "start")).value_or(1);
        for (unsigned index = 0; index < element.children.length; ++index) {
            const auto& node = child(element, index);
            const bool is_item = node.type == GUMBO_NODE_ELEMENT && node.v.element.tag == GUMBO_TAG_LI;
            if (is_item)
                marker_ = element.tag == GUMBO_TAG_OL ? std::to_string(number++) + "." : "•";
            write(node, context);
            // An item that began no block would otherwise leave its marker to whatever block comes
            // next.
            if (is_item)
                marker_.clear();
        }
    }

    void write_text(std::string_view text, const Context& context) {
        const bool blank = trim(text).empty();
        // Blank text between blocks or pictures would begin a block of its own. Within open text
        // it is kept, since it separates words.
        if (blank && (!open_ || blocks_.back().kind == DescriptionBlock::Pictures))
            return;
        auto& block = block_of(context.block.kind, context);
        auto inner = escaped(text);
        if (!context.link.empty() && !blank) {
            // Text nodes in a row with the same address share one entry: `one <b>two</b>` inside a
            // link gives two anchors, both of class "link0".
            if (block.links.empty() || block.links.back() != context.link)
                block.links.push_back(context.link);
            // The class lets the view mark the link that the keyboard is on.
            inner = "<a class=\"link" + std::to_string(block.links.size() - 1) + "\" href=\"" +
                    escaped(context.link) + "\">" + inner + "</a>";
        }
        const auto markup = blank ? std::string{text} : context.opening_tags + inner + context.closing_tags;
        block.markup += markup;
        block.plain += replace_all(text, "\u00a0", " ");
        written_ += markup.size();
    }

    void write_line_break() {
        // With no text to break, it only ends a row of pictures, so that the next picture begins a
        // new block.
        if (!open_ || blocks_.back().kind == DescriptionBlock::Pictures)
            return end_block();
        blocks_.back().markup += "<br>";
        blocks_.back().plain += '\n';
    }

    void write_picture(const GumboElement& element, const Context& context) {
        DescriptionPicture picture{.source = web_address(attribute(element, "src")),
                                   .link = context.link,
                                   .width = pixels(attribute(element, "width")),
                                   .height = pixels(attribute(element, "height"))};
        // A picture without a usable address is replaced by its alternative text.
        if (picture.source.empty())
            return write_text(attribute(element, "alt"), context);
        block_of(DescriptionBlock::Pictures, context).pictures.push_back(std::move(picture));
        // Counted besides its block, so the first picture of a block adds 2 to `items_` and each
        // further one adds 1.
        ++items_;
    }

    /// The open block if it is of this kind, else a new one.
    DescriptionBlock& block_of(DescriptionBlock::Kind kind, const Context& context) {
        if (!open_ || blocks_.back().kind != kind) {
            end_block();
            auto& block = blocks_.emplace_back(context.block);
            block.kind = kind;
            // Taking the marker empties it, so later blocks of the same item have none.
            block.marker = std::exchange(marker_, {});
            open_ = true;
            ++items_;
        }
        return blocks_.back();
    }

    void end_block() {
        // Does nothing when no block is open, so callers need not check. Only `plain` is trimmed;
        // the markup keeps its trailing blanks.
        if (std::exchange(open_, false))
            blocks_.back().plain.resize(trim_end(blocks_.back().plain).size());
    }

    std::vector<DescriptionBlock> blocks_;
    // While true, `blocks_.back()` may still be added to; once false, the last block is finished.
    bool open_ = false;
    std::string marker_;
    std::size_t items_ = 0;
    std::size_t written_ = 0;
};

} // namespace

// The blocks own their strings, so they outlive the tree. A document that did not fit has no root
// and gives no blocks.
std::vector<DescriptionBlock> parse_html_description(std::string_view html) {
    const HtmlTree tree{html.substr(0, longest_source)};
    BlockWriter writer;
    if (tree.root())
        writer.write(*tree.root(), {});
    return std::move(writer).finish();
}

std::vector<DescriptionBlock> parse_markdown_description(std::string_view markdown) {
    // Markdown may hold HTML anywhere, so all of it goes that way.
    const std::string source{markdown.substr(0, longest_source)};
    std::string html;
    const auto append = [](const MD_CHAR* text, MD_SIZE size, void* target) {
        // The size is checked before the append, so the last piece may exceed the limit;
        // `parse_html_description` cuts the text again.
        if (auto& written = *static_cast<std::string*>(target); written.size() < longest_source)
            written.append(text, size);
    };
    md_html(source.data(),
            static_cast<MD_SIZE>(source.size()),
            append,
            &html,
            MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS,
            0);
    return parse_html_description(html);
}

} // namespace zorv::gui
