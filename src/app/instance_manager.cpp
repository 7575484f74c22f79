#include "app/instance_manager.h"

#include "base/error.h"
#include "base/parallel.h"
#include "base/safe_paths.h"
#include "common/output.h"
#include "platform/mutex.h"

#include <vector>

namespace zorv::app {
namespace {

constexpr std::chrono::milliseconds refresh_period{75};

/// Counts as one who waits for an output, so that it is read.
class Watching {
public:
    Watching() = default;
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
    ~Watching() { set(nullptr); }

    void set(std::shared_ptr<GameOutput> output) {
        if (output == output_)
            return;
        if (output_)
            output_->watch(-1);
        output_ = std::move(output);
        if (output_)
            output_->watch(1);
    }
    const std::shared_ptr<GameOutput>& get() const { return output_; }

private:
    std::shared_ptr<GameOutput> output_;
};

} // namespace

void InstanceManager::watch(LauncherOutput& output) {
    // A registry that cannot be read lists no games rather than keep the player out of the launcher; the
    // warning names the file and what to do with it.
    warn_on_failure(output, "Failed to create running instance manager", [&] {
        auto games = with_context("Failed to open running instance registry",
                                  [&] { return launcher::read_running_instances(paths_); });
        const MutexLock lock{mutex_};
        games_ = std::move(games);
    });
    watcher_ = std::jthread{[this](const std::stop_token& stop) {
        try {
            for (;;) {
                pause_for(refresh_period, stop);
                ignore_failure("the running games are looked at again at the next turn",
                               [this] { refresh(); });
            }
        } catch (const Error&) {
            // Only a cancellation gets here, since `ignore_failure` keeps every other failure: the program is
            // closing.
        }
    }};
}

void InstanceManager::refresh() {
    MutexLock lock{mutex_};
    auto games = launcher::refresh_running_instances(games_, paths_);
    const bool changed = games != games_;
    games_ = std::move(games);
    // Kept while the game runs, for the next look. A look that has one keeps it for the game's last words.
    std::erase_if(outputs_, [this](const auto& entry) ZORV_REQUIRES(mutex_) {
        return !entry.second->is_in_use() && std::ranges::none_of(games_, [&](const auto& game) {
            return game.stdout_file == entry.first;
        });
    });
    std::vector<std::shared_ptr<GameOutput>> wanted;
    for (const auto& [file, output] : outputs_)
        if (output->wants_reading())
            wanted.push_back(output);
    lock.unlock();

    for (const auto& output : wanted)
        ignore_failure("the look that waits for it reads the file itself, and says what is wrong",
                       [&] { output->read(safe_join(paths_.stdio, output->file())); });
    if (!changed)
        return;
    announce();
    notify_changed_();
}

launcher::RunningInstances InstanceManager::get_running_instances() const {
    const MutexLock lock{mutex_};
    return games_;
}

std::optional<launcher::RunningInstanceEntry>
InstanceManager::find_running(std::string_view instance_id) const {
    for (const auto& game : get_running_instances())
        if (game.matches(instance_id))
            return game;
    return std::nullopt;
}

void InstanceManager::follow(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    followed_[pid] = false;
}

launcher::OutputSink InstanceManager::follow_output(const launcher::RunningInstanceEntry& game) {
    const MutexLock lock{mutex_};
    if (!game.stdout_file)
        return {};
    auto output = output_of(*game.stdout_file);
    output->follow();
    // Its last copy goes with the follower, which is when the output may be read by others again.
    const std::shared_ptr<GameOutput> following{output.get(),
                                                [output](GameOutput*) { output->end_follow(); }};
    return [following](std::string_view piece, bool restarted) { following->add(piece, restarted); };
}

void InstanceManager::note_kill(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    if (const auto found = followed_.find(pid); found != followed_.end())
        found->second = true;
}

bool InstanceManager::take_kill(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    const auto node = followed_.extract(pid);
    return !node.empty() && node.mapped();
}

LiveOutput InstanceManager::await_output(std::string_view instance_id, const LiveOutput& known,
                                         const std::stop_token& stop) {
    Watching watched;
    MutexLock lock{mutex_};
    for (;;) {
        throw_if_cancelled(stop);
        const auto seen = announced_;
        // A game's last words may come after it has left the registry.
        const auto game =
            std::ranges::find_if(games_, [&](const auto& entry) { return entry.matches(instance_id); });
        const auto file = game != games_.end() ? game->stdout_file.value_or("") : known.file;
        if (file.empty())
            watched.set(nullptr);
        else if (known.source && known.file == file)
            watched.set(known.source);
        else
            watched.set(output_of(file));

        if (const auto output = watched.get()) {
            lock.unlock();
            with_context("Failed to read output file",
                         [&] { output->read(safe_join(paths_.stdio, output->file())); });
            auto news = output->news_since(known);
            lock.lock();
            if (news) {
                news->source = output;
                return *std::move(news);
            }
        }
        announcement_.wait(lock, stop, [&]() ZORV_REQUIRES(mutex_) { return announced_ != seen; });
    }
}

std::shared_ptr<GameOutput> InstanceManager::output_of(const std::string& file) {
    auto& output = outputs_[file];
    if (!output)
        output = std::make_shared<GameOutput>(file, [this] { announce(); });
    return output;
}

void InstanceManager::announce() {
    {
        const MutexLock lock{mutex_};
        ++announced_;
    }
    announcement_.notify_all();
}

} // namespace zorv::app
