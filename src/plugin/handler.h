#pragma once

#include "base/json/form.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace zorv::plugin {

struct HookHandler;

/// A plugin's place among those that handle one hook.
enum class HookPriority { First, Any, Last };

/// Parts of the configuration that a program asks to find in its environment.
enum class HookSubscription { Instances, Templates };

/// Runs the plugin's component, whatever `wasm` says.
struct WasmHandler {
    bool wasm = true;
};

struct ExecuteHandler {
    std::string executable;
    std::vector<std::string> args;
    std::set<HookSubscription> subscriptions;
};

struct ConstantHandler {
    json::Value constant;
};

/// Answers with the contents of a file in the plugin's folder.
struct FileHandler {
    std::string file;
};

/// Chooses another handler by a property of the hook's argument, or by the whole argument.
struct MatchHandler {
    std::optional<std::string> property;
    /// By the compact JSON text of the value, so a string's key includes its quotes.
    std::map<std::string, std::shared_ptr<const HookHandler>> cases;
};

/// A manifest cannot name a function of the launcher, so this always answers null.
struct NativeHandler {
    json::Value function;
};

/// A declaration has no tag: it is the first of these that its keys fit.
using HandlerForm =
    std::variant<WasmHandler, ExecuteHandler, ConstantHandler, FileHandler, MatchHandler, NativeHandler>;

/// How a plugin answers one hook.
struct HookHandler {
    HandlerForm form;
    /// Without effect in the cases of a `MatchHandler`.
    HookPriority priority = HookPriority::Any;
};

json::Form<HookHandler> describe(json::Tag<HookHandler>);

} // namespace zorv::plugin
