/*
 * Describes how a version entry is read from and written to JSON, where id and url must be present
 * and the other fields fall back to the struct's defaults.
 */
#include "game/version_entry.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::game {
namespace {

/// Any string is a kind, but only Mojang's kinds may also be written `{"name": null}`.
std::string read_version_type(const json::Value& value) {
    return json::first_fit<std::string>(
        value, "VersionType", json::expect_string, [](const json::Value& object) {
            // Whole objects are compared, so {"snapshot": null} gives "snapshot", while a further
            // key or a value other than null matches nothing and is refused.
            for (const auto* known : {"release", "snapshot", "old_alpha", "old_beta"})
                if (object == json::Value{json::Object{{known, nullptr}}})
                    return known;
            json::refuse_type(object, "a known name");
        });
}

} // namespace

json::Form<VersionEntry> describe(json::Tag<VersionEntry>) {
    // The type is written as a plain string even if it was read from an object. An is_zipped of
    // false and an empty source or sha1 are left out.
    return json::record(
        "VersionEntry",
        json::required("id", &VersionEntry::id),
        json::defaulted("type", &VersionEntry::type).with({read_version_type, json::write<std::string>}),
        json::required("url", &VersionEntry::url),
        json::defaulted("is_zipped", &VersionEntry::is_zipped).omit_when(std::logical_not{}),
        json::defaulted("source", &VersionEntry::source).omit_when_empty(),
        json::defaulted("sha1", &VersionEntry::sha1).omit_when_empty());
}

} // namespace zorv::game
