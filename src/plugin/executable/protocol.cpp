/*
 * Translates between the lines of a plugin's program and typed actions. The `describe` functions
 * give the JSON form of each action, and the two name tables tie the alternatives of the variants
 * to their names on the wire. Output goes through `LineCutter` and then `parse_output_line`, with
 * `read_answer` for a hook's result; `input_line` makes the lines that go the other way. Only
 * output depends on the framing: input bears neither prefix nor base64.
 */
#include "plugin/executable/protocol.h"

#include "base/base64.h"
#include "base/enum_order.h"
#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/text.h"

namespace zorv::plugin {
namespace {

/// The form of an action that is written as its only member.
template <class Action, class Member>
json::Form<Action> just(Member Action::*member) {
    // The member pointer serves for writing and the lambda for reading. The content of
    // `PromptResult{.completed = true}` is thus a bare `true`, without a `completed` key.
    return json::via<Action, Member>([](Member value) { return Action{std::move(value)}; }, member);
}

} // namespace

namespace action {

// Has a reader only, as text comes from the program and is no `InputAction`.
static json::Form<Text> describe(json::Tag<Text>) {
    return {
        .read = [](const json::Value& value) { return json::read_two<Text>(value, "OutputAction::Text"); }};
}

static json::Form<SetResult> describe(json::Tag<SetResult>) {
    return just(&SetResult::value);
}

static json::Form<SetError> describe(json::Tag<SetError>) {
    return just(&SetError::text);
}

static json::Form<SetState> describe(json::Tag<SetState>) {
    return just(&SetState::value);
}

static json::Form<PromptResult> describe(json::Tag<PromptResult>) {
    return just(&PromptResult::completed);
}

} // namespace action

static json::Form<WorkerCommand> describe(json::Tag<WorkerCommand>) {
    return json::record("variant OutputAction::RunWorkerCommand",
                        json::required("command", &WorkerCommand::command),
                        json::required("payload", &WorkerCommand::payload));
}

static json::Form<CommandResult> describe(json::Tag<CommandResult>) {
    return json::record("CommandResult",
                        json::required("command", &CommandResult::command),
                        json::required("result", &CommandResult::result));
}

// Each name beside its alternative, so that a variant reordered without its names does not compile.
constexpr auto output_action_names = names_in_variant_order<OutputAction>(
    AlternativeName<action::Text>{"text"}, AlternativeName<Message>{"message"},
    AlternativeName<action::StartProcess>{"start_process"},
    AlternativeName<action::EndProcess>{"end_process"},
    AlternativeName<action::StartSection>{"start_section"},
    AlternativeName<action::EndSection>{"end_section"},
    AlternativeName<std::vector<ManualFile>>{"start_manual_files_prompt"},
    AlternativeName<action::SetResult>{"set_result"}, AlternativeName<action::SetError>{"set_error"},
    AlternativeName<action::SetState>{"set_state"}, AlternativeName<CommandResult>{"set_command_result"},
    AlternativeName<WorkerCommand>{"run_worker_command"});

// The two types that go both ways have a name for each direction: a hook's `run_worker_command`
// reaches the worker as `command`, and the worker's `set_command_result` reaches the hook as
// `command_result`.
constexpr auto input_action_names = names_in_variant_order<InputAction>(
    AlternativeName<WorkerCommand>{"command"}, AlternativeName<CommandResult>{"command_result"},
    AlternativeName<action::Terminate>{"terminate"}, AlternativeName<action::PromptResult>{"prompt_result"});

static json::Form<OutputAction> describe(json::Tag<OutputAction>) {
    return json::tagged<OutputAction>("OutputAction",
                                      {output_action_names.begin(), output_action_names.end()});
}

static json::Form<InputAction> describe(json::Tag<InputAction>) {
    return json::tagged<InputAction>("InputAction", {input_action_names.begin(), input_action_names.end()});
}

// Version 1 takes each line for an action. From version 2 on, `%_` marks the actions: `hello`
// gives nothing, and `%_` followed by a body has that body parsed. A marked line that cannot be
// parsed is a failure, not plain output.
std::optional<OutputAction> parse_output_line(std::string_view line, Framing framing) {
    constexpr std::string_view action_prefix = "%_";
    if (framing.version >= 2) {
        if (!line.starts_with(action_prefix))
            return std::nullopt;
        line.remove_prefix(action_prefix.size());
    }
    // Declared outside the block below because `line` is a view into it until the parsing is done.
    std::string decoded;
    if (framing.base64) {
        decoded = with_context("Failed to decode action base64", [&] { return decode_base64(line); });
        line = decoded;
    }
    return with_context("Failed to deserialize output action",
                        [&] { return json::read_text<OutputAction>(line); });
}

// The answer `{"a":1}` comes as that object from version 3 on. Before, it comes as a string
// holding those seven characters, which is then read as a document of its own.
std::any read_answer(const AnyHook& hook, const action::SetResult& action, Framing framing) {
    return framing.version >= 3 ? hook.read_result(action.value)
                                : hook.read_result_text(json::expect_string(action.value));
}

// The line break is what ends an action, so the JSON has to stay on one line; breaks within its
// strings are escaped.
std::string input_line(const InputAction& action) {
    return json::to_text(action) + '\n';
}

// Fed `ab\r` and then `\ncd`, the first call returns nothing and keeps `ab\r`; the second returns
// `ab` and keeps `cd`. The CR is cut from `partial_` and not from the new piece, since it may have
// come with an earlier read.
std::vector<std::string> LineCutter::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    while (const auto pieces = split_once(bytes, "\n")) {
        partial_ += pieces->first;
        lines.emplace_back(without_suffix(partial_, "\r"));
        partial_.clear();
        bytes = pieces->second;
    }
    partial_ += bytes;
    return lines;
}

// An empty rest is no line, so `a\n` makes one line and not two. The rest is moved out, and a
// second call returns nothing.
std::vector<std::string> LineCutter::finish() {
    if (partial_.empty())
        return {};
    return {std::exchange(partial_, {})};
}

} // namespace zorv::plugin
