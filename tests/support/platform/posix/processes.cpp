#include "support/platform/processes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zorv::test {

namespace fs = std::filesystem;

bool process_is_present(platform::ProcessId id) {
    // A zombie keeps its folder, so that this also tells whether it has been reaped.
    return fs::exists(fs::path{"/proc"} / std::to_string(id));
}

std::vector<platform::ProcessId> child_processes(std::string_view program) {
    std::vector<platform::ProcessId> children;
    const auto parent = std::to_string(::getpid());
    std::error_code ended;
    for (const auto& entry : fs::directory_iterator{"/proc", ended}) {
        // "id (name) state parent ...", where the name may itself hold brackets. A program may change that
        // name, but not the file that it runs.
        std::ostringstream status;
        status << std::ifstream{entry.path() / "stat"}.rdbuf();
        const auto text = status.str();
        const auto close = text.rfind(") ");
        if (close == std::string::npos)
            continue;
        std::istringstream rest{text.substr(close + 2)};
        std::string state;
        std::string parent_id;
        if (!(rest >> state >> parent_id) || parent_id != parent)
            continue;
        // One that has ended and waits to be reaped runs no file any longer.
        const auto file = fs::read_symlink(entry.path() / "exe", ended);
        if (state == "Z" || file.filename() == program)
            children.push_back(
                static_cast<platform::ProcessId>(std::stoul(entry.path().filename().string())));
    }
    return children;
}

std::ptrdiff_t open_handle_count() {
    return std::distance(fs::directory_iterator{"/proc/self/fd"}, {});
}

} // namespace zorv::test
