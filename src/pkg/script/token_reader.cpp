/*
 * Hands out tokens one at a time and turns them into names, strings and values, refusing those of
 * the wrong kind. Running out of tokens throws EndOfScript from whichever read asked for more, so
 * the parse can end at any depth.
 */
#include "pkg/script/token_reader.h"

#include "base/error.h"

namespace zorv::pkg::script {

const Token& TokenReader::next() {
    if (taken_ == tokens_.size())
        throw EndOfScript{};
    return tokens_[taken_++];
}

bool TokenReader::skip(char punctuation) {
    if (next().is(punctuation))
        return true;
    // Puts the token back, so the next read sees it again; `current` is then the one before it.
    --taken_;
    return false;
}

void TokenReader::expect(char punctuation) {
    if (!next().is(punctuation))
        refuse_token(current());
}

void refuse_token(const Token& token) {
    fail("Unexpected token {} {}", token.as_text(), token.position.as_text());
}

std::string as_word(const Token& token) {
    if (token.kind != Token::Kind::Ident)
        refuse_token(token);
    return token.text;
}

std::string as_string(const Token& token) {
    if (token.kind != Token::Kind::Str)
        refuse_token(token);
    return token.text;
}

ScriptValue as_value(const Token& token) {
    if (token.kind == Token::Kind::Punctuation || token.kind == Token::Kind::Ident)
        refuse_token(token);
    return {.text = token.text, .is_variable = token.kind == Token::Kind::Variable};
}

} // namespace zorv::pkg::script
