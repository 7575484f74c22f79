/*
 * Runs the launcher's back end and shell inside the test process, on files written to the test's
 * profile. The constructor writes the configuration, `start` builds the back end and then the
 * shell on top of it, and `close` takes them down in reverse. Toasts are copied into `toasts_` as
 * they appear, so waiting for one does not depend on its still being shown.
 */
#include "support/gui/test_app.h"

#include "base/files.h"
#include "support/launcher/running_games.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace zorv::test {

TestApp::TestApp() : runtime_config_{"ZORV_CONFIG_PATH", to_utf8(profile.root() / "zorv-config.json")} {
    write_file(profile.root() / "zorv-config.json",
               fmt::format(
                   R"({{"plugin_registry_url": "{}", "updates": {{"enabled": true, "manifest_url": "{}"}}}})",
                   plugin_registry_url,
                   update_manifest_url));
    write_config("{}");
}

TestApp::~TestApp() {
    close();
    end_games_left(paths(), output);
}

void TestApp::write_config(std::string_view json) const {
    auto config = json::parse(json);
    // Preferences in `json` are taken whole: `{"preferences": {}}` gets no language added.
    if (!config.find("preferences"))
        config.set("preferences", json::parse(R"({"language": "american_english"})"));
    write_file(paths().config / "zorv.json", json::to_text(config));
}

void TestApp::write_config_unseen(std::string_view text) const {
    const auto file = paths().config / "zorv.json";
    const auto size = fs::file_size(file);
    // Returns from the function on failure, before the unsigned subtraction below could wrap
    // around.
    ASSERT_LE(text.size(), size);
    // Moved into place whole, so that the launcher never sees the file with another size or time.
    const auto staged = paths().config / "zorv.json.unseen";
    // JSON allows trailing spaces: 10 bytes of text for a 60-byte file get 50 of them.
    write_file(staged, std::string{text} + std::string(size - text.size(), ' '));
    fs::last_write_time(staged, fs::last_write_time(file));
    fs::rename(staged, file);
}

json::Value TestApp::read_config() const {
    return json::parse(read_file(paths().config / "zorv.json"));
}

void TestApp::edit_launcher_data(const std::function<void(app::LauncherData&)>& change) const {
    app::LauncherData::change(paths().internal, change, json::IfDamaged::refuse());
}

void TestApp::open(AppOptions options) {
    start(options);
    attach(shell_->open_window());
}

void TestApp::start(AppOptions options) {
    close();
    // Written before the back end exists. It only ever sets the mark, so `onboarding` does not
    // clear one left by an earlier start.
    if (!options.onboarding)
        edit_launcher_data([](app::LauncherData& data) { data.launcher_opened_before = true; });

    back_.emplace(paths(), app::Attendance::Attended);
    auto outside = gui::real_outside(back_->http_client);
    outside.open_link = [this](std::string_view address) { opened_links_.emplace_back(address); };
    outside.open_browser_window = {};
    shell_.emplace(*back_, std::move(outside));
    // Connected before loading finishes, so that toasts raised by that step are recorded too.
    record_toasts();
    if (!options.loading_page)
        front().finishLoading();
}

void TestApp::close() {
    // View models were started in the shell, and the shell was built on the back end, so users go
    // before what they use. With nothing open this does nothing, which `start` and the destructor
    // rely on.
    models_.clear();
    shell_.reset();
    back_.reset();
    toasts_.clear();
}

gui::ViewModel& TestApp::adopt(std::unique_ptr<gui::ViewModel> model, const QVariantMap& properties) {
    model->start_in(*shell_, properties);
    return *models_.emplace_back(std::move(model));
}

void TestApp::record_toasts() {
    auto* list = front().toasts();
    // Reads the first inserted row only, so it counts on toasts being added one at a time. The
    // connection ends with the list.
    QObject::connect(list, &QAbstractItemModel::rowsInserted, [this, list](const QModelIndex&, int row) {
        const auto toast = list->index(row);
        toasts_.push_back({.text = toast.data(gui::ToastList::Text).toString(),
                           .detail = toast.data(gui::ToastList::Detail).toString()});
    });
}

QString TestApp::wait_for_toast(const QString& text) const {
    wait_until([&] { return toasts().contains(text); },
               [&] {
                   auto what = "the toast \"" + text + "\" among:";
                   for (const auto& toast : toasts_)
                       what += '\n' + toast.text + ' ' + toast.detail;
                   return what;
               });
    // Always finds one, as `wait_until` throws otherwise. Of several with the same text, the
    // oldest gives the detail.
    return std::ranges::find(toasts_, text, &gui::Toast::text)->detail;
}

void TestApp::dismiss_toasts() {
    for (auto* list = front().toasts(); list->rowCount() > 0;)
        list->remove(list->index(0).data(gui::ToastList::Id).toUInt());
}

QStringList TestApp::toasts() const {
    QStringList texts;
    for (const auto& toast : toasts_)
        texts.append(toast.text);
    return texts;
}

} // namespace zorv::test
