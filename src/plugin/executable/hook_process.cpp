/*
 * Starts a plugin's program and acts on what it writes. Bytes from its output pass through
 * `receive`, which cuts them into lines, and `handle_line`, which parses them, to `carry_out`,
 * which applies each action to the job's output, the plugin's state, the worker exchange or the
 * stored result. Replies go back through the shared `ChildInput`. A caller drives this with `poll`
 * or `serve` until the output ends, then calls `await_success` and `take_result`.
 */
#include "plugin/executable/hook_process.h"

#include "base/error.h"
#include "base/overloaded.h"
#include "base/text.h"
#include "platform/console.h"
#include "plugin/executable/worker_exchange.h"
#include "plugin/plugin.h"

#include <array>
#include <system_error>

namespace zorv::plugin {
namespace {

using ReadBuffer = std::array<char, 32 * 1024>;

platform::Child spawn(const platform::Command& command, const HookCall& call, HookProcess::Role role) {
    using platform::Lifetime;
    const platform::SpawnOptions options{
        .input = platform::Stream::Pipe,
        .output = platform::Stream::Pipe,
        .lifetime = role == HookProcess::Role::Worker ? Lifetime::EndsWithUs : Lifetime::Detached,
    };
    return with_context("Failed to spawn command", [&] {
        try {
            return platform::Child::spawn(command, options);
        } catch (const std::system_error& error) {
            // The system may also cap arguments and environment taken together, so this can happen
            // though no single text was over its own limit. Other errors go on unchanged.
            if (error.code() != std::errc::argument_list_too_long)
                throw;
            fail("The argument of hook '{}' ({} bytes) or its environment is too long for this system's "
                 "command line",
                 call.hook.name,
                 command.arguments.back().size());
        }
    });
}

} // namespace

// Members are set in the order of their declaration, so `child_` exists before `input_` takes its
// pipe. A manifest without a protocol version is read as version 1, and base64 is expected unless
// it asks for raw transfer.
HookProcess::HookProcess(const platform::Command& command, const HookCall& call, Role role)
    : call_{call},
      role_{role},
      framing_{.version = call.plugin->manifest.protocol_version.value_or(1),
               .base64 = !call.plugin->manifest.raw_transfer},
      child_{spawn(command, call, role)},
      input_{std::make_shared<ChildInput>(std::move(child_.input()))} {
    // From here on the exchange knows this input: a worker's receives commands, and a hook's
    // receives answers, beginning with those that nobody has claimed.
    if (role == Role::Worker)
        call.plugin->worker->connect(input_);
    else
        call.plugin->worker->join(input_);
}

// Reads at most once, up to the size of the buffer; whatever is left waits for the next call. No
// size means that nothing was read, whereas a size of 0 is the end of the output.
bool HookProcess::poll(const Job& job) {
    ReadBuffer buffer;
    if (!output_ended_)
        if (const auto size = child_.output().read_for(buffer, {}, job.stop))
            receive({buffer.data(), *size}, job);
    return output_ended_;
}

void HookProcess::serve(const Job& job) {
    ReadBuffer buffer;
    while (!output_ended_) {
        // Tested before each read, so that a program which writes without pause cannot keep a
        // cancelled job going.
        throw_if_cancelled(job.stop);
        receive({buffer.data(), child_.output().read(buffer, job.stop)}, job);
    }
}

// Belongs after the end of the output: nothing reads here, and a program still writing could block
// on a full pipe and never exit.
void HookProcess::await_success(const std::stop_token& stop) {
    // An answer that the program never got may be why it has gone wrong.
    input_->confirm_delivery(stop);
    if (const int code = child_.wait(stop); code != 0)
        fail("Hook from plugin '{}' returned a non-zero exit code of {}", call_.plugin->id, code);
}

std::any HookProcess::take_result() {
    if (!result_.has_value())
        fail("Plugin hook for plugin '{}' did not return a result", call_.plugin->id);
    return std::move(result_);
}

// A failed input is reported before any more output is acted on. Empty `bytes` stand for the end,
// when a last line without a line end is still handled.
void HookProcess::receive(std::string_view bytes, const Job& job) {
    input_->throw_if_failed();
    output_ended_ = bytes.empty();
    for (const auto& line : output_ended_ ? cutter_.finish() : cutter_.feed(bytes))
        handle_line(line, job);
}

void HookProcess::handle_line(std::string_view line, const Job& job) {
    constexpr std::string_view echo_prefix = "$_";
    if (!is_valid_utf8(line))
        fail("The plugin's output is not valid UTF-8");
    // Only the parsing has this context; a failure while carrying the action out should not read
    // as a malformed one.
    auto action = with_context("Failed to deserialize plugin action",
                               [&] { return parse_output_line(line, framing_); });
    // A line that is no action is dropped unless it starts with the echo prefix: `$_hi` prints
    // `hi`, and `hi` prints nothing. Version 1 never gets that far, as each of its lines is parsed
    // as an action.
    if (action)
        carry_out(*std::move(action), job);
    else if (line.starts_with(echo_prefix))
        platform::write_standard_output(std::string{without_prefix(line, echo_prefix)} + '\n');
}

void HookProcess::carry_out(OutputAction action, const Job& job) {
    auto& output = job.output;
    const auto& plugin = *call_.plugin;
    // `std::visit` needs a case for each alternative, so a new kind of action does not compile
    // until it is handled here.
    const Overloaded effects{
        [&](action::Text& text) { output.display_text(std::move(text.text), text.level); },
        [&](Message& message) { output.display_message(std::move(message)); },
        [&](action::StartProcess) { output.start_process(); },
        [&](action::EndProcess) { output.end_process(); },
        [&](action::StartSection) { output.start_section(); },
        [&](action::EndSection) { output.end_section(); },
        [&](const std::vector<ManualFile>& files) {
            // A prompt that fails does not end the hook: the program is told `completed = false`
            // and decides for itself how to go on.
            const auto refusal = attempt([&] { job.questions.prompt_manual_files(files, job.stop); });
            input_->post(action::PromptResult{.completed = !refusal});
        },
        [&](const action::SetResult& set) {
            result_ = with_context("Failed to deserialize hook result",
                                   [&] { return read_answer(call_.hook, set, framing_); });
        },
        [&](const action::SetError& error) {
            // Thrown out of the serving loop, so lines after this one are not carried out.
            fail("Plugin '{}' returned an error: {}", plugin.id, error.text);
        },
        [&](action::SetState& state) { plugin.state->set(std::move(state.value)); },
        [&](CommandResult& result) {
            // Only a worker answers commands; a result that a hook's program sends is ignored.
            if (role_ == Role::Worker)
                plugin.worker->answer(std::move(result));
        },
        [&](const WorkerCommand& command) { plugin.worker->ask(command, input_, job.stop); },
    };
    std::visit(effects, action);
}

} // namespace zorv::plugin
