#pragma once

#include "app/back_state.h"
#include "app/operation.h"
#include "app/question.h"
#include "support/auth/stand_in_microsoft.h"
#include "support/base/failure_of.h"
#include "support/game/game_services.h"
#include "support/platform/patience.h"

#include <typeinfo>

namespace zorv::test {

/// Keeps the back end's events, in the place of a window.
class EventRecord {
public:
    void add(const app::OutputEvent& event);

    template <class Event>
    std::vector<Event> all() const {
        const std::scoped_lock lock{mutex_};
        return collect<Event>();
    }

    /// Waits for the event of this type that has `index` others before it; throws if it never comes.
    template <class Event>
    Event await(std::size_t index = 0) const {
        std::unique_lock lock{mutex_};
        if (!added_.wait_for(lock, patience(), [&] { return collect<Event>().size() > index; }))
            give_up(describe(typeid(Event), index, collect<Event>().size()));
        return collect<Event>()[index];
    }

    /// Successes by their text, and errors as "title: body".
    std::vector<std::string> toasts() const;

private:
    static std::string describe(const std::type_info& event, std::size_t index, std::size_t count);

    template <class Event>
    std::vector<Event> collect() const {
        std::vector<Event> found;
        for (const auto& event : events_)
            if (const auto* wanted = std::get_if<Event>(&event))
                found.push_back(*wanted);
        return found;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<app::OutputEvent> events_;
};

/// The launcher without its window, on a new profile and the stand-in web. It starts up with its first
/// operation, so a test may lay out files and plugins before that.
class AttendedApp : public GameServices {
public:
    StandInMicrosoft microsoft{web};
    EventRecord events;
    /// Hears each question as it is asked. Without one, questions wait.
    std::function<void(app::Question&)> on_question;

    AttendedApp() = default;
    AttendedApp(const AttendedApp&) = delete;
    AttendedApp& operator=(const AttendedApp&) = delete;
    /// Ends the games that its launches left running.
    ~AttendedApp();

    /// Ends the games of this profile but the test program, which some tests register as one.
    void end_games();

    app::BackState& back();
    void write_config(std::string_view json) const;
    /// `zorv.json` as it is now.
    json::Value config() const;

    template <app::Operation Op>
    app::ResultOf<Op> perform(Op operation) {
        return app::perform(back(), std::move(operation));
    }

    template <app::Operation Op>
    std::string failure(Op operation) {
        return failure_of([&] { perform(std::move(operation)); });
    }

private:
    std::optional<app::BackState> back_;
};

} // namespace zorv::test
