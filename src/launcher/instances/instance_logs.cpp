#include "launcher/instances/instance_logs.h"

#include "base/archive.h"
#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "launcher/instances/instance.h"
#include "platform/file_system.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>
#include <array>
#include <set>

namespace zorv::launcher {
namespace {

constexpr std::string_view current_log = "latest.log";

/// Empty when the plugin takes no part in the hook.
template <class Argument, class Result>
Result ask_logging_plugin(const Instance& instance, const plugin::Hook<Argument, Result>& hook,
                          const Argument& argument, const plugin::PluginManager& plugins, const Job& job) {
    const auto& id = *instance.config.custom_logging_plugin;
    const auto call = [&] { return plugins.call_on(id, hook, argument, job); };
    // A call that fails names the plugin and the step itself; only a plugin that is not there needs the step.
    auto handle = plugins.has_plugin(id) ? call() : with_context("Plugin hook failed", call);
    return handle ? handle->result(job) : Result{};
}

std::vector<std::string> list_archived_logs(const fs::path& folder) {
    std::set<std::pair<std::chrono::system_clock::time_point, std::string>> oldest_first;
    for (const auto& entry : fs::directory_iterator{folder}) {
        auto name = path_text(entry.path().filename());
        ignore_failure("a log that vanishes while the folder is listed is not listed", [&] {
            if (contains(name, ".log.gz") && platform::entry_kind(entry.path()) == platform::EntryKind::File)
                oldest_first.emplace(platform::creation_time(entry.path()), std::move(name));
        });
    }

    std::vector<std::string> names;
    names.reserve(oldest_first.size() + 1);
    // The game's current log, or the last run's: after a crash, the one to read.
    if (platform::entry_kind(folder / current_log) == platform::EntryKind::File)
        names.emplace_back(current_log);
    for (const auto& [created, name] : oldest_first)
        names.push_back(name);
    return names;
}

/// How large the archived log is once inflated, so that room for a small one stays small: its gzip trailer
/// says, but only modulo 4 GiB and only of its last member, so a trailer that says less than the archive
/// could hold, stored as it came, is not believed.
std::uint64_t inflated_size_hint(platform::File& file) {
    const auto size = file.size();
    std::uint64_t stated = 0;
    if (size >= 4) {
        std::array<char, 4> trailer{};
        file.seek(size - 4);
        if (file.read(trailer) == trailer.size())
            for (std::size_t at = trailer.size(); at-- > 0;)
                stated = stated << 8 | static_cast<unsigned char>(trailer[at]);
        file.seek(0);
    }
    // Stored, deflate adds a few bytes to each 64 KiB, and gzip a header and a trailer.
    return stated + stated / 1024 + 64 >= size ? stated : UINT64_MAX;
}

} // namespace

std::vector<std::string> list_instance_logs(const Instance& instance, const plugin::PluginManager& plugins,
                                            const Job& job) {
    if (instance.config.custom_logging_plugin)
        return ask_logging_plugin(
            instance, plugin::hooks::get_instance_logs, {instance.id, instance.config}, plugins, job);
    if (!instance.game_dir || !path_exists(*instance.game_dir / "logs"))
        return {};
    return with_context("Failed to read logs directory",
                        [&] { return list_archived_logs(*instance.game_dir / "logs"); });
}

BoundedText read_instance_log(const Instance& instance, const std::string& log_id,
                              const plugin::PluginManager& plugins, const Job& job, std::uint64_t most) {
    if (instance.config.custom_logging_plugin) {
        auto text = ask_logging_plugin(
            instance, plugin::hooks::get_instance_log, {instance.id, log_id, instance.config}, plugins, job);
        // Shown as the game's own are, whatever the plugin gives.
        TextTail tail{most, text.size()};
        tail.append(text);
        text = {};
        return std::move(tail).take();
    }
    if (!instance.game_dir)
        return {};

    const fs::path file = safe_join(*instance.game_dir / "logs", log_id);
    if (std::error_code ignored; !fs::is_regular_file(file, ignored))
        throw Error{"Log is not a file"};
    auto opened = with_context("Failed to open log file", [&] {
        return throwing_error([&] { return platform::File{file, platform::OpenMode::Read}; });
    });
    if (!log_id.ends_with(".gz"))
        return with_context("Failed to read log", [&] { return read_text_tail(opened, most); });
    // Inflated as it is read, and only its end kept, so that no size of log holds more than the bound.
    return with_context("Failed to read archived log", [&] {
        TextTail tail{most, inflated_size_hint(opened)};
        inflate_gzip(opened, [&](std::string_view piece) {
            // A long log takes seconds to inflate, and the player may have moved on.
            throw_if_cancelled(job.stop);
            tail.append(piece);
        });
        return std::move(tail).take();
    });
}

std::optional<std::string> current_log_digest(const Instance& instance,
                                              std::chrono::system_clock::time_point started) {
    if (instance.config.custom_logging_plugin || !instance.game_dir)
        return std::nullopt;
    const auto file = *instance.game_dir / "logs" / current_log;
    std::optional<std::string> digest;
    ignore_failure("a run whose log cannot be read is told to have written none", [&] {
        // Some file systems keep modification times to two seconds.
        constexpr auto granularity = std::chrono::seconds{2};
        const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(file));
        if (platform::entry_kind(file) == platform::EntryKind::File && written + granularity >= started)
            digest = hex_digest_of_file(DigestKind::Sha256, file);
    });
    return digest;
}

std::optional<std::string> find_log_by_digest(const Instance& instance, const std::string& digest) {
    if (instance.config.custom_logging_plugin || !instance.game_dir)
        return std::nullopt;
    const auto folder = *instance.game_dir / "logs";
    if (!path_exists(folder))
        return std::nullopt;
    auto names = list_archived_logs(folder);
    // The newest are the likeliest.
    std::ranges::reverse(names);
    if (!names.empty() && names.back() == current_log)
        std::rotate(names.begin(), names.end() - 1, names.end());
    for (const auto& name : names) {
        std::optional<std::string> found;
        ignore_failure("a log that cannot be read is not the one looked for", [&] {
            const auto file = folder / name;
            std::string held;
            if (name == current_log) {
                held = hex_digest_of_file(DigestKind::Sha256, file);
            } else {
                // Inflated a piece at a time: an archived log may be of any size.
                platform::File opened{file, platform::OpenMode::Read};
                Digest inflated{DigestKind::Sha256};
                inflate_gzip(opened, [&](std::string_view piece) { inflated.update(piece); });
                held = inflated.hex();
            }
            if (held == digest)
                found = name;
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

} // namespace zorv::launcher
