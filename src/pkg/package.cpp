#include "pkg/package.h"

#include "base/damaged_file.h"
#include "base/error.h"
#include "base/files.h"
#include "base/overloaded.h"
#include "base/retry.h"
#include "base/text.h"
#include "net/download.h"
#include "pkg/core_packages.h"
#include "pkg/script/description.h"
#include "pkg/script/parser.h"
#include "platform/mutex.h"

#include <algorithm>
#include <set>

namespace zorv::pkg {
namespace {

using Document = std::shared_ptr<const DeclarativePackage>;
using Script = std::shared_ptr<const script::Parsed>;

constexpr int download_attempts = 3;

ParsedPackage parse_text(std::string_view text, PackageContentType content_type) {
    if (!is_valid_utf8(text))
        throw Error{"Package text is not valid UTF-8"};
    if (content_type == PackageContentType::Script)
        return std::make_shared<const script::Parsed>(script::parse_script(text));
    return with_context("Failed to deserialize declarative package", [&] {
        return std::make_shared<const DeclarativePackage>(DeclarativePackage::deserialize(text));
    });
}

std::string download(const RemotePackage& remote, const std::stop_token& stop) {
    if (remote.url.empty())
        throw Error{"URL for remote package missing"};
    // The tries share the bound of one, so that a server that is slow each time holds it only once.
    net::DocumentTries tries{remote.url};
    return with_retries(download_attempts, [&] { return tries.text(remote.client, stop); });
}

/// The cache is never refreshed, so it takes only what parses, and what does not parse is not taken from it.
ParsedPackage load_remote(const Package& package, const RemotePackage& remote, const std::stop_token& stop) {
    const auto cache = package_cache_path(package.request(), package.content_type(), remote.cache_folder);
    ParsedPackage parsed;
    std::optional<Error> damaged;
    if (const auto cached = read_file_if_present(cache)) {
        damaged = attempt([&] { parsed = parse_text(*cached, package.content_type()); });
        if (!damaged)
            return parsed;
    }

    const auto text = download(remote, stop);
    parsed = parse_text(text, package.content_type());
    // A package is shared by every operation that asks for it, so no one player's output is told, only the
    // log.
    if (damaged)
        set_damaged_file_aside(cache, [&](const std::string& kept) {
            log_dropped_failure(fmt::format("a cached copy that cannot be read is fetched again ({})", kept),
                                *damaged);
        });
    write_file(cache, text);
    return parsed;
}

ParsedPackage load(const Package& package, const std::stop_token& stop) {
    const auto type = package.content_type();
    return std::visit(Overloaded{
                          [&](const RemotePackage& remote) { return load_remote(package, remote, stop); },
                          [&](const InlinePackage& held) { return parse_text(held.contents, type); },
                          [&](const LocalPackage& local) {
                              if (!path_exists(local.path))
                                  throw Error{"Local package path does not exist"};
                              return parse_text(read_file(local.path), type);
                          },
                          [&](const BuiltInPackage&) {
                              const auto* core = find_core_package(package.request().id);
                              if (core == nullptr)
                                  throw Error{"Package is not a core package"};
                              return parse_text(core->text, type);
                          },
                      },
                      package.location());
}

ParsedPackage parsed_or_explain(const Package& package, const std::stop_token& stop) {
    return with_context("Failed to parse", [&] { return package.ensure_parsed(stop); });
}

/// A section of a declarative package, or what a script's routine of the same purpose sets.
template <class Section>
std::shared_ptr<const Section> read_section(const ParsedPackage& parsed, Section DeclarativePackage::*section,
                                            Section (*read_routine)(const script::Parsed&),
                                            std::string_view context) {
    if (const auto* document = std::get_if<Document>(&parsed))
        return {*document, &(**document.*section)};
    return with_context(
        context, [&] { return std::make_shared<const Section>(read_routine(*std::get<Script>(parsed))); });
}

} // namespace

Package::Package(PkgRequest request, PackageLocation location, PackageContentType content_type,
                 PackageFlags flags)
    : request_{std::move(request)},
      location_{std::move(location)},
      content_type_{content_type},
      flags_{std::move(flags)} {}

// Computes without the lock, so that nobody waits on another's download. The first result stays.
template <class T, class Compute>
T Package::once(std::optional<T> Cells::*cell, const Compute& compute) const {
    if (const MutexLock lock{mutex_}; cells_.*cell)
        return *(cells_.*cell);
    auto value = compute();
    const MutexLock lock{mutex_};
    auto& kept = cells_.*cell;
    if (!kept)
        kept = std::move(value);
    return *kept;
}

ParsedPackage Package::ensure_parsed(const std::stop_token& stop) const {
    if (!std::holds_alternative<RemotePackage>(location_))
        return once(&Cells::parsed, [&] { return load(*this, stop); });
    if (const MutexLock lock{mutex_}; cells_.load_failure)
        throw *cells_.load_failure;
    std::optional<ParsedPackage> parsed;
    if (auto failure = attempt([&] { parsed = once(&Cells::parsed, [&] { return load(*this, stop); }); })) {
        const MutexLock lock{mutex_};
        cells_.load_failure = failure;
        throw *std::move(failure);
    }
    return *std::move(parsed);
}

std::shared_ptr<const DeclarativePackage> Package::parse(const std::stop_token& stop) const {
    const auto parsed = parsed_or_explain(*this, stop);
    const auto* document = std::get_if<Document>(&parsed);
    return document != nullptr ? *document : nullptr;
}

std::shared_ptr<const PackageMetadata> Package::get_metadata(const std::stop_token& stop) const {
    return once(&Cells::metadata, [&] {
        return read_section(parsed_or_explain(*this, stop),
                            &DeclarativePackage::meta,
                            script::read_script_metadata,
                            "Failed to evaluate metadata");
    });
}

std::shared_ptr<const PackageProperties> Package::get_properties(const std::stop_token& stop) const {
    return once(&Cells::properties, [&] {
        return read_section(parsed_or_explain(*this, stop),
                            &DeclarativePackage::properties,
                            script::read_script_properties,
                            "Failed to evaluate properties");
    });
}

std::vector<DeclarativeAddonVersion> Package::get_content_versions(const std::stop_token& stop) const {
    std::vector<DeclarativeAddonVersion> entries;
    if (const auto document = parse(stop)) {
        std::set<std::string_view> seen;
        for (const auto& [id, addon] : document->addons)
            for (const auto& version : addon.versions)
                if (version.content_versions().empty() ||
                    seen.insert(version.content_versions().front()).second)
                    entries.push_back(version);
        std::stable_partition(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.content_versions().empty();
        });
    } else if (const auto properties = get_properties(stop); properties->content_versions) {
        for (const auto& release : *properties->content_versions)
            entries.emplace_back().conditions.content_versions = DeserListOrSingle{release};
    }
    return entries;
}

fs::path package_cache_path(const PkgRequest& request, PackageContentType content_type,
                            const fs::path& folder) {
    const auto prefix = request.repository ? *request.repository + '_' : "";
    const auto* extension = content_type == PackageContentType::Declarative ? ".json" : ".pkg.txt";
    return folder / to_path(escape_file_name(prefix + request.id + extension));
}

} // namespace zorv::pkg
