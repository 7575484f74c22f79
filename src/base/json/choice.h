#pragma once

#include "base/json/form.h"

#include <initializer_list>
#include <span>

// The forms of types that are one of several things: enumerations and `std::variant`s. A variant is found by
// `describe` through its alternatives' namespace, or may be the base of a struct of our own.

namespace zorv::json {
namespace detail {

using Names = std::vector<std::string_view>;

/// Which of the names a `"name"` or `{"name": contents}` holds; `contents` is null for the former.
struct Chosen {
    std::size_t index;
    const Value* contents;
};

Chosen choose(const Value& value, std::string_view type, const Names& names);
void expect_no_contents(const Chosen& chosen);
const Value& expect_contents(const Chosen& chosen, const Value& value);

/// Which of the names stands under `key`, and the object without that key.
std::pair<std::size_t, Value> split_tag(const Value& value, std::string_view type, std::string_view key,
                                        const Names& names);
/// What is left beside the tag of an empty struct may be keys, which are skipped, but no elements.
void expect_no_elements(const Value& rest);
Value add_tag(Value contents, std::string_view key, std::string_view name);

[[noreturn]] void refuse_every_shape(const Value& value, std::string_view type);

/// What `"name"` or `{"name": null}` reads: each member as a kind, since their number counts.
const Reach& named_reach();

/// What `{"name": contents}` reads: the contents as the alternative named reads them, any other member as a
/// kind.
class ByName final : public Reach {
public:
    ByName(Names names, std::vector<ReachOf> alternatives)
        : names_{std::move(names)}, alternatives_{std::move(alternatives)} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    Names names_;
    std::vector<ReachOf> alternatives_;
};

/// What `{"<key>": "name", ...}` or `["name", ...]` reads: the tag, and beside it what any alternative reads.
class ByTag final : public Reach {
public:
    ByTag(std::string_view key, std::vector<ReachOf> alternatives)
        : key_{key}, alternatives_{std::move(alternatives)} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    std::string_view key_;
    std::vector<ReachOf> alternatives_;
};

/// What is read beside the tag of an empty struct: only the number of elements.
const Reach& unit_rest_reach();

template <class... Alternatives>
const std::variant<Alternatives...>& as_variant(const std::variant<Alternatives...>& item) {
    return item;
}

template <class T>
using VariantOf = std::remove_cvref_t<decltype(as_variant(std::declval<T>()))>;

/// The alternative at `index`, as `make(Tag<Alternative>{})` gives it.
template <class T, std::size_t Index = 0, class Make>
T make_alternative(std::size_t index, const Make& make) {
    using Variant = VariantOf<T>;
    if constexpr (Index + 1 < std::variant_size_v<Variant>)
        if (index != Index)
            return make_alternative<T, Index + 1>(index, make);
    T item{};
    item.template emplace<Index>(make(Tag<std::variant_alternative_t<Index, Variant>>{}));
    return item;
}

template <class T>
concept Unit = std::is_empty_v<T> && !Described<T>;

template <class A>
ReachOf reach_of_alternative(ReachOf unit) {
    if constexpr (Unit<A>)
        return unit;
    else
        return &reach_of<A>;
}

template <class T, std::size_t... Index>
std::vector<ReachOf> alternative_reaches(ReachOf unit, std::index_sequence<Index...>) {
    return {reach_of_alternative<std::variant_alternative_t<Index, VariantOf<T>>>(unit)...};
}

/// The reach of each alternative, `unit` for an empty struct.
template <class T>
std::vector<ReachOf> alternative_reaches(ReachOf unit) {
    return alternative_reaches<T>(unit, std::make_index_sequence<std::variant_size_v<VariantOf<T>>>{});
}

/// Walks the keys of `value` as the alternative at `index`.
template <class T, std::size_t Index = 0>
void walk_alternative(std::size_t index, const Value& value, const std::string& at, KeyWalk& walk) {
    using Variant = VariantOf<T>;
    if constexpr (Index + 1 < std::variant_size_v<Variant>)
        if (index != Index)
            return walk_alternative<T, Index + 1>(index, value, at, walk);
    walk_keys<std::variant_alternative_t<Index, Variant>>(value, at, walk);
}

/// The index of the first alternative that reads `value`.
template <class T, std::size_t Index = 0>
std::optional<std::size_t> first_fitting(const Value& value) {
    using Variant = VariantOf<T>;
    if constexpr (Index < std::variant_size_v<Variant>) {
        if (json::try_read<std::variant_alternative_t<Index, Variant>>(value))
            return Index;
        return first_fitting<T, Index + 1>(value);
    } else {
        return std::nullopt;
    }
}

} // namespace detail

// For hand-made forms of `"name"` and `{"name": contents}`.
using detail::choose;
using detail::expect_contents;
using detail::expect_no_contents;

/// Reads a struct of two members from the array that an `alternative` holds. For hand-made forms.
template <class Pair>
Pair read_two(const Value& contents, std::string_view alternative) {
    const Array& elements = expect_array(contents);
    if (elements.size() != 2)
        refuse_length(contents, "tuple variant " + std::string{alternative} + " with 2 elements");
    Pair pair;
    auto& [first, second] = pair;
    first = json::read<std::remove_cvref_t<decltype(first)>>(elements[0]);
    second = json::read<std::remove_cvref_t<decltype(second)>>(elements[1]);
    return pair;
}

/// Values by name: `"name"`, and for reading also `{"name": null}`. A value's first name is the one written,
/// further ones are aliases.
template <class T>
Form<T> enumeration(std::string_view type, std::span<const std::pair<std::string_view, T>> table) {
    detail::Names names;
    std::vector<T> items;
    for (const auto& [name, item] : table) {
        names.push_back(name);
        items.push_back(item);
    }
    return {[=](const Value& value) -> T {
                const auto chosen = detail::choose(value, type, names);
                detail::expect_no_contents(chosen);
                return items[chosen.index];
            },
            [=](const T& item) {
                std::size_t index = 0;
                while (items.at(index) != item)
                    ++index;
                return Value{names[index]};
            },
            {},
            {},
            &detail::named_reach};
}

template <class T>
Form<T> enumeration(std::string_view type, std::initializer_list<std::pair<std::string_view, T>> table) {
    return enumeration<T>(type, std::span{table.begin(), table.size()});
}

/// A variant as `{"name": contents}`, with one name for each alternative. An empty struct is just `"name"`.
template <class T>
Form<T> tagged(std::string_view type, const detail::Names& names) {
    return {[=](const Value& value) {
                const auto chosen = detail::choose(value, type, names);
                return detail::make_alternative<T>(chosen.index, [&]<class A>(Tag<A>) {
                    if constexpr (detail::Unit<A>) {
                        detail::expect_no_contents(chosen);
                        return A{};
                    } else {
                        return json::read<A>(detail::expect_contents(chosen, value));
                    }
                });
            },
            [=](const T& item) {
                const auto name = names.at(item.index());
                const auto write = [&]<class A>(const A& alternative) -> Value {
                    if constexpr (detail::Unit<A>)
                        return name;
                    else
                        return Object{{std::string{name}, json::write(alternative)}};
                };
                return std::visit(write, detail::as_variant(item));
            },
            [=](const Value& value, const std::string& at, KeyWalk& walk) {
                std::optional<detail::Chosen> chosen;
                try {
                    chosen = detail::choose(value, type, names);
                } catch (const std::exception&) {
                    return; // What is no alternative holds no record.
                }
                if (chosen->contents != nullptr)
                    detail::walk_alternative<T>(chosen->index, *chosen->contents, at, walk);
            },
            {},
            [reach = std::make_shared<const detail::ByName>(
                 names, detail::alternative_reaches<T>(&Reach::kind))]() -> const Reach& { return *reach; }};
}

/// A variant of records (or empty structs) whose name stands among their own keys: `{"<key>": "name", ...}`.
template <class T>
Form<T> tagged_by(std::string_view type, std::string_view key, const detail::Names& names) {
    return {[=](const Value& value) {
                const auto parts = detail::split_tag(value, type, key, names);
                return detail::make_alternative<T>(parts.first, [&]<class A>(Tag<A>) {
                    if constexpr (detail::Unit<A>) {
                        detail::expect_no_elements(parts.second);
                        return A{};
                    } else {
                        return json::read<A>(parts.second);
                    }
                });
            },
            [=](const T& item) {
                const auto write = []<class A>(const A& alternative) -> Value {
                    if constexpr (detail::Unit<A>)
                        return Object{};
                    else
                        return json::write(alternative);
                };
                return detail::add_tag(
                    std::visit(write, detail::as_variant(item)), key, names.at(item.index()));
            },
            [=](const Value& value, const std::string& at, KeyWalk& walk) {
                std::optional<std::pair<std::size_t, Value>> parts;
                try {
                    parts = detail::split_tag(value, type, key, names);
                } catch (const std::exception&) {
                    return; // What is no alternative holds no record.
                }
                detail::walk_alternative<T>(parts->first, parts->second, at, walk);
            },
            {},
            [reach = std::make_shared<const detail::ByTag>(
                 key, detail::alternative_reaches<T>(&detail::unit_rest_reach))]() -> const Reach& {
                return *reach;
            }};
}

/// The result of the first of `readers`, each a `T(const Value&)`, that accepts the value. For hand-made
/// forms.
template <class T, class... Readers>
T first_fit(const Value& value, std::string_view type, const Readers&... readers) {
    std::optional<T> item;
    const auto fits = [&](const auto& reader) {
        try {
            item.emplace(reader(value));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (!(fits(readers) || ...))
        detail::refuse_every_shape(value, type);
    return *std::move(item);
}

/// A variant without a name in the document: the first alternative that fits is taken.
template <class T>
Form<T> untagged(std::string_view type) {
    return {[=](const Value& value) {
                const auto read = [&]<class A>(Tag<A>) { return json::read<A>(value); };
                for (std::size_t i = 0; i < std::variant_size_v<detail::VariantOf<T>>; ++i) {
                    try {
                        return detail::make_alternative<T>(i, read);
                    } catch (const std::exception&) {
                        continue;
                    }
                }
                detail::refuse_every_shape(value, type);
            },
            [](const T& item) {
                return std::visit([](const auto& held) { return json::write(held); },
                                  detail::as_variant(item));
            },
            [](const Value& value, const std::string& at, KeyWalk& walk) {
                if (const auto index = detail::first_fitting<T>(value))
                    detail::walk_alternative<T>(*index, value, at, walk);
            },
            {},
            []() -> const Reach& {
                static const AnyOf reach{detail::alternative_reaches<T>(&Reach::kind)};
                return reach;
            }};
}

} // namespace zorv::json
