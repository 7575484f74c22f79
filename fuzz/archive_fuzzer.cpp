#include "base/archive.h"
#include "base/error.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool stays_inside(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

/// A folder of its own for each run, beside the one that the archive is extracted into.
struct Scratch {
    fs::path root = fs::temp_directory_path() / ("archive-fuzzer-" + std::to_string(::getpid()));
    fs::path inside = root / "inside";

    Scratch() {
        fs::remove_all(root);
        fs::create_directories(inside);
    }
    ~Scratch() { fs::remove_all(root); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    const Scratch scratch;
    try {
        auto archive = Archive::from_memory(std::string{reinterpret_cast<const char*>(data), size});
        static_cast<void>(archive.entries());
        archive.extract(scratch.inside);
    } catch (const Error&) {
    }

    // Nothing is written beside the folder, and no link leads out of it.
    for (const auto& entry : fs::recursive_directory_iterator{scratch.root}) {
        if (!stays_inside(entry.path(), scratch.inside) && entry.path() != scratch.inside)
            std::abort();
        if (entry.is_symlink()) {
            const auto target = fs::read_symlink(entry.path());
            if (target.is_absolute() || !stays_inside(entry.path().parent_path() / target, scratch.inside))
                std::abort();
        }
    }
    return 0;
}
