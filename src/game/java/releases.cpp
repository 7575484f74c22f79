#include "game/java/releases.h"

#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"

#include <algorithm>

namespace zorv::game {
namespace {

struct BinaryPackage {
    std::string link;
    std::optional<std::string> checksum;
};

struct Binary {
    BinaryPackage package;
};

struct AdoptiumPackage {
    Binary binary;
    std::string release_name;
};

struct ZuluPackage {
    std::string name;
    std::string download_url;
    std::vector<std::uint32_t> java_version;
    std::optional<std::string> sha256_hash;
};

json::Form<BinaryPackage> describe(json::Tag<BinaryPackage>) {
    return json::record("BinaryPackage",
                        json::required("link", &BinaryPackage::link),
                        json::defaulted("checksum", &BinaryPackage::checksum));
}

json::Form<Binary> describe(json::Tag<Binary>) {
    return json::record("Binary", json::required("package", &Binary::package));
}

json::Form<AdoptiumPackage> describe(json::Tag<AdoptiumPackage>) {
    return json::record("PackageFormat",
                        json::required("binary", &AdoptiumPackage::binary),
                        json::required("release_name", &AdoptiumPackage::release_name));
}

json::Form<ZuluPackage> describe(json::Tag<ZuluPackage>) {
    return json::record("PackageFormat",
                        json::required("name", &ZuluPackage::name),
                        json::required("download_url", &ZuluPackage::download_url),
                        json::defaulted("java_version", &ZuluPackage::java_version),
                        json::defaulted("sha256_hash", &ZuluPackage::sha256_hash));
}

JavaRelease newest_zulu_package(std::uint16_t major_version, std::string_view filter,
                                const InstallContext& context, const std::stop_token& stop) {
    const auto extension = context.system.java_archive_extension;
    const auto url =
        fmt::format("https://api.azul.com/metadata/v1/zulu/packages/?java_version={}&os={}&arch=x64"
                    "&archive_type={}&{}&page=1&page_size=100&include_fields=sha256_hash",
                    major_version,
                    context.system.name,
                    extension,
                    filter);
    auto packages = net::download_json<std::vector<ZuluPackage>>(url, context.client, stop);
    // Azul counts these as Linux too, but the game's native code needs glibc.
    std::erase_if(packages, [](const ZuluPackage& package) { return contains(package.name, "_musl"); });
    if (packages.empty())
        fail("Azul returned no package for Java {}", major_version);

    const auto& newest = *std::ranges::max_element(packages, {}, &ZuluPackage::java_version);
    const auto suffix = fmt::format(".{}", extension);
    std::string folder = newest.name;
    while (folder.ends_with(suffix))
        folder.resize(folder.size() - suffix.size());
    return {folder, folder, newest.download_url, newest.sha256_hash.value_or("")};
}

} // namespace

JavaRelease fetch_adoptium_package(std::uint16_t major_version, const InstallContext& context,
                                   const std::stop_token& stop) {
    static constexpr std::pair<std::string_view, std::string_view> images[] = {{"jre", "-jre"}, {"jdk", ""}};
    for (const auto& [image_type, folder_suffix] : images) {
        const auto url = fmt::format("https://api.adoptium.net/v3/assets/latest/{}/hotspot"
                                     "?image_type={}&vendor=eclipse&architecture=x64&os={}",
                                     major_version,
                                     image_type,
                                     context.system.name);
        const auto packages = with_context("Failed to download manifest of Adoptium versions", [&] {
            return net::download_json<std::vector<AdoptiumPackage>>(url, context.client, stop);
        });
        if (packages.empty())
            continue;
        const auto& [binary, name] = packages.front();
        return {name,
                name + std::string{folder_suffix},
                binary.package.link,
                binary.package.checksum.value_or("")};
    }
    throw Error{"A valid installation was not found"};
}

JavaRelease fetch_zulu_package(std::uint16_t major_version, const InstallContext& context,
                               const std::stop_token& stop) {
    constexpr std::string_view strict = "java_package_type=jre&latest=true&java_package_features=headfull"
                                        "&release_status=ga&availability_types=CA&certifications=tck";
    constexpr std::string_view loose = "java_package_type=jre&latest=true";

    JavaRelease release;
    const auto failure =
        attempt([&] { release = newest_zulu_package(major_version, strict, context, stop); });
    if (!failure)
        return release;
    log_dropped_failure("a package of any features is looked for instead", *failure);
    return with_context("No compatible Azul Zulu distribution was found",
                        [&] { return newest_zulu_package(major_version, loose, context, stop); });
}

} // namespace zorv::game
