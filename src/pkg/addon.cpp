/*
 * Turns the addon data of a package into a checked `PackageAddon`, and describes the JSON form of
 * that data. Creation checks the identifier first, then the version, file name, hashes and
 * location, and the first check that fails ends it with an error. The values are moved into the
 * result only after all checks have passed.
 */
#include "pkg/addon.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/json/record.h"
#include "base/text.h"
#include "common/identifier.h"
#include "pkg/indexed_enum.h"

#include <algorithm>

namespace zorv::pkg {
namespace {

std::string_view expected_extension(AddonKind kind) {
    return kind == AddonKind::Mod || kind == AddonKind::Plugin ? ".jar" : ".zip";
}

// Characters alone would let `.` and `..` through, so both are refused by themselves: `1.2+b-3`
// passes, `1..2` does not. An empty version would pass, which is why the caller drops it
// beforehand.
bool is_valid_version(std::string_view version) {
    const auto is_allowed = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
               c == '-' || c == '.';
    };
    return std::ranges::all_of(version, is_allowed) && !contains(version, "..") && version != ".";
}

std::string checked_file_name(const AddonInstructionData& data, const PkgRequest& package) {
    // A package written `a:b:1` with a mod `map` gives `zorv_a_b_1_map.jar`. The made-up name goes
    // through the same checks as a given one.
    auto name = data.file_name.value_or(fmt::format(
        "zorv_{}_{}{}", replace_all(package.to_string(), ":", "_"), data.id, expected_extension(data.kind)));
    // A modpack may have any extension in a given name; `.zip` is only what its default name ends
    // in.
    const bool fits_kind =
        data.kind == AddonKind::Modpack || addon_file_has_expected_extension(data.kind, name);
    if (!fits_kind || !is_plain_name(name))
        fail("Invalid addon filename '{}' in addon '{}'", name, data.id);
    return name;
}

// `size` counts decoded bytes, so a SHA-256 of 32 takes 64 hexadecimal digits. An absent hash
// passes.
void check_hash(const std::optional<std::string>& hash, std::string_view algorithm, std::size_t size,
                std::string_view addon) {
    if (!hash)
        return;
    const auto bytes = from_hex(*hash);
    if (!bytes)
        throw Error{"Expected an even number of hexadecimal digits"}.under("Failed to parse hash string");
    if (bytes->size() != size)
        fail("{} hash for addon '{}' is {} than {} characters",
             algorithm,
             addon,
             bytes->size() > size ? "longer" : "shorter",
             size);
}

AddonLocation checked_location(const AddonInstructionData& data, config::EvalPermissions permissions) {
    // The URL wins where both are given: the path is then ignored, and no permission is asked for.
    if (data.url)
        return RemoteAddon{*data.url};
    // The dereference at the end relies on `fail` not returning.
    if (!data.path)
        fail("No location (url/path) was specified for addon '{}'", data.id);
    if (permissions != config::EvalPermissions::Elevated)
        fail("Insufficient permissions to add a local addon '{}'", data.id);
    return LocalAddon{to_path(*data.path)};
}

} // namespace

PackageAddon create_addon(AddonInstructionData data, const PkgRequest& package,
                          config::EvalPermissions permissions) {
    if (!is_valid_identifier(data.id) || !is_plain_name(data.id))
        fail("Invalid addon identifier '{}'", data.id);
    // An empty version counts as none, so that it is neither checked nor passed on.
    if (data.version == "")
        data.version.reset();
    if (data.version && !is_valid_version(*data.version))
        fail("Invalid addon version identifier '{}' for addon '{}'", *data.version, data.id);
    // Comes after the identifier's check, since the default name is built from it, and before
    // `data.id` is moved from.
    auto file_name = checked_file_name(data, package);
    check_hash(data.hashes.sha256, "SHA-256", 32, data.id);
    check_hash(data.hashes.sha512, "SHA-512", 64, data.id);
    check_hash(data.hashes.sha1, "SHA-1", 20, data.id);
    auto location = checked_location(data, permissions);

    return {.id = std::move(data.id),
            .file_name = std::move(file_name),
            .kind = data.kind,
            .location = std::move(location),
            .version = std::move(data.version),
            .modpack_format = std::move(data.modpack_format),
            .hashes = std::move(data.hashes),
            .package = package,
            .is_manual = data.is_manual,
            .size = data.size};
}

// The comparison is case-sensitive, so a mod named `a.JAR` does not match. Modpacks get no
// exemption here, unlike in `checked_file_name`.
bool addon_file_has_expected_extension(AddonKind kind, std::string_view file_name) {
    return file_name.ends_with(expected_extension(kind));
}

json::Form<AddonHashes> describe(json::Tag<AddonHashes>) {
    return json::record("AddonHashes",
                        json::defaulted("sha256", &AddonHashes::sha256),
                        json::defaulted("sha512", &AddonHashes::sha512),
                        json::defaulted("sha1", &AddonHashes::sha1));
}

json::Form<AddonInstructionData> describe(json::Tag<AddonInstructionData>) {
    using T = AddonInstructionData;
    // The order of the fields matters: the first nine, which `array_form_of_first` counts, run
    // from `id` to `is_manual` and leave out `size`. A field put in among them would shift the
    // rest.
    return json::record("AddonInstructionData",
                        json::required("id", &T::id),
                        json::optional("file_name", &T::file_name),
                        json::required("kind", &T::kind).with(ByNameOrIndex<AddonKind::Modpack>{}),
                        json::optional("url", &T::url),
                        json::optional("path", &T::path),
                        json::optional("version", &T::version),
                        json::optional("modpack_format", &T::modpack_format),
                        json::required("hashes", &T::hashes),
                        json::required("is_manual", &T::is_manual),
                        json::defaulted("size", &T::size).omit_when_empty())
        .array_form_of_first(9);
}

} // namespace zorv::pkg
