/*
 * Serves the queries for log files and live game output. Those on an instance's stored logs load
 * the configuration anew, take that one instance out of it and pass it on to the launcher's log
 * functions. Live output needs no configuration: it waits on the instances object that the context
 * shares, until the job is stopped. Logs of the launcher itself are read here, under the same
 * bound as an instance's.
 */
#include "app/ops/logs.h"

#include "app/context.h"
#include "app/log_files.h"
#include "base/files.h"
#include "base/text.h"
#include "launcher/instances/instance_logs.h"

namespace zorv::app {
namespace {

launcher::Instance load_instance(const std::string& id, const Context& context) {
    // The configuration is a temporary that ends with this statement, so the entry is extracted
    // and owned here; a reference into the map would dangle.
    auto found = context.load_config().instances.extract(id);
    if (!found)
        fail("Instance not found");
    return std::move(found.mapped());
}

} // namespace

std::vector<std::string> FetchInstanceLogs::run(Context& context) const {
    return launcher::list_instance_logs(load_instance(id, context), context.back.plugins, context.job);
}

BoundedText FetchInstanceLog::run(Context& context) const {
    return launcher::read_instance_log(load_instance(id, context), log, context.back.plugins, context.job);
}

std::optional<std::string> FindRunLog::run(Context& context) const {
    return launcher::find_log_by_digest(load_instance(id, context), digest);
}

LiveOutput FetchInstanceOutput::run(Context& context) const {
    return context.back.instances.await_output(id, known, context.job.stop);
}

std::vector<std::string> FetchGlobalLogs::run(Context& context) const {
    std::vector<std::string> names;
    for (const auto& path : list_gui_logs(context.paths.logs))
        names.push_back(path_text(path.filename()));
    return names;
}

BoundedText FetchGlobalLog::run(Context& context) const {
    using platform::OpenMode;
    if (name) {
        auto file = throwing_error([&] {
            return platform::File{safe_join(context.paths.gui_logs, *name), OpenMode::Read};
        });
        return read_text_tail(file, launcher::whole_log_bound);
    }
    // Not the newest log, which may be that of a launcher started later.
    auto file = throwing_error(
        [&] { return platform::File::try_open(context.back.logger.run_log(), OpenMode::Read); });
    if (!file)
        fail("No log available");
    return read_text_tail(*file, launcher::whole_log_bound);
}

} // namespace zorv::app
