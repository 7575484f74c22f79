/*
 * Holds the JSON tree's value type: copying and moving, member lookup, and a normal form for
 * objects. Objects are plain vectors that may repeat a key, so `find` searches from the back and
 * `normalized` keeps the last of each key, which makes the two agree on what a key means.
 */
#include "base/json/value.h"

#include <algorithm>
#include <numeric>

namespace zorv::json {

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(double number) : data_{number} {}
Value::Value(std::string text) : data_{std::move(text)} {}
Value::Value(std::string_view text) : data_{std::string{text}} {}
Value::Value(const char* text) : data_{std::string{text}} {}
Value::Value(Array elements) : data_{std::move(elements)} {}
Value::Value(Object members) : data_{std::move(members)} {}
Value::Value(Data data, Position position) : data_{std::move(data)}, position_{position} {}

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    // The copy is finished before anything here changes, so `other` may be a part of this value,
    // and a copy that throws leaves it as it was.
    return *this = Value{other};
}

Value& Value::operator=(Value&& other) noexcept {
    // Taken out first, because `other` may be a part of this value.
    Value taken{std::move(other)};
    data_ = std::move(taken.data_);
    position_ = taken.position_;
    return *this;
}

const Value* Value::find(std::string_view key) const {
    const auto* members = as<Object>();
    if (members == nullptr)
        return nullptr;
    const auto found = std::ranges::find(members->rbegin(), members->rend(), key, &Member::key);
    return found == members->rend() ? nullptr : &found->value;
}

Value* Value::find(std::string_view key) {
    return const_cast<Value*>(std::as_const(*this).find(key));
}

// With a repeated key only the last member is replaced. The returned reference points into the
// vector, so a later append may invalidate it.
Value& Value::set(std::string_view key, Value value) {
    if (auto* present = find(key))
        return *present = std::move(value);
    if (as<Object>() == nullptr)
        data_ = Object{};
    as<Object>()->push_back({std::string{key}, std::move(value)});
    return as<Object>()->back().value;
}

Value Value::normalized() const& {
    return Value{*this}.normalized();
}

Value Value::normalized() && {
    if (auto* elements = as<Array>()) {
        for (auto& element : *elements)
            element = std::move(element).normalized();
    } else if (auto* members = as<Object>()) {
        // By key, and a repeated key by place, so that the last of each run is the one kept.
        std::vector<std::size_t> order(members->size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
            const int by_key = (*members)[a].key.compare((*members)[b].key);
            return by_key != 0 ? by_key < 0 : a < b;
        });
        Object result;
        result.reserve(order.size());
        for (std::size_t at = 0; at < order.size(); ++at) {
            auto& member = (*members)[order[at]];
            // Looks only ahead, at keys not yet moved from. For keys b, a, b the order is 1, 0, 2:
            // place 0 is skipped because place 2 follows with the same key, leaving a and the last
            // b.
            if (at + 1 < order.size() && (*members)[order[at + 1]].key == member.key)
                continue;
            result.push_back({std::move(member.key), std::move(member.value).normalized()});
        }
        data_ = std::move(result);
    }
    return std::move(*this);
}

// The stored types must match too, so the integer 1 and the double 1.0 differ.
bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

} // namespace zorv::json
