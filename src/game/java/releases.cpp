#include "game/java/releases.h"

#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"

#include <algorithm>
#include <tuple>

namespace zorv::game {
namespace {

struct BinaryPackage {
    std::string link;
    std::optional<std::string> checksum;
    std::optional<std::string> checksum_link;
    std::optional<std::uint64_t> size;
};

struct Binary {
    BinaryPackage package;
    std::optional<std::string> image_type;
    std::optional<std::string> architecture;
    std::optional<std::string> os;
    std::optional<std::string> jvm_impl;
    std::optional<std::string> heap_size;
    std::optional<std::string> c_lib;
};

struct AdoptiumPackage {
    Binary binary;
    std::string release_name;
};

struct ZuluPackage {
    std::string name;
    std::string download_url;
    std::vector<std::uint32_t> java_version;
    std::vector<std::uint32_t> distro_version;
    std::optional<std::string> sha256_hash;
    std::optional<std::string> arch;
    std::optional<std::string> hw_bitness;
    std::optional<std::string> os;
    std::optional<std::string> lib_c_type;
    std::optional<std::string> java_package_type;
    std::optional<std::string> archive_type;
    std::optional<bool> javafx_bundled;
    std::optional<bool> crac_supported;
    std::optional<std::uint64_t> size;
};

json::Form<BinaryPackage> describe(json::Tag<BinaryPackage>) {
    return json::record("BinaryPackage",
                        json::required("link", &BinaryPackage::link),
                        json::defaulted("checksum", &BinaryPackage::checksum),
                        json::defaulted("checksum_link", &BinaryPackage::checksum_link),
                        json::defaulted("size", &BinaryPackage::size))
        .array_form_of_first(1);
}

json::Form<Binary> describe(json::Tag<Binary>) {
    return json::record("Binary",
                        json::required("package", &Binary::package),
                        json::defaulted("image_type", &Binary::image_type),
                        json::defaulted("architecture", &Binary::architecture),
                        json::defaulted("os", &Binary::os),
                        json::defaulted("jvm_impl", &Binary::jvm_impl),
                        json::defaulted("heap_size", &Binary::heap_size),
                        json::defaulted("c_lib", &Binary::c_lib))
        .array_form_of_first(1);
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
                        json::defaulted("distro_version", &ZuluPackage::distro_version),
                        json::defaulted("sha256_hash", &ZuluPackage::sha256_hash),
                        json::defaulted("arch", &ZuluPackage::arch),
                        json::defaulted("hw_bitness", &ZuluPackage::hw_bitness),
                        json::defaulted("os", &ZuluPackage::os),
                        json::defaulted("lib_c_type", &ZuluPackage::lib_c_type),
                        json::defaulted("java_package_type", &ZuluPackage::java_package_type),
                        json::defaulted("archive_type", &ZuluPackage::archive_type),
                        json::defaulted("javafx_bundled", &ZuluPackage::javafx_bundled),
                        json::defaulted("crac_supported", &ZuluPackage::crac_supported),
                        json::defaulted("size", &ZuluPackage::size))
        .array_form_of_first(3);
}

/// Adoptium's name for the machine's processor.
std::string_view adoptium_architecture(const platform::System& system) {
    return system.architecture == "x86_64" ? "x64" : system.architecture;
}

/// What Azul is asked for: it takes `x64` for x64 itself, but a 64-bit ARM build only as `arm`. It takes no
/// bitness in a query, so its 32-bit ARM builds are listed too, and left out by their `hw_bitness`.
std::string_view azul_architecture_query(const platform::System& system) {
    return system.architecture == "aarch64" ? "arm" : adoptium_architecture(system);
}

/// Where an answer says nothing of a field, there is nothing to hold against it.
bool absent_or(const std::optional<std::string>& field, std::string_view wanted) {
    return !field || *field == wanted;
}

/// The processor of an Azul build in the machine's words. Azul names one by family and bitness, "x86" of
/// "64" bits being x64; a bitness that it leaves out is the one that was asked for.
std::string azul_processor(const ZuluPackage& package, const platform::System& system) {
    const auto arch = to_ascii_lower(package.arch.value_or(std::string{system.architecture}));
    const auto bits = package.hw_bitness.value_or("64");
    if (arch == "x64" || arch == "amd64" || arch == "x86_64" || (arch == "x86" && bits == "64"))
        return "x86_64";
    if (arch == "aarch64" || arch == "arm64" || (arch == "arm" && bits == "64"))
        return "aarch64";
    return fmt::format("{} of {} bits", arch, bits);
}

/// Whether an Azul build is for this system. Azul counts musl builds as Linux too, but the game's native
/// code needs glibc.
bool is_for_system(const ZuluPackage& package, const platform::System& system) {
    const auto os = to_ascii_lower(package.os.value_or(std::string{system.name}));
    const bool is_linux = system.name == "linux";
    return (os == system.name || (is_linux && os == "linux_glibc")) &&
           (!is_linux || absent_or(package.lib_c_type, "glibc")) && !contains(package.name, "_musl");
}

/// What keeps an Adoptium build from running here, in the answer's words, each as "field is "x", not "y"";
/// empty for one that will. Adoptium gives musl builds an `os` of their own, but says so in `c_lib` too.
std::vector<std::string> adoptium_misfits(const Binary& binary, std::string_view image_type,
                                          const platform::System& system) {
    const std::pair<const std::optional<std::string>&, std::pair<std::string_view, std::string_view>>
        checks[] = {{binary.image_type, {"image_type", image_type}},
                    {binary.jvm_impl, {"jvm_impl", "hotspot"}},
                    {binary.os, {"os", system.name}},
                    {binary.architecture, {"architecture", adoptium_architecture(system)}},
                    {binary.c_lib, {"c_lib", "glibc"}}};
    std::vector<std::string> misfits;
    for (const auto& [given, wanted] : checks)
        if (!absent_or(given, wanted.second))
            misfits.push_back(fmt::format(R"({} is "{}", not "{}")", wanted.first, *given, wanted.second));
    // A large-heap build runs too; it is only second to the normal one.
    if (binary.heap_size && *binary.heap_size != "normal" && *binary.heap_size != "large")
        misfits.push_back(fmt::format(R"(heap_size is "{}", not "normal")", *binary.heap_size));
    return misfits;
}

/// Whether the launcher can unpack the build's archive here: Azul lists other kinds beside the one asked
/// for, and a `.zip` unpacked as a tarball leaves no runtime folder.
bool is_unpackable(const ZuluPackage& package, const platform::System& system) {
    const auto kind = system.java_archive_extension;
    if (package.archive_type)
        return to_ascii_lower(*package.archive_type) == kind;
    return to_ascii_lower(package.name).ends_with(fmt::format(".{}", kind));
}

/// The plain build: JavaFX and CRaC builds are listed beside it unless the query leaves them out, and a
/// service that ignores a filter would still have them installed.
bool is_plain_zulu_jre(const ZuluPackage& package, const platform::System& system) {
    return is_for_system(package, system) && azul_processor(package, system) == system.architecture &&
           absent_or(package.java_package_type, "jre") && !package.javafx_bundled.value_or(false) &&
           !package.crac_supported.value_or(false) && is_unpackable(package, system);
}

/// How the machine is named in the words of a failure.
std::string machine_words(const platform::System& system) {
    return fmt::format("{} on {}", system.display_name, system.architecture);
}

/// As `download_json`, with a server's own failure told as one of the vendor's that only waiting mends, above
/// the raw status, and a web page in place of its answer told as the network's that it most often is.
template <class T>
T download_vendor_json(std::string_view vendor, std::string_view url, const net::HttpClient& any_client,
                       const std::stop_token& stop) {
    // A refusal that is not the server's failure leaves the player the other ways to a runtime.
    const auto client = any_client.for_service(
        {.name = std::string{vendor},
         .refusal_advice = "Try again later, or choose another vendor's Java, or install Java yourself and "
                           "choose it"});
    const net::Request request{.url = std::string{url},
                               .headers = {{"User-Agent", net::user_agent()}},
                               .time_limit = net::time_bound(client)};
    auto response = with_context("Failed to download JSON data", [&] {
        auto answer = with_context("Failed to send request", [&] { return client.send(request, stop); });
        if (answer.status() >= 500 && answer.status() <= 599)
            answer.require_success();
        with_context("Server reported an error", [&] { answer.require_success(); });
        return answer;
    });
    return with_context("Failed to parse JSON",
                        [&] { return net::read_json_answer<T>(response, net::most_document_size); });
}

JavaRelease newest_zulu_package(std::uint16_t major_version, std::string_view filter,
                                const InstallContext& context, const std::stop_token& stop) {
    const auto extension = context.system.java_archive_extension;
    const auto url = fmt::format(
        "https://api.azul.com/metadata/v1/zulu/packages/?java_version={}&os={}&arch={}&archive_type={}"
        "&javafx_bundled=false&crac_supported=false&{}&page=1&page_size=100"
        "&include_fields=sha256_hash,arch,hw_bitness,os,lib_c_type,java_package_type,archive_type,"
        "javafx_bundled,crac_supported,size",
        major_version,
        context.system.name,
        azul_architecture_query(context.system),
        extension,
        filter);
    auto packages = download_vendor_json<std::vector<ZuluPackage>>("Azul", url, context.client, stop);
    const auto listed = packages.size();
    std::erase_if(packages,
                  [&](const ZuluPackage& package) { return !is_plain_zulu_jre(package, context.system); });
    if (packages.empty()) {
        const auto what =
            listed == 0 ? std::string{"it listed none"}
                        : fmt::format("of the {} that it listed, none is a plain JRE for {} in a {} archive",
                                      listed,
                                      machine_words(context.system),
                                      extension);
        fail_for_player("Azul returned no package for Java {}: {} (asked at {}). Choose Adoptium's Java "
                        "instead, or install Java {} yourself and choose it",
                        major_version,
                        what,
                        url,
                        major_version);
    }

    // Of equal versions the first listed, as the service ordered them.
    const auto& newest =
        *std::ranges::max_element(packages, [](const ZuluPackage& first, const ZuluPackage& second) {
            return std::tie(first.java_version, first.distro_version) <
                   std::tie(second.java_version, second.distro_version);
        });
    const auto suffix = fmt::format(".{}", extension);
    std::string folder = newest.name;
    while (folder.ends_with(suffix))
        folder.resize(folder.size() - suffix.size());
    return {folder, folder, newest.download_url, newest.sha256_hash.value_or(""), newest.size};
}

/// The digest that the package names, or that the file behind its `checksum_link` holds, as
/// "<hex digest>  <file name>".
std::string adoptium_digest(const BinaryPackage& package, const InstallContext& context,
                            const std::stop_token& stop) {
    const auto given = package.checksum.value_or("");
    if (!trim(given).empty() || !package.checksum_link)
        return std::string{trim(given)};
    const auto text = with_context(
        fmt::format("Failed to fetch the runtime's SHA-256 digest from {}", *package.checksum_link), [&] {
            require_https(*package.checksum_link);
            return net::download_text(*package.checksum_link, context.client, stop);
        });
    const auto words = trim(text);
    return std::string{words.substr(0, words.find_first_of(" \t\r\n*"))};
}

} // namespace

void require_https(std::string_view url) {
    const auto parsed = net::Url::parse(url);
    if (!parsed || parsed->scheme != "https")
        fail_for_player(
            "A Java runtime is only downloaded over HTTPS, and {} is not an HTTPS address: what the launcher "
            "runs must not be open to change on its way",
            url);
}

JavaRelease fetch_adoptium_package(std::uint16_t major_version, const InstallContext& context,
                                   const std::stop_token& stop) {
    static constexpr std::pair<std::string_view, std::string_view> images[] = {{"jre", "-jre"}, {"jdk", ""}};
    const auto architecture = adoptium_architecture(context.system);
    std::size_t listed = 0;
    std::string asked;
    std::vector<std::string> misfits;
    for (const auto& [image_type, folder_suffix] : images) {
        const auto url = fmt::format("https://api.adoptium.net/v3/assets/latest/{}/hotspot"
                                     "?image_type={}&vendor=eclipse&architecture={}&os={}",
                                     major_version,
                                     image_type,
                                     architecture,
                                     context.system.name);
        const auto packages = with_context("Failed to download manifest of Adoptium versions", [&] {
            return download_vendor_json<std::vector<AdoptiumPackage>>("Adoptium", url, context.client, stop);
        });
        const std::string_view asked_image = image_type;
        listed += packages.size();
        asked += fmt::format("{}{}", asked.empty() ? "" : " and ", url);
        // What was asked for, checked: another image, system or processor's archive would not be the
        // runtime recorded, nor run here. Adoptium lists a large-heap build beside the normal one, and for
        // some machines only that.
        std::vector<const AdoptiumPackage*> usable;
        for (const AdoptiumPackage& package : packages) {
            auto its_misfits = adoptium_misfits(package.binary, asked_image, context.system);
            if (its_misfits.empty())
                usable.push_back(&package);
            for (auto& misfit : its_misfits)
                if (std::ranges::find(misfits, misfit) == misfits.end())
                    misfits.push_back(std::move(misfit));
        }
        if (usable.empty())
            continue;
        const auto normal = std::ranges::find_if(usable, [](const AdoptiumPackage* package) {
            return absent_or(package->binary.heap_size, "normal");
        });
        const auto* fitting = normal == usable.end() ? usable.front() : *normal;
        const auto& [binary, name] = *fitting;
        return {name,
                name + std::string{folder_suffix},
                binary.package.link,
                adoptium_digest(binary.package, context, stop),
                binary.package.size};
    }
    const auto what = listed == 0
                          ? fmt::format("Adoptium lists no JRE or JDK of Java {}", major_version)
                          : fmt::format("None of the {} builds of Java {} that Adoptium lists runs on {}: {}",
                                        listed,
                                        major_version,
                                        machine_words(context.system),
                                        join(misfits, "; "));
    throw Error::for_player(fmt::format("{} (asked at {}). Choose another kind of Java, or install Java {} "
                                        "yourself and choose it",
                                        what,
                                        asked,
                                        major_version))
        .under("A valid installation was not found");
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
