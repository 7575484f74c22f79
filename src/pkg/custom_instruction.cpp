/*
 * Gives the JSON forms of the two halves of a custom instruction: what a script sends to plugins,
 * and what a plugin answers. The answer's keys are flat, though its relations sit in a member of
 * their own.
 */
#include "pkg/custom_instruction.h"

#include "base/json/record.h"

namespace zorv::pkg {

// All three keys are required, so an instruction without arguments still needs its args key.
json::Form<CustomPackageInstructionArg> describe(json::Tag<CustomPackageInstructionArg>) {
    using T = CustomPackageInstructionArg;
    return json::record("CustomPackageInstructionArg",
                        json::required("pkg_id", &T::pkg_id),
                        json::required("command", &T::command),
                        json::required("args", &T::args));
}

// The within wrapper stores a value one level down: the top-level key deps fills relations.deps.
// Since inclusions has no key here, an answer cannot fill it.
json::Form<CustomPackageInstructionResult> describe(json::Tag<CustomPackageInstructionResult>) {
    using T = CustomPackageInstructionResult;
    using R = PackageRelations;
    // Plugins write the relations among the other fields.
    return json::record("CustomPackageInstructionResult",
                        json::defaulted("handled", &T::handled),
                        json::defaulted("addon_reqs", &T::addon_reqs),
                        json::within(&T::relations, json::defaulted("deps", &R::deps)),
                        json::within(&T::relations, json::defaulted("conflicts", &R::conflicts)),
                        json::within(&T::relations, json::defaulted("recommendations", &R::recommendations)),
                        json::within(&T::relations, json::defaulted("bundled", &R::bundled)),
                        json::within(&T::relations, json::defaulted("compats", &R::compats)),
                        json::within(&T::relations, json::defaulted("extensions", &R::extensions)),
                        json::defaulted("notices", &T::notices));
}

} // namespace zorv::pkg
