/*
 * Ties the two sides to their names, and lets only a string or a map with a single key through to
 * the reader of those names.
 */
#include "common/side.h"

#include "base/json/choice.h"
#include "base/name_table.h"

#include <array>

namespace zorv {
namespace {

constexpr auto side_names = std::to_array<Named<Side>>({
    {"client", Side::Client},
    {"server", Side::Server},
});

} // namespace

std::string_view to_string(Side side) {
    return name_in(side_names, side);
}

std::optional<Side> parse_side(std::string_view text) {
    return find_named(side_names, text);
}

json::Form<Side> describe(json::Tag<Side>) {
    auto form = json::enumeration<Side>("Side", side_names);
    // The stock reader is copied before it is replaced, so that the new one calls it and not
    // itself.
    form.read = [read_name = form.read](const json::Value& value) {
        if (!value.as<std::string>() && json::expect_object(value, "string or map").size() != 1)
            json::refuse(value, "invalid value: map, expected map with a single key");
        return read_name(value);
    };
    return form;
}

} // namespace zorv
