// Preloaded into a program, this counts the steps by which it changes the disk. A moment chosen by the clock
// would almost never fall between two renames; one chosen among these steps does as often as anywhere else.
//
//     SABOTAGE_KILL_AT=N    SIGKILL before step N, or halfway through it if it is a write
//     SABOTAGE_FULL_AT=N    from step N on, the disk is full
//
// A program that gets to its end prints "steps: N" on standard error, whether it ends as exit does or without
// the destructors of its libraries.

#undef _FORTIFY_SOURCE

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<long> steps{0};
long kill_at = LONG_MAX;
long full_at = LONG_MAX;
pid_t program = 0;
using End = void (*)(int);
End real_exit = nullptr;
End real_quick_exit = nullptr;

[[gnu::constructor]] void read_orders() {
    if (const char* step = std::getenv("SABOTAGE_KILL_AT"))
        kill_at = std::atol(step);
    if (const char* step = std::getenv("SABOTAGE_FULL_AT"))
        full_at = std::atol(step);
    // The game and the plugins are not on trial.
    unsetenv("LD_PRELOAD");
    program = getpid();
    // Looked up now: a child between its fork and its exec may call only what is safe after a fork.
    real_exit = reinterpret_cast<End>(dlsym(RTLD_NEXT, "_exit"));
    real_quick_exit = reinterpret_cast<End>(dlsym(RTLD_NEXT, "_Exit"));
}

void report() {
    std::fprintf(stderr, "steps: %ld\n", steps.load());
}

[[gnu::destructor]] void report_at_exit() {
    report();
}

template <class Result, class... Arguments>
Result really(const char* name, Arguments... arguments) {
    return reinterpret_cast<Result (*)(Arguments...)>(dlsym(RTLD_NEXT, name))(arguments...);
}

/// Whether there is room for this step.
bool take_step() {
    const long step = steps++;
    if (step >= kill_at)
        kill(getpid(), SIGKILL);
    return step < full_at;
}

template <class Result = int>
Result needing_room(const char* name, auto... arguments) {
    if (take_step())
        return really<Result>(name, arguments...);
    errno = ENOSPC;
    return -1;
}

int needing_no_room(const char* name, auto... arguments) {
    take_step();
    return really<int>(name, arguments...);
}

bool exists(const char* path) {
    return access(path, F_OK) == 0;
}

[[noreturn]] void report_and_end(End end, int status) {
    // A child between its fork and its exec is not the program, and its line would be read as the program's.
    if (getpid() == program)
        report();
    end(status);
    __builtin_unreachable();
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    if ((flags & O_CREAT) == 0)
        return really<int>("open", path, flags);
    va_list rest;
    va_start(rest, flags);
    const auto mode = va_arg(rest, mode_t);
    va_end(rest);
    return exists(path) ? needing_no_room("open", path, flags, mode)
                        : needing_room("open", path, flags, mode);
}

ssize_t write(int file, const void* bytes, size_t count) {
    if (struct stat status{}; fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        return really<ssize_t>("write", file, bytes, count);
    const bool is_last = steps + 1 == kill_at || steps + 1 == full_at;
    return needing_room<ssize_t>("write", file, bytes, is_last ? (count + 1) / 2 : count);
}

ssize_t copy_file_range(int from, off64_t* from_offset, int to, off64_t* to_offset, size_t count,
                        unsigned flags) {
    return needing_room<ssize_t>("copy_file_range", from, from_offset, to, to_offset, count, flags);
}

int fsync(int file) {
    return needing_room("fsync", file);
}

int mkdir(const char* path, mode_t mode) noexcept {
    return exists(path) ? really<int>("mkdir", path, mode) : needing_room("mkdir", path, mode);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) noexcept {
    return needing_room("linkat", from_folder, from, to_folder, to, flags);
}

int rename(const char* from, const char* to) noexcept {
    return needing_no_room("rename", from, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) noexcept {
    return needing_no_room("renameat2", from_folder, from, to_folder, to, flags);
}

int remove(const char* path) noexcept {
    return needing_no_room("remove", path);
}

int unlinkat(int folder, const char* path, int flags) noexcept {
    return needing_no_room("unlinkat", folder, path, flags);
}

// Ends that skip the destructors. The system's headers declare both as not returning.
void _exit(int status) {
    report_and_end(real_exit, status);
}

void _Exit(int status) noexcept {
    report_and_end(real_quick_exit, status);
}
}
