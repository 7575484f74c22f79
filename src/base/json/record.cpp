/*
 * Reads, writes and walks records through a run-time table of fields, so that one set of functions
 * serves every struct type. A tree goes through `read`, which picks the reader by key or by
 * position; `read_plain` works on the text's values and answers false where it cannot go on.
 * `RecordReach` tells which parts of a value the tree readers look into, so its lookups have to
 * agree with theirs. Flattened fields rule out the array form and the plain read, and take the
 * keys left over.
 */
#include "base/json/record.h"

#include <fmt/core.h>

#include <algorithm>
#include <bitset>
#include <iterator>
#include <span>

namespace zorv::json::detail {
namespace {

bool is_flattened(const AnyField& field) {
    return field.presence == Presence::Flattened;
}

// A flattened field still holds a placeholder in `keys`, which must not match a member's key.
bool answers_to(const AnyField& field, std::string_view key) {
    return !is_flattened(field) && std::ranges::find(field.keys, key) != field.keys.end();
}

const Reach& field_reach(const AnyField& field) {
    return field.reach ? field.reach() : Reach::everything();
}

void read_by_position(const AnyRecord& table, void* record, const Value& value) {
    const Array& elements = *value.as<Array>();
    const auto fields = std::span{table.fields}.first(std::min(table.array_fields, table.fields.size()));
    const auto may_be_left_off = [](const AnyField& field) { return field.presence == Presence::Defaulted; };

    const auto given = std::min(elements.size(), fields.size());
    for (std::size_t i = 0; i < given; ++i)
        fields[i].read(record, elements[i]);
    // A short array counts up to the first field that cannot be left off, which defaulted fields may precede.
    const auto left_off = fields.subspan(given);
    const auto missing = std::ranges::find_if_not(left_off, may_be_left_off);
    if (elements.size() == given && missing == left_off.end())
        return;
    // Surplus elements give the array's own size, otherwise the first field that had to be there
    // decides. With required, defaulted and required fields and an array of one, `given` is 1 and
    // `missing` lies 1 further on, so the message says length 2, expected 3 elements.
    const auto found = elements.size() > given ? elements.size()
                                               : given + static_cast<std::size_t>(missing - left_off.begin());
    refuse(value,
           fmt::format("invalid length {}, expected struct {} with {} element{}",
                       found,
                       table.name,
                       fields.size(),
                       fields.size() == 1 ? "" : "s"));
}

void read_by_key(const AnyRecord& table, void* record, const Value& value) {
    const auto& fields = table.fields;
    const bool keeps_others = std::ranges::any_of(fields, is_flattened);
    std::vector<bool> seen(fields.size());
    Value others{Object{}, value.position()};

    for (const auto& member : *value.as<Object>()) {
        const auto field = std::ranges::find_if(fields, [&](auto& f) { return answers_to(f, member.key); });
        if (field == fields.end()) {
            if (keeps_others)
                others.as<Object>()->push_back(member);
            continue;
        }
        const auto index = static_cast<std::size_t>(field - fields.begin());
        // An alias shares its field's index, so `url` followed by its alias `address` is a
        // duplicate, reported under `url` at the second value.
        if (seen[index])
            refuse(member.value, fmt::format("duplicate field `{}`", field->keys.front()));
        seen[index] = true;
        field->read(record, member.value);
    }

    // Has to follow the loop over the members: only then is `others` complete and an unset `seen`
    // proof that a field is absent. Several flattened fields would each get the same leftovers.
    // Absent optional and defaulted fields keep what the record already held.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (is_flattened(fields[i]))
            fields[i].read(record, others);
        else if (!seen[i] && fields[i].presence == Presence::Required)
            refuse(value, fmt::format("missing field `{}`", fields[i].keys.front()));
    }
}

} // namespace

// False may come after some fields were already filled in, so `record` is to be used only when the
// result is true.
bool AnyRecord::read_plain(void* record, PlainValue& value) const {
    // Not a vector: such a record may be read thousands of times in a document. A flattened member would take
    // the keys that the others do not name.
    std::bitset<64> seen;
    if (fields.size() > seen.size() || std::ranges::any_of(fields, is_flattened))
        return false;
    const bool is_read = value.read_members([&](std::string_view key, PlainValue& member) {
        const auto field = std::ranges::find_if(fields, [&](auto& f) { return answers_to(f, key); });
        if (field == fields.end())
            return true;
        const auto index = static_cast<std::size_t>(field - fields.begin());
        if (seen[index] || !field->read_plain)
            return false;
        seen[index] = true;
        return field->read_plain(record, member);
    });
    for (std::size_t i = 0; is_read && i < fields.size(); ++i)
        if (!seen[i] && fields[i].presence == Presence::Required)
            return false;
    return is_read;
}

void AnyRecord::read(void* record, const Value& value) const {
    if (value.as<Object>())
        read_by_key(*this, record, value);
    else if (value.as<Array>() && has_array_form && std::ranges::none_of(fields, is_flattened))
        read_by_position(*this, record, value);
    else
        refuse_type(value, fmt::format("struct {}", name));
}

Value AnyRecord::write(const void* record) const {
    Object members;
    members.reserve(fields.size());
    for (const auto& field : fields) {
        if (field.omitted && field.omitted(record))
            continue;
        auto value = field.write(record);
        // Only the first key is written; aliases serve reading alone. A flattened value has its
        // members moved in among the record's, and one that is not an object, such as null, adds
        // nothing.
        if (!is_flattened(field))
            members.push_back({std::string{field.keys.front()}, std::move(value)});
        else if (auto* inner = value.as<Object>())
            std::ranges::move(*inner, std::back_inserter(members));
    }
    return members;
}

void RecordReach::member(std::string_view key, Reaches& into) const {
    const auto& fields = record_->fields;
    const auto field = std::ranges::find_if(fields, [&](auto& f) { return answers_to(f, key); });
    if (field != fields.end()) {
        into.add(field_reach(*field));
        return;
    }
    // A flattened member reads the keys that no field names, as its own.
    for (const auto& flattened : fields)
        if (is_flattened(flattened))
            field_reach(flattened).member(key, into);
}

void RecordReach::element(std::size_t index, Reaches& into) const {
    const auto& fields = record_->fields;
    // Adds nothing, because `read` refuses an array for such a record before it looks at an
    // element.
    if (!record_->has_array_form || std::ranges::any_of(fields, is_flattened))
        return;
    // Elements past the last field are only counted, by the failure that names their number.
    into.add(index < fields.size() ? field_reach(fields[index]) : Reach::kind());
}

// Reports named fields whether given or not, under a dotted path that ends in the first key. With
// `at` as `repo`, a `url` given by its alias `address` is met as `repo.url`.
void AnyRecord::walk(const Value& value, const std::string& at, KeyWalk& walk) const {
    const auto* members = value.as<Object>();
    const auto* elements = value.as<Array>();
    std::size_t position = 0;
    for (const auto& field : fields) {
        if (is_flattened(field)) {
            // Gets the same value and path, since its keys stand among the record's own, and takes
            // up no position.
            if (field.walk)
                field.walk(value, at, walk);
            continue;
        }
        const Value* given = nullptr;
        for (auto key = field.keys.begin(); members && given == nullptr && key != field.keys.end(); ++key)
            given = value.find(*key);
        if (elements && position < elements->size() && position < array_fields)
            given = &(*elements)[position];
        ++position;
        auto path =
            at.empty() ? std::string{field.keys.front()} : fmt::format("{}.{}", at, field.keys.front());
        walk.meet(path, given != nullptr);
        if (given != nullptr && field.walk)
            field.walk(*given, path, walk);
    }
}

} // namespace zorv::json::detail
