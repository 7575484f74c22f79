/*
 * Adds addons, notices and commands to a package's evaluation, checking each one's limit or
 * permission before storing it.
 */
#include "pkg/eval_data.h"

#include "base/error.h"

#include <algorithm>

namespace zorv::pkg {

// Counted in bytes, as `std::string::size` does, so non-ASCII text reaches it sooner; exactly 128
// still passes.
constexpr std::size_t max_notice_length = 128;

void EvalData::add_addon(AddonInstructionData data) {
    if (std::ranges::count(addons, data.id, &PackageAddon::id) != 0)
        fail("Duplicate addon id '{}'", data.id);
    // The duplicate check has to come first, since `data` is moved from here.
    addons.push_back(create_addon(std::move(data), package, permissions));
}

void EvalData::add_notice(std::string text) {
    // With ten stored, the eleventh is refused.
    if (notices.size() == max_notices)
        fail("Max number of notice instructions was exceded (>{})", max_notices);
    if (text.size() > max_notice_length)
        fail("Notice message is too long (>{})", max_notice_length);
    notices.push_back(std::move(text));
}

void EvalData::add_command(std::vector<std::string> command) {
    if (permissions != config::EvalPermissions::Elevated)
        throw Error{"Insufficient permissions to run the 'cmd' instruction"};
    commands.push_back(std::move(command));
}

} // namespace zorv::pkg
