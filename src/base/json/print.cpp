#include "base/json/value.h"
#include "base/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zorv::json {
namespace {

class Printer {
public:
    explicit Printer(bool pretty) : pretty_{pretty} {}

    std::string text_of(const Value& value) && {
        print(value);
        // Texts from file names and child processes can hold any bytes, and we must be able to read them
        // back.
        return to_valid_utf8(text_);
    }

private:
    void print(const Value& value) {
        std::visit([this](const auto& data) { print(data); }, value.data());
    }

    void print(std::nullptr_t) { text_ += "null"; }
    void print(bool flag) { text_ += flag ? "true" : "false"; }
    void print(std::uint64_t number) { text_ += std::to_string(number); }
    void print(std::int64_t number) { text_ += std::to_string(number); }
    void print(const Array& elements) { print_entries('[', elements, ']'); }
    void print(const Object& members) { print_entries('{', members, '}'); }

    // The shortest digits that read back the same. Plain from 1e-5 to below 1e16, as plugins' match keys
    // spell numbers that way; otherwise an exponent without padding: 1e+16, 2.5e-7.
    void print(double number) {
        if (!std::isfinite(number))
            return print(nullptr);
        const double magnitude = std::fabs(number);
        const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
        std::array<char, 64> buffer{};
        const auto end = std::to_chars(buffer.data(),
                                       buffer.data() + buffer.size(),
                                       number,
                                       plain ? std::chars_format::fixed : std::chars_format::scientific)
                             .ptr;
        std::string_view digits{buffer.data(), end};
        if (plain) {
            text_ += digits;
            if (digits.find('.') == std::string_view::npos)
                text_ += ".0";
            return;
        }
        const auto exponent = digits.find('e');
        text_ += digits.substr(0, exponent + 2);
        const auto rest = digits.substr(exponent + 2);
        text_ += rest.substr(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    }

    void print(const std::string& text) {
        text_ += '"';
        for (const char c : text) {
            switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\b': text_ += "\\b"; break;
            case '\f': text_ += "\\f"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < ' ')
                    text_ += fmt::format("\\u{:04x}", static_cast<int>(c));
                else
                    text_ += c;
            }
        }
        text_ += '"';
    }

    void print(const Member& member) {
        print(member.key);
        text_ += pretty_ ? ": " : ":";
        print(member.value);
    }

    template <class Entries>
    void print_entries(char opening, const Entries& entries, char closing) {
        text_ += opening;
        ++depth_;
        for (const auto& entry : entries) {
            if (&entry != &entries.front())
                text_ += ',';
            break_line();
            print(entry);
        }
        --depth_;
        if (!entries.empty())
            break_line();
        text_ += closing;
    }

    void break_line() {
        if (pretty_)
            text_.append("\n").append(2 * depth_, ' ');
    }

    bool pretty_;
    std::size_t depth_ = 0;
    std::string text_;
};

} // namespace

std::string to_text(const Value& value) {
    return Printer{false}.text_of(value);
}

std::string to_pretty_text(const Value& value) {
    return Printer{true}.text_of(value);
}

} // namespace zorv::json
