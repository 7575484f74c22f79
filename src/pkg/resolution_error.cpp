/*
 * Turns a resolution failure into text for the player, into an Error, and into JSON and back. The
 * text comes from the text_of overload that fits the held reason, and a reason that wraps another
 * error nests that error's text. For storage an error becomes a type name and its data, and the
 * place of the name in the variant picks the reader. A new alternative therefore needs a text_of,
 * a stored name and either two members or a place in OnlyText.
 */
#include "pkg/resolution_error.h"

#include "base/enum_order.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/text.h"

#include <fmt/core.h>

#include <array>
#include <utility>

namespace zorv::pkg {
namespace {

// Calls text() on the inner error, so nested contexts read from the outermost package to the
// innermost cause. `inner` must not be null.
std::string text_of(const ResolutionError::PackageContext& reason) {
    return fmt::format("When resolving the package {}:\n{}", reason.package.text(), reason.inner->text());
}

std::string text_of(const ResolutionError::FailedToPreload& /*reason*/) {
    return "Failed to preload packages";
}

/// "lamp requires x.", a line of its own for a package that another brought in, so that the player sees who
/// named it.
std::string named_by(const PkgRequest& package) {
    const auto& [kind, parent] = package.source;
    // Empty for a package that no other brought in, so that callers can put the result in front of
    // their text without a check.
    if (!parent)
        return "";
    using enum PkgRequestSource::Kind;
    // Kinds other than Bundled and Refused read as "requires". With the parent lamp and the kind
    // Bundled, the line for x is "lamp bundles x."
    const char* verb = kind == Bundled ? "bundles" : kind == Refused ? "refuses" : "requires";
    return fmt::format("{} {} {}.\n", parent->text(), verb, package.text());
}

std::string text_of(const ResolutionError::FailedToGetProperties& reason) {
    return named_by(reason.package) +
           fmt::format("Failed to get properties of package {}:\n{}", reason.package.text(), reason.error);
}

std::string text_of(const ResolutionError::NoValidVersionsFound& reason) {
    // Two constraints a and b are shown as "[a, b]", and none as "[]".
    std::vector<std::string> constraints;
    for (const auto& pattern : reason.constraints)
        constraints.push_back(pattern.debug_text());
    return fmt::format("No valid versions found for package {}. Constraints: [{}]",
                       reason.package.text(),
                       join(constraints, ", "));
}

std::string text_of(const ResolutionError::ExtensionNotFulfilled& reason) {
    // The extender may be absent, as its type allows; the sentence then begins with "A package".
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

// The title only serves to name the record when the data is refused, as in
// "SerializableResolutionError::PackageContext". The player sentence stays empty, since it is not
// stored.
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
        // The binding compiles only for a reason with exactly two members. Their order in the
        // struct is their order in the stored array, so swapping two members changes the stored
        // form: FailedToEvaluate is written as its package, then its error.
        const auto& [first, second] = reason;
        return json::Array{json::write(first), json::write(second)};
    }
}

using Reason = decltype(ResolutionError::reason);

// These names are written to storage, so renaming one makes the errors stored under it unreadable.
constexpr auto stored_names = names_in_variant_order<Reason>(
    AlternativeName<ResolutionError::PackageContext>{"package_context"},
    AlternativeName<ResolutionError::FailedToPreload>{"failed_to_preload"},
    AlternativeName<ResolutionError::FailedToGetProperties>{"failed_to_get_properties"},
    AlternativeName<ResolutionError::NoValidVersionsFound>{"no_valid_versions_found"},
    AlternativeName<ResolutionError::ExtensionNotFulfilled>{"extension_not_fulfilled"},
    AlternativeName<ResolutionError::ExplicitRequireNotFulfilled>{"explicit_require_not_fulfilled"},
    AlternativeName<ResolutionError::IncompatiblePackage>{"incompatible_package"},
    AlternativeName<ResolutionError::FailedToEvaluate>{"failed_to_evaluate"},
    AlternativeName<ResolutionError::Misc>{"misc"});

/// "PackageContext" for "package_context": the reason as the stored record's refusals name it.
std::string title_of(std::string_view name) {
    // Each word must have at least one character, since substr(1) throws on an empty one.
    // "no_valid_versions_found" becomes "NoValidVersionsFound".
    std::string title;
    for (const auto word : split(name, "_"))
        title += to_ascii_upper(word.substr(0, 1)) + std::string{word.substr(1)};
    return title;
}

/// The reader of each alternative, in the variant's order.
template <std::size_t... Place>
constexpr auto readers_of(std::index_sequence<Place...> /*places*/) {
    using Read = ResolutionError (*)(const json::Value& data, std::string_view title);
    return std::array<Read, sizeof...(Place)>{read_data<std::variant_alternative_t<Place, Reason>>...};
}

// Built from the variant itself, so a place in it means the same here as in stored_names, and a
// new alternative gets its reader without a change here.
constexpr auto stored_readers = readers_of(std::make_index_sequence<std::variant_size_v<Reason>>{});

// Both parts stay raw JSON at first, because the form of `data` is known only once `type` has been
// matched.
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
    // The type "misc" is the ninth name, so its place is 8, and the reader at 8 is the one for
    // Misc. An unknown type has no place and is left to json::choose to refuse.
    const auto place =
        json::choose(stored.type, "ResolutionError", {stored_names.begin(), stored_names.end()}).index;
    return stored_readers.at(place)(stored.data, title_of(stored_names.at(place)));
}

StoredError to_stored(const ResolutionError& error) {
    return {stored_names.at(error.reason.index()),
            std::visit([](const auto& reason) { return write_data(reason); }, error.reason)};
}

} // namespace

ResolutionError ResolutionError::in_package(PkgRequest package, ResolutionError inner) {
    // Copied before `inner` is moved away, so that the outermost error still carries the sentence
    // of the innermost failure however many contexts lie between.
    auto sentence = inner.player_sentence;
    return {PackageContext{std::move(package), std::make_shared<const ResolutionError>(std::move(inner))},
            std::move(sentence)};
}

std::string ResolutionError::text() const {
    return std::visit([](const auto& held) { return text_of(held); }, reason);
}

Error ResolutionError::failure() const {
    // An error read back from storage comes this way too, as it has no sentence of its own.
    if (player_sentence.empty())
        return Error::for_player(text());
    return Error::for_player(player_sentence).under_for_player(text());
}

json::Form<ResolutionError> describe(json::Tag<ResolutionError>) {
    return json::via<ResolutionError, StoredError>(from_stored, to_stored);
}

} // namespace zorv::pkg
