/*
 * Maps operating systems and architectures to the names that packages use, and finds the host's
 * own system by reading the platform's name as a script word.
 */
#include "pkg/host.h"

#include "base/json/choice.h"
#include "platform/system.h"

namespace zorv::pkg {

OperatingSystem host_operating_system() {
    // A platform name that is no known word counts as `Other`.
    return parse_operating_system_word(platform::host_system().name).value_or(OperatingSystem::Other);
}

std::optional<OperatingSystem> parse_operating_system_word(std::string_view word) {
    if (word == "macos")
        return OperatingSystem::MacOS;
    const auto system = json::try_read<OperatingSystem>(word);
    // Refuses "mac_o_s", which the JSON names would let through; an unknown word is already null
    // and is returned as such.
    return system == OperatingSystem::MacOS ? std::nullopt : system;
}

json::Form<OperatingSystem> describe(json::Tag<OperatingSystem>) {
    using enum OperatingSystem;
    return json::enumeration<OperatingSystem>(
        "OperatingSystem",
        {{"windows", Windows}, {"linux", Linux}, {"mac_o_s", MacOS}, {"unix", Unix}, {"other", Other}});
}

json::Form<Architecture> describe(json::Tag<Architecture>) {
    using enum Architecture;
    return json::enumeration<Architecture>(
        "Architecture", {{"x86", X86}, {"x86_64", X86_64}, {"arm", Arm}, {"other", Other}});
}

} // namespace zorv::pkg
