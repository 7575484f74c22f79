/*
 * Exercises the JSON library from declared forms down to raw parsing, number printing and memory
 * use. Small types at the top each get a `describe` overload, which the library uses to turn text
 * into a value and back. The form tests push a text through `read_text` and `to_text`, then
 * compare the result or the error message. Later tests set two routes side by side (the quick and
 * general readers, a tree built in part and in full, normalised text and the normalised tree) and
 * demand the same answer. The tests keep no state in common, but those that measure memory must
 * build their text before the measuring starts.
 */
#include "base/json/choice.h"
#include "base/json/normalized_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "support/base/failure_of.h"
#include "support/base/json_positions.h"
#include "support/platform/resident_peak.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <map>
#include <thread>
#include <vector>

namespace zorv {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

enum class Colour { Red, Green };

// A colour is read from its bare name or from an object with that name as its one key and null as
// its value, so "red" and {"red":null} both give Red. It is written back as the bare name.
json::Form<Colour> describe(json::Tag<Colour>) {
    return json::enumeration<Colour>("Colour", {{"red", Colour::Red}, {"green", Colour::Green}});
}

struct Tree {
    std::string id;
    std::optional<Colour> colour;
    // The default shows in the expected texts: a tree of height 7 is written without its height,
    // while a Sapling, whose form does not omit it, is written with "height":7.
    std::uint8_t height = 7;
    std::vector<Tree> shoots;
};

// The order of the fields is also the order of places in the array form: id, colour, height,
// shoots. The alias is a second spelling of the same field, so giving both "id" and "name" counts
// as a duplicate, and writing uses "id".
json::Form<Tree> describe(json::Tag<Tree>) {
    return json::record("Tree",
                        json::required("id", &Tree::id).alias("name"),
                        json::optional("colour", &Tree::colour),
                        json::defaulted("height", &Tree::height).omit_when_default(),
                        json::defaulted("shoots", &Tree::shoots).omit_when_empty());
}

/// A tree as it was before it had a height: its array form has two places, and its height a key alone.
struct Sapling {
    std::string id;
    std::optional<Colour> colour;
    std::uint8_t height = 7;
};

// Limits the array form to id and colour. A field added to the end of this list stays out of the
// array form while the 2 stands.
json::Form<Sapling> describe(json::Tag<Sapling>) {
    return json::record("Sapling",
                        json::required("id", &Sapling::id),
                        json::optional("colour", &Sapling::colour),
                        json::defaulted("height", &Sapling::height))
        .array_form_of_first(2);
}

struct Plot {
    float area = 0;
    // Takes the keys that the record does not declare, and writes them back after the declared
    // ones in the map's order.
    std::map<std::string, json::Value> extra;
};

// With a flattened member the record has no array form: the text [1] is refused as a sequence.
json::Form<Plot> describe(json::Tag<Plot>) {
    return json::record("Plot", json::defaulted("area", &Plot::area), json::flattened(&Plot::extra));
}

/// A plot's keys stand among its own.
struct Bed {
    bool raised = false;
    Plot plot;
};

// The flattening goes two levels deep: "area" reaches `plot.area`, and an undeclared key such as
// "x" passes through the bed and lands in `plot.extra`.
json::Form<Bed> describe(json::Tag<Bed>) {
    return json::record("Bed", json::defaulted("raised", &Bed::raised), json::flattened(&Bed::plot));
}

/// Holds a tree's growth as a group, written among its own fields.
struct Nursery {
    bool fenced = false;
    Tree growth;
    int beds = 0;
};

// Only the height and shoots of `growth` have keys here. Its id and colour are neither read nor
// written, so a nursery does not need the id that a Tree of its own would require.
json::Form<Nursery> describe(json::Tag<Nursery>) {
    return json::record(
        "Nursery",
        json::defaulted("fenced", &Nursery::fenced),
        json::within(&Nursery::growth, json::defaulted("height", &Tree::height).omit_when_default()),
        json::within(&Nursery::growth, json::defaulted("shoots", &Tree::shoots)),
        json::defaulted("beds", &Nursery::beds));
}

struct Fallow {};
using Crop = std::variant<Fallow, Tree>;
// A type of its own rather than an alias, since an alias would be the same type as `Crop` and
// could not have a second `describe` with a different form.
struct Inline : Crop {};
using Loose = std::variant<Colour, std::string, Tree>;

// The names pair with the variant's alternatives by position, so their order must follow that of
// `Crop`: "fallow" for Fallow, then "tree" for Tree. The name wraps the contents as
// {"tree":{...}}, or stands alone for the empty Fallow.
json::Form<Crop> describe(json::Tag<Crop>) {
    return json::tagged<Crop>("Crop", {"fallow", "tree"});
}

// The name stands under "type" among the alternative's own keys instead of around them, as in
// {"type":"tree","id":"a"}.
json::Form<Inline> describe(json::Tag<Inline>) {
    return json::tagged_by<Inline>("Inline", "type", {"fallow", "tree"});
}

// No name is written, so the shape alone decides: {"red":null} can only be a Colour, "blue" is no
// colour and becomes a string, and an object with an id becomes a Tree.
json::Form<Loose> describe(json::Tag<Loose>) {
    return json::untagged<Loose>("Loose");
}

/// Read straight from its text.
struct Sheaf {
    std::map<std::string, std::uint64_t> ears;
};

json::Form<Sheaf> describe(json::Tag<Sheaf>) {
    return json::record("Sheaf", json::defaulted("ears", &Sheaf::ears)).straight_from_text();
}

/// Each text is written back as, or fails with a message that starts with, its outcome.
template <class T>
void expect_outcomes(std::initializer_list<std::pair<std::string_view, std::string>> cases) {
    for (const auto& [text, outcome] : cases) {
        std::string result;
        // The " at" added to both sides marks where the expected message must end, just before the
        // position. Without it the prefix "expected u" would pass for "expected u8". The init
        // capture gives the lambda a variable of its own, as `text` is a structured binding.
        if (const auto error =
                attempt([&, text = text] { result = json::to_text(json::read_text<T>(text)); }))
            EXPECT_THAT(error->message() + " at", StartsWith(outcome + " at")) << text;
        else
            EXPECT_EQ(result, outcome) << text;
    }
}

TEST(Json, RecordsAreReadByKeyOrByPosition) {
    // Reading by place is stricter than by key. An absent "colour" key is fine, but ["a"] fails
    // because the place of colour must be filled. Defaulted places at the end may be left out, as
    // the shoot ["b","green"] does with height and shoots.
    expect_outcomes<Tree>({
        {R"({"x":[1],"name":"a","colour":{"red":null}})", R"({"id":"a","colour":"red"})"},
        {R"(["a",null,9,[["b","green"]]])",
         R"({"id":"a","colour":null,"height":9,"shoots":[{"id":"b","colour":"green"}]})"},
        {R"({})", "missing field `id`"},
        {R"({"id":"a","name":"b"})", "duplicate field `id`"},
        {R"(["a"])", "invalid length 1, expected struct Tree with 4 elements"},
        {R"(["a",null,1,[],0])", "invalid length 5, expected struct Tree with 4 elements"},
        {R"(null)", "invalid type: null, expected struct Tree"},
        {R"({"id":"a","shoots":null})", "invalid type: null, expected a sequence"},
        {R"({"id":"a","colour":"blue"})", "unknown variant `blue`, expected `red` or `green`"},
        {R"({"id":"a","colour":{"red":1}})", "invalid type: integer `1`, expected unit"},
    });
}

TEST(Json, FieldsAddedAfterARecordsArrayFormAreReadByKeyAlone) {
    expect_outcomes<Sapling>({
        {R"(["a","red"])", R"({"id":"a","colour":"red","height":7})"},
        {R"({"height":9,"id":"a"})", R"({"id":"a","colour":null,"height":9})"},
        {R"(["a"])", "invalid length 1, expected struct Sapling with 2 elements"},
        {R"(["a","red",9])", "invalid length 3, expected struct Sapling with 2 elements"},
    });
    // The walk does not judge the document: it accepts the three elements that reading refuses.
    // The 9 has no place in the array form, so it does not count as giving "height", which is
    // reported as unset.
    json::KeyWalk walk;
    json::walk_keys<Sapling>(json::parse(R"(["a","red",9])"), {}, walk);
    EXPECT_THAT(walk.unset(), ElementsAre("height"));
}

TEST(Json, FieldsOfAMemberStandAmongTheRecordsOwn) {
    // The array form follows the order in the nursery's `describe`, not that of either struct:
    // true is fenced, 7 is height, then come the shoots. The 7 equals the default and so vanishes
    // from the output, and the absent beds stay 0.
    expect_outcomes<Nursery>({
        {R"({"beds":2,"height":9,"fenced":true})", R"({"fenced":true,"height":9,"shoots":[],"beds":2})"},
        {R"([true,7,[["a",null]]])", R"({"fenced":true,"shoots":[{"id":"a","colour":null}],"beds":0})"},
        {R"({"height":1,"height":2})", "duplicate field `height`"},
        {R"({"shoots":1})", "invalid type: integer `1`, expected a sequence"},
    });
}

TEST(Json, ARecordListsItsKeysByTheirFirstNames) {
    // The alias "name" is not listed. A flattened record adds its keys at the same level, whereas
    // a flattened map adds none, and a type that is not a record has no keys.
    EXPECT_THAT(json::keys_of<Tree>(), ElementsAre("id", "colour", "height", "shoots"));
    EXPECT_THAT(json::keys_of<Nursery>(), ElementsAre("fenced", "height", "shoots", "beds"));
    EXPECT_THAT(json::keys_of<Bed>(), ElementsAre("raised", "area"));
    EXPECT_THAT(json::keys_of<Colour>(), IsEmpty());
    expect_outcomes<Bed>({{R"({"area":2,"x":1,"raised":true})", R"({"raised":true,"area":2.0,"x":1})"}});
}

// A key of a list's records counts as given when one element gives it; an alternative's keys count where the
// document holds that alternative.
TEST(Json, AWalkMeetsTheKeysOfEveryRecordThatTheDocumentReaches) {
    // The tag argument lets the compiler deduce T, so that calls need not name the template
    // argument of a lambda's operator.
    const auto unset = []<class T>(json::Tag<T>, std::string_view text) {
        json::KeyWalk walk;
        json::walk_keys<T>(json::parse(text), {}, walk);
        return walk.unset();
    };
    // The first shoot gives id and height and the second gives colour, so of the shoots' keys just
    // "shoots.shoots" stays unset. The alias gives the top id. The second shoot has no id, which
    // reading would refuse but the walk lets pass.
    EXPECT_THAT(unset(json::Tag<Tree>{}, R"({"name":"a","shoots":[{"id":"b","height":1},{"colour":"red"}]})"),
                ElementsAre("colour", "height", "shoots.shoots"));
    // Map keys are not part of the path: "raised" from entry a and "area" from entry b count for
    // the same record, and together they leave nothing unset.
    EXPECT_THAT(unset(json::Tag<std::map<std::string, Bed>>{}, R"({"a":{"raised":true},"b":{"area":1}})"),
                IsEmpty());
    // The array gives all four keys of the outer tree by place, so what stays unset lies in its
    // one shoot. The alternative's name "tree" does not appear in the paths.
    EXPECT_THAT(unset(json::Tag<Crop>{}, R"({"tree":["a",null,1,[{"id":"b"}]]})"),
                ElementsAre("shoots.colour", "shoots.height", "shoots.shoots"));
    // A key given as null counts as given, and the tag "type" is not reported among the record's
    // keys.
    EXPECT_THAT(unset(json::Tag<Inline>{}, R"({"type":"tree","id":"a","colour":null,"height":1})"),
                ElementsAre("shoots"));
    EXPECT_THAT(unset(json::Tag<std::vector<Loose>>{}, R"(["red","text",{"id":"a"}])"),
                ElementsAre("colour", "height", "shoots"));
}

TEST(Json, IntegersAreStrict) {
    // A number out of range is an invalid value, while a number with a fraction part is an invalid
    // type, even when it is whole like 3.0.
    expect_outcomes<std::uint8_t>({{"255", "255"},
                                   {"256", "invalid value: integer `256`, expected u8"},
                                   {"-1", "invalid value: integer `-1`, expected u8"},
                                   {"3.0", "invalid type: floating point `3.0`, expected u8"}});
    expect_outcomes<std::int8_t>({{"-128", "-128"},
                                  {"-129", "invalid value: integer `-129`, expected i8"},
                                  {"128", "invalid value: integer `128`, expected i8"}});
}

TEST(Json, UnknownKeysSurviveInKeyOrder) {
    // Unlike a declared field, an undeclared key may repeat, and the last one counts: "z" ends as
    // 2. Nested objects follow the same rule, so "y" ends as 3 and is written after "x".
    expect_outcomes<Plot>({
        {R"({"z":1,"area":0.1,"a":{"y":1,"x":2,"y":3},"z":2})", R"({"area":0.1,"a":{"x":2,"y":3},"z":2})"},
        {"[1]", "invalid type: sequence, expected struct Plot"},
    });
}

TEST(Json, VariantsAreChosenByNameOrByShape) {
    expect_outcomes<Crop>({{R"({"fallow":null})", R"("fallow")"},
                           {R"({"tree":{"id":"a"}})", R"({"tree":{"id":"a","colour":null}})"},
                           {R"("tree")", "invalid type: unit variant, expected a variant with contents"}});
    // The tag need not come first: here "id" is met before the type that says how to read it.
    // Fallow has no fields, so its extra "x" is passed over and not written back.
    expect_outcomes<Inline>({{R"({"id":"a","type":"tree"})", R"({"type":"tree","id":"a","colour":null})"},
                             {R"({"type":"fallow","x":1})", R"({"type":"fallow"})"},
                             {R"({"id":"a"})", "missing field `type`"}});
    expect_outcomes<Loose>({{R"({"red":null})", R"("red")"},
                            {R"("blue")", R"("blue")"},
                            {"1", "data did not match any variant of untagged enum Loose"}});
}

TEST(Json, ErrorsGiveAPositionAndQuoteNoSecret) {
    const auto failure = [](std::string_view text) {
        return failure_of([&] { json::read_text<Tree>(text); });
    };
    EXPECT_EQ(failure("{\n\"id\": 12\n}"),
              "invalid type: integer `12`, expected a string at line 2 column 9");
    EXPECT_EQ(failure(R"("secret")"), "invalid type: string, expected struct Tree at line 1 column 8");
    EXPECT_EQ(failure(R"({"id":"secret)"), "EOF while parsing a value at line 1 column 13");
    EXPECT_EQ(failure(R"({"id":secret})"), "invalid syntax at line 1 column 7");
    // The explicit length keeps the NUL and the x in the text. As a plain C string it would end
    // after {}, and the message would be about the missing id instead.
    EXPECT_THAT(failure({"{}\0x", 4}), StartsWith("trailing characters"));
    EXPECT_THAT(failure(""), StartsWith("EOF"));
}

TEST(Json, NestingIsLimited) {
    // Builds arrays within arrays, so nested(3) is [[[]]]. The limit lies between the two depths
    // tried: 127 is read and 128 is refused.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(json::parse(nested(127)));
    EXPECT_THAT(failure_of([&] { json::parse(nested(128)); }), StartsWith("recursion limit exceeded"));
}

TEST(Json, PrintsWhatItCanReadBack) {
    // The kinds of number stay apart in print, 1 without a fraction and 2.0 with one. The byte
    // \xff is not valid UTF-8 and comes out as U+FFFD, so the output can be parsed although that
    // byte is not kept.
    const json::Value value =
        json::Object{{"a", json::Array{1, 2.0}}, {"b", json::Object{}}, {"c", "س\"\n\1\xff"}};
    EXPECT_EQ(json::to_pretty_text(value),
              "{\n  \"a\": [\n    1,\n    2.0\n  ],\n  \"b\": {},\n  \"c\": \"س\\\"\\n\\u0001\uFFFD\"\n}");
}

// A record's document is built only as far as the record reads it, and what it passes over is only checked:
// read so, by either reader, each text gives what the whole tree gives, or fails in the same words.
TEST(Json, ADocumentBuiltAsFarAsItsRecordReadsReadsAsTheWholeOne) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Puts the written text or the failure's message into one string, so a single comparison
    // covers both success and failure. The message includes its position, which must therefore
    // agree too.
    const auto outcome = [](const auto& read) {
        std::string result;
        if (const auto failure = attempt([&] { result = json::to_text(read()); }))
            return failure->message();
        return result;
    };
    const auto expect_as_whole = [&]<class T>(json::Tag<T>, std::initializer_list<std::string> texts) {
        for (const auto& text : texts)
            // The mark sends the text to the general reader.
            for (const auto& read : {text, "\xEF\xBB\xBF" + text}) {
                // The reference route: it parses the whole text into a tree first and reads the
                // record from that, where `read_text` may pass over parts as it goes.
                const auto whole = outcome([&] { return json::read<T>(json::parse(read)); });
                EXPECT_EQ(outcome([&] { return json::read_text<T>(read); }), whole) << read;
            }
    };
    // The faults inside "x" lie in a value that Tree does not read, and must still be reported.
    // The outer object adds a level, so nested(126) makes 127 levels and nested(127) makes 128,
    // the two sides of the nesting limit.
    expect_as_whole(json::Tag<Tree>{},
                    {R"({"x":[[],{"a":[1]}],"name":"a","shoots":[["b",null,1,[]],{"id":"c","x":[[]]}]})",
                     R"(["a",null,1,[],[[],{}],0])",
                     R"({"id":[1,[]]})",
                     R"({"id":"a","colour":{"red":null,"green":null}})",
                     R"({"id":"a","colour":{"red":[1]}})",
                     R"({"x":1,"x":{},"id":"a","id":"b"})",
                     R"({"id":"a","x":[1,]})",
                     R"({"id":"a","x":{"y":"\x"}})",
                     R"({"id":"a","x":)" + nested(126) + "}",
                     R"({"id":"a","x":)" + nested(127) + "}"});
    expect_as_whole(json::Tag<Nursery>{},
                    {R"({"height":1,"shoots":[{"id":"a","x":[[]]}],"x":[]})", R"({"height":[1]})"});
    expect_as_whole(json::Tag<Bed>{},
                    {R"({"raised":true,"area":1,"x":{"y":[1,{}]},"z":[[]],"x":[]})",
                     R"({"area":[[]]})",
                     R"([true,{"area":1}])"});
    expect_as_whole(json::Tag<Crop>{},
                    {R"({"tree":{"id":"a","x":[[]]}})",
                     R"({"tree":{"id":"a"},"fallow":null})",
                     R"({"fallow":[1]})",
                     R"({"oak":[[]]})"});
    // These put the tag in awkward places: after the fields it governs, first in an array, given
    // twice, or holding an array where a name belongs.
    expect_as_whole(json::Tag<Inline>{},
                    {R"({"id":"a","type":"tree","x":[[]]})",
                     R"(["tree","a",null,1,[],[[]]])",
                     R"(["fallow",[[]]])",
                     R"({"type":"fallow","x":[[]]})",
                     R"({"type":"tree","id":"a","type":"tree"})",
                     R"({"type":[[]],"id":"a"})"});
    expect_as_whole(
        json::Tag<std::vector<Loose>>{},
        {R"([{"id":"a","x":[[]]},{"red":null},"blue",["a",null,1,[]]])", R"([["a",null,1,[],[]]])"});
    expect_as_whole(
        json::Tag<std::map<std::string, std::pair<std::string, std::optional<Colour>>>>{},
        {R"({"a":["x",null],"a":["y","red"],"b":["z",{"green":null}]})", R"({"a":["x",null,[[]]]})"});
}

// What a record passes over is checked, not built, whatever its shape: a document is read in a few times its
// size, at most the quick reader's copy of it and its index of four bytes for each bracket, comma and value.
TEST(Json, WhatARecordPassesOverCostsAFewTimesItsSizeWhateverItsShape) {
    constexpr std::size_t size = 8 << 20;
    // Repeats the entry until the text reaches 8 MiB, putting a comma after each and turning the
    // last comma into the closing bracket. The entries are fmt patterns, so {} becomes the index
    // and {{}} a literal {}. An entry without a place for the index is repeated as it stands.
    const auto many = [&](char open, const std::string& entry, char close) {
        std::string text{open};
        for (std::size_t index = 0; text.size() < size; ++index)
            text += fmt::format(fmt::runtime(entry), index) + ',';
        text.back() = close;
        return text;
    };
    const std::pair<std::string_view, std::string> shapes[]{
        {"empty arrays", many('[', "[]", ']')},
        {"empty objects", many('[', "{{}}", ']')},
        {"deep arrays", many('[', std::string(120, '[') + std::string(120, ']'), ']')},
        {"long strings", many('[', '"' + std::string(1 << 16, 'x') + '"', ']')},
        {"small numbers", many('[', "{}", ']')},
        {"many keys", many('{', R"("k{}":0)", '}')},
    };
    for (const auto& [shape, passed_over] : shapes) {
        // One text serves both records. Tree passes over "ears" and Sheaf passes over "id", and
        // both pass over the large "x".
        const auto text = R"({"id":"a","ears":{"a":1},"x":)" + passed_over + "}";
        const auto most = 6 * static_cast<std::int64_t>(text.size());
        {
            // The block ends this measurement before the next begins, so the reading of the Sheaf
            // is judged on its own. The text exists before either starts.
            const test::ResidentPeak peak;
            if (!peak.in_force())
                GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
            EXPECT_EQ(json::read_text<Tree>(text).id, "a");
            EXPECT_LT(peak.most(), most) << shape << " from the tree";
        }
        const test::ResidentPeak peak;
        EXPECT_EQ(json::read_text<Sheaf>(text).ears.size(), 1U);
        EXPECT_LT(peak.most(), most) << shape << " straight from the text";
    }
}

// A spare parser that had grown for a large document would hold several times its size for good.
TEST(Json, HoldsNoneOfALargeDocumentOnceItIsRead) {
    std::string text = R"({"ears": {"a": 1}, "x": [[])";
    // The shift binds tighter than the comparison, so the loop runs until the text holds 16 MiB.
    while (text.size() < 16 << 20)
        text += ",[]";
    text += "]}";
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    EXPECT_EQ(json::read_text<Sheaf>(text).ears.size(), 1U);
    // Shows that the measurement does see the reading. Without this lower bound, a measure that
    // stayed at zero would also satisfy the check on what is held afterwards.
    EXPECT_GT(peak.most(), 2 * static_cast<std::int64_t>(text.size()));
    EXPECT_LT(peak.held(), static_cast<std::int64_t>(text.size()) / 8);
}

// A text padded in place reads as its copy does, faults included, and keeps its contents.
TEST(Json, IsReadInPlaceAsFromACopy) {
    for (const std::string_view original :
         {R"({"a": [1, "x"], "b": null})", "\xEF\xBB\xBF[]", "\"a\" 1", "[1, 2"}) {
        // Parsing in place needs a writable string of its own, while `original` stays untouched as
        // the reference for the contents afterwards.
        std::string text{original};
        std::optional<json::Value> copied;
        std::optional<json::Value> in_place;
        const auto copied_failure = failure_of([&] { copied = json::parse(original); });
        EXPECT_EQ(failure_of([&] { in_place = json::parse_in_place(text); }), copied_failure) << original;
        // A failed parse leaves its optional empty, so this holds for the faulty texts too: both
        // must be empty, or both must hold equal values.
        EXPECT_EQ(in_place, copied) << original;
        EXPECT_EQ(text, original);
    }
}

// Of a repeated key the last counts, at any depth, and a copy leaves the original as it was.
TEST(Json, NormalisedObjectsAreOrderedByKeyAndKeepTheLastOfARepeat) {
    const auto original =
        json::parse(R"({"b": [{"z": 1, "y": 2, "z": 3}], "a": {"k": 1, "k": {"d": 0, "c": 0}},
                                         "ab": null, "b": [{"z": 4, "": 5, "y": 6, "z": 7}]})");
    // The second "b" replaces the first whole, and within it "z" is 7, not 4. The second "k"
    // replaces the number 1 with an object whose keys are then ordered. The empty key sorts before
    // all others, and "a" before "ab" before "b".
    const auto expected = R"({"a":{"k":{"c":0,"d":0}},"ab":null,"b":[{"":5,"y":6,"z":7}]})";
    // Taken before any normalising, so that the later comparison can tell whether `normalized`
    // changed the original.
    const auto text = json::to_text(original);
    EXPECT_EQ(json::to_text(original.normalized()), expected);
    EXPECT_EQ(json::to_text(original), text);
    // Calls `normalized` on a temporary, where the earlier call had a named value that must
    // survive. Both must give the same text.
    EXPECT_EQ(json::to_text(json::Value{original}.normalized()), expected);
}

// Made without a tree, it must be the very text that the tree gives, or fail where parsing fails.
TEST(Json, NormalisedTextIsTheNormalisedTreesText) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The entries run from key.40000 down to key.1, so the keys arrive out of order and need real
    // sorting. Each entry repeats "b", of which true must win. The final empty key closes the
    // object without a trailing comma and sorts first.
    std::string large = "{";
    for (int entry = 40'000; entry > 0; --entry)
        large += fmt::format(
            R"("key.{}": {{"b": [{}, -{}.5, "\u00e9\n"], "a": null, "b": true}}, )", entry, entry, entry);
    large += R"("": 0})";
    const std::string readable[]{
        R"({"b": [{"z": 1, "y": 2, "z": 3}], "a": {"k": 1, "k": {"d": 0, "c": 0}}, "ab": null, "b": []})",
        R"({"a": [1, -2, 3.5, -0, -0.0, 1e5, 1E-2, 2.5e+3, true, false, null, "x", {}, []], "a": {"b": 0}})",
        "{\r\n\t\"n\": 12\n,\"m\":[\n1\n]\n, \"s\":\n\"\"}\n",
        "\n 7 \n",
        "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\ude00\\u0000\", \"س é 😀\x7f\"]",
        "[18446744073709551615, -9223372036854775808, 18446744073709551616, -9223372036854775809]",
        "\xEF\xBB\xBF{\"é\": 1, \"e\": 2}",
        R"({"\u0062": 1, "a": 2, "b\u00e9": 3, "b": 4, "\u0000": 5, "\\": 6, "\"": 7, "b\u00e9\n": 8, "\u00e9": 9})",
        "[0.12345678901234567890123456789012345678901234567890123456789012345678901234567890, 1e15]",
        nested(127),
        large};
    for (const auto& text : readable)
        EXPECT_EQ(json::normalized_text(text), json::to_text(json::parse(text).normalized()))
            << text.substr(0, 80);
    const std::string unreadable[]{"",
                                   "{",
                                   "[1,]",
                                   "{\"a\" 1}",
                                   "01",
                                   "1e400",
                                   R"("\ud800")",
                                   "\"\x01\"",
                                   "\"\xff\"",
                                   "[1] 2",
                                   "tru",
                                   nested(128),
                                   "{\"a\": 1,}"};
    // Requires both routes to refuse the text, not to use the same words. `failure_of` returns "no
    // failure" when nothing was thrown.
    for (const auto& text : unreadable) {
        EXPECT_NE(failure_of([&] { json::normalized_text(text); }), "no failure") << text;
        EXPECT_NE(failure_of([&] { json::parse(text); }), "no failure") << text;
    }
}

// What the making holds is counted, and a document that would take more than a few times its size is refused
// before it does.
TEST(Json, NormalisedTextIsMadeWithinAFewTimesTheDocumentsSize) {
    const auto many = [](std::string_view open, std::string_view entry, std::string_view close) {
        std::string text{open};
        for (int index = 0; index < 200'000; ++index)
            text += fmt::format(fmt::runtime(entry), index) + ",";
        text.back() = close.front();
        return text;
    };
    // The number beside each text is the most memory allowed, as a multiple of the text's length.
    // Many short keys are allowed 2.0 times, while long strings and small objects in an array must
    // stay near the size of the text itself.
    const std::pair<std::string, double> fair[]{
        {many("{", R"("block.minecraft.item{}": "A block's name")", "}"), 1.2},
        {many("{", R"("{}":0)", "}"), 2.0},
        {many("{", R"("{}":{{"":0}})", "}"), 2.0},
        {many("[", R"({{"b":{},"a":"x"}})", "]"), 1.1},
        {"\"" + std::string(1 << 20, 'x') + "\"", 1.1},
    };
    for (const auto& [text, most_times] : fair) {
        std::uint64_t most_held = 0;
        EXPECT_EQ(json::normalized_text(text, most_held), json::to_text(json::parse(text).normalized()))
            << text.substr(0, 40);
        EXPECT_LE(static_cast<double>(most_held), most_times * static_cast<double>(text.size()))
            << text.substr(0, 40);
    }
    // A large string nested deep would be read again at each depth.
    const auto nested = [](int depth) {
        // Wraps a 1 MiB string in `depth` objects, so nested(2) is {"a":{"a":"xx..."}}. Depth 12
        // must still succeed and 100 must be refused, although 100 is within the parser's own
        // nesting limit.
        std::string open, close;
        for (int level = 0; level < depth; ++level) {
            open += R"({"a":)";
            close += "}";
        }
        return open + '"' + std::string(1 << 20, 'x') + '"' + close;
    };
    const auto fair_depth = nested(12);
    EXPECT_EQ(json::normalized_text(fair_depth), json::to_text(json::parse(fair_depth).normalized()));
    EXPECT_THAT(failure_of([&] { json::normalized_text(nested(100)); }),
                StartsWith("A JSON document is nested too deep to normalise"));
    // Numbers that print at four times their length.
    const auto growing = many("[", "1e15", "]");
    std::uint64_t most_held = 0;
    EXPECT_THAT(failure_of([&] { json::normalized_text(growing, most_held); }),
                StartsWith("A JSON document would take more than"));
    // The count is passed out by reference and is still read after the refusal, to show that the
    // limit held up to the moment of failure.
    EXPECT_LE(most_held, json::most_normalizing_memory(growing.size()));
}

// Plugins match on this text, so it must be one spelling per number.
TEST(Json, PrintsEachNumberInItsShortestForm) {
    // The cases sit around the changes of notation: 1e15 is written out in full and 1e16 takes an
    // exponent, while 0.00001 is written out and 2.5e-7 is not. A positive exponent carries its
    // plus sign, a whole number keeps .0, and negative zero keeps its sign.
    const std::pair<double, std::string_view> cases[]{
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {2.0, "2.0"},
        {0.5, "0.5"},
        {0.00001, "0.00001"},
        {-1.5e-5, "-0.000015"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {2.5e-7, "2.5e-7"},
        {-1.25e100, "-1.25e+100"},
        {0.1, "0.1"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(json::to_text(json::Value{number}), text);
        EXPECT_EQ(json::parse(text), json::Value{number});
    }
}

// `parse` reads what it can by hand and leaves the rest to the general reader, which must never tell.
TEST(Json, TheQuickReaderReadsAsTheGeneralOneOrLeavesTheTextToIt) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Quick means that the quick reader returns a value, Left that it returns none but the general
    // reader succeeds, and Refused that neither does. A new text in the table needs the outcome
    // that fits both checks below.
    enum Outcome { Quick, Left, Refused };
    // Several cases stand in pairs on either side of a limit: 18446744073709551615 fits 64 bits
    // and is read quickly, one more is left to the general reader, and 1e400 is too large for a
    // double and is refused. The quick reader must return nothing for a faulty text, never a
    // partial value.
    const std::pair<std::string, Outcome> cases[]{
        {R"({"a": [1, -2, 3.5, -0, -0.0, 1e5, 1E-2, 2.5e+3, true, false, null, "x", {}, []], "a": {"b": 0}})",
         Quick},
        {"{\r\n\t\"n\": 12\n,\"m\":[\n1\n]\n, \"s\":\n\"\"}\n", Quick},
        {"42", Quick},
        {"\n 7 \n", Quick},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\ude00\\u0000\", \"س é 😀\x7f\"]", Quick},
        {"[18446744073709551615, -9223372036854775808]", Quick},
        {nested(127), Quick},
        {"\xEF\xBB\xBF{}", Left},
        {"18446744073709551616", Left},
        {"[-9223372036854775809, 0.1e-400]", Left},
        {"1e400", Refused},
        {"", Refused},
        {" ", Refused},
        {"{", Refused},
        {"[1,]", Refused},
        {R"({"a":1,})", Refused},
        {R"({"a" 1})", Refused},
        {"01", Refused},
        {"1.", Refused},
        {"-", Refused},
        {"[1 2]", Refused},
        {"{}x", Refused},
        {"[] []", Refused},
        {R"("a" "b")", Refused},
        {R"("a":1})", Refused},
        {" false5", Refused},
        {"[nullx]", Refused},
        {R"("a"x)", Refused},
        {"tru", Refused},
        {R"("\x")", Refused},
        {R"("\ud800")", Refused},
        {R"("\ud800\u0041")", Refused},
        {R"("\udc00")", Refused},
        {R"("\u12G4")", Refused},
        {"\"\xC0\xAF\"", Refused},
        {"\"\xED\xA0\x80\"", Refused},
        {"\"\xF4\x90\x80\x80\"", Refused},
        {"\"\xE2\x82\"", Refused},
        {{"\"a\0\"", 4}, Refused},
        {"\"a\nb\"", Refused},
        {nested(128), Refused},
    };
    for (const auto& [case_text, outcome] : cases) {
        // A copy, which a lambda may capture.
        const std::string_view text = case_text;
        const auto quick = json::readers::plain(text);
        EXPECT_EQ(quick.has_value(), outcome == Quick) << text;
        std::optional<json::Value> general;
        const auto failure = test::failure_of([&] { general = json::readers::general(text); });
        EXPECT_EQ(general.has_value(), outcome != Refused) << text << ": " << failure;
        if (quick && general) {
            EXPECT_EQ(*quick, *general) << text;
            // Positions are compared apart from the values, because later error messages depend on
            // them whichever reader built the tree.
            EXPECT_TRUE(test::positions_match(*quick, *general)) << text;
        }
    }
}

// The pool's workers and a launch's own threads read JSON and end. What the reader keeps between documents
// must outlive none of them: MinGW frees a thread's thread_local storage before it destroys what lies there.
TEST(Json, IsReadOnThreadsThatEndAfterwards) {
    // Each round starts eight new threads and waits for them to end, so thread exit happens 400
    // times, after a document has been read on each.
    for (int round = 0; round < 50; ++round) {
        constexpr int reader_count = 8;
        std::vector<std::thread> readers;
        readers.reserve(reader_count);
        for (int reader = 0; reader < reader_count; ++reader)
            readers.emplace_back([round, reader] {
                // The padding grows with the round and the reader, from 0 to 64 * (49 + 7) = 3584
                // characters, so the threads read texts of differing sizes.
                const auto text =
                    fmt::format(R"({{"round": {}, "reader": {}, "padding": "{}"}})",
                                round,
                                reader,
                                std::string(static_cast<std::size_t>(64 * (round + reader)), 'x'));
                const auto value = json::readers::plain(text);
                // A fatal assertion returns from the lambda alone, which is enough to keep the
                // next line from using an empty optional.
                ASSERT_TRUE(value);
                EXPECT_EQ(json::to_text(*value->find("reader")), std::to_string(reader));
            });
        // Must come before the vector goes out of scope, since destroying a thread that can still
        // be joined ends the program.
        for (auto& reader : readers)
            reader.join();
    }
}

} // namespace
} // namespace zorv
