/*
 * Parses one instruction, from the token after its keyword up to and including the semicolon.
 * `parse_instruction` sends `addon` and `require` to parsers of their own and looks up the rest in
 * a table. Most rows of that table are put together from templates in three layers: how one token
 * is read, how many arguments there may be, and which instruction is built from them. Nothing here
 * checks which routine an instruction stands in; setters for metadata and for properties differ
 * only in the record type they carry.
 */
#include "pkg/script/instructions.h"

#include "base/error.h"
#include "base/name_table.h"

#include <algorithm>
#include <array>

namespace zorv::pkg::script {
namespace {

using namespace instruction;

// What one token can be read as.

PackageCategory as_category(const Token& token) {
    return json::read<PackageCategory>(as_string(token));
}

VersionPattern as_version_pattern(const Token& token) {
    return VersionPattern::from_str(as_string(token));
}

LoaderMatch as_loader(const Token& token) {
    return LoaderMatch::from_str(as_word(token));
}

// Turns an empty result into an error that names the kind of argument, so that the readers below
// can share one message.
template <class T>
T valid(std::optional<T> argument, std::string_view kind) {
    if (!argument)
        fail("Value is not a valid {} argument", kind);
    return *argument;
}

Side as_side(const Token& token) {
    return valid(parse_side(as_word(token)), "side");
}

OperatingSystem as_operating_system(const Token& token) {
    return valid(parse_operating_system_word(as_word(token)), "operating system");
}

Architecture as_architecture(const Token& token) {
    return valid(json::try_read<Architecture>(as_word(token)), "architecture");
}

bool as_open_source(const Token& token) {
    const auto word = as_word(token);
    // "no" gives an optional that holds false, which `valid` accepts; only a word other than these
    // two gives an empty one.
    return valid(word == "yes" || word == "no" ? std::optional{word == "yes"} : std::nullopt, "open_source");
}

// Keeps the digits as text, so no number is too large for it. The sign is checked on the text as
// well, which means that "-0" is refused too.
std::string as_count(const Token& token) {
    if (token.kind != Token::Kind::Num)
        refuse_token(token);
    if (token.text.starts_with('-'))
        throw Error{"Invalid number input (must be >= 0)"};
    return token.text;
}

// Refuses the names that cannot be the target of a `call`. Whether a routine of that name exists
// is not checked here.
std::string as_callable_routine(const Token& token) {
    constexpr std::array<std::string_view, 4> reserved{"meta", "properties", "install", "uninstall"};
    if (std::ranges::count(reserved, as_word(token)) != 0)
        fail("Cannot use reserved routine name '{}' in call instruction {}",
             token.text,
             token.position.as_text());
    return token.text;
}

// The result points at a string literal from the table, so it stays valid for the whole run of the
// program.
std::string_view as_fail_reason(const Token& token) {
    static constexpr auto reasons = std::to_array<Named<std::string_view>>({
        {"unsupported_version", "Unsupported Minecraft version"},
        {"unsupported_side", "Unsupported side (client / server)"},
        {"unsupported_loader", "Unsupported loader"},
        {"unsupported_features", "Unsupported feature set"},
        {"unsupported_operating_system", "Unsupported operating system"},
        {"unsupported_architecture", "Unsupported system architecture"},
    });
    const auto reason = find_named(reasons, as_word(token));
    if (!reason)
        fail("Unknown fail reason '{}' {}", token.text, token.position.as_text());
    return *reason;
}

// How many arguments there can be.

const Token& argument(TokenReader& in) {
    if (in.next().is(';'))
        fail("Instruction was incomplete {}", in.current().position.as_text());
    return in.current();
}

// Takes exactly one argument. It is converted before the semicolon is checked, so a bad argument
// is reported ahead of a surplus one.
template <auto Read>
auto one(TokenReader& in) {
    auto only = Read(argument(in));
    in.expect(';');
    return only;
}

// The result is never empty, because an argument is demanded before the first look for a
// semicolon; `last_of` and `parse_custom` rely on that. The `decltype` only names the element type
// and reads nothing.
template <auto Read>
auto one_or_more(TokenReader& in) {
    std::vector<decltype(Read(in.current()))> all;
    do
        all.push_back(Read(argument(in)));
    while (!in.skip(';'));
    return all;
}

// Every argument is read and checked, but only the last counts: `call a b;` calls `b`, yet fails
// if `a` is a reserved name. The return type must be spelled out. For `as_open_source` the list is
// a `std::vector<bool>`, and plain `auto` would return its proxy into a vector that is already
// destroyed.
template <auto Read>
auto last_of(TokenReader& in) -> decltype(Read(in.current())) {
    return one_or_more<Read>(in).back();
}

// The instructions.

template <class Record, class Field, class Value>
Describe<Record> setter(Field Record::*field, Value value) {
    // The value moves into the closure and is assigned when the record is built. Assignment
    // replaces the whole field, so a repeated list instruction does not add to the earlier list.
    return {[field, value = std::move(value)](Record& record) { record.*field = value; }};
}

// The record type follows from the member pointer `Field`, and `ReadArguments` must consume the
// closing semicolon.
template <auto Field, auto ReadArguments>
Instruction parse_setter(TokenReader& in) {
    return setter(Field, ReadArguments(in));
}

template <auto Field>
constexpr auto text_setter = parse_setter<Field, one<as_string>>;

template <auto Field, auto Read = as_string>
constexpr auto list_setter = parse_setter<Field, one_or_more<Read>>;

// The arguments are checked as for any other instruction and then dropped, so a malformed one
// still fails.
template <auto ReadArguments>
Instruction parse_reserved(TokenReader& in) {
    ReadArguments(in);
    return Reserved{};
}

// `List` is the member of `PackageRelations` that the value is meant for, so one parser serves
// `refuse`, `bundle` and `extend`.
template <auto List>
Instruction parse_relation(TokenReader& in) {
    return Relate{List, one<as_value>(in)};
}

Instruction parse_set(TokenReader& in) {
    // The variable and the value are read in separate statements because each read advances the
    // reader.
    auto variable = as_word(argument(in));
    auto value = one<as_value>(in);
    return Set{std::move(variable), std::move(value)};
}

Instruction parse_recommend(TokenReader& in) {
    // The mark stands before the package, so it has to be taken off before the value is read.
    const bool invert = in.skip('!');
    return Recommend{one<as_value>(in), invert};
}

Instruction parse_compat(TokenReader& in) {
    auto first = as_value(argument(in));
    auto second = one<as_value>(in);
    return Compat{std::move(first), std::move(second)};
}

Instruction parse_finish(TokenReader& in) {
    // Passes over whatever stands before the semicolon without looking at it.
    while (!in.next().is(';'))
        continue;
    return Finish{};
}

Instruction parse_fail(TokenReader& in) {
    // The reason is optional. When `skip` finds the semicolon it has consumed it too, so `one`
    // must not run after that.
    return Fail{in.skip(';') ? "" : one<as_fail_reason>(in)};
}

Instruction parse_notice(TokenReader& in) {
    return Notice{one<as_value>(in)};
}

Instruction parse_call(TokenReader& in) {
    return Call{last_of<as_callable_routine>(in)};
}

Instruction parse_custom(TokenReader& in) {
    const auto strings = one_or_more<as_string>(in);
    // The first string is kept apart from the rest, which is empty when there is just one.
    return Custom{strings.front(), {strings.begin() + 1, strings.end()}};
}

using Meta = PackageMetadata;
using Props = PackageProperties;

// A row fixes both the number of arguments and their type: `text_setter` takes one string,
// `list_setter` one or more. The parsers must all have the same signature, so those that return a
// type of their own cannot be listed.
constexpr auto ordinary_instructions = std::to_array<Named<Instruction (*)(TokenReader&)>>({
    {"name", text_setter<&Meta::name>},
    {"slug", text_setter<&Meta::slug>},
    {"description", text_setter<&Meta::description>},
    {"long_description", text_setter<&Meta::long_description>},
    {"authors", list_setter<&Meta::authors>},
    {"package_maintainers", list_setter<&Meta::package_maintainers>},
    {"website", text_setter<&Meta::website>},
    {"support_link", text_setter<&Meta::support_link>},
    {"documentation", text_setter<&Meta::documentation>},
    {"source", text_setter<&Meta::source>},
    {"issues", text_setter<&Meta::issues>},
    {"community", text_setter<&Meta::community>},
    {"icon", text_setter<&Meta::icon>},
    {"banner", text_setter<&Meta::banner>},
    {"license", text_setter<&Meta::license>},
    {"keywords", list_setter<&Meta::keywords>},
    {"categories", list_setter<&Meta::categories, as_category>},
    {"downloads", parse_reserved<last_of<as_count>>},

    {"features", list_setter<&Props::features>},
    {"default_features", list_setter<&Props::default_features>},
    {"content_versions", list_setter<&Props::content_versions>},
    {"modrinth_id", text_setter<&Props::modrinth_id>},
    {"curseforge_id", text_setter<&Props::curseforge_id>},
    {"smithed_id", text_setter<&Props::smithed_id>},
    {"supported_versions", list_setter<&Props::supported_versions, as_version_pattern>},
    {"supported_loaders", list_setter<&Props::supported_loaders, as_loader>},
    {"supported_sides", list_setter<&Props::supported_sides, as_side>},
    {"supported_operating_systems", list_setter<&Props::supported_operating_systems, as_operating_system>},
    {"supported_architectures", list_setter<&Props::supported_architectures, as_architecture>},
    {"tags", list_setter<&Props::tags>},
    {"open_source", parse_setter<&Props::open_source, last_of<as_open_source>>},

    {"set", parse_set},
    {"refuse", parse_relation<&PackageRelations::conflicts>},
    {"recommend", parse_recommend},
    {"bundle", parse_relation<&PackageRelations::bundled>},
    {"compat", parse_compat},
    {"extend", parse_relation<&PackageRelations::extensions>},
    {"include", parse_reserved<one<as_value>>},
    {"finish", parse_finish},
    {"fail", parse_fail},
    {"notice", parse_notice},
    {"call", parse_call},
    {"custom", parse_custom},
});

/// `key: value`
void parse_addon_entry(TokenReader& in, Addon& addon) {
    static constexpr auto value_keys = std::to_array<Named<std::optional<ScriptValue> Addon::*>>({
        {"url", &Addon::url},
        {"path", &Addon::path},
        {"version", &Addon::version},
        {"modpack_format", &Addon::modpack_format},
        {"hash_sha256", &Addon::hash_sha256},
        {"hash_sha512", &Addon::hash_sha512},
        {"hash_sha1", &Addon::hash_sha1},
    });
    const Token& key = in.next();
    const auto field = find_named(value_keys, as_word(key));
    // `kind` is missing from the table because it is read as a word by `parse_addon_kind` and is
    // no `ScriptValue` member. An unknown key is reported before the colon is looked for.
    if (!field && key.text != "kind")
        fail("Unknown key {} for 'addon' instruction {}", key.text, key.position.as_text());
    in.expect(':');
    if (field)
        addon.*(*field) = as_value(in.next());
    else
        addon.kind = parse_addon_kind(as_word(in.next()));
}

/// `id [file name] (key: value, ...);`
Addon parse_addon(TokenReader& in) {
    Addon addon;
    addon.id = as_value(in.next());
    if (!in.skip('(')) {
        addon.file_name = as_value(in.next());
        in.expect('(');
    }
    // At least one entry is needed, and another must follow each comma, so both `()` and a
    // trailing comma fail.
    do
        parse_addon_entry(in, addon);
    while (in.skip(','));
    in.expect(')');
    in.expect(';');
    return addon;
}

/// `a <b> (c d);`, where "<" makes the next package explicit and ">" is only for the eye.
Require parse_require(TokenReader& in) {
    // `a <b> (c d);` gives three groups: `a` alone, `b` alone and explicit, then `c` and `d`
    // together. A bracket that is out of place matches none of the special cases and goes to
    // `as_value` like a package.
    Require require;
    std::optional<std::vector<Require::Item>> open_group;
    bool next_is_explicit = false;
    while (!in.skip(';')) {
        const Token& token = in.next();
        if (token.is('<') && !next_is_explicit) {
            next_is_explicit = true;
        } else if (token.is('>') && !next_is_explicit) {
            continue;
        } else if (token.is('(') && !open_group) {
            open_group.emplace();
        } else if (token.is(')') && open_group && !next_is_explicit) {
            // The exchange also closes the group, so that the next package outside brackets gets a
            // group of its own.
            require.groups.push_back(*std::exchange(open_group, std::nullopt));
        } else {
            auto value = as_value(token);
            auto& group = open_group ? *open_group : require.groups.emplace_back();
            // Taking the flag resets it, so one "<" marks one package only.
            group.push_back({std::move(value), std::exchange(next_is_explicit, false)});
        }
    }
    return require;
}

} // namespace

Instruction parse_instruction(const Token& keyword, TokenReader& in) {
    // These two run outside the `try` below, so their errors go up without the added heading.
    if (keyword.text == "addon")
        return parse_addon(in);
    if (keyword.text == "require")
        return parse_require(in);

    const auto parse = find_named(ordinary_instructions, keyword.text);
    if (!parse)
        fail("Unknown instruction '{}' {}", keyword.text, keyword.position.as_text());
    try {
        return (*parse)(in);
    } catch (const Error& error) {
        // The position is that of the token the reader had reached when parsing failed, which may
        // lie well after the keyword.
        throw error.under(
            fmt::format("Failed to parse instruction {} {}", keyword.text, in.current().position.as_text()));
    }
}

} // namespace zorv::pkg::script
