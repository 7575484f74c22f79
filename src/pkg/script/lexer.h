#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::pkg::script {

struct TextPosition {
    std::size_t line = 1;
    /// In characters, from 0.
    std::size_t column = 0;

    /// "(3:4)"
    std::string as_text() const;
};

struct Token {
    enum class Kind { Punctuation, Variable, Ident, Num, Str };

    Kind kind = Kind::Punctuation;
    /// Without a variable's "$" and a string's quotes and escapes; a number in its shortest form.
    std::string text{};
    TextPosition position{};

    bool is(char punctuation) const { return kind == Kind::Punctuation && text.front() == punctuation; }
    /// As error messages show it.
    std::string as_text() const;
};

/// The tokens of a script, without its white space and comments.
std::vector<Token> lex(std::string_view text);

} // namespace zorv::pkg::script
