#pragma once

#include "app/back_state.h"
#include "app/gui_output.h"
#include "app/operation.h"
#include "game/game_files.h"
#include "launcher/configuration/config.h"
#include "launcher/configuration/modification.h"
#include "launcher/lifecycle/update_services.h"

namespace zorv::app {

/// What one run of an operation works with. Making it announces the operation's task, if it has one.
class Context {
public:
    Context(BackState& back, const Reporting& reporting, RunId run, std::stop_token stop);

    /// Tells the interface that the task is over, with its success toast, though the operation may go on.
    /// Only the first call counts.
    void end_task(bool succeeded);

    launcher::Config load_config() const;
    void write_config(const std::vector<launcher::ConfigModification>& modifications) const;
    game::GameFiles setup_game_files(UpdateDepth depth = UpdateDepth::Shallow) const;
    launcher::UpdateServices update_services(const launcher::Config& config, game::GameFiles& game_files);
    /// The game versions, found without a word to the player.
    game::VersionManifestAndList version_manifest() const;

    /// In place of the one that the operation's reporting gives, when it succeeds.
    void replace_success_text(std::string text) { success_text_ = std::move(text); }
    const std::optional<std::string>& replaced_success_text() const { return success_text_; }

    /// The instance's packages have resolved after all.
    void forget_resolution_error(const std::string& instance_id);

    BackState& back;
    const Paths& paths;
    GuiOutput output;
    const Job job;
    /// The launcher's, with one bound on what all of this operation's downloads write before their files are
    /// checked, showing each wait that a server's limit asks of it in the operation's output.
    const net::HttpClient client;

private:
    RunId run_;
    std::optional<TaskKind> task_;
    std::optional<std::string> success_text_;
};

/// "Instance does not exist", beneath a sentence for the player that names the id.
Error no_such_instance(std::string_view id);

/// Fails with `no_such_instance` when there is none by that id.
launcher::Instance& find_instance(launcher::Config& config, std::string_view id);

} // namespace zorv::app
