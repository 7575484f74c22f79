/*
 * Reads arbitrary text as a version pattern and as a package request, and exercises both results.
 */
#include "common/pkg_request.h"
#include "common/version_pattern.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    static const std::vector<std::string> known{"1.7", "1.12.2", "1.20", "1.20.1", "1.21", "24w14a"};

    const auto pattern = VersionPattern::from_str(text);
    // A single version is written so that it reads back as itself, whatever it holds.
    if (pattern.kind == VersionPattern::Kind::Single &&
        VersionPattern::from_str(pattern.to_string()) != pattern)
        std::abort();
    // The results from here on are dropped: the calls need only return, and with no handler here
    // an exception would end the run.
    static_cast<void>(pattern.debug_text());
    static_cast<void>(pattern.matching_versions(known));
    // The input serves as the version too, so it may be one that the known list lacks.
    static_cast<void>(pattern.matches(text, known));

    const auto request = PkgRequest::parse(text);
    static_cast<void>(request.text());
    static_cast<void>(PkgRequest::parse(request.to_string()));
    return 0;
}
