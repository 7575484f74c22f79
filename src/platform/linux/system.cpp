#include "platform/system.h"

#include <fstream>
#include <malloc.h>
#include <sys/utsname.h>

namespace zorv::platform {
namespace {

std::string release_field(const std::string& key) {
    std::ifstream file{"/etc/os-release"};
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key + '='))
            continue;
        auto value = line.substr(key.size() + 1);
        const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'');
        return quoted ? value.substr(1, value.size() - 2) : value;
    }
    return {};
}

} // namespace

const System& host_system() {
    return linux_system;
}

bool runs_under_wine() {
    return false;
}

SystemVersion system_version() {
    utsname names{};
    ::uname(&names);
    const std::string kernel = names.release;
    // Rolling distributions have no version of their own.
    const auto release = release_field("VERSION_ID");
    return {.version = release.empty() ? kernel : release + " (" + kernel + ")",
            .edition = release_field("PRETTY_NAME")};
}

void limit_allocator_heaps() {
// glibc's; other C libraries have no such heaps.
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 8);
    // Once set, the size from which a block is mapped apart stays put. glibc would raise it to the size of
    // each such block freed, after which the next ones (documents, a parser's buffers) came from those heaps
    // and stayed there, freed, as megabytes. Below a megabyte, the transfers' own blocks would each be mapped
    // and unmapped, which cost a first install a tenth more processor time.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace zorv::platform
