#include "base/error.h"
#include "base/json/readers.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iterator>

namespace zorv::json {
namespace {

constexpr std::size_t depth_limit = 128;

/// How far the parser has read. Its events do not say, so it reads through iterators that keep count here.
struct Progress {
    const char* next;
    const char* line_start;
    std::uint32_t line = 1;

    Position position() const { return {line, static_cast<std::uint32_t>(next - line_start)}; }
};

struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    const char* at;
    Progress* progress;

    // The parser takes a NUL for the end of the text and would accept whatever follows it.
    char operator*() const { return *at == '\0' ? '\1' : *at; }
    bool operator==(const CountingIterator&) const = default;

    CountingIterator& operator++() {
        // A line ends only once the character after its line feed is read: numbers are known to be over one
        // character late.
        if (at != progress->line_start && at[-1] == '\n') {
            ++progress->line;
            progress->line_start = at;
        }
        progress->next = ++at;
        return *this;
    }
};

/// Builds a `Value` from the parser's events, keeping the order of keys and every repetition.
class Builder {
public:
    Builder(const Progress& progress, std::size_t text_size) : progress_{progress}, text_size_{text_size} {}

    Value take() { return std::move(root_); }

    bool null() { return add(nullptr); }
    bool boolean(bool flag) { return add(flag); }
    bool number_integer(std::int64_t number) { return add(Value{number}.data()); }
    bool number_unsigned(std::uint64_t number) { return add(number); }
    bool number_float(double number, const std::string&) { return add(number); }
    bool string(const std::string& text) { return add(text); }
    static bool binary(const nlohmann::json::binary_t&) { return false; }

    bool start_array(std::size_t) { return open(Array{}); }
    bool start_object(std::size_t) { return open(Object{}); }
    bool end_array() { return close(); }
    bool end_object() { return close(); }

    bool key(const std::string& key) {
        open_.back()->as<Object>()->push_back({key, {}});
        return true;
    }

    bool parse_error(std::size_t offset, const std::string&, const std::exception&) const {
        if (open_.empty() && has_root_)
            refuse("trailing characters");
        refuse(offset > text_size_ ? "EOF while parsing a value" : "invalid syntax");
    }

private:
    [[noreturn]] void refuse(std::string_view problem) const {
        const auto [line, column] = progress_.position();
        fail("{} at line {} column {}", problem, line, column);
    }

    Value& place(Value::Data data) {
        Value value{std::move(data), progress_.position()};
        has_root_ = true;
        if (open_.empty())
            return root_ = std::move(value);
        if (auto* elements = open_.back()->as<Array>())
            return elements->emplace_back(std::move(value));
        return open_.back()->as<Object>()->back().value = std::move(value);
    }

    bool add(Value::Data data) {
        place(std::move(data));
        return true;
    }

    bool open(Value::Data container) {
        open_.push_back(&place(std::move(container)));
        if (open_.size() >= depth_limit)
            refuse("recursion limit exceeded");
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    const Progress& progress_;
    std::size_t text_size_;
    Value root_;
    bool has_root_ = false;
    std::vector<Value*> open_;
};

/// Reads by hand what the general reader would read. Each value gets the position that the general reader
/// gives it: the count of characters that its lexer has taken by then, which is one more after a number.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : text_{text} {}

    std::optional<Value> read() {
        // The general reader skips a byte order mark, which counts in its positions.
        if (text_.starts_with('\xEF'))
            return std::nullopt;
        Value root;
        skip_space();
        if (!read_value(root, 0))
            return std::nullopt;
        skip_space();
        if (at_ != text_.size())
            return std::nullopt;
        return root;
    }

private:
    bool read_value(Value& into, std::size_t depth) {
        if (at_ == text_.size())
            return false;
        switch (text_[at_]) {
        case '{': return read_object(into, depth + 1);
        case '[': return read_array(into, depth + 1);
        case '"': {
            std::string text;
            if (!read_string(text))
                return false;
            into = Value{std::move(text), position_after(at_)};
            return true;
        }
        case 't': return read_word("true", true, into);
        case 'f': return read_word("false", false, into);
        case 'n': return read_word("null", nullptr, into);
        default: return read_number(into);
        }
    }

    bool read_object(Value& into, std::size_t depth) {
        ++at_;
        if (depth >= depth_limit)
            return false;
        into = Value{Object{}, position_after(at_)};
        auto& members = *into.as<Object>();
        skip_space();
        if (next_is('}'))
            return true;
        do {
            skip_space();
            std::string key;
            if (at_ == text_.size() || text_[at_] != '"' || !read_string(key))
                return false;
            skip_space();
            if (!next_is(':'))
                return false;
            skip_space();
            members.push_back({std::move(key), {}});
            if (!read_value(members.back().value, depth))
                return false;
            skip_space();
        } while (next_is(','));
        return next_is('}');
    }

    bool read_array(Value& into, std::size_t depth) {
        ++at_;
        if (depth >= depth_limit)
            return false;
        into = Value{Array{}, position_after(at_)};
        auto& elements = *into.as<Array>();
        skip_space();
        if (next_is(']'))
            return true;
        do {
            skip_space();
            if (!read_value(elements.emplace_back(), depth))
                return false;
            skip_space();
        } while (next_is(','));
        return next_is(']');
    }

    bool read_word(std::string_view word, Value::Data data, Value& into) {
        if (!text_.substr(at_).starts_with(word))
            return false;
        at_ += word.size();
        into = Value{std::move(data), position_after(at_)};
        return true;
    }

    bool read_number(Value& into) {
        const auto start = at_;
        const bool is_negative = next_is('-');
        if (next_is('0')) {
        } else if (!skip_digits()) {
            return false;
        }
        bool is_integer = true;
        if (next_is('.')) {
            is_integer = false;
            if (!skip_digits())
                return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            is_integer = false;
            if (!next_is('+'))
                next_is('-');
            if (!skip_digits())
                return false;
        }
        // The general reader's lexer has looked at the character after the number, if there is one.
        const auto position = position_after(std::min(at_ + 1, text_.size()));
        const auto* const first = text_.data() + start + (is_negative && is_integer ? 1 : 0);
        const auto* const last = text_.data() + at_;
        if (!is_integer) {
            double number = 0;
            const auto [end, problem] = std::from_chars(text_.data() + start, last, number);
            if (problem != std::errc{} || end != last)
                return false;
            into = Value{number, position};
            return true;
        }
        std::uint64_t magnitude = 0;
        const auto [end, problem] = std::from_chars(first, last, magnitude);
        if (problem != std::errc{} || end != last)
            return false;
        if (!is_negative) {
            into = Value{magnitude, position};
        } else if (magnitude == 0) {
            // As the general reader's "-0": a signed zero, which a `Value` holds unsigned.
            into = Value{std::uint64_t{0}, position};
        } else {
            constexpr auto most_negative = std::uint64_t{1} << 63;
            if (magnitude > most_negative)
                return false;
            into = Value{static_cast<std::int64_t>(0 - magnitude), position};
        }
        return true;
    }

    /// From the opening quote, which `at_` is at, to the closing one, which is taken too.
    bool read_string(std::string& text) {
        ++at_;
        while (at_ < text_.size()) {
            const auto run_start = at_;
            while (at_ < text_.size() && is_plain(text_[at_]))
                ++at_;
            text.append(text_.substr(run_start, at_ - run_start));
            if (at_ == text_.size())
                return false;
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') {
                ++at_;
                return true;
            }
            if (byte == '\\') {
                if (!read_escape(text))
                    return false;
            } else if (byte >= 0x80) {
                if (!read_utf8(text))
                    return false;
            } else {
                return false;
            }
        }
        return false;
    }

    static bool is_plain(char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    }

    bool read_escape(std::string& text) {
        ++at_;
        if (at_ == text_.size())
            return false;
        const char kind = text_[at_++];
        switch (kind) {
        case '"': text += '"'; return true;
        case '\\': text += '\\'; return true;
        case '/': text += '/'; return true;
        case 'b': text += '\b'; return true;
        case 'f': text += '\f'; return true;
        case 'n': text += '\n'; return true;
        case 'r': text += '\r'; return true;
        case 't': text += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        auto code = read_hex();
        if (!code || (*code >= 0xDC00 && *code <= 0xDFFF))
            return false;
        if (*code >= 0xD800 && *code <= 0xDBFF) {
            if (!text_.substr(at_).starts_with("\\u"))
                return false;
            at_ += 2;
            const auto low = read_hex();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return false;
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        append_utf8(text, *code);
        return true;
    }

    std::optional<char32_t> read_hex() {
        if (text_.size() - at_ < 4)
            return std::nullopt;
        std::uint32_t code = 0;
        const auto* const first = text_.data() + at_;
        const auto [end, problem] = std::from_chars(first, first + 4, code, 16);
        if (problem != std::errc{} || end != first + 4)
            return std::nullopt;
        at_ += 4;
        return static_cast<char32_t>(code);
    }

    static void append_utf8(std::string& text, char32_t code) {
        const auto put = [&](std::uint32_t byte) { text += static_cast<char>(byte); };
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | code >> 6);
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | code >> 12);
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3F));
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }

    /// One well-formed sequence, as the general reader's lexer checks it.
    bool read_utf8(std::string& text) {
        const auto byte = [&](std::size_t offset) {
            return at_ + offset < text_.size() ? static_cast<unsigned char>(text_[at_ + offset]) : 0U;
        };
        const auto lead = byte(0);
        unsigned low = 0x80;
        unsigned high = 0xBF;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (byte(1) < low || byte(1) > high)
            return false;
        for (std::size_t offset = 2; offset < length; ++offset)
            if (byte(offset) < 0x80 || byte(offset) > 0xBF)
                return false;
        text.append(text_.substr(at_, length));
        at_ += length;
        return true;
    }

    bool skip_digits() {
        const auto start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        return at_ > start;
    }

    void skip_space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    bool next_is(char expected) {
        if (at_ == text_.size() || text_[at_] != expected)
            return false;
        ++at_;
        return true;
    }

    /// As `Progress` counts: a line starts once the character after its line feed has been taken.
    Position position_after(std::size_t taken) {
        for (; counted_ + 1 < taken; ++counted_)
            if (text_[counted_] == '\n') {
                ++line_;
                line_start_ = counted_ + 1;
            }
        return {line_, static_cast<std::uint32_t>(taken - line_start_)};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t counted_ = 0;
    std::uint32_t line_ = 1;
    std::size_t line_start_ = 0;
};

} // namespace

namespace readers {

std::optional<Value> plain(std::string_view text) {
    return PlainReader{text}.read();
}

Value general(std::string_view text) {
    Progress progress{.next = text.data(), .line_start = text.data()};
    Builder builder{progress, text.size()};
    nlohmann::json::sax_parse(CountingIterator{text.data(), &progress},
                              CountingIterator{text.data() + text.size(), &progress},
                              &builder);
    return builder.take();
}

} // namespace readers

Value parse(std::string_view text) {
    if (auto read = readers::plain(text))
        return *std::move(read);
    return readers::general(text);
}

} // namespace zorv::json
