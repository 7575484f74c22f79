#include "pkg/resolution_error.h"

#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/text.h"

#include <fmt/core.h>

#include <array>

namespace zorv::pkg {
namespace {

std::string text_of(const ResolutionError::PackageContext& reason) {
    return fmt::format("When resolving the package {}:\n{}", reason.package.text(), reason.inner->text());
}

std::string text_of(const ResolutionError::FailedToPreload& /*reason*/) {
    return "Failed to preload packages";
}

/// ", which lamp requires" for a package that another brought in, so that the player sees who named it.
std::string named_by(const PkgRequest& package) {
    const auto& [kind, parent] = package.source;
    if (!parent)
        return "";
    using enum PkgRequestSource::Kind;
    const char* verb = kind == Bundled ? "bundles" : kind == Refused ? "refuses" : "requires";
    return fmt::format(", which {} {}", parent->text(), verb);
}

std::string text_of(const ResolutionError::FailedToGetProperties& reason) {
    return fmt::format("Failed to get properties of package {}{}:\n{}",
                       reason.package.text(),
                       named_by(reason.package),
                       reason.error);
}

std::string text_of(const ResolutionError::NoValidVersionsFound& reason) {
    std::vector<std::string> constraints;
    for (const auto& pattern : reason.constraints)
        constraints.push_back(pattern.debug_text());
    return fmt::format("No valid versions found for package {}. Constraints: [{}]",
                       reason.package.text(),
                       join(constraints, ", "));
}

std::string text_of(const ResolutionError::ExtensionNotFulfilled& reason) {
    return fmt::format("{} extends the functionality of the package {}, which is not installed",
                       reason.extender ? "The package " + reason.extender->source_chain() : "A package",
                       reason.extended.text());
}

std::string text_of(const ResolutionError::ExplicitRequireNotFulfilled& reason) {
    return fmt::format("Package {} has been explicitly required by package {}. "
                       "This means it must be required by the user in their config.",
                       reason.required.text(),
                       reason.requirer.text());
}

std::string text_of(const ResolutionError::IncompatiblePackage& reason) {
    return fmt::format("Package {} is incompatible with the packages {}",
                       reason.package.text(),
                       join(reason.refusers, ", "));
}

std::string text_of(const ResolutionError::FailedToEvaluate& reason) {
    return fmt::format("Failed to evaluate package {}:\n{}", reason.package.text(), reason.error);
}

std::string text_of(const ResolutionError::Misc& reason) {
    return "Miscellaneous error:\n" + reason.error;
}

/// These are stored as their text; every other reason is stored as an array of its two members.
template <class Reason>
concept OnlyText =
    std::same_as<Reason, ResolutionError::FailedToPreload> || std::same_as<Reason, ResolutionError::Misc>;

template <class Reason>
ResolutionError read_data(const json::Value& data, std::string_view title) {
    if constexpr (OnlyText<Reason>)
        return {Reason{json::expect_string(data)}};
    else
        return {json::read_two<Reason>(data, fmt::format("SerializableResolutionError::{}", title))};
}

template <class Reason>
json::Value write_data(const Reason& reason) {
    if constexpr (OnlyText<Reason>) {
        return reason.error;
    } else {
        const auto& [first, second] = reason;
        return json::Array{json::write(first), json::write(second)};
    }
}

struct StoredReason {
    std::string_view name;
    std::string_view title;
    ResolutionError (*read)(const json::Value& data, std::string_view title);
};

/// In the order of the alternatives.
constexpr auto stored_reasons = std::to_array<StoredReason>({
    {"package_context", "PackageContext", read_data<ResolutionError::PackageContext>},
    {"failed_to_preload", "FailedToPreload", read_data<ResolutionError::FailedToPreload>},
    {"failed_to_get_properties", "FailedToGetProperties", read_data<ResolutionError::FailedToGetProperties>},
    {"no_valid_versions_found", "NoValidVersionsFound", read_data<ResolutionError::NoValidVersionsFound>},
    {"extension_not_fulfilled", "ExtensionNotFulfilled", read_data<ResolutionError::ExtensionNotFulfilled>},
    {"explicit_require_not_fulfilled",
     "ExplicitRequireNotFulfilled",
     read_data<ResolutionError::ExplicitRequireNotFulfilled>},
    {"incompatible_package", "IncompatiblePackage", read_data<ResolutionError::IncompatiblePackage>},
    {"failed_to_evaluate", "FailedToEvaluate", read_data<ResolutionError::FailedToEvaluate>},
    {"misc", "Misc", read_data<ResolutionError::Misc>},
});

struct StoredError {
    json::Value type;
    json::Value data;
};

json::Form<StoredError> describe(json::Tag<StoredError>) {
    return json::record("ResolutionError",
                        json::required("type", &StoredError::type),
                        json::required("data", &StoredError::data));
}

ResolutionError from_stored(const StoredError& stored) {
    std::vector<std::string_view> names;
    names.reserve(stored_reasons.size());
    for (const auto& reason : stored_reasons)
        names.push_back(reason.name);
    const auto& reason = stored_reasons.at(json::choose(stored.type, "ResolutionError", names).index);
    return reason.read(stored.data, reason.title);
}

StoredError to_stored(const ResolutionError& error) {
    return {stored_reasons.at(error.reason.index()).name,
            std::visit([](const auto& reason) { return write_data(reason); }, error.reason)};
}

} // namespace

ResolutionError ResolutionError::in_package(PkgRequest package, ResolutionError inner) {
    return {PackageContext{std::move(package), std::make_shared<const ResolutionError>(std::move(inner))}};
}

std::string ResolutionError::text() const {
    return std::visit([](const auto& held) { return text_of(held); }, reason);
}

json::Form<ResolutionError> describe(json::Tag<ResolutionError>) {
    return json::via<ResolutionError, StoredError>(from_stored, to_stored);
}

} // namespace zorv::pkg
