#pragma once

#include "pkg/script/lexer.h"
#include "pkg/script/parsed.h"

#include <span>
#include <string>

namespace zorv::pkg::script {

/// No error: a script may stop anywhere, and what it left unfinished is dropped.
struct EndOfScript {};

class TokenReader {
public:
    explicit TokenReader(std::span<const Token> tokens) : tokens_{tokens} {}

    /// Throws `EndOfScript` after the last token.
    const Token& next();
    /// Takes the next token if it is this punctuation.
    bool skip(char punctuation);
    /// Takes the next token, which has to be this punctuation.
    void expect(char punctuation);
    /// The token that was taken last.
    const Token& current() const { return tokens_[taken_ - 1]; }

private:
    std::span<const Token> tokens_;
    std::size_t taken_ = 0;
};

[[noreturn]] void refuse_token(const Token& token);

// Each refuses a token of another kind.
std::string as_word(const Token& token);
std::string as_string(const Token& token);
/// A variable, a number or a string.
ScriptValue as_value(const Token& token);

} // namespace zorv::pkg::script
