#include "support/game/stand_in_java_vendors.h"

#include "base/digest.h"
#include "base/json/value.h"
#include "base/text.h"
#include "support/base/archive_builder.h"
#include "support/game/stand_in_game.h"

#include <fmt/core.h>

#include <algorithm>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;

const platform::System& system_of(const WebRequest& request) {
    return request.fields.at("os") == "windows" ? platform::windows_system : platform::linux_system;
}

/// Gives the archive's digest. Its `release` file says `version`, as a vendor's runtime does.
std::string serve_runtime(StandInWeb& web, const std::string& folder, const std::string& version,
                          const platform::System& system) {
    const auto archive = make_archive(
        system.java_archive,
        {{.name = fmt::format("{}/bin/java{}", folder, system.executable_suffix),
          .contents = java_program(system),
          .executable = true},
         {.name = folder + "/release", .contents = fmt::format("JAVA_VERSION=\"{}\"\n", version)}});
    web.serve(StandInJavaVendors::archive_url(folder), archive);
    return hex_digest(DigestKind::Sha256, archive);
}

Array adoptium_packages(StandInWeb& web, const WebRequest& request, int patch) {
    const auto major = split(without_prefix(request.url, StandInJavaVendors::adoptium_api), "/").front();
    const bool is_jre = request.fields.at("image_type") == "jre";
    if (is_jre && major == "16")
        return {};
    const auto name = fmt::format("jdk-{}.0.{}", major, patch);
    const auto folder = is_jre ? name + "-jre" : name;
    const Object package{
        {"link", StandInJavaVendors::archive_url(folder)},
        {"checksum", serve_runtime(web, folder, fmt::format("{}.0.{}", major, patch), system_of(request))}};
    // In Adoptium's words, which are also those of its query.
    const Object binary{{"package", package},
                        {"image_type", request.fields.at("image_type")},
                        {"architecture", request.fields.at("architecture")},
                        {"os", request.fields.at("os")},
                        {"jvm_impl", "hotspot"},
                        {"heap_size", "normal"}};
    return {json::Value{Object{{"binary", binary}, {"release_name", name}}}};
}

Array zulu_packages(StandInWeb& web, const WebRequest& request, int patch) {
    const auto& system = system_of(request);
    if (request.fields.at("archive_type") != system.java_archive_extension)
        return {};
    const int major = std::stoi(request.fields.at("java_version"));
    // As Azul does, which leaves these out unless they are asked for, and names processors its own way.
    const auto extra = request.fields.find("include_fields");
    const auto fields =
        extra == request.fields.end() ? std::vector<std::string_view>{} : split(extra->second, ",");
    const auto gives = [&](std::string_view field) {
        return std::ranges::find(fields, field) != fields.end();
    };
    const bool is_arm = request.fields.at("arch") == "arm" || request.fields.at("arch") == "aarch64";
    const std::pair<std::string_view, std::string_view> named[] = {
        {"arch", is_arm ? "arm" : "x86"},
        {"hw_bitness", "64"},
        {"os", system.name},
        {"lib_c_type", system.name == "linux" ? "glibc" : ""}};
    Array packages;
    for (int offered = 0; offered <= patch; ++offered) {
        const auto folder = fmt::format("zulu{}.0.{}-jre", major, offered);
        Object package{{"name", fmt::format("{}.{}", folder, system.java_archive_extension)},
                       {"download_url", StandInJavaVendors::archive_url(folder)},
                       {"java_version", Array{major, 0, offered}}};
        const auto digest = serve_runtime(web, folder, fmt::format("{}.0.{}", major, offered), system);
        if (gives("sha256_hash"))
            package.push_back({"sha256_hash", digest});
        for (const auto& [field, value] : named)
            if (gives(field) && !value.empty())
                package.push_back({std::string{field}, value});
        packages.push_back(std::move(package));
    }
    return packages;
}

} // namespace

StandInJavaVendors::StandInJavaVendors(StandInWeb& web) : web_{web} {
    release_patch(1);
}

void StandInJavaVendors::release_patch(int patch) {
    for (const auto& [api, packages] :
         {std::pair{adoptium_api, &adoptium_packages}, {azul_api, &zulu_packages}})
        web_.handle_under(api, [&web = web_, packages = packages, patch](const WebRequest& request) {
            return WebAnswer{.body = json::to_text(json::Value{packages(web, request, patch)})};
        });
}

std::string StandInJavaVendors::archive_url(std::string_view folder) {
    return fmt::format("https://runtimes.example/{}", folder);
}

} // namespace zorv::test
