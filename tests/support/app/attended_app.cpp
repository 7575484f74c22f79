#include "support/app/attended_app.h"

#include "base/files.h"
#include "launcher/configuration/config_file.h"
#include "support/launcher/running_games.h"

#include <cxxabi.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zorv::test {

void EventRecord::add(const app::OutputEvent& event) {
    const std::scoped_lock lock{mutex_};
    events_.push_back(event);
    added_.notify_all();
}

std::string EventRecord::describe(const std::type_info& event, std::size_t index, std::size_t count) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name{
        abi::__cxa_demangle(event.name(), nullptr, nullptr, &status), &std::free};
    return fmt::format("event {} number {}; {} came", name ? name.get() : event.name(), index + 1, count);
}

std::vector<std::string> EventRecord::toasts() const {
    const std::scoped_lock lock{mutex_};
    std::vector<std::string> texts;
    for (const auto& event : events_) {
        if (const auto* success = std::get_if<app::event::SuccessToast>(&event))
            texts.push_back(success->text);
        if (const auto* error = std::get_if<app::event::ErrorToast>(&event))
            texts.push_back(error->title + ": " + error->body);
    }
    return texts;
}

AttendedApp::~AttendedApp() {
    end_games();
}

void AttendedApp::end_games() {
    end_games_left(paths(), output);
}

app::BackState& AttendedApp::back() {
    if (back_)
        return *back_;
    back_.emplace(paths(), app::Attendance::Attended);
    back_->events.listen([this](const app::OutputEvent& event) {
        events.add(event);
        if (const auto* asked = std::get_if<app::event::QuestionAsked>(&event); asked && on_question)
            on_question(*asked->question);
    });
    back_->start_up();
    return *back_;
}

void AttendedApp::write_config(std::string_view json) const {
    write_file(launcher::get_config_path(paths()), json);
}

json::Value AttendedApp::config() const {
    return json::parse(read_file(launcher::get_config_path(paths())));
}

} // namespace zorv::test
