#pragma once

#include "support/net/stand_in_web.h"

#include <string>
#include <string_view>

namespace zorv::test {

/// Adoptium and Azul on the stand-in web. Both offer every major version for both systems, Adoptium's 16 only
/// as a JDK. The `java` of a Linux runtime runs this machine's real JVM.
class StandInJavaVendors {
public:
    static constexpr std::string_view adoptium_api = "https://api.adoptium.net/v3/assets/latest/";
    static constexpr std::string_view azul_api = "https://api.azul.com/metadata/v1/zulu/packages/";

    explicit StandInJavaVendors(StandInWeb& web);

    /// From now on the newest version of major M is "M.0.`patch`"; at first it is "M.0.1".
    void release_patch(int patch);

    /// Where the archive with this top folder is fetched from, such as "jdk-21.0.1-jre" or "zulu21.0.1-jre".
    static std::string archive_url(std::string_view folder);

private:
    StandInWeb& web_;
};

} // namespace zorv::test
