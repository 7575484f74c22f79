#pragma once

#include "base/json/value.h"
#include "support/base/archive_builder.h"
#include "support/net/stand_in_web.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorv::test {

/// A list of verified plugins on the stand-in web, and their releases on GitHub.
class StandInRegistry {
public:
    /// Serves an empty list at `url`.
    StandInRegistry(StandInWeb& web, std::string url);

    /// Adds the plugin's newest release. `manifest` is JSON without the version; the list takes its name and
    /// description.
    void publish(const std::string& id, const std::string& version, std::string_view manifest = "{}");
    /// Adds a release whose archive holds exactly `files`; the list's entry is their `plugin.json`, as it is.
    void publish(const std::string& id, const std::string& version, const std::vector<Member>& files);

    static std::string releases_url(std::string_view id);
    /// The release's `browser_download_url`, on github.com, which sends the download on to `download_url`.
    static std::string asset_url(std::string_view id, std::string_view version);
    /// Where GitHub's download host serves the plugin's archive.
    static std::string download_url(std::string_view id, std::string_view version);

private:
    /// Answered from any thread, with GitHub's limit on requests without a sign-in.
    struct Releases {
        std::mutex mutex;
        std::map<std::string, json::Array> by_plugin;
        int used = 0;
        std::chrono::sys_seconds window_start{};

        WebAnswer answer(const std::string& id);
    };

    StandInWeb& web_;
    std::string url_;
    json::Value list_{json::Object{}};
    std::shared_ptr<Releases> state_;
    std::uint64_t next_id_ = 4'294'967'290;
};

} // namespace zorv::test
