#include "pkg/custom_instruction.h"

#include "base/json/record.h"

namespace zorv::pkg {

json::Form<CustomPackageInstructionArg> describe(json::Tag<CustomPackageInstructionArg>) {
    using T = CustomPackageInstructionArg;
    return json::record("CustomPackageInstructionArg",
                        json::required("pkg_id", &T::pkg_id),
                        json::required("command", &T::command),
                        json::required("args", &T::args));
}

json::Form<CustomPackageInstructionResult> describe(json::Tag<CustomPackageInstructionResult>) {
    using T = CustomPackageInstructionResult;
    return json::record("CustomPackageInstructionResult",
                        json::defaulted("handled", &T::handled),
                        json::defaulted("addon_reqs", &T::addon_reqs),
                        json::defaulted("deps", &T::deps),
                        json::defaulted("conflicts", &T::conflicts),
                        json::defaulted("recommendations", &T::recommendations),
                        json::defaulted("bundled", &T::bundled),
                        json::defaulted("compats", &T::compats),
                        json::defaulted("extensions", &T::extensions),
                        json::defaulted("notices", &T::notices));
}

} // namespace zorv::pkg
