#include "common/pkg_request.h"

#include "base/enum_order.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/name_table.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace zorv {
namespace {

using enum PkgRequestSource::Kind;

PkgRequestSource with_parent(PkgRequestSource::Kind kind, PkgRequest parent) {
    return {kind, std::make_shared<const PkgRequest>(std::move(parent))};
}

/// Removes and returns what stands before the first `separator`, if there is one.
std::optional<std::string> take_prefix(std::string_view& text, std::string_view separator) {
    const auto halves = split_once(text, separator);
    if (!halves)
        return std::nullopt;
    text = halves->second;
    return std::string{halves->first};
}

std::string prefix_text(const std::optional<std::string>& prefix, char separator) {
    return prefix ? *prefix + separator : "";
}

} // namespace

PkgRequestSource PkgRequestSource::bundled(PkgRequest parent) {
    return with_parent(Bundled, std::move(parent));
}

PkgRequestSource PkgRequestSource::dependency(PkgRequest parent) {
    return with_parent(Dependency, std::move(parent));
}

PkgRequestSource PkgRequestSource::refused(PkgRequest parent) {
    return with_parent(Refused, std::move(parent));
}

bool PkgRequestSource::is_user_requested() const {
    return kind == UserRequire || (kind == Bundled && parent->source.is_user_requested());
}

PkgRequest PkgRequest::parse(std::string_view text, PkgRequestSource source) {
    PkgRequest request{.source = std::move(source)};
    if (const auto halves = split_once(text, "@")) {
        text = halves->first;
        if (!halves->second.empty())
            request.content_version = VersionPattern::from_str(halves->second);
    }
    if (auto repository = take_prefix(text, ":"); repository != "")
        request.repository = std::move(repository);
    request.slug = take_prefix(text, ".");
    request.id = text;
    return request;
}

std::string PkgRequest::text() const {
    return content_version.is_any() ? full_text() : full_text() + '@' + content_version.to_string();
}

std::string PkgRequest::full_text() const {
    return prefix_text(repository, ':') + prefix_text(slug, '.') + id;
}

std::string PkgRequest::to_string() const {
    return prefix_text(repository, ':') + id;
}

std::string PkgRequest::source_chain() const {
    switch (source.kind) {
    case Bundled: return source.parent->source_chain() + " => " + id;
    case Dependency: return source.parent->source_chain() + " -> " + id;
    case Refused: return source.parent->source_chain() + " =X=> " + id;
    case Repository: return "Repository -> " + id;
    case UserRequire: break;
    }
    return id;
}

bool PkgRequest::operator==(const PkgRequest& other) const {
    return std::is_eq(*this <=> other);
}

std::weak_ordering PkgRequest::operator<=>(const PkgRequest& other) const {
    return std::tie(id, repository) <=> std::tie(other.id, other.repository);
}

std::vector<std::string> parse_package_ref_list(std::span<const std::string> first,
                                                std::span<const std::string> second) {
    std::vector<PkgRequest> merged;
    for (const auto& text : first)
        merged.push_back(PkgRequest::parse(text));
    for (const auto& text : second) {
        auto request = PkgRequest::parse(text);
        const auto earlier = std::ranges::find(merged, request);
        if (earlier == merged.end())
            merged.push_back(std::move(request));
        else if (earlier->content_version.is_any())
            earlier->content_version = std::move(request.content_version);
    }
    std::vector<std::string> texts(merged.size());
    std::ranges::transform(merged, texts.begin(), &PkgRequest::text);
    return texts;
}

namespace {

/// Indexed by the kind.
constexpr auto source_names = std::to_array<Named<PkgRequestSource::Kind>>({
    {"user_require", UserRequire},
    {"bundled", Bundled},
    {"dependency", Dependency},
    {"refused", Refused},
    {"repository", Repository},
});
static_assert(rows_in_enum_order(source_names, &Named<PkgRequestSource::Kind>::second));

} // namespace

json::Form<PkgRequestSource> describe(json::Tag<PkgRequestSource>) {
    std::vector<std::string_view> names(source_names.size());
    std::ranges::transform(source_names, names.begin(), &Named<PkgRequestSource::Kind>::first);
    return {[names](const json::Value& value) {
                const auto chosen = json::choose(value, "PkgRequestSource", names);
                const auto kind = source_names.at(chosen.index).second;
                if (kind != UserRequire && kind != Repository)
                    return with_parent(kind, json::read<PkgRequest>(json::expect_contents(chosen, value)));
                json::expect_no_contents(chosen);
                return PkgRequestSource{kind};
            },
            [names](const PkgRequestSource& source) -> json::Value {
                const auto name = names.at(static_cast<std::size_t>(source.kind));
                if (!source.parent)
                    return name;
                return json::Object{{std::string{name}, json::write(*source.parent)}};
            }};
}

json::Form<PkgRequest> describe(json::Tag<PkgRequest>) {
    return json::record("PkgRequest",
                        json::defaulted("source", &PkgRequest::source),
                        json::required("id", &PkgRequest::id),
                        json::defaulted("repository", &PkgRequest::repository),
                        json::defaulted("content_version", &PkgRequest::content_version),
                        json::defaulted("slug", &PkgRequest::slug));
}

} // namespace zorv
