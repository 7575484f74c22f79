#pragma once

#include "base/json/form.h"

#include <limits>
#include <type_traits>

// A record is a table of its fields, in the order in which they are written:
//
//     json::Form<Repo> describe(json::Tag<Repo>) {
//         return json::record("Repo",
//             json::required("id", &Repo::id),
//             json::optional("url", &Repo::url).alias("address").omit_when_empty(),
//             json::defaulted("disable", &Repo::disable));
//     }
//
// Reading starts from `Repo{}`, so defaults are the struct's own member initialisers. Unknown keys are
// skipped; a known key, or its alias, may occur once. A record is also read from an array of its fields in
// order, from whose end only defaulted fields may be left off.

namespace zorv::json {
namespace detail {

enum class Presence { Required, Optional, Defaulted, Flattened };

/// A field without its types, so that one reader and one writer serve every record.
struct AnyField {
    std::vector<std::string_view> keys;
    Presence presence;
    std::function<void(void* record, const Value&)> read;
    std::function<Value(const void* record)> write;
    std::function<bool(const void* record)> omitted;
    /// As the member's form walks its keys.
    std::function<void(const Value& value, const std::string& at, KeyWalk& walk)> walk;
    /// None for a member that is not read straight from the text.
    std::function<bool(void* record, PlainValue& value)> read_plain;
    /// How far `read` looks into the member's value; none for everything.
    std::function<const Reach&()> reach;
};

struct AnyRecord {
    std::string_view name;
    std::vector<AnyField> fields;
    bool has_array_form = true;
    /// How many of the fields, from the first, the array form holds.
    std::size_t array_fields = std::numeric_limits<std::size_t>::max();
    bool is_read_plainly = false;

    void read(void* record, const Value& value) const;
    bool read_plain(void* record, PlainValue& value) const;
    Value write(const void* record) const;
    void walk(const Value& value, const std::string& at, KeyWalk& walk) const;
};

/// What a record reads: its fields by key, or by place in its array form, and the other keys through a
/// flattened member.
class RecordReach final : public Reach {
public:
    explicit RecordReach(std::shared_ptr<const AnyRecord> record) : record_{std::move(record)} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    std::shared_ptr<const AnyRecord> record_;
};

} // namespace detail

/// A finished field of the record `T`.
template <class T>
struct FieldOf {
    using Owner = T;
    detail::AnyField field;
};

template <class T, class M>
class Field {
public:
    using Owner = T;

    Field(std::string_view key, M T::*member, detail::Presence presence) : member_{member} {
        field_.keys.push_back(key);
        field_.presence = presence;
    }

    /// A further key that is read as this field.
    Field&& alias(std::string_view key) && {
        field_.keys.push_back(key);
        return std::move(*this);
    }

    template <std::predicate<const M&> Condition>
    Field&& omit_when(Condition condition) && {
        field_.omitted = [condition, member = member_](const void* record) {
            return std::invoke(condition, static_cast<const T*>(record)->*member);
        };
        return std::move(*this);
    }

    /// Not written when it is an optional without a value, or a container without elements.
    Field&& omit_when_empty() && {
        return std::move(*this).omit_when([](const M& member) {
            if constexpr (detail::Optional<M>)
                return !member.has_value();
            else
                return member.empty();
        });
    }

    /// Not written when it equals the record's default for it.
    Field&& omit_when_default() && {
        return std::move(*this).omit_when([member = member_](const M& now) { return now == T{}.*member; });
    }

    /// Read and written by `form` in place of the member type's own, which then need not exist. Comes last.
    FieldOf<T> with(Form<M> form) && {
        field_.walk = std::move(form.walk);
        field_.reach = std::move(form.reach);
        return erase(std::move(form.read), std::move(form.write));
    }

    operator FieldOf<T>() && {
        field_.walk = &json::walk_keys<M>;
        field_.reach = &json::reach_of<M>;
        if constexpr (detail::PlainlyRead<M>)
            field_.read_plain = [member = member_](void* record, PlainValue& value) {
                return detail::read_plain(value, static_cast<T*>(record)->*member);
            };
        return erase(&json::read<M>, &json::write<M>);
    }

private:
    template <class Read, class Write>
    FieldOf<T> erase(Read read, Write write) {
        field_.read = [read, member = member_](void* record, const Value& value) {
            static_cast<T*>(record)->*member = read(value);
        };
        field_.write = [write, member = member_](const void* record) {
            return write(static_cast<const T*>(record)->*member);
        };
        return {std::move(field_)};
    }

    M T::*member_;
    detail::AnyField field_;
};

/// Must be present.
template <class T, class M>
Field<T, M> required(std::string_view key, M T::*member) {
    return {key, member, detail::Presence::Required};
}

/// May be missing or null, which both mean no value. The array form needs a position for it.
template <class T, class M>
Field<T, std::optional<M>> optional(std::string_view key, std::optional<M> T::*member) {
    return {key, member, detail::Presence::Optional};
}

/// May be missing, also from the end of the array form. Null is read as the member's type reads it.
template <class T, class M>
Field<T, M> defaulted(std::string_view key, M T::*member) {
    return {key, member, detail::Presence::Defaulted};
}

/// A member whose own keys stand among the record's. It is read from all keys that no other field names, so a
/// flattened `std::map<std::string, Value>` carries unknown keys along. Such a record has no array form.
template <class T, class M>
Field<T, M> flattened(M T::*member) {
    return {{}, member, detail::Presence::Flattened};
}

/// A field of the member `outer` that stands among the record's own fields, under its own key, so that a
/// record can hold a group of members that others share and still be written flat.
template <class T, class Inner>
FieldOf<T> within(Inner T::*outer, std::type_identity_t<FieldOf<Inner>> inner) {
    auto field = std::move(inner.field);
    field.read = [read = std::move(field.read), outer](void* record, const Value& value) {
        read(&(static_cast<T*>(record)->*outer), value);
    };
    field.write = [write = std::move(field.write), outer](const void* record) {
        return write(&(static_cast<const T*>(record)->*outer));
    };
    if (field.omitted)
        field.omitted = [omitted = std::move(field.omitted), outer](const void* record) {
            return omitted(&(static_cast<const T*>(record)->*outer));
        };
    if (field.read_plain)
        field.read_plain = [read = std::move(field.read_plain), outer](void* record, PlainValue& value) {
            return read(&(static_cast<T*>(record)->*outer), value);
        };
    return {std::move(field)};
}

template <class T>
class Record {
public:
    explicit Record(detail::AnyRecord record) : record_{std::move(record)} {}

    Record&& without_array_form() && {
        record_.has_array_form = false;
        return std::move(*this);
    }

    /// The array form holds only the first `count` fields, as it did before the others were added; those
    /// are read by key alone, and so must not be required.
    Record&& array_form_of_first(std::size_t count) && {
        record_.array_fields = count;
        return std::move(*this);
    }

    /// Read by `read_text` straight from the text, without a tree, for a record whose documents are large:
    /// when the document is well-formed and each of the record's keys that it gives holds a string, a
    /// boolean, an unsigned integer, or a map of them or of records read so, given once, and the record has
    /// at most 64 fields. Anything else is read from the tree as before, so that a fault is named in one way.
    Record&& straight_from_text() && {
        record_.is_read_plainly = true;
        return std::move(*this);
    }

    operator Form<T>() && {
        const auto record = std::make_shared<const detail::AnyRecord>(std::move(record_));
        Form<T> form{[record](const Value& value) {
                         T item{};
                         record->read(&item, value);
                         return item;
                     },
                     [record](const T& item) { return record->write(&item); },
                     [record](const Value& value, const std::string& at, KeyWalk& walk) {
                         record->walk(value, at, walk);
                     }};
        if (record->is_read_plainly)
            form.read_plain = [record](PlainValue& value, T& item) {
                return record->read_plain(&item, value);
            };
        form.reach = [reach = std::make_shared<const detail::RecordReach>(record)]() -> const Reach& {
            return *reach;
        };
        return form;
    }

private:
    detail::AnyRecord record_;
};

/// `name` is what error messages call the record.
template <class First, class... Others, class T = typename First::Owner>
Record<T> record(std::string_view name, First first, Others... others) {
    const auto finish = [](FieldOf<T> finished) { return std::move(finished.field); };
    return Record<T>{{name, {finish(std::move(first)), finish(std::move(others))...}}};
}

} // namespace zorv::json
