#include "base/json/normalized_text.h"

#include "base/error.h"
#include "base/json/value.h"
#include "base/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

namespace zorv::json {
namespace {

constexpr std::size_t depth_limit = 128;

/// What the parser may take to read one number alone: its own copy and index of the token.
constexpr std::uint64_t number_reading_factor = 8;

/// Counts what the making holds, and refuses it past its bound.
class Held {
public:
    Held(std::uint64_t most, std::uint64_t& peak) : most_{most}, peak_{peak} { peak_ = 0; }

    /// Before it is taken, so that what is refused is never held.
    void take(std::uint64_t bytes) {
        if (bytes > most_ - held_)
            fail("A JSON document would take more than {} bytes to normalise", most_);
        held_ += bytes;
        peak_ = std::max(peak_, held_);
    }

    void give(std::uint64_t bytes) { held_ -= bytes; }

private:
    std::uint64_t most_;
    std::uint64_t held_ = 0;
    std::uint64_t& peak_;
};

/// A decoded string's bytes from one escape: at most a code point's four.
struct Decoded {
    std::array<char, 4> bytes{};
    std::size_t size = 0;

    void add(std::uint32_t byte) { bytes.at(size++) = static_cast<char>(byte); }
    std::string_view view() const { return {bytes.data(), size}; }
};

/// Reads the text once for each depth of nesting, within a bound, instead of building a tree: an object's
/// members are first skipped to learn where their keys are, then written in order of key. Strings are written
/// as they are decoded and keys compared where they stand, so that what is held is the text made and four
/// bytes a member of the objects open.
class Normalizer {
public:
    Normalizer(std::string_view text, std::uint64_t& most_held)
        : text_{text},
          held_{most_normalizing_memory(text.size()), most_held},
          most_read_{normalizing_reading_factor * text.size() + (std::uint64_t{64} << 10)} {}

    std::string take() {
        // Keys are found by a 32-bit place.
        if (text_.size() > std::numeric_limits<std::uint32_t>::max())
            fail("A JSON document of {} bytes is too large to normalise", text_.size());
        // Most documents shrink, losing their white space.
        make_room(text_.size());
        // The parser skips a byte order mark.
        auto at = skip_space(text_.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        at = write_value(at, 0);
        if (skip_space(at) != text_.size())
            refuse(at);
        return std::move(out_);
    }

private:
    /// The places of an object's keys, counted while they are held.
    class Keys {
    public:
        explicit Keys(Held& held) : held_{held} {}
        Keys(const Keys&) = delete;
        Keys& operator=(const Keys&) = delete;
        ~Keys() { held_.give(bytes()); }

        void add(std::size_t at) {
            if (places.size() == places.capacity()) {
                const auto before = bytes();
                const auto wanted = std::max<std::size_t>(8, 2 * places.capacity());
                // Both are held while the places move.
                held_.take(wanted * sizeof(std::uint32_t));
                places.reserve(wanted);
                held_.take(bytes() - wanted * sizeof(std::uint32_t));
                held_.give(before);
            }
            places.push_back(static_cast<std::uint32_t>(at));
        }

        std::vector<std::uint32_t> places;

    private:
        std::uint64_t bytes() const { return places.capacity() * sizeof(std::uint32_t); }

        Held& held_;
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

    /// Counts an object's text read to find its keys, which is all the reading that nesting repeats.
    void read_again(std::uint64_t bytes) {
        if (bytes > most_read_ - read_)
            fail("A JSON document is nested too deep to normalise: it would be read more than {} times over",
                 normalizing_reading_factor);
        read_ += bytes;
    }

    void make_room(std::size_t more) {
        const auto capacity = out_.capacity();
        if (out_.size() + more <= capacity)
            return;
        const auto wanted = std::max(out_.size() + more, 2 * capacity);
        // Both are held while the text moves.
        held_.take(wanted);
        out_.reserve(wanted);
        held_.take(out_.capacity() - wanted);
        held_.give(capacity);
    }

    void put(std::string_view piece) {
        make_room(piece.size());
        out_ += piece;
    }

    void put(char c) { put(std::string_view{&c, 1}); }

    /// As the printer writes a string's decoded bytes.
    void put_escaped(std::string_view decoded) {
        for (const char c : decoded) {
            switch (c) {
            case '"': put("\\\""); break;
            case '\\': put("\\\\"); break;
            case '\b': put("\\b"); break;
            case '\f': put("\\f"); break;
            case '\n': put("\\n"); break;
            case '\r': put("\\r"); break;
            case '\t': put("\\t"); break;
            default:
                if (static_cast<unsigned char>(c) < ' ')
                    put(fmt::format("\\u{:04x}", static_cast<int>(c)));
                else
                    put(c);
            }
        }
    }

    /// Writes the value that starts at `at`, and gives where it ends; without `write`, only checks it.
    std::size_t write_value(std::size_t at, std::size_t depth, bool write = true) {
        if (at >= text_.size())
            refuse(at);
        switch (text_[at]) {
        case '{': return write_object(at, depth + 1, write);
        case '[': return write_array(at, depth + 1, write);
        case '"': return write_string(at, write);
        default: return write_scalar(at, write);
        }
    }

    std::size_t write_array(std::size_t at, std::size_t depth, bool write) {
        if (depth >= depth_limit)
            refuse(at);
        if (write)
            put('[');
        at = skip_space(at + 1);
        if (at < text_.size() && text_[at] == ']')
            return end_with(']', at + 1, write);
        for (bool first = true;; first = false) {
            if (write && !first)
                put(',');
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
        const auto start = at;
        Keys keys{held_};
        at = skip_space(at + 1);
        if (at < text_.size() && text_[at] == '}') {
            at += 1;
        } else {
            for (;;) {
                at = skip_space(at);
                if (at >= text_.size() || text_[at] != '"')
                    refuse(at);
                if (write)
                    keys.add(at);
                at = skip_space(expect(write_string(at, false), ':'));
                at = skip_space(write_value(at, depth, false));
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
        read_again(at - start);
        // By key, and a repeated key by place, so that the last of each run is the one kept.
        auto& places = keys.places;
        std::ranges::sort(places, [this](std::uint32_t left, std::uint32_t right) {
            const auto order = compare_keys(left, right);
            return order != 0 ? order < 0 : left < right;
        });
        put('{');
        bool first = true;
        for (std::size_t index = 0; index < places.size(); ++index) {
            if (index + 1 < places.size() && compare_keys(places[index], places[index + 1]) == 0)
                continue;
            if (!first)
                put(',');
            first = false;
            const auto value = skip_space(expect(write_string(places[index], true), ':'));
            put(':');
            write_value(value, depth);
        }
        put('}');
        return at;
    }

    std::size_t end_with(char closing, std::size_t at, bool write) {
        if (write)
            put(closing);
        return at;
    }

    /// Checks the string that starts at `at`, writes it as the printer would with `write`, and gives where it
    /// ends.
    std::size_t write_string(std::size_t at, bool write) {
        const auto start = at;
        if (write)
            put('"');
        ++at;
        for (;;) {
            const auto stop = text_.find_first_of("\"\\", at);
            if (stop == std::string_view::npos)
                refuse(start);
            // Escapes decode to whole characters, so the text between them is valid alone or not at all.
            const auto plain = text_.substr(at, stop - at);
            if (std::ranges::any_of(plain, [](char c) { return static_cast<unsigned char>(c) < ' '; }))
                refuse(at);
            if (!is_valid_utf8(plain))
                refuse(start);
            if (write)
                put(plain);
            at = stop + 1;
            if (text_[stop] == '"')
                break;
            Decoded decoded;
            at = read_escape(at, decoded);
            if (write)
                put_escaped(decoded.view());
        }
        if (write)
            put('"');
        return at;
    }

    /// Decodes the escape whose backslash is before `at`, and gives where it ends.
    std::size_t read_escape(std::size_t at, Decoded& decoded) const {
        if (at >= text_.size())
            refuse(at);
        const char escaped = text_[at++];
        switch (escaped) {
        case '"':
        case '\\':
        case '/': decoded.add(static_cast<unsigned char>(escaped)); break;
        case 'b': decoded.add('\b'); break;
        case 'f': decoded.add('\f'); break;
        case 'n': decoded.add('\n'); break;
        case 'r': decoded.add('\r'); break;
        case 't': decoded.add('\t'); break;
        case 'u': return read_code_point(at, decoded);
        default: refuse(at - 1);
        }
        return at;
    }

    /// Gives the decoded bytes of a string already checked, one at a time, and -1 at its end.
    class KeyBytes {
    public:
        KeyBytes(const Normalizer& normalizer, std::size_t at) : normalizer_{normalizer}, at_{at + 1} {}

        int next() {
            if (taken_ < decoded_.size)
                return static_cast<unsigned char>(decoded_.bytes.at(taken_++));
            const char c = normalizer_.text_[at_];
            if (c == '"')
                return -1;
            ++at_;
            if (c != '\\')
                return static_cast<unsigned char>(c);
            decoded_ = {};
            at_ = normalizer_.read_escape(at_, decoded_);
            taken_ = 1;
            return static_cast<unsigned char>(decoded_.bytes[0]);
        }

    private:
        const Normalizer& normalizer_;
        std::size_t at_;
        Decoded decoded_;
        std::size_t taken_ = 0;
    };

    /// Orders keys as their decoded strings are ordered, without decoding them whole.
    int compare_keys(std::size_t left_at, std::size_t right_at) const {
        KeyBytes left{*this, left_at};
        KeyBytes right{*this, right_at};
        for (;;) {
            const int from_left = left.next();
            const int from_right = right.next();
            if (from_left != from_right)
                return from_left < from_right ? -1 : 1;
            if (from_left < 0)
                return 0;
        }
    }

    std::uint32_t hex4(std::size_t at) const {
        std::uint32_t unit = 0;
        const auto* const first = text_.data() + at;
        if (at + 4 > text_.size() || std::from_chars(first, first + 4, unit, 16).ptr != first + 4 ||
            std::ranges::any_of(text_.substr(at, 4), [](char c) { return c == '+' || c == '-'; }))
            refuse(at);
        return unit;
    }

    std::size_t read_code_point(std::size_t at, Decoded& decoded) const {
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
        if (point < 0x80) {
            decoded.add(point);
        } else if (point < 0x800) {
            decoded.add(0xC0 | (point >> 6));
            decoded.add(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            decoded.add(0xE0 | (point >> 12));
            decoded.add(0x80 | ((point >> 6) & 0x3F));
            decoded.add(0x80 | (point & 0x3F));
        } else {
            decoded.add(0xF0 | (point >> 18));
            decoded.add(0x80 | ((point >> 12) & 0x3F));
            decoded.add(0x80 | ((point >> 6) & 0x3F));
            decoded.add(0x80 | (point & 0x3F));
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
                put(token);
            return end;
        }
        if (!is_json_number(token))
            refuse(at);
        // The parser itself, on this token alone.
        if (write) {
            const auto reading = number_reading_factor * token.size();
            held_.take(reading);
            const auto printed = to_text(parse(token));
            held_.give(reading);
            put(printed);
        }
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
    Held held_;
    std::string out_;
    std::uint64_t most_read_;
    std::uint64_t read_ = 0;
};

} // namespace

std::string normalized_text(std::string_view text) {
    std::uint64_t most_held = 0;
    return normalized_text(text, most_held);
}

std::string normalized_text(std::string_view text, std::uint64_t& most_held) {
    return Normalizer{text, most_held}.take();
}

} // namespace zorv::json
