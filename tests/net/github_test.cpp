#include "net/github.h"
#include "support/common/throwaway_profile.h"
#include "support/net/stand_in_web.h"

#include <gtest/gtest.h>

namespace zorv::net {
namespace {

struct Services : testing::Test {
    test::ThrowawayProfile profile;
    test::StandInWeb web;
    HttpClient client;
};

TEST_F(Services, AGithubReleaseWithoutANameDoesNotFailTheList) {
    web.serve("https://api.github.com/repos/o/r/releases", R"([{"id": 1, "tag_name": "v1", "name": null,
        "assets": [{"name": "a.zip", "content_type": "application/zip", "browser_download_url": "u"}]}])");
    EXPECT_EQ(get_github_releases("o", "r", client, {}).at(0).assets.at(0).browser_download_url, "u");
}

} // namespace
} // namespace zorv::net
