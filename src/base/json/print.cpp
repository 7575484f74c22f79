#include "base/json/value.h"
#include "base/text.h"

#include <fmt/core.h>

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

    void print(double number) {
        if (!std::isfinite(number))
            return print(nullptr);
        const auto digits = fmt::format("{}", number);
        text_ += digits;
        if (digits.find_first_of(".e") == std::string::npos)
            text_ += ".0";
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
