#pragma once

#include "base/json/form.h"
#include "common/version_pattern.h"

#include <compare>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct PkgRequest;

/// Why a package is requested.
struct PkgRequestSource {
    enum class Kind { UserRequire, Bundled, Dependency, Refused, Repository };

    Kind kind = Kind::UserRequire;
    /// The package that bundles, depends on or refuses this one; null for the other two kinds.
    std::shared_ptr<const PkgRequest> parent{};

    static PkgRequestSource bundled(PkgRequest parent);
    static PkgRequestSource dependency(PkgRequest parent);
    static PkgRequestSource refused(PkgRequest parent);
    static PkgRequestSource repository() { return {Kind::Repository}; }

    /// Whether the user asked for the package, directly or through bundles.
    bool is_user_requested() const;
};

/// Names one package, written `[repository:][slug.]id[@version]`. Requests are equal, and are
/// ordered, by id and repository alone.
struct PkgRequest {
    PkgRequestSource source{};
    std::string id{};
    std::optional<std::string> repository{};
    VersionPattern content_version{};
    std::optional<std::string> slug{};

    /// Every text is a request.
    static PkgRequest parse(std::string_view text, PkgRequestSource source = {});

    /// `[repository:][slug.]id[@version]`: the text form, which `parse` reads and messages show.
    std::string text() const;
    /// `[repository:][slug.]id`.
    std::string full_text() const;
    /// `[repository:]id`: the same for equal requests, so fit to be a key or name a folder.
    std::string to_string() const;
    /// How the request came about: "a => b -> c".
    std::string source_chain() const;

    bool operator==(const PkgRequest& other) const;
    std::weak_ordering operator<=>(const PkgRequest& other) const;
};

/// Merges two lists of request texts. The first wins, except that an entry of it without a version
/// takes the version that the second gives.
std::vector<std::string> parse_package_ref_list(std::span<const std::string> first,
                                                std::span<const std::string> second);

json::Form<PkgRequestSource> describe(json::Tag<PkgRequestSource>);
json::Form<PkgRequest> describe(json::Tag<PkgRequest>);

} // namespace zorv

template <>
struct std::hash<zorv::PkgRequest> {
    std::size_t operator()(const zorv::PkgRequest& request) const {
        return std::hash<std::string>{}(request.id);
    }
};
