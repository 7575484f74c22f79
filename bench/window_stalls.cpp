// Drives the real window, with software rendering and on the real back end against the stand-in web, through
// the work that could make it stutter, and measures the longest time for which its thread did not turn the
// event loop. Each figure is the longest of `ROUNDS` runs. docs/performance.md describes the method.
//
//   window_stalls_bench [PART...]   where the parts are search, download, home, content, log, filter, copy,
//                                    follow, following

#include "app/events.h"
#include "app/ops/launch.h"
#include "app/ops/versions.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "figure.h"
#include "gui/console/console_model.h"
#include "launcher/instances/lockfile.h"
#include "launcher/instances/running.h"
#include "platform/process.h"
#include "support/base/archive_builder.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_repository.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zorv::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// In milliseconds. It is held against `own_ms` alone; the wall time is only printed.
constexpr double longest_allowed_hold = 50;

// Keep it a multiple of 100: `follow` writes the log in 100 equal pieces, and `filter_log` works
// out its row counts by dividing by 10 and 100.
constexpr int log_lines = 500'000;
constexpr int versions = 900;
// Their ids run from i000 to i199. i000 has the packages and the large log, `follow` takes i001
// onwards, and `following_cost` takes i101 and i102.
constexpr int instances = 200;
constexpr int packages = 500;
// For each round, since every large version brings its own files.
constexpr int downloaded_files = 4'000;
/// The text ends with a line feed, and so with an empty line.
constexpr int all_rows = log_lines + 1;
constexpr auto big_log = "2026-12-01-1.log.gz";

// Three when `ROUNDS` is unset. Text that is no number reads as 0 and is raised to 1. `Library`
// publishes one large version for each round, so the value must stay the same for the whole run.
int rounds() {
    const char* value = std::getenv("ROUNDS");
    return value ? std::max(1, std::atoi(value)) : 3;
}

/// How long this thread has waited for a processor while it was ready to run: the machine's load, which no
/// program can help.
class ProcessorWait {
public:
    // The path is resolved when it is opened, so the descriptor stays with the thread that
    // constructs this object. Construct it on the thread that is to be measured.
    ProcessorWait() : file_{::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)} {
        if (file_ < 0)
            fail("The system does not tell how long a thread waits for a processor");
    }
    ~ProcessorWait() { ::close(file_); }
    // A copy would close the same descriptor a second time.
    ProcessorWait(const ProcessorWait&) = delete;
    ProcessorWait& operator=(const ProcessorWait&) = delete;

    // Reads from offset 0 each time, so one open descriptor gives fresh numbers at every call. The
    // last byte of the zeroed buffer is never written to, which keeps the text terminated.
    std::chrono::nanoseconds now() const {
        std::array<char, 96> text{};
        if (::pread(file_, text.data(), text.size() - 1, 0) <= 0)
            fail("Could not read how long the thread has waited");
        // "time on a processor, time waiting for one, time slices", in nanoseconds.
        const auto fields = split_words(text.data());
        // For "5000000 1200000 42" this is 1,200,000 ns, or 1.2 ms. `at` throws if the field is
        // not there.
        return std::chrono::nanoseconds{std::stoll(std::string{fields.at(1)})};
    }

private:
    int file_;
};

// The two maxima are kept apart, so they may come from different gaps.
struct Hold {
    /// Without the time that the thread waited for a processor.
    double own_ms = 0;
    /// As a clock on the wall saw it.
    double wall_ms = 0;
};

/// Calls `act` from the event loop, then runs that until `done` has held for `after`, so that the frames that
/// follow are drawn too. Gives the longest time for which the loop did not turn, as a timer that is due every
/// millisecond sees it.
Hold longest_hold(const std::function<void()>& act, const std::function<bool()>& done,
                  std::chrono::milliseconds after = 300ms) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    const ProcessorWait waited;

    // Looked at only in the ticker's handler, so it ends a loop that still turns but cannot
    // interrupt a call that blocks.
    const auto deadline = Clock::now() + 120s;
    auto last = Clock::now();
    auto last_wait = waited.now();
    auto next_look = last;
    Hold longest;
    // Set once, at the first look that finds `done` true, and not taken back if `done` turns false
    // later.
    std::optional<Clock::time_point> done_at;
    // The gap runs from the end of the previous tick's work to the start of this one. If the loop
    // stood still for 40 ms, 15 of them waiting for a processor, `wall_ms` sees 40 and `own_ms`
    // sees 25. A loop that turns freely gives gaps of about a millisecond.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        auto now = Clock::now();
        auto wait = waited.now();
        const Milliseconds gap = now - last;
        longest.wall_ms = std::max(longest.wall_ms, gap.count());
        longest.own_ms = std::max(longest.own_ms, Milliseconds{gap - (wait - last_wait)}.count());
        // At most one look every 20 ms, and none once the work is done, because `done` may search
        // the window's items and would itself load the thread.
        if (!done_at && now >= next_look) {
            if (done())
                done_at = now;
            next_look = now + 20ms;
            // Looking may take a while itself, and that is no hold of the window's.
            now = Clock::now();
            // Read again together with `now`: if only one of the two moved on, the next gap would
            // subtract waiting that lies outside it.
            wait = waited.now();
        }
        last = now;
        last_wait = wait;
        // Ticks go on being measured for `after` once the work is done, so a slow frame at the end
        // still counts.
        if ((done_at && now - *done_at >= after) || now > deadline)
            loop.quit();
    });
    ticker.start();
    // Queued rather than called here, so that `act` runs inside the loop with the ticker already
    // going. The time that `act` itself takes is then part of a gap.
    QTimer::singleShot(0, &loop, act);
    loop.exec();
    // The loop also quits at the deadline, and a hold measured up to there would say nothing about
    // the finished work.
    if (!done_at)
        fail("The window did not finish within two minutes");
    return longest;
}

// Takes each field by itself, so the result may join the own time of one hold with the wall time
// of the other.
Hold longer(Hold a, Hold b) {
    return {std::max(a.own_ms, b.own_ms), std::max(a.wall_ms, b.wall_ms)};
}

/// Lets whatever is still under way end, without measuring it.
void rest(std::chrono::milliseconds time = 500ms) {
    // Unlike a plain sleep, this keeps handling events, which the work under way needs in order to
    // end.
    QTest::qWait(static_cast<int>(time.count()));
}

// In the coordinates of the scene, as the mouse events need. Callers work it out before measuring,
// so that finding the item is not part of the hold.
QPoint centre_of(const QQuickItem& item) {
    return item.mapToScene(item.boundingRect().center()).toPoint();
}

void click(test::TestApp& ui, QPoint position) {
    QTest::mouseClick(&ui.window(), Qt::LeftButton, {}, position);
}

// Gives the lines from `first` to `first + lines - 1`, so pieces written one after another make up
// the same text as one large call.
std::string log_text(int lines, int first = 0) {
    std::string text;
    for (int line = first; line < first + lines; ++line) {
        const auto* level = line % 100 == 0 ? "ERROR" : line % 10 == 0 ? "WARN" : "INFO";
        text += fmt::format("[12:{:02}:{:02}] [Render thread/{}]: Line {} of the game's output\n",
                            line / 60 % 60,
                            line % 60,
                            level,
                            line);
    }
    return text;
}

/// A player with a large library, a large log and a large modded instance, on a web with a catalogue of real
/// size and versions of 4,000 files.
class Library {
public:
    // The versions, the configuration, the lockfile and the log are all in place before
    // `ui.open()`, so the window starts with the full library.
    Library() {
        publish_versions();
        std::string entries;
        for (int number = 0; number < instances; ++number)
            entries +=
                fmt::format(R"(,"i{:03}": {{"type": "client", "version": "9.1", "name": "Instance {}"{}}})",
                            number,
                            number,
                            number == 0 ? fmt::format(R"(, "packages": [{}])", package_list()) : "");
        // Every entry begins with a comma, and `substr(1)` drops the first one to leave valid
        // JSON.
        ui.write_config(fmt::format(
            R"({{"preferences": {{"language": "american_english", "repositories": {{"preferred":
                   [{{"id": "r", "url": "{}"}}]}}}}, "instances": {{{}}}}})",
            repository.url(),
            entries.substr(1)));
        write_lockfile();
        write_file(game_folder("i000") / "logs" / big_log, test::make_gzip(log_text(log_lines)));
        ui.open();
        const auto catalog = ui.perform(app::FetchVersionCatalog{});
        // Entries that name a base version are left out, so only the versions published for the
        // bench and the four that were there count towards `versions`.
        const auto bases =
            std::ranges::count_if(catalog, [](const auto& entry) { return !entry.base_version; });
        if (bases != versions)
            fail("The catalogue does not have {} versions", versions);
        rest(2s);
    }

    // Declared before `repository`, whose initialiser uses this object's web.
    test::TestApp ui;
    test::StandInRepository repository{ui.web};

    fs::path game_folder(const std::string& id) const {
        return ui.paths().data / "instances" / id / ".minecraft";
    }
    /// Of `rounds()` versions, each with files of its own.
    static std::string big_version(int round) { return fmt::format("9.{}", 5 + round); }

private:
    void publish_versions() {
        // Four are there already.
        auto metadata = ui.mojang.new_metadata();
        // With three rounds this publishes numbers 4 to 896, which is 893 versions. The four at
        // the start and the three large ones bring them to 900.
        for (int number = 4; number < versions - rounds(); ++number) {
            // Every fourth is a snapshot: 300 becomes "11w25a" and 301 becomes "1.30.1". The week
            // repeats after 200 numbers, just when the year goes up, so no id comes twice.
            const auto id = number % 4 == 0 ? fmt::format("{}w{:02}a", 10 + number / 200, number / 4 % 50)
                                            : fmt::format("1.{}.{}", number / 10, number % 10);
            metadata.set("id", id);
            ui.mojang.publish(id, metadata, number % 4 == 0 ? "snapshot" : "release");
        }
        // These come last because `metadata` is reused: an asset index set earlier would stay in
        // it and give the small versions thousands of files too.
        for (int round = 0; round < rounds(); ++round) {
            test::StandInMojang::Assets assets;
            // Both the name and the text hold the round, so no round finds its files already
            // downloaded by an earlier one. The text is padded on the left to between 64 and 4,063
            // bytes.
            for (int file = 0; file < downloaded_files; ++file)
                assets.emplace(fmt::format("bench/{}/{}.txt", round, file),
                               fmt::format("{:>{}}",
                                           fmt::format("asset {} of round {}", file, round),
                                           64 + file % 4096));
            metadata.set("id", big_version(round));
            metadata.set("assetIndex", ui.mojang.serve_assets(assets));
            ui.mojang.publish(big_version(round), metadata);
        }
    }

    static std::string package_list() {
        std::string list;
        for (int number = 0; number < packages; ++number)
            list += fmt::format(R"({}"r:p{:03}")", number == 0 ? "" : ", ", number);
        return list;
    }

    // The same 500 ids must appear in the repository, in the lockfile and as files in the mods
    // folder, as well as in the configuration that `package_list` fills, for the packages to stand
    // as installed.
    void write_lockfile() {
        launcher::InstanceLockfileContents lock;
        const auto mods = game_folder("i000") / "mods";
        for (int number = 0; number < packages; ++number) {
            const auto id = fmt::format("p{:03}", number);
            repository.add_declarative(
                id,
                fmt::format(R"({{"meta": {{"name": "Package {:03}"}}, "properties": {{"types": ["mod"]}}}})",
                            number));
            lock.packages["r:" + id] = {{"1.0"}};
            lock.addons.push_back(
                {.package = "r:" + id, .file_name = id + ".jar", .files = {to_utf8(mods / (id + ".jar"))}});
            write_file(mods / (id + ".jar"), "jar");
        }
        write_file(game_folder("i000") / "zorv_lock.json", json::to_text(lock));
    }
};

/// The longest hold of any round, which is the first time for what is built only once. Says for each round.
double in_rounds(std::string_view what, const std::function<Hold(int round)>& measure) {
    double longest = 0;
    std::string holds;
    for (int round = 0; round < rounds(); ++round) {
        const auto hold = measure(round);
        // The time spent waiting for a processor does not count towards the target, so a busy
        // machine does not fail the bench by that alone.
        longest = std::max(longest, hold.own_ms);
        holds += fmt::format(" {:.1f} ({:.1f} on the wall)", hold.own_ms, hold.wall_ms);
    }
    fmt::print(stderr, "{}: the longest hold of each round, in ms:{}\n", what, holds);
    return longest;
}

// All parts share one library and one window, and building them comes first even when a single
// part is chosen. Each part therefore goes to the page it needs before it measures, and leaves
// nothing behind that would finish the next round's work early.
class Bench {
public:
    explicit Bench(std::FILE* figures, std::vector<std::string> chosen)
        : figures_{figures}, chosen_{std::move(chosen)} {}

    /// Only the `chosen` parts, if any are.
    bool meets_targets() {
        using Part = std::tuple<std::string, std::string_view, std::function<Hold(int round)>>;
        // Key on the command line, name in the figures, and the measurement. Only `download` and
        // `follow` use the round, since they need a version or an instance that no earlier round
        // has touched.
        const Part parts[]{
            {"search", "keystroke in the versions search", [&](int) { return type_search(); }},
            {"download", "downloading 4,000 files", [&](int round) { return download(round); }},
            {"home", "opening a home page of 200 instances", [&](int) { return open_home(); }},
            {"content", "opening a content tab of 500 packages", [&](int) { return open_content(); }},
            {"log", "opening a log of 500,000 lines", [&](int) { return open_log(); }},
            {"filter", "filtering a log of 500,000 lines", [&](int) { return filter_log(); }},
            {"copy", "copying all of that log", [&](int) { return copy_log(); }},
            {"follow",
             "following a game that writes 500,000 lines",
             [&](int round) { return follow(round); }},
        };
        bool met = true;
        // Stands outside the table because it gives a ratio of two costs and not a hold, and runs
        // once instead of in rounds.
        if (chosen_.empty() || std::ranges::find(chosen_, "following") != chosen_.end()) {
            // Two instances, so that the second console does not begin with the first one's lines.
            // If the cost of new lines does not depend on how many came before, the ratio is about
            // 1.
            const auto early = following_cost("i101", 10'000);
            const auto late = following_cost("i102", 1'000'000);
            fmt::print(stderr,
                       "following: {:.2f} ms of processor time per 1,000 new lines after 10,000, {:.2f} ms "
                       "after 1,000,000\n",
                       early,
                       late);
            // `figure` stands to the left of `&&` so that it is called, and its figure written,
            // even after an earlier target was missed.
            met =
                figure("following a game, processor time per 1,000 new lines after 1,000,000 / after 10,000",
                       late / early,
                       1.5,
                       "",
                       figures_) &&
                met;
        }
        for (const auto& [key, name, measure] : parts) {
            if (!chosen_.empty() && std::ranges::find(chosen_, key) == chosen_.end())
                continue;
            const auto hold = in_rounds(key, measure);
            met =
                figure(fmt::format("longest hold, {}", name), hold, longest_allowed_hold, " ms", figures_) &&
                met;
        }
        return met;
    }

private:
    // Waits for the large version of the last round, a sign that the list is filled, and then
    // clicks the search field, because `type_search` sends its keys to the window and they go to
    // whatever has the focus.
    void versions_page() {
        ui_.click("sidebar > Versions");
        ui_.wait_for(QString::fromStdString("version " + Library::big_version(rounds() - 1)));
        ui_.click("Search versions...");
    }

    Hold type_search() {
        versions_page();
        Hold longest;
        const auto keys = {std::pair{Qt::Key_1, "1"},
                           {Qt::Key_Period, "."},
                           {Qt::Key_2, "2"},
                           {Qt::Key_Minus, "-"},
                           {Qt::Key_F, "f"},
                           {Qt::Key_A, "a"}};
        // `done` is true at the first look, so each key is simply watched for the default 300 ms
        // in which its effects should show.
        const auto press = [&](Qt::Key key, const QString& text) {
            longest =
                longer(longest,
                       longest_hold([&] { QTest::sendKeyEvent(QTest::Click, &ui_.window(), key, text, {}); },
                                    [] { return true; }));
        };
        for (const auto& [key, text] : keys)
            press(key, text);
        // As many deletions as there were keys, which empties the field for the next round. They
        // are measured as well, since the list grows back with them.
        for (std::size_t count = 0; count < keys.size(); ++count)
            press(Qt::Key_Backspace, {});
        return longest;
    }

    Hold download(int round) {
        versions_page();
        const auto version = Library::big_version(round);
        ui_.fill("Search versions...", QString::fromStdString(version));
        // Found while nothing is being measured, after the search has narrowed the list to this
        // round's version. The rest that follows lets the list settle.
        const auto install = centre_of(ui_.find(QString::fromStdString("version " + version + " > Install")));
        rest();

        // Empty until the installation of this very version ends; the end of any other task is
        // passed over. It thus serves both as the sign that the work is done and as its result.
        std::optional<bool> succeeded;
        QObject receiver;
        ui_.backend().on<app::event::TaskFinished>(&receiver, [&](const app::event::TaskFinished& task) {
            if (task.kind == app::TaskKind{app::TaskKind::OneClickInstall, version})
                succeeded = task.succeeded;
        });
        const auto hold = longest_hold([&] { click(ui_, install); }, [&] { return succeeded.has_value(); });
        if (!*succeeded)
            fail("Installing {} failed", version);
        // The files of earlier rounds are still there, so round 1 expects at least 8,000. There
        // may be more, from assets outside the bench's own.
        if (const auto files = count_files(ui_.paths().internal / "assets" / "objects");
            files < static_cast<std::size_t>(downloaded_files) * static_cast<std::size_t>(round + 1))
            fail("Only {} files were downloaded", files);
        ui_.fill("Search versions...", "");
        return hold;
    }

    static std::size_t count_files(const fs::path& folder) {
        std::size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator{folder})
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // Goes to another page first, so that the click really opens the home page in every round.
    Hold open_home() {
        ui_.front().navigate(gui::route::Versions{});
        ui_.wait_for(QString::fromStdString("version " + Library::big_version(rounds() - 1)));
        rest();
        const auto home = centre_of(ui_.find("sidebar > Home"));
        return longest_hold(
            [&] { click(ui_, home); },
            [&] { return ui_.shows("cards > Instance 1") && ui_.shows("cards > Instance 10"); });
    }

    Hold open_content() {
        ui_.front().navigate(gui::route::Instance{"i000"});
        ui_.click("instanceTabs > Info");
        rest();
        const auto tab = centre_of(ui_.find("instanceTabs > Content"));
        return longest_hold([&] { click(ui_, tab); },
                            [&] { return ui_.shows("Package 000") && ui_.shows("Package 001"); });
    }

    /// Whether the console shows its last line.
    bool at_end() { return ui_.property("consoleLines", "atYEnd").toBool(); }

    /// The console of an instance's page.
    QAbstractItemModel& console(const std::string& id) {
        // The rest lets the page finish before the caller measures. The model still belongs to the
        // view; callers only borrow it.
        ui_.front().navigate(gui::route::Instance{id});
        ui_.click("instanceTabs > Console");
        rest();
        return *ui_.property("consoleLines", "model").value<QAbstractItemModel*>();
    }

    Hold open_log() {
        auto& lines = console("i000");
        auto& view = ui_.find("instanceConsole");
        // The names of the logs may arrive after the page does, and the large log can only be
        // chosen once it is listed.
        test::wait_until([&] { return view.property("logNames").toStringList().contains(big_log); });
        // Back to the game's output, which there is none of.
        QMetaObject::invokeMethod(&view, "logChosen", Q_ARG(QString, ""));
        // Without this a second round would begin with all rows still shown, and `done` would hold
        // before the log was read again.
        test::wait_until([&] { return lines.rowCount() == 0; });
        rest();
        // Having all rows is not enough: the view must also have scrolled to the last one.
        const auto hold =
            longest_hold([&] { QMetaObject::invokeMethod(&view, "logChosen", Q_ARG(QString, big_log)); },
                         [&] { return lines.rowCount() == all_rows && at_end(); });
        return hold;
    }

    Hold filter_log() {
        open_log();
        auto& lines = *ui_.property("consoleLines", "model").value<QAbstractItemModel*>();
        Hold longest;
        // The counts are 5,000, 45,000, 450,000 and 500,001. Each differs from the one before, so
        // `done` cannot hold until the new filter has taken effect. The empty last line has no
        // level and is counted only under "All".
        for (const auto& [filter, rows] : {std::pair{"Error", log_lines / 100},
                                           {"Warning", log_lines / 10 - log_lines / 100},
                                           {"Info", log_lines - log_lines / 10},
                                           {"All", all_rows}}) {
            longest = longer(longest,
                             longest_hold([&, level = filter] { lines.setProperty("filter", level); },
                                          [&, count = rows] { return lines.rowCount() == count; }));
        }
        return longest;
    }

    Hold copy_log() {
        open_log();
        auto& lines = dynamic_cast<gui::ConsoleModel&>(
            *ui_.property("consoleLines", "model").value<QAbstractItemModel*>());
        bool copied = false;
        // Disconnected below, because the handler writes to the local `copied` while the model
        // lives on after this call.
        const auto connection = QObject::connect(&lines, &gui::ConsoleModel::copied, [&] { copied = true; });
        const auto hold = longest_hold(
            [&] {
                // The selection must be made first, as the next line reads its two ends.
                lines.selectAll();
                lines.copyRows(lines.selection_first(), lines.selection_last());
            },
            [&] { return copied; });
        QObject::disconnect(connection);
        // 500,001 rows are joined by 500,000 line feeds, so one short row or a cut text shows up
        // here.
        if (QGuiApplication::clipboard()->text().count('\n') != all_rows - 1)
            fail("The clipboard does not hold the whole log");
        return hold;
    }

    /// A game that a plugin started, which writes its output in pieces as fast as it can.
    Hold follow(int round) {
        // Round 0 takes i001. An instance and a file of its own let every round start from an
        // empty console.
        const auto id = fmt::format("i{:03}", round + 1);
        auto& lines = console(id);
        const auto file_name = fmt::format("bench-{}.txt", id);
        const auto output = ui_.paths().stdio / file_name;
        write_file(output, "");
        // Only a living process to register. The bench itself writes the output that the launcher
        // takes for the game's.
        auto game = platform::Child::spawn({.program = "sleep", .arguments = {"1000"}});
        launcher::register_running_instance({.pid = game.id(),
                                             .instance_id = id,
                                             .parent_pid = platform::current_process_id(),
                                             .is_java = false,
                                             .stdout_file = file_name},
                                            ui_.paths(),
                                            ui_.output);
        test::wait_until([&] { return ui_.property("instanceConsole", "loading").toBool(); });
        rest();

        // Declared out here so that the action returns at once and the writing goes on beside the
        // event loop. It joins when the function ends, before `output`, which it uses by
        // reference, is destroyed.
        std::jthread writer;
        const auto hold = longest_hold(
            [&] {
                writer = std::jthread{[&] {
                    constexpr int pieces = 100;
                    for (int piece = 0; piece < pieces; ++piece) {
                        // The stream is a temporary, closed at the end of the statement, so each
                        // piece of 5,000 lines has reached the file before the pause.
                        std::ofstream{output, std::ios::app | std::ios::binary}
                            << log_text(log_lines / pieces, piece * log_lines / pieces);
                        std::this_thread::sleep_for(10ms);
                    }
                }};
            },
            [&] { return lines.rowCount() == all_rows && at_end(); });
        game.kill();
        game.wait();
        return hold;
    }

    /// The program's processor time, of all its threads, per 1,000 lines that a game writes while its console
    /// follows it, once it has written `so_far`.
    double following_cost(const std::string& id, int so_far) {
        constexpr int pieces = 30;
        constexpr int piece_lines = 1'000;
        const auto file_name = fmt::format("bench-{}.txt", id);
        const auto output = ui_.paths().stdio / file_name;
        // The earlier output is written before the game is registered, so the console meets it as
        // one existing text.
        write_file(output, log_text(so_far));
        auto& lines = console(id);
        auto game = platform::Child::spawn({.program = "sleep", .arguments = {"1000"}});
        launcher::register_running_instance({.pid = game.id(),
                                             .instance_id = id,
                                             .parent_pid = platform::current_process_id(),
                                             .is_java = false,
                                             .stdout_file = file_name},
                                            ui_.paths(),
                                            ui_.output);
        const auto rows_for = [&](int written) { return written + 1; };
        // Reading the earlier output has to be over before the clock starts, or its cost would be
        // charged to the new lines.
        test::wait_until([&] { return lines.rowCount() == rows_for(so_far); });
        rest();
        // User and system time together. This includes the bench's own writing and polling, but
        // both calls of `following_cost` write the same number of new lines.
        const auto processor_time = [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const auto seconds = [](const timeval& time) {
                return double(time.tv_sec) + double(time.tv_usec) / 1e6;
            };
            return seconds(usage.ru_utime) + seconds(usage.ru_stime);
        };
        const auto before = processor_time();
        for (int piece = 0; piece < pieces; ++piece) {
            std::ofstream{output, std::ios::app | std::ios::binary}
                << log_text(piece_lines, so_far + piece * piece_lines);
            // Waits for every piece, so that the console takes in 30 separate additions and cannot
            // read several at once.
            test::wait_until(
                [&] { return lines.rowCount() == rows_for(so_far + (piece + 1) * piece_lines); });
        }
        const auto spent = processor_time() - before;
        game.kill();
        game.wait();
        // Seconds become milliseconds, and a piece is exactly 1,000 lines: 0.06 s over 30 pieces
        // is 2 ms. Changing `piece_lines` would need this changed too.
        return spent * 1e3 / pieces;
    }

    std::FILE* figures_;
    std::vector<std::string> chosen_;
    // Must stay above `ui_`, which is bound to a member of it; members are initialised in the
    // order of their declaration.
    Library library_;
    test::TestApp& ui_ = library_.ui;
};

} // namespace
} // namespace zorv::bench

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is constructed, so both variables are set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    const QGuiApplication application{argc, argv};
    // The launcher talks on standard output, and the figures would be lost in that.
    auto* figures = fdopen(dup(STDOUT_FILENO), "w");
    // Comes after `dup`, which has kept the real output for `figures`. From here on, whatever is
    // printed to standard output is dropped.
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    try {
        // The exit status tells whether all measured targets were met, and the arguments after the
        // program's name are the chosen parts.
        return zorv::bench::Bench{figures, {argv + 1, argv + argc}}.meets_targets() ? EXIT_SUCCESS
                                                                                    : EXIT_FAILURE;
    } catch (const std::exception&) {
        fmt::print(stderr, "{}\n", zorv::Error::current().report());
        return EXIT_FAILURE;
    }
}
