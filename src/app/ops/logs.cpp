#include "app/ops/logs.h"

#include "app/context.h"
#include "app/log_files.h"
#include "base/files.h"
#include "base/parallel.h"
#include "base/text.h"
#include "launcher/instances/logs.h"

namespace zorv::app {
namespace {

constexpr std::chrono::milliseconds output_poll_period{100};

launcher::Instance load_instance(const std::string& id, const Context& context) {
    auto found = context.load_config().instances.extract(id);
    if (!found)
        fail("Instance not found");
    return std::move(found.mapped());
}

std::shared_ptr<platform::File> open_output(const std::string& file_name, const Paths& paths) {
    auto file = platform::File::try_open(safe_join(paths.stdio, file_name), platform::OpenMode::Read);
    return file ? std::make_shared<platform::File>(*std::move(file)) : nullptr;
}

std::optional<LiveOutput> read_news(const std::string& file_name, const LiveOutput& known,
                                    const Paths& paths) {
    const bool same_file = file_name == known.file && known.source;
    const auto file = same_file ? known.source : open_output(file_name, paths);
    if (!file)
        return std::nullopt;
    const auto size = file->size();
    const bool continues = same_file && known.size <= size;
    if (continues && known.size == size)
        return std::nullopt;

    const auto start = continues ? known.size : 0;
    std::string news(size - start, '\0');
    file->seek(start);
    std::size_t filled = 0;
    while (const auto count = file->read(std::span{news}.subspan(filled)))
        filled += count;
    news.resize(filled);
    return LiveOutput{.file = file_name,
                      .size = start + filled,
                      .news = std::make_shared<const std::string>(std::move(news)),
                      .restarted = !continues,
                      .source = file};
}

} // namespace

std::vector<std::string> FetchInstanceLogs::run(Context& context) const {
    return launcher::list_instance_logs(load_instance(id, context), context.back.plugins, context.job);
}

std::string FetchInstanceLog::run(Context& context) const {
    return launcher::read_instance_log(load_instance(id, context), log, context.back.plugins, context.job);
}

LiveOutput FetchInstanceOutput::run(Context& context) const {
    for (bool is_first_look = !known.source;; is_first_look = false) {
        if (!is_first_look)
            pause_for(output_poll_period, context.job.stop);
        // A game's last words may come after it has left the registry.
        const auto game = context.back.instances.find_running(id);
        const auto file = game ? game->stdout_file.value_or("") : known.file;
        if (file.empty())
            continue;
        const auto read = [&] { return read_news(file, known, context.paths); };
        if (auto news = with_context("Failed to read output file", read))
            return *std::move(news);
    }
}

std::vector<std::string> FetchGlobalLogs::run(Context& context) const {
    std::vector<std::string> names;
    for (const auto& path : list_gui_logs(context.paths.logs))
        names.push_back(path_text(path.filename()));
    return names;
}

std::string FetchGlobalLog::run(Context& context) const {
    if (name)
        return to_valid_utf8(read_file(safe_join(context.paths.gui_logs, *name)));
    // Not the newest log, which may be that of a launcher started later.
    auto text = read_file_if_present(context.back.logger.run_log());
    if (!text)
        fail("No log available");
    return to_valid_utf8(*text);
}

} // namespace zorv::app
