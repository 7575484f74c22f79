#pragma once

#include "base/json/form.h"
#include "pkg/addon.h"
#include "pkg/relations.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::pkg {

/// A script's `custom` instruction, as plugins receive it.
struct CustomPackageInstructionArg {
    std::string pkg_id{};
    std::string command{};
    std::vector<std::string> args{};
};

/// One plugin's answer: what the instruction adds to the package.
struct CustomPackageInstructionResult {
    bool handled = false;
    std::vector<AddonInstructionData> addon_reqs{};
    /// All but `inclusions`, which only a package's own text declares.
    PackageRelations relations{};
    std::vector<std::string> notices{};
};

/// What package scripts need of the launcher's plugins.
class ScriptPlugins {
public:
    virtual ~ScriptPlugins() = default;

    virtual bool is_loaded(std::string_view plugin_id) const = 0;

    /// The answers of all plugins that take custom instructions, in hook order.
    virtual std::vector<CustomPackageInstructionResult>
    run_custom_instruction(const CustomPackageInstructionArg& instruction,
                           const std::stop_token& stop) const = 0;
};

json::Form<CustomPackageInstructionArg> describe(json::Tag<CustomPackageInstructionArg>);
json::Form<CustomPackageInstructionResult> describe(json::Tag<CustomPackageInstructionResult>);

} // namespace zorv::pkg
