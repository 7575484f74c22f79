#pragma once

#include "base/json/form.h"

#include <string_view>
#include <vector>

namespace zorv::test {

/// The keys of `T`'s record that `fixture` does not set: a fixture meant to set every setting holds to it, so
/// that a setting added later fails the test until the fixture has it.
template <class T>
std::vector<std::string_view> unset_keys(const json::Value& fixture) {
    std::vector<std::string_view> unset;
    for (const auto key : json::keys_of<T>())
        if (!fixture.find(key))
            unset.push_back(key);
    return unset;
}

} // namespace zorv::test
