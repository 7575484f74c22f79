/*
 * Turns a package resolution error into the texts and icon that a card shows. `std::visit` picks
 * the `Explain` overload for the reason, which fills an `Explanation`; `resolution_error_view`
 * then converts that to a map for QML. Errors can be nested in package contexts, and `Explain`
 * visits itself to get through them.
 */
#include "gui/config/resolution_error_view.h"

#include "base/text.h"
#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

// The overloads fill this by position, so the order of the fields matters. Those with a default
// can be left off the end.
struct Explanation {
    const char* icon;
    const char* title;
    std::string before;
    std::optional<PkgRequest> subject{};
    std::string after{};
    std::optional<PkgRequest> title_package{};
};

struct Explain {
    using E = pkg::ResolutionError;

    // The inner error is explained first and then its icon and title are overwritten, so the
    // outermost context wins while the sentence stays that of the innermost error. With a context
    // for A around one for B around a `Misc` error "x", the title package is A and `before` is
    // "Miscellaneous error: x".
    Explanation operator()(const E::PackageContext& context) const {
        auto explanation = std::visit(*this, context.inner->reason);
        explanation.icon = "ellipsis";
        explanation.title = "In package ";
        explanation.title_package = context.package;
        return explanation;
    }
    Explanation operator()(const E::FailedToPreload& e) const {
        return {"error", "Failed to preload package", e.error};
    }
    Explanation operator()(const E::FailedToGetProperties& e) const {
        return {"curly_braces",
                "Failed to get package properties",
                "Failed to get properties for package ",
                e.package,
                ": " + e.error};
    }
    Explanation operator()(const E::NoValidVersionsFound& e) const {
        std::vector<std::string> constraints;
        for (const auto& constraint : e.constraints)
            constraints.push_back(constraint.to_string());
        return {"asterisk",
                "No valid versions found",
                "No valid versions found for package ",
                e.package,
                ". Constraints: " + join(constraints, ",")};
    }
    // The extender is optional. Without one the sentence ends at "not fulfilled"; with one, " for
    // package " leads up to it as the subject.
    Explanation operator()(const E::ExtensionNotFulfilled& e) const {
        return {"link_broken",
                "Extension not fulfilled",
                "Extension " + e.extended.text() + " not fulfilled" + (e.extender ? " for package " : ""),
                e.extender};
    }
    Explanation operator()(const E::ExplicitRequireNotFulfilled& e) const {
        return {"link_broken",
                "Explicit require not fulfilled",
                "Explicit require " + e.required.text() + " not fulfilled for package ",
                e.requirer};
    }
    Explanation operator()(const E::IncompatiblePackage& e) const {
        return {"delete",
                "Incompatible package",
                "Package ",
                e.package,
                " is incompatible with packages " + join(e.refusers, ",")};
    }
    Explanation operator()(const E::FailedToEvaluate& e) const {
        return {
            "error", "Failed to evaluate package", "Failed to evaluate package ", e.package, ": " + e.error};
    }
    Explanation operator()(const E::Misc& e) const {
        return {"error", "Miscellaneous error", "Miscellaneous error: " + e.error};
    }
};

// A missing request becomes an empty text, so the map has the same keys for each error.
QString request_text(const std::optional<PkgRequest>& request) {
    return to_qt(request ? request->text() : "");
}

} // namespace

QVariantMap resolution_error_view(const pkg::ResolutionError& error) {
    const auto explanation = std::visit(Explain{}, error.reason);
    return {{"icon", explanation.icon},
            {"title", explanation.title},
            {"titlePackage", request_text(explanation.title_package)},
            {"before", to_qt(explanation.before)},
            {"subject", request_text(explanation.subject)},
            {"after", to_qt(explanation.after)}};
}

} // namespace zorv::gui
