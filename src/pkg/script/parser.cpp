/*
 * Turns the tokens of a script into a Parsed: a flat list of blocks that refer to one another by
 * index, plus a map from routine names to blocks. The Parser keeps a stack of open blocks; a
 * keyword adds to the innermost, a branch of an `if` pushes a block and its `}` pops it. Calls are
 * noted per routine on the way, and when the tokens run out CallChecker walks them from `install`
 * and `uninstall`.
 */
#include "pkg/script/parser.h"

#include "base/error.h"
#include "pkg/script/conditions.h"
#include "pkg/script/instructions.h"

#include <algorithm>
#include <set>

namespace zorv::pkg::script {
namespace {

/// For each routine, the routines that it calls, in the order of the text.
using CallGraph = std::map<std::string, std::vector<std::string>>;

class CallChecker {
public:
    explicit CallChecker(const CallGraph& calls) : calls_{calls} {}

    // Walks the calls depth first. `callers_` is the path that led here, without `routine` itself,
    // so a routine that calls itself is caught on the second visit: `a` is then on the path when
    // its callee `a` is looked up.
    void check(const std::string& routine) {
        const auto callees = calls_.find(routine);
        if (callees == calls_.end())
            fail("Routine '{}' does not exist", routine);
        // Without this memory, routines that each call the next twice would take exponential time.
        if (sound_.contains(routine))
            return;
        for (const auto& callee : callees->second) {
            if (std::ranges::count(callers_, callee) != 0)
                fail("Recursion detected calling routine '{}'", callee);
            if (callers_.size() == max_depth)
                fail("Routine calls are nested too deeply (>{})", max_depth);
            callers_.push_back(routine);
            with_context(fmt::format("From routine '{}'", routine), [&] { check(callee); });
            callers_.pop_back();
        }
        sound_.insert(routine);
    }

private:
    const CallGraph& calls_;
    // These views point into the strings of `calls_`, which must stay unchanged while the checker
    // lives.
    std::vector<std::string_view> callers_;
    std::set<std::string_view> sound_;
};

class Parser {
public:
    // Statements before the first `@` land in this routine. As its name is taken from the start, a
    // script cannot define it again.
    explicit Parser(std::span<const Token> tokens) : in_{tokens} { start_routine("__default__"); }

    Parsed parse() && {
        try {
            for (;;)
                parse_statement();
        } catch (const EndOfScript&) {
            // Only now are all routines known; a call may come before the routine it names.
            check_calls();
            return std::move(parsed_);
        }
    }

private:
    void parse_statement() {
        const Token& token = in_.next();
        if (token.kind == Token::Kind::Ident)
            parse_after_keyword(token);
        else if (token.is('@'))
            parse_routine_head(token);
        else if (token.is('}'))
            close_block();
        else if (token.is('{'))
            refuse_token(token);
    }

    void parse_routine_head(const Token& at) {
        if (open_blocks_.size() > 1)
            fail("Unexpected routine {}", at.position.as_text());
        const auto name = as_word(in_.next());
        in_.expect('{');
        if (parsed_.routines.contains(name))
            fail("Redefinition of routine '{}' {}", name, in_.current().position.as_text());
        start_routine(name);
    }

    void parse_after_keyword(const Token& keyword) {
        // Any keyword uses up the permission that a `}` gave, so an `else` is refused once another
        // instruction stands in between.
        const bool follows_block = std::exchange(else_allowed_, false);
        if (keyword.text == "if") {
            auto condition = parse_condition(in_);
            current_block().emplace_back(instruction::If{});
            open_branch(std::move(condition));
        } else if (keyword.text == "else") {
            if (!follows_block)
                fail("'else' used without if block {}", keyword.position.as_text());
            open_branch(parse_else_condition());
        } else {
            // The instruction is parsed before it is added, so one cut short by EndOfScript leaves
            // no trace in the block.
            const auto& added = current_block().emplace_back(parse_instruction(keyword, in_));
            if (const auto* call = std::get_if<instruction::Call>(&added))
                current_calls_->push_back(call->routine);
        }
    }

    Condition parse_else_condition() {
        if (in_.skip('{'))
            return {};
        if (as_word(in_.next()) != "if")
            refuse_token(in_.current());
        return parse_condition(in_);
    }

    // Ends the routine before it by dropping its open blocks. The index is stored before
    // open_block adds the block it names, and the entry in `calls_` is made even for a routine
    // without calls, as CallChecker takes a missing entry for a missing routine.
    void start_routine(const std::string& name) {
        open_blocks_.clear();
        parsed_.routines[name] = parsed_.blocks.size();
        current_calls_ = &calls_[name];
        open_block();
    }

    /// Adds a branch to the `if` that ends the current block.
    void open_branch(Condition condition) {
        const auto brace = in_.current().position;
        Block& block = current_block();
        auto* chain = block.empty() ? nullptr : std::get_if<instruction::If>(&block.back());
        if (chain == nullptr)
            fail("Else was not used after if block {}", brace.as_text());
        if (open_blocks_.size() == max_depth)
            fail("Blocks are nested too deeply (>{}) {}", max_depth, brace.as_text());
        // Must come before open_block, which may move `blocks` in memory and leave `block` and
        // `chain` dangling. With three blocks so far, the branch gets index 3, the one that
        // open_block then adds.
        chain->branches.push_back({std::move(condition), parsed_.blocks.size()});
        open_block();
    }

    void open_block() {
        open_blocks_.push_back(parsed_.blocks.size());
        parsed_.blocks.emplace_back();
    }

    /// A routine's own block stays open until the next routine starts.
    void close_block() {
        if (open_blocks_.size() > 1)
            open_blocks_.pop_back();
        else_allowed_ = true;
    }

    Block& current_block() { return parsed_.blocks[open_blocks_.back()]; }

    void check_calls() const {
        CallChecker checker{calls_};
        for (const auto& [routine, callees] : calls_)
            if (routine == "install" || routine == "uninstall")
                checker.check(routine);
    }

    TokenReader in_;
    Parsed parsed_;
    std::vector<BlockId> open_blocks_;
    bool else_allowed_ = false;
    CallGraph calls_;
    std::vector<std::string>* current_calls_ = nullptr;
};

} // namespace

Parsed parse_script(std::string_view text) {
    // Held here because the Parser only keeps a span of the tokens.
    const auto tokens = with_context("Lexing failed", [&] { return lex(text); });
    return with_context("Parsing failed", [&] { return Parser{tokens}.parse(); });
}

} // namespace zorv::pkg::script
