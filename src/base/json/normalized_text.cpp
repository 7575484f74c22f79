#include "base/json/normalized_text.h"

#include "base/error.h"
#include "base/json/value.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zorv::json {
namespace {

constexpr std::size_t depth_limit = 128;

/// Reads the text once for each depth of nesting instead of building a tree: an object's members are first
/// skipped to learn their keys and places, then written in order of key.
class Normalizer {
public:
    explicit Normalizer(std::string_view text) : text_{text} {}

    std::string take() && {
        // The parser skips a byte order mark.
        auto at = skip_space(text_.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        at = write_value(at, 0);
        if (skip_space(at) != text_.size())
            refuse(at);
        return std::move(out_);
    }

private:
    struct Member {
        std::string key;
        std::size_t value = 0;
    };

    [[noreturn]] static void refuse(std::size_t at) {
        fail("Not a JSON document: unexpected text at byte {}", at);
    }

    std::size_t skip_space(std::size_t at) const {
        while (at < text_.size() &&
               (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
            ++at;
        return at;
    }

    std::size_t expect(std::size_t at, char wanted) const {
        at = skip_space(at);
        if (at >= text_.size() || text_[at] != wanted)
            refuse(at);
        return at + 1;
    }

    /// Writes the value that starts at `at`, and gives where it ends; without `write`, only checks it.
    std::size_t write_value(std::size_t at, std::size_t depth, bool write = true) {
        if (at >= text_.size())
            refuse(at);
        switch (text_[at]) {
        case '{': return write_object(at, depth + 1, write);
        case '[': return write_array(at, depth + 1, write);
        case '"': {
            std::string decoded;
            const auto end = read_string(at, decoded);
            if (write)
                out_ += to_text(Value{std::move(decoded)});
            return end;
        }
        default: return write_scalar(at, write);
        }
    }

    std::size_t write_array(std::size_t at, std::size_t depth, bool write) {
        if (depth >= depth_limit)
            refuse(at);
        if (write)
            out_ += '[';
        at = skip_space(at + 1);
        if (at < text_.size() && text_[at] == ']')
            return end_with(']', at + 1, write);
        for (bool first = true;; first = false) {
            if (write && !first)
                out_ += ',';
            at = skip_space(write_value(skip_space(at), depth, write));
            if (at < text_.size() && text_[at] == ',') {
                ++at;
                continue;
            }
            return end_with(']', expect(at, ']'), write);
        }
    }

    std::size_t write_object(std::size_t at, std::size_t depth, bool write) {
        if (depth >= depth_limit)
            refuse(at);
        std::vector<Member> members;
        at = skip_space(at + 1);
        if (at < text_.size() && text_[at] == '}') {
            at += 1;
        } else {
            for (;;) {
                at = skip_space(at);
                if (at >= text_.size() || text_[at] != '"')
                    refuse(at);
                Member member;
                at = expect(read_string(at, member.key), ':');
                member.value = skip_space(at);
                at = skip_space(write_value(member.value, depth, false));
                if (write)
                    members.push_back(std::move(member));
                if (at < text_.size() && text_[at] == ',') {
                    ++at;
                    continue;
                }
                at = expect(at, '}');
                break;
            }
        }
        if (!write)
            return at;
        // By key, and a repeated key by place, so that the last of each run is the one kept.
        std::ranges::stable_sort(members, {}, &Member::key);
        out_ += '{';
        bool first = true;
        for (std::size_t index = 0; index < members.size(); ++index) {
            if (index + 1 < members.size() && members[index + 1].key == members[index].key)
                continue;
            if (!first)
                out_ += ',';
            first = false;
            out_ += to_text(Value{std::move(members[index].key)});
            out_ += ':';
            write_value(members[index].value, depth);
        }
        out_ += '}';
        return at;
    }

    std::size_t end_with(char closing, std::size_t at, bool write) {
        if (write)
            out_ += closing;
        return at;
    }

    /// Decodes the string that starts at `at`, and gives where it ends.
    std::size_t read_string(std::size_t at, std::string& decoded) const {
        const auto start = at;
        ++at;
        for (;;) {
            const auto stop = text_.find_first_of("\"\\", at);
            if (stop == std::string_view::npos)
                refuse(start);
            const auto plain = text_.substr(at, stop - at);
            if (std::ranges::any_of(plain, [](char c) { return static_cast<unsigned char>(c) < ' '; }))
                refuse(at);
            decoded += plain;
            at = stop + 1;
            if (text_[stop] == '"')
                break;
            if (at >= text_.size())
                refuse(start);
            const char escaped = text_[at++];
            switch (escaped) {
            case '"': decoded += '"'; break;
            case '\\': decoded += '\\'; break;
            case '/': decoded += '/'; break;
            case 'b': decoded += '\b'; break;
            case 'f': decoded += '\f'; break;
            case 'n': decoded += '\n'; break;
            case 'r': decoded += '\r'; break;
            case 't': decoded += '\t'; break;
            case 'u': at = read_code_point(at, decoded); break;
            default: refuse(at - 1);
            }
        }
        if (!is_valid_utf8(decoded))
            refuse(start);
        return at;
    }

    std::uint32_t hex4(std::size_t at) const {
        std::uint32_t unit = 0;
        const auto* const first = text_.data() + at;
        if (at + 4 > text_.size() || std::from_chars(first, first + 4, unit, 16).ptr != first + 4 ||
            std::ranges::any_of(text_.substr(at, 4), [](char c) { return c == '+' || c == '-'; }))
            refuse(at);
        return unit;
    }

    std::size_t read_code_point(std::size_t at, std::string& decoded) const {
        auto point = hex4(at);
        at += 4;
        if (point >= 0xDC00 && point <= 0xDFFF)
            refuse(at);
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (text_.substr(at, 2) != "\\u")
                refuse(at);
            const auto low = hex4(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                refuse(at);
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            at += 6;
        }
        const auto add = [&](std::uint32_t byte) { decoded += static_cast<char>(byte); };
        if (point < 0x80) {
            add(point);
        } else if (point < 0x800) {
            add(0xC0 | (point >> 6));
            add(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            add(0xE0 | (point >> 12));
            add(0x80 | ((point >> 6) & 0x3F));
            add(0x80 | (point & 0x3F));
        } else {
            add(0xF0 | (point >> 18));
            add(0x80 | ((point >> 12) & 0x3F));
            add(0x80 | ((point >> 6) & 0x3F));
            add(0x80 | (point & 0x3F));
        }
        return at;
    }

    /// A number or a word, read as the parser reads it, so that it is written as the parsed one would be.
    std::size_t write_scalar(std::size_t at, bool write) {
        auto end = at;
        while (end < text_.size() &&
               std::string_view{"+-.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"}.find(
                   text_[end]) != std::string_view::npos)
            ++end;
        const auto token = text_.substr(at, end - at);
        if (token.empty())
            refuse(at);
        if (token == "true" || token == "false" || token == "null") {
            if (write)
                out_ += token;
            return end;
        }
        if (!is_json_number(token))
            refuse(at);
        // The parser itself, on this token alone.
        if (write)
            out_ += to_text(parse(token));
        return end;
    }

    static bool is_json_number(std::string_view token) {
        std::size_t at = token.starts_with('-') ? 1 : 0;
        const auto digits = [&] {
            const auto start = at;
            while (at < token.size() && token[at] >= '0' && token[at] <= '9')
                ++at;
            return at - start;
        };
        const auto whole = at;
        const auto whole_digits = digits();
        if (whole_digits == 0 || (whole_digits > 1 && token[whole] == '0'))
            return false;
        if (at < token.size() && token[at] == '.') {
            ++at;
            if (digits() == 0)
                return false;
        }
        if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
            ++at;
            if (at < token.size() && (token[at] == '+' || token[at] == '-'))
                ++at;
            if (digits() == 0)
                return false;
        }
        return at == token.size();
    }

    std::string_view text_;
    std::string out_;
};

} // namespace

std::string normalized_text(std::string_view text) {
    return Normalizer{text}.take();
}

} // namespace zorv::json
