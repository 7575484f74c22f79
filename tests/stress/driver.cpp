// Does what the real program does only with a window, for a player who says yes to everything.
//
//     stress_driver play|update|add INSTANCE
//     stress_driver account ACCOUNT

#include "app/back_state.h"
#include "app/game_folder.h"
#include "app/ops/accounts.h"
#include "app/ops/item_changes.h"
#include "app/ops/launch.h"
#include "app/question.h"

#include <fmt/core.h>

namespace zorv::app {
namespace {

void drive(std::string_view action, const std::string& id) {
    BackState back{Paths::discover(), Attendance::Attended};
    back.events.listen([](const OutputEvent& event) {
        if (const auto* asked = std::get_if<event::QuestionAsked>(&event))
            asked->question->accept();
    });
    back.start_up();

    if (action == "play")
        perform(back, LaunchInstance{.id = id, .follow = false});
    else if (action == "update")
        perform(back, UpdateInstance{.id = id, .mode = UpdateMode::Packages});
    else if (action == "add")
        perform(back,
                SaveConfig{{instance_for_version(id, "latest", "vanilla")}, {.id = id, .creating = true}});
    else if (action == "account") {
        perform(back, CreateAccount{.id = id});
        perform(back, LoginAccount{.id = id});
    } else
        fail("There is no action {}", action);
}

} // namespace
} // namespace zorv::app

int main(int argc, char** argv) {
    const auto error = zorv::attempt([&] {
        if (argc != 3)
            zorv::fail("Expected an action and an instance");
        zorv::app::drive(argv[1], argv[2]);
    });
    if (error)
        fmt::print(stderr, "Error: {}\n", error->report());
    return error ? 1 : 0;
}
