/*
 * Answers the two vendors' listing queries and serves the runtimes that the answers point to.
 * Handlers registered on the shared web read a query's fields, build one entry for each matching
 * build and return them as JSON. An archive is made and served while a listing that offers it is
 * being answered, so its link works only after such a query. The digest in an entry is computed
 * from the bytes served, which lets a download be verified. `release_patch` decides which patch
 * versions the listings offer.
 */
#include "support/game/stand_in_java_vendors.h"

#include "base/digest.h"
#include "base/json/value.h"
#include "base/text.h"
#include "support/base/archive_builder.h"
#include "support/game/stand_in_game.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;

// The query must have an "os" field, as `at` throws without one; whatever is not "windows" counts
// as Linux.
const platform::System& system_of(const WebRequest& request) {
    return request.fields.at("os") == "windows" ? platform::windows_system : platform::linux_system;
}

// What a listing has to say about an archive so that its download can be checked.
struct Served {
    std::string digest;
    std::size_t size = 0;
};

/// Its `release` file says `version`, as a vendor's runtime does.
Served serve_runtime(StandInWeb& web, const std::string& folder, const std::string& version,
                     const platform::System& system) {
    // The layout follows `system`, not this machine: the archive kind, the suffix of the
    // executable and the program inside all come from it.
    const auto archive = make_archive(
        system.java_archive,
        {{.name = fmt::format("{}/bin/java{}", folder, system.executable_suffix),
          .contents = java_program(system),
          .executable = true},
         {.name = folder + "/release", .contents = fmt::format("JAVA_VERSION=\"{}\"\n", version)}});
    // Serving the same folder again happens whenever a listing is repeated, so the content should
    // depend on nothing but the arguments.
    web.serve(StandInJavaVendors::archive_url(folder), archive);
    return {hex_digest(DigestKind::Sha256, archive), archive.size()};
}

/// The field of the query, or each value that it may take where the query leaves it open.
std::vector<std::string> asked_or_each(const WebRequest& request, const std::string& field,
                                       std::vector<std::string> each) {
    // With "os" set to "linux" the result is just that, whether or not `each` contains it; without
    // the field, both systems are returned and the caller's loop covers them.
    const auto found = request.fields.find(field);
    return found == request.fields.end() ? std::move(each) : std::vector<std::string>{found->second};
}

const platform::System& system_named(std::string_view os) {
    return os == "windows" ? platform::windows_system : platform::linux_system;
}

Array adoptium_packages(StandInWeb& web, const WebRequest& request, int patch) {
    // The major version is the first path segment after the API's prefix: "21" there and a patch
    // of 1 make version "21.0.1".
    const auto major = split(without_prefix(request.url, StandInJavaVendors::adoptium_api), "/").front();
    const auto version = fmt::format("{}.0.{}", major, patch);
    Array packages;
    // One entry for each of these that the query leaves open, as Adoptium lists them.
    for (const auto& os : asked_or_each(request, "os", {"linux", "windows"}))
        for (const auto& architecture : asked_or_each(request, "architecture", {"x64", "aarch64"}))
            for (const auto& image_type : asked_or_each(request, "image_type", {"jdk", "jre"}))
                for (const auto& heap_size : asked_or_each(request, "heap_size", {"large", "normal"})) {
                    // Version 16 has no JRE in these listings: a query for one gets an empty list,
                    // and a caller has to settle for the JDK.
                    if (image_type == "jre" && major == "16")
                        continue;
                    const auto name = fmt::format("jdk-{}", version);
                    // The JRE needs a folder of its own, since the folder determines the link and
                    // the JDK of the same version would otherwise share it.
                    auto folder = image_type == "jre" ? name + "-jre" : name;
                    const auto& system = system_named(os);
                    // Only the plain build of this machine is ever fetched; any other is a fault.
                    const bool is_plain =
                        heap_size == "normal" && architecture == "x64" && (os == "linux" || os == "windows");
                    // Keeps the link of such a build distinct from the plain one's, so that
                    // choosing the wrong entry cannot fetch the right archive.
                    if (!is_plain)
                        folder += fmt::format("-{}-{}-{}", os, architecture, heap_size);
                    const auto link = StandInJavaVendors::archive_url(folder);
                    // Only a plain build gets an archive; the others are listed with a fixed
                    // digest and a size of 1.
                    const auto served = is_plain ? serve_runtime(web, folder, version, system)
                                                 : Served{std::string(64, '0'), 1};
                    const auto& checksum = served.digest;
                    const auto file = fmt::format("{}.{}", folder, system.java_archive_extension);
                    // The layout of a checksum file as sha256sum writes it: digest, two spaces,
                    // file name. It is served for each entry, plain or not.
                    web.serve(link + ".sha256.txt", fmt::format("{}  {}\n", checksum, file));
                    const Object package{{"name", file},
                                         {"link", link},
                                         {"size", served.size},
                                         {"checksum", checksum},
                                         {"checksum_link", link + ".sha256.txt"},
                                         {"signature_link", link + ".sig"},
                                         {"download_count", 42},
                                         {"metadata_link", link + ".json"}};
                    Object binary{{"package", package},
                                  {"image_type", image_type},
                                  {"architecture", architecture},
                                  {"os", os},
                                  {"jvm_impl", "hotspot"},
                                  {"heap_size", heap_size},
                                  {"project", "jdk"},
                                  {"scm_ref", fmt::format("jdk-{}+12_adopt", version)},
                                  {"updated_at", "2024-01-01T00:00:00Z"}};
                    // Windows entries have no such field at all, so a reader must cope with its
                    // absence.
                    if (os == "linux")
                        binary.push_back({"c_lib", "glibc"});
                    const Object named{{"major", std::stoi(std::string{major})},
                                       {"minor", 0},
                                       {"security", patch},
                                       {"build", 12},
                                       {"semver", version + "+12"},
                                       {"openjdk_version", version + "+12"}};
                    packages.push_back(json::Value{Object{{"binary", binary},
                                                          {"release_name", name},
                                                          {"vendor", "eclipse"},
                                                          {"version", named}}});
                }
    return packages;
}

/// Azul's builds of a version: the plain JRE, and beside it those with JavaFX and with CRaC.
struct ZuluBuild {
    // Becomes part of the folder's name; empty marks the plain build.
    std::string_view feature;
    // This and the next are text, not booleans, so that `asks` can compare them directly with the
    // values in a query.
    std::string_view javafx;
    std::string_view crac;
};
constexpr ZuluBuild zulu_builds[] = {
    {"", "false", "false"}, {"-fx", "true", "false"}, {"-crac", "false", "true"}};

/// How Azul names the processors that `arch` asks for: by family and bitness. What it does not know it
/// refuses.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>>
zulu_processors(std::string_view arch) {
    using Processors = std::vector<std::pair<std::string_view, std::string_view>>;
    if (arch == "x64" || arch == "amd64")
        return Processors{{"x86", "64"}};
    // Both widths are listed for "x86", so a caller that wants one of them has to look at the
    // bitness in the entries.
    if (arch == "x86")
        return Processors{{"x86", "32"}, {"x86", "64"}};
    // Azul takes no `hw_bitness` in a query: an ARM build of either width is listed.
    if (arch == "arm")
        return Processors{{"arm", "32"}, {"arm", "64"}};
    return std::nullopt;
}

WebAnswer zulu_packages(StandInWeb& web, const WebRequest& request, int patch) {
    const auto& system = system_of(request);
    // The fields read with `at` here and below are required: a query without one throws instead of
    // getting an answer.
    const auto processors = zulu_processors(request.fields.at("arch"));
    if (!processors)
        return {.status = 400,
                .body = fmt::format(R"({{"message": "Invalid value '{}' for parameter 'arch'"}})",
                                    request.fields.at("arch"))};
    // A known processor with another archive type is a valid query that matches nothing, hence an
    // empty list and not the refusal above.
    if (request.fields.at("archive_type") != system.java_archive_extension)
        return {.body = "[]"};
    const int major = std::stoi(request.fields.at("java_version"));
    // As Azul does, which leaves these out unless they are asked for.
    const auto extra = request.fields.find("include_fields");
    const auto fields =
        extra == request.fields.end() ? std::vector<std::string_view>{} : split(extra->second, ",");
    const auto gives = [&](std::string_view field) {
        return std::ranges::find(fields, field) != fields.end();
    };
    // A filter that the query leaves out lets every build through, so a query without
    // "javafx_bundled" also gets the build with JavaFX.
    const auto asks = [&](const std::string& field, std::string_view value) {
        const auto found = request.fields.find(field);
        return found == request.fields.end() || found->second == value;
    };
    const bool only_latest = request.fields.contains("latest") && request.fields.at("latest") == "true";
    Array packages;
    // With a patch of 2, a query for the latest gets only 2, and any other gets 0, 1 and 2 in
    // rising order, so the first entry is then the oldest.
    for (int offered = only_latest ? patch : 0; offered <= patch; ++offered)
        for (const auto& [arch, bitness] : *processors)
            for (const auto& build : zulu_builds) {
                if (!asks("javafx_bundled", build.javafx) || !asks("crac_supported", build.crac))
                    continue;
                const bool is_plain = build.feature.empty() && bitness == "64";
                // Version 21, patch 1 and the JavaFX build give "zulu21.0.1-fx-jre", to which the
                // processor is added below because that build is not plain.
                auto folder = fmt::format("zulu{}.0.{}{}-jre", major, offered, build.feature);
                // Only the plain build of the processor asked for is ever fetched; any other is a fault.
                if (!is_plain)
                    folder += fmt::format("-{}{}", arch, bitness);
                const auto digest =
                    is_plain
                        ? serve_runtime(web, folder, fmt::format("{}.0.{}", major, offered), system).digest
                        : std::string(64, '0');
                // The identifier derives from the folder's name, so a build keeps it from one
                // query to the next. These fields are given whether or not the query asks for
                // more.
                Object package{{"package_uuid",
                                fmt::format("{}-0000-4000-8000-000000000000",
                                            hex_digest(DigestKind::Sha256, folder).substr(0, 8))},
                               {"name", fmt::format("{}.{}", folder, system.java_archive_extension)},
                               {"java_version", Array{major, 0, offered}},
                               {"openjdk_build_number", 12},
                               {"latest", offered == patch},
                               {"download_url", StandInJavaVendors::archive_url(folder)},
                               {"product", "zulu"},
                               {"distro_version", Array{major, 30 + offered, 15, 0}},
                               {"availability_type", "CA"}};
                // The optional fields whose values are text. The C library is empty for Windows,
                // and the loop below then leaves the field out even if it was asked for.
                const std::pair<std::string_view, std::string_view> named[] = {
                    {"sha256_hash", digest},
                    {"arch", arch},
                    {"hw_bitness", bitness},
                    {"os", system.name},
                    {"lib_c_type", system.name == "linux" ? "glibc" : ""},
                    {"java_package_type", "jre"}};
                for (const auto& [field, value] : named)
                    if (gives(field) && !value.empty())
                        package.push_back({std::string{field}, value});
                // JSON booleans in the answer, unlike the text in the query, which is why these
                // two are not in the table above.
                if (gives("javafx_bundled"))
                    package.push_back({"javafx_bundled", build.javafx == "true"});
                if (gives("crac_supported"))
                    package.push_back({"crac_supported", build.crac == "true"});
                packages.push_back(std::move(package));
            }
    return {.body = json::to_text(json::Value{packages})};
}

} // namespace

// Registers the handlers at once, so the listings answer before any test calls `release_patch`.
StandInJavaVendors::StandInJavaVendors(StandInWeb& web) : web_{web} {
    release_patch(1);
}

// May be called again to let a newer version appear. The handlers capture the patch by value and
// the web by reference, not this object, so they depend only on the web's lifetime. They also call
// `serve` on the web while it is answering a request, which it has to allow.
void StandInJavaVendors::release_patch(int patch) {
    web_.handle_under(adoptium_api, [&web = web_, patch](const WebRequest& request) {
        return WebAnswer{.body = json::to_text(json::Value{adoptium_packages(web, request, patch)})};
    });
    web_.handle_under(azul_api, [&web = web_, patch](const WebRequest& request) {
        return zulu_packages(web, request, patch);
    });
}

// The single place where a folder becomes a link, so that what `serve_runtime` serves and what the
// listings name agree.
std::string StandInJavaVendors::archive_url(std::string_view folder) {
    return fmt::format("https://runtimes.example/{}", folder);
}

} // namespace zorv::test
