#include "platform/system.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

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

// glibc's; other C libraries have neither call. Each thread keeps its own heap (glibc's default, up to eight
// a processor): eight for all threads saved a little memory, but their locks cost a first install of many
// small files a tenth of its processor time, in waits and wake-ups for nearly each block that curl and
// OpenSSL take.
void tune_allocator() {
#ifdef M_MMAP_THRESHOLD
    // Once set, the size from which a block is mapped apart stays put. glibc would raise it to the size of
    // each such block freed, after which the next ones (documents, a parser's buffers) came from the heaps
    // and stayed there, freed, as megabytes. Below it are the transfers' own blocks, of at most 64 kB, which
    // would each be mapped and unmapped.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void reserve_descriptors() {
    // A table of 1,024 descriptors, as many as the usual limit allows: the kernel never shrinks it.
    constexpr int room = 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const auto highest = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, room)) - 1;
    const int any = ::open("/", O_PATH | O_CLOEXEC);
    if (any < 0)
        return;
    if (const int placed = ::fcntl(any, F_DUPFD_CLOEXEC, highest); placed >= 0)
        ::close(placed);
    ::close(any);
}

void release_free_memory() {
#ifdef M_MMAP_THRESHOLD
    malloc_trim(0);
#endif
}

} // namespace zorv::platform
