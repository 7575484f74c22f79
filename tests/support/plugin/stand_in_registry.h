#pragma once

#include "base/json/value.h"
#include "support/net/stand_in_web.h"

namespace zorv::test {

/// A list of verified plugins on the stand-in web, and their releases on GitHub.
class StandInRegistry {
public:
    /// Serves an empty list at `url`.
    StandInRegistry(StandInWeb& web, std::string url);

    /// Adds the plugin's newest release. `manifest` is JSON without the version; the list takes its name and
    /// description.
    void publish(const std::string& id, const std::string& version, std::string_view manifest = "{}");

    static std::string releases_url(std::string_view id);
    static std::string download_url(std::string_view id, std::string_view version);

private:
    StandInWeb& web_;
    std::string url_;
    json::Value list_{json::Object{}};
    std::map<std::string, json::Array> releases_;
};

} // namespace zorv::test
