/*
 * Puts package prompts on a job's output and questions: a resolution error becomes one error
 * message, and a list of changes becomes a header, a message for each change and a yes-or-no
 * question whose answer is returned.
 */
#include "launcher/packages/prompts.h"

#include <fmt/format.h>

namespace zorv::launcher {

void ReportedPackagePrompts::display_resolution_error(const pkg::ResolutionError& error,
                                                      std::string_view instance_id) {
    output_.show(TextKind::Error,
                 fmt::format("Failed to resolve packages for instance {}: {}", instance_id, error.text()));
}

bool ReportedPackagePrompts::confirm_package_changes(const std::vector<PackageChange>& changes,
                                                     std::string_view /*instance_id*/,
                                                     const std::stop_token& stop) {
    output_.show(TextKind::Header, "Package changes:");
    for (const auto& change : changes)
        output_.display_important(change.to_message());
    // Asked after the list, since the question itself does not name the changes.
    return questions_.prompt_yes_no(
        false, MessageContents::simple("Would you like to proceed with these changes?"), stop);
}

} // namespace zorv::launcher
