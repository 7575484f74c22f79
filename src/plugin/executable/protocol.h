#pragma once

#include "base/json/value.h"
#include "common/manual_file.h"
#include "common/message.h"
#include "plugin/hook.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a plugin's program and the launcher say to each other, one action to a line.

namespace zorv::plugin {

struct WorkerCommand {
    std::string command;
    json::Value payload;
};

struct CommandResult {
    std::string command;
    json::Value result;
};

namespace action {

struct Text {
    std::string text;
    MessageLevel level = MessageLevel::Important;
};
struct StartProcess {};
struct EndProcess {};
struct StartSection {};
struct EndSection {};
struct SetResult {
    json::Value value;
};
struct SetError {
    std::string text;
};
struct SetState {
    json::Value value;
};
struct Terminate {};
struct PromptResult {
    bool completed = false;
};

} // namespace action

/// From the program.
using OutputAction =
    std::variant<action::Text, Message, action::StartProcess, action::EndProcess, action::StartSection,
                 action::EndSection, std::vector<ManualFile>, action::SetResult, action::SetError,
                 action::SetState, CommandResult, WorkerCommand>;

/// To the program.
using InputAction = std::variant<WorkerCommand, CommandResult, action::Terminate, action::PromptResult>;

/// How a plugin's manifest says that its lines are to be read.
struct Framing {
    std::uint16_t version = 1;
    bool base64 = true;
};

/// Nothing for a line that is plain output.
std::optional<OutputAction> parse_output_line(std::string_view line, Framing framing);

/// The hook's answer in a `set_result`, read as its result: before version 3 a document within a string.
std::any read_answer(const AnyHook& hook, const action::SetResult& action, Framing framing);

/// With its line end.
std::string input_line(const InputAction& action);

/// Cuts what a program writes into lines, however it is split between reads.
class LineCutter {
public:
    /// The lines that `bytes` complete, without their LF or CR LF.
    std::vector<std::string> feed(std::string_view bytes);
    /// At the end of the output: the last line, if it had no line end.
    std::vector<std::string> finish();

private:
    std::string partial_;
};

} // namespace zorv::plugin
