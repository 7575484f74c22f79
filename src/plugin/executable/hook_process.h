#pragma once

#include "common/job.h"
#include "platform/process.h"
#include "plugin/executable/child_input.h"
#include "plugin/executable/protocol.h"
#include "plugin/hook_run.h"

#include <any>
#include <memory>
#include <string_view>

namespace zorv::plugin {

/// A plugin's running program and our side of the conversation with it.
class HookProcess {
public:
    enum class Role {
        /// Runs on if we stop listening.
        Hook,
        /// Answers commands, and does not outlive us.
        Worker,
    };

    /// Starts the program. `call` must outlive this.
    HookProcess(const platform::Command& command, const HookCall& call, Role role);

    /// Carries out the actions that have arrived. True once the program's output has ended.
    bool poll(const Job& job);
    /// Carries out actions as they arrive, until the program's output ends.
    void serve(const Job& job);

    /// Waits for the program to exit, and fails unless it did so with code 0.
    void await_success(const std::stop_token& stop);
    /// The last result that the program set. Fails if it set none.
    std::any take_result();

    // These two are safe to use while another thread serves.
    platform::Child& child() { return child_; }
    const std::shared_ptr<ChildInput>& input() const { return input_; }

private:
    void receive(std::string_view bytes, const Job& job);
    void handle_line(std::string_view line, const Job& job);
    void carry_out(OutputAction action, const Job& job);

    const HookCall& call_;
    Role role_;
    Framing framing_;
    platform::Child child_;
    std::shared_ptr<ChildInput> input_;
    LineCutter cutter_;
    bool output_ended_ = false;
    std::any result_;
};

} // namespace zorv::plugin
