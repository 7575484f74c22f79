/*
 * Finds which alternative of a choice a JSON value names and parts the name from its contents, for
 * the templates of choice.h, which turn the index into a type. A lone name and a tag among other
 * keys end in the same lookup, so the names must stand in the order of the alternatives. The
 * reaches further down mirror the readers and must take in whatever those look at.
 */
#include "base/json/choice.h"

#include "base/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace zorv::json::detail {
namespace {

std::size_t index_of(std::string_view name, const Names& names, const Value& where) {
    const auto found = std::ranges::find(names, name);
    if (found != names.end())
        return static_cast<std::size_t>(found - names.begin());
    // The format gives the outer backticks, the separator the inner ones: "`a` or `b`" for two
    // names, "one of `a`, `b`, `c`" for three.
    const bool many = names.size() > 2;
    refuse(where,
           fmt::format("unknown variant `{}`, expected {}`{}`",
                       name,
                       many ? "one of " : "",
                       join(names, many ? "`, `" : "` or `")));
}

} // namespace

Chosen choose(const Value& value, std::string_view type, const Names& names) {
    if (const auto* name = value.as<std::string>())
        return {index_of(*name, names, value), nullptr};
    // An object with no member or several names nothing and is refused by its type. The contents
    // point into `value`, which must outlive the result.
    if (const auto* members = value.as<Object>(); members && members->size() == 1)
        return {index_of(members->front().key, names, value), &members->front().value};
    refuse_type(value, fmt::format("enum {}", type));
}

void expect_no_contents(const Chosen& chosen) {
    if (chosen.contents)
        json::read<std::monostate>(*chosen.contents);
}

const Value& expect_contents(const Chosen& chosen, const Value& value) {
    if (chosen.contents == nullptr)
        refuse(value, "invalid type: unit variant, expected a variant with contents");
    return *chosen.contents;
}

std::pair<std::size_t, Value> split_tag(const Value& value, std::string_view type, std::string_view key,
                                        const Names& names) {
    const auto index_named = [&](const Value& tag) {
        // Checked ahead of `expect_string`, so that the error speaks of a variant identifier.
        if (!tag.as<std::string>())
            refuse_type(tag, "variant identifier");
        return index_of(expect_string(tag), names, tag);
    };
    if (const auto* elements = value.as<Array>()) {
        if (elements->empty())
            refuse(value, fmt::format("missing field `{}`", key));
        // `["b", 1, 2]` gives the index of `b` and `[1, 2]`, which keeps the position of the whole
        // for later errors.
        return {index_named(elements->front()),
                Value{Array(elements->begin() + 1, elements->end()), value.position()}};
    }

    Object others = expect_object(value, fmt::format("internally tagged enum {}", type));
    // Erased from a copy, so the tag can still be found in `value` below.
    const auto tags = std::erase_if(others, [&](const Member& member) { return member.key == key; });
    if (tags != 1)
        refuse(value, fmt::format("{} field `{}`", tags == 0 ? "missing" : "duplicate", key));
    return {index_named(*value.find(key)), Value{std::move(others), value.position()}};
}

void expect_no_elements(const Value& rest) {
    if (const auto* elements = rest.as<Array>(); elements && !elements->empty())
        refuse_length(rest, "no further elements");
}

Value add_tag(Value contents, std::string_view key, std::string_view name) {
    // The contents must be an object, as the pointer is not checked.
    auto& members = *contents.as<Object>();
    members.insert(members.begin(), {std::string{key}, name});
    return contents;
}

void refuse_every_shape(const Value& value, std::string_view type) {
    refuse(value, fmt::format("data did not match any variant of untagged enum {}", type));
}

const Reach& named_reach() {
    static const EachMember reach{&Reach::kind};
    return reach;
}

void ByName::member(std::string_view key, Reaches& into) const {
    const auto found = std::ranges::find(names_, key);
    into.add(found == names_.end() ? Reach::kind()
                                   : alternatives_[static_cast<std::size_t>(found - names_.begin())]());
}

// `choose` refuses an array by its type, so no element is needed.
void ByName::element(std::size_t, Reaches&) const {}

void ByTag::member(std::string_view key, Reaches& into) const {
    if (key == key_) {
        into.add(Reach::kind());
        return;
    }
    // The tag may follow this key in the text, so every alternative has its say.
    for (const auto alternative : alternatives_)
        alternative().member(key, into);
}

void ByTag::element(std::size_t index, Reaches& into) const {
    if (index == 0) {
        into.add(Reach::kind());
        return;
    }
    // The tag takes place 0, so element 3 of the document is element 2 of the alternative.
    for (const auto alternative : alternatives_)
        alternative().element(index - 1, into);
}

const Reach& unit_rest_reach() {
    static const ByPlace reach{{}};
    return reach;
}

} // namespace zorv::json::detail
