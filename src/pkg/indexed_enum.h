#pragma once

#include "base/enum_order.h"
#include "base/json/form.h"

#include <cstdint>
#include <string>

namespace zorv::pkg {

/// The form of a field that holds values of an enumeration whose last value is `Last`, alone or in a list.
/// Packages may give each value by its number as well as by its name.
template <auto Last>
struct ByNameOrIndex {
    using Enum = decltype(Last);
    static_assert(names_every_number_to<Last>(), "every number up to the last names a value");

    template <class Member>
    operator json::Form<Member>() const { // NOLINT(google-explicit-constructor)
        return {
            [self = *this](const json::Value& value) { return json::read<Member>(self.with_names(value)); },
            json::write<Member>,
            {},
            {},
            // Numbers become names, and nothing else changes.
            &json::reach_of<Member>};
    }

    json::Value with_names(json::Value value) const {
        if (auto* elements = value.as<json::Array>()) {
            for (auto& element : *elements)
                element = with_names(std::move(element));
        } else if (const auto* index = value.as<std::uint64_t>()) {
            constexpr auto count = static_cast<std::uint64_t>(Last) + 1;
            if (*index >= count)
                json::refuse(value,
                             "invalid value: integer `" + std::to_string(*index) +
                                 "`, expected variant index 0 <= i < " + std::to_string(count));
            return json::write(static_cast<Enum>(*index));
        }
        return value;
    }
};

} // namespace zorv::pkg
