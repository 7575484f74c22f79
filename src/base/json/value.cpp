#include "base/json/value.h"

#include <algorithm>
#include <map>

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

Value& Value::set(std::string_view key, Value value) {
    if (auto* present = find(key))
        return *present = std::move(value);
    if (as<Object>() == nullptr)
        data_ = Object{};
    as<Object>()->push_back({std::string{key}, std::move(value)});
    return as<Object>()->back().value;
}

Value Value::normalized() const {
    if (const auto* elements = as<Array>()) {
        Array result;
        result.reserve(elements->size());
        for (const auto& element : *elements)
            result.push_back(element.normalized());
        return {std::move(result), position_};
    }
    if (const auto* members = as<Object>()) {
        std::map<std::string_view, const Value*> last;
        for (const auto& [key, value] : *members)
            last[key] = &value;
        Object result;
        result.reserve(last.size());
        for (const auto& [key, value] : last)
            result.push_back({std::string{key}, value->normalized()});
        return {std::move(result), position_};
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

} // namespace zorv::json
