/*
 * Gives the JSON form, for reading and writing, of each way in which a plugin can handle a hook.
 * Every handler kind has a record of its own, `HandlerForm` joins them as an untagged union, and
 * `HookHandler` lays the keys of that union beside `priority` in one object. A `MatchHandler`
 * holds `HookHandler`s in its cases, so reading one leads back to the last function here.
 */
#include "plugin/handler.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::plugin {

static json::Form<HookPriority> describe(json::Tag<HookPriority>) {
    using enum HookPriority;
    return json::enumeration<HookPriority>("HookPriority", {{"first", First}, {"any", Any}, {"last", Last}});
}

static json::Form<HookSubscription> describe(json::Tag<HookSubscription>) {
    using enum HookSubscription;
    return json::enumeration<HookSubscription>("HookSubscription",
                                               {{"instances", Instances}, {"templates", Templates}});
}

static json::Form<WasmHandler> describe(json::Tag<WasmHandler>) {
    return json::record("WasmHandler", json::required("wasm", &WasmHandler::wasm));
}

// Without `args` or `subscriptions` the vector and the set stay empty, so {"executable": "run"}
// alone is a whole handler.
static json::Form<ExecuteHandler> describe(json::Tag<ExecuteHandler>) {
    return json::record("ExecuteHandler",
                        json::required("executable", &ExecuteHandler::executable),
                        json::defaulted("args", &ExecuteHandler::args),
                        json::defaulted("subscriptions", &ExecuteHandler::subscriptions));
}

static json::Form<ConstantHandler> describe(json::Tag<ConstantHandler>) {
    return json::record("ConstantHandler", json::required("constant", &ConstantHandler::constant));
}

static json::Form<FileHandler> describe(json::Tag<FileHandler>) {
    return json::record("FileHandler", json::required("file", &FileHandler::file));
}

static json::Form<MatchHandler> describe(json::Tag<MatchHandler>) {
    return json::record("MatchHandler",
                        json::optional("property", &MatchHandler::property),
                        json::required("cases", &MatchHandler::cases));
}

static json::Form<NativeHandler> describe(json::Tag<NativeHandler>) {
    return json::record("NativeHandler", json::required("function", &NativeHandler::function));
}

// {"file": "a.json"} lacks `wasm`, `executable` and `constant`, the required keys of the kinds
// before it, and so is read as a `FileHandler`.
static json::Form<HandlerForm> describe(json::Tag<HandlerForm>) {
    return json::untagged<HandlerForm>("HookHandler");
}

json::Form<HookHandler> describe(json::Tag<HookHandler>) {
    const json::Form<HookHandler> fields = json::record("HookHandler",
                                                        json::flattened(&HookHandler::form),
                                                        json::defaulted("priority", &HookHandler::priority));
    // A bad priority, too, is reported as a declaration that fits no form.
    return {[read = fields.read](const json::Value& value) {
                // The lambda outlives `fields`, a local, and so keeps its own copy of `read`.
                return json::first_fit<HookHandler>(value, "HookHandler", read);
            },
            fields.write};
}

} // namespace zorv::plugin
