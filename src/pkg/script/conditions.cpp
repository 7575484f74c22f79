/*
 * Parses the condition of an `if` into a flat list of terms, each made of a combinator, a negation
 * flag and one test. `parse_condition` drives the loop, `parse_term` strips the `not`s, and
 * `parse_test` reads as many tokens as its keyword takes. They all advance the same reader, so the
 * order of the reads is the grammar.
 */
#include "pkg/script/conditions.h"

#include "base/error.h"

namespace zorv::pkg::script {
namespace {

template <class T>
T parse_argument(TokenReader& in, std::optional<T> (*parse)(std::string_view)) {
    const Token& token = in.next();
    const auto argument = parse(as_word(token));
    if (!argument)
        fail("Unknown condition argument '{}' {}", token.text, token.position.as_text());
    return *argument;
}

/// Nothing when the keyword names no test.
std::optional<Condition::Test> parse_test(std::string_view keyword, TokenReader& in) {
    if (keyword == "version")
        return Condition::Version{as_value(in.next())};
    if (keyword == "feature")
        return Condition::Feature{as_value(in.next())};
    if (keyword == "plugin")
        return Condition::Plugin{as_value(in.next())};
    if (keyword == "value") {
        auto first = as_value(in.next());
        auto second = as_value(in.next());
        return Condition::Equal{std::move(first), std::move(second)};
    }
    if (keyword == "defined")
        return Condition::Defined{as_word(in.next())};
    if (keyword == "loader")
        return LoaderMatch::from_str(as_word(in.next()));
    if (keyword == "side")
        return parse_argument(in, parse_side);
    if (keyword == "os")
        return parse_argument(in, parse_operating_system_word);
    if (keyword == "stability")
        return parse_argument(in, parse_package_stability);
    if (keyword == "language")
        return parse_argument(in, config::parse_language);
    return std::nullopt;
}

// Each `not` flips the flag, so `not not` cancels out. `opens_condition` only picks the wording of
// the error: it stays set just for a keyword that is the very first word of the condition.
Condition::Term parse_term(TokenReader& in, Condition::Combinator combinator, bool opens_condition) {
    bool negated = false;
    while (as_word(in.next()) == "not") {
        negated = !negated;
        opens_condition = false;
    }
    const Token& keyword = in.current();
    if (auto test = parse_test(keyword.text, in))
        return {combinator, negated, *std::move(test)};
    if (opens_condition)
        fail("Unknown condition {} {}", keyword.text, keyword.position.as_text());
    fail("Unknown condition '{}' {}", keyword.text, keyword.position.as_text());
}

Condition::Combinator parse_combinator(TokenReader& in) {
    const auto word = as_word(in.next());
    if (word != "and" && word != "or")
        fail("Unknown condition combinator '{}'", word);
    return word == "and" ? Condition::Combinator::And : Condition::Combinator::Or;
}

} // namespace

// The brace is looked for only after a term, so at least one term is needed. The first has no
// combinator in the text and gets `And`: `defined a or not defined b {` gives a plain `And` term,
// then a negated `Or` term.
Condition parse_condition(TokenReader& in) {
    Condition condition;
    do {
        const bool is_first = condition.terms.empty();
        const auto combinator = is_first ? Condition::Combinator::And : parse_combinator(in);
        condition.terms.push_back(parse_term(in, combinator, is_first));
    } while (!in.skip('{'));
    return condition;
}

} // namespace zorv::pkg::script
