#pragma once

#include "base/json/form.h"

#include <string>
#include <vector>

namespace zorv::test {

/// The keys of `T`'s record, and of every record within it that `fixture` reaches, that `fixture` does not
/// set, by their paths ("launch.memory.min"). Of a list or a map, a key counts as set when one element sets
/// it. A fixture meant to set every setting holds to it, so that a setting added later, however deep, fails
/// the test until the fixture has it.
template <class T>
std::vector<std::string> unset_keys(const json::Value& fixture) {
    json::KeyWalk walk;
    json::walk_keys<T>(fixture, {}, walk);
    return walk.unset();
}

} // namespace zorv::test
