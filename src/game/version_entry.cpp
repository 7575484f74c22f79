#include "game/version_entry.h"

#include "base/json/record.h"

namespace zorv::game {

json::Form<VersionEntry> describe(json::Tag<VersionEntry>) {
    return json::record("VersionEntry",
                        json::required("id", &VersionEntry::id),
                        json::defaulted("type", &VersionEntry::type),
                        json::required("url", &VersionEntry::url),
                        json::defaulted("is_zipped", &VersionEntry::is_zipped).omit_when(std::logical_not{}),
                        json::optional("source", &VersionEntry::source).omit_when_empty(),
                        json::optional("sha1", &VersionEntry::sha1).omit_when_empty());
}

} // namespace zorv::game
