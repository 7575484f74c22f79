#include "base/error.h"
#include "base/json/form.h"
#include "launcher/instances/instance.h"
#include "launcher/instances/lockfile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace zorv;
using namespace zorv::launcher;

/// No such folder exists, so nothing is ever deleted, and links cannot lead anywhere.
const Instance& instance() {
    static const Instance instance = [] {
        Instance made{.id = "fuzzed", .game_dir = fs::path{"/nonexistent-zorv-game"}};
        made.config.datapack_folder = "datapacks";
        return made;
    }();
    return instance;
}

/// What a lock file gives up to be deleted lies directly in an addon folder of the game, under its name.
void check_released(std::span<const ReleasedFile> released) {
    const fs::path& game = *instance().game_dir;
    for (const auto& file : released) {
        if (!is_placed_addon_file(file, instance()))
            continue;
        const auto path = to_path(file.path).lexically_normal();
        const auto name = to_utf8(path.filename());
        const bool is_named = !file.kind || name == file.file_name;
        if (!is_named || !is_inside(path, game) || !is_inside(path.parent_path(), game))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    InstanceLockfileContents contents;
    try {
        contents = json::read_text<InstanceLockfileContents>(text);
    } catch (const Error&) {
        return 0;
    }
    // What is read is written back; that text reads again as the same contents.
    const auto written = json::to_text(contents);
    if (json::to_text(json::read_text<InstanceLockfileContents>(written)) != written)
        std::abort();

    // Each package's addons, then the modpack's, are given up as an update would give them up.
    auto remaining = contents;
    for (const auto& [key, package] : contents.packages)
        check_released(remaining.remove_package(key));
    check_released(remaining.replace_modpack_addons({}));
    std::vector<ReleasedFile> untyped;
    for (const auto& addon : contents.addons)
        for (const auto& file : addon.files)
            untyped.push_back({file});
    check_released(untyped);
    return 0;
}
