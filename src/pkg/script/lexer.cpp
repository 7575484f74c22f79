/*
 * Splits script text into tokens in one forward pass. `lex` builds a Lexer whose all_tokens drops
 * white space and `#` comments and lets next_token choose a token by its first character. The
 * readers advance through `take`, which shortens `rest_` and moves `position_` together, so the
 * positions in tokens and error messages keep step with the text.
 */
#include "pkg/script/lexer.h"

#include "base/error.h"
#include "base/text.h"

#include <cstdint>

namespace zorv::pkg::script {
namespace {

constexpr std::u32string_view punctuation = U";:,|@!{}[]()<>";

bool is_name_character(char32_t character) {
    return character == '_' || is_alphanumeric(character);
}

bool starts_name(char32_t character) {
    return is_name_character(character) && !is_numeric(character);
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : rest_{text} {}

    std::vector<Token> all_tokens() {
        std::vector<Token> tokens;
        while (!rest_.empty()) {
            if (is_white_space(peek()))
                take();
            else if (peek() == '#')
                take_while([](char32_t character) { return character != '\n'; });
            else
                tokens.push_back(next_token());
        }
        return tokens;
    }

private:
    Token next_token() {
        using enum Token::Kind;
        // Copied before anything is taken, so the token carries the place where it begins, not
        // where it ends.
        const auto start = position_;
        const char32_t first = peek();
        if (punctuation.find(first) != punctuation.npos)
            return {Punctuation, std::string{take()}, start};
        if (first == '"')
            return {Str, take_string(), start};
        if (first == '-' || is_numeric(first))
            return {Num, take_number(), start};
        if (first == '$') {
            take();
            return {Variable, take_name(), start};
        }
        if (starts_name(first))
            return {Ident, take_name(), start};
        fail("Unexpected token none {}", start.as_text());
    }

    std::string take_name() {
        return !rest_.empty() && starts_name(peek()) ? take_while(is_name_character) : "";
    }

    // Going through an integer and back gives each value one spelling, so `007` and `7` yield the
    // same text. Conditions that test for equality compare text, so they rely on this.
    std::string take_number() {
        std::string digits{take()};
        digits += take_while(is_numeric);
        if (digits == "-" && !rest_.empty())
            fail("Invalid number '{}', {}", digits, position_.as_text());
        const auto number = parse_integer<std::int64_t>(digits);
        if (!number)
            throw Error{"Number contains invalid characters"};
        return std::to_string(*number);
    }

    /// A string that is never closed runs to the end of the text.
    std::string take_string() {
        take();
        std::string text;
        // A backslash makes the next character literal, whatever it is: `"a\"b"` yields `a"b`, and
        // `\n` yields `n`, not a line break.
        while (!rest_.empty()) {
            const auto character = take();
            if (character == "\"")
                break;
            if (character != "\\")
                text += character;
            else if (!rest_.empty())
                text += take();
        }
        return text;
    }

    std::string take_while(bool (*accepts)(char32_t)) {
        std::string text;
        while (!rest_.empty() && accepts(peek()))
            text += take();
        return text;
    }

    // Decodes from a copy of `rest_`, so nothing is consumed. There must be a character left;
    // callers test for that first.
    char32_t peek() const {
        auto ahead = rest_;
        return take_character(ahead);
    }

    /// The bytes of the next character.
    std::string_view take() {
        // The change in length gives the byte count of the character, so one of two bytes returns
        // two bytes but moves the column by one. A line break at (3:17) leads to (4:0), as the
        // column falls back to its default.
        const auto before = rest_;
        if (take_character(rest_) == '\n')
            position_ = {.line = position_.line + 1};
        else
            ++position_.column;
        return before.substr(0, before.size() - rest_.size());
    }

    std::string_view rest_;
    TextPosition position_;
};

} // namespace

std::string TextPosition::as_text() const {
    return fmt::format("({}:{})", line, column);
}

std::string Token::as_text() const {
    if (kind == Kind::Variable)
        return '$' + text;
    return kind == Kind::Str ? '"' + text + '"' : text;
}

std::vector<Token> lex(std::string_view text) {
    return Lexer{text}.all_tokens();
}

} // namespace zorv::pkg::script
