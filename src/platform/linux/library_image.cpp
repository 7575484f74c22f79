#include "platform/library_image.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"

#include <dlfcn.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace zorv::platform {
namespace {

// Linux 6.3 on may refuse to run code from a memory file that was not made for it.
#ifdef MFD_EXEC
constexpr unsigned int may_run_code = MFD_EXEC;
#else
constexpr unsigned int may_run_code = 0x10U;
#endif

[[noreturn]] void throw_loader_error(const std::string& name) {
    const char* reason = ::dlerror();
    throw std::runtime_error{name + ": " + (reason ? reason : "the system's loader refused it")};
}

} // namespace

void* load_library_image(std::span<const std::byte> image, const std::string& name) {
    int file = ::memfd_create(name.c_str(), MFD_CLOEXEC | may_run_code);
    // Older systems know no such flag, and run code from any memory file.
    if (file < 0 && errno == EINVAL)
        file = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (file < 0)
        throw_last_error(name);
    if (!write_whole(file, {reinterpret_cast<const char*>(image.data()), image.size()})) {
        const auto error = last_error();
        ::close(file);
        throw std::system_error{error, name};
    }
    // The descriptor stays open with the library: the loader knows a library by its path, and would take a
    // later one whose descriptor reused the number for this one.
    void* library = ::dlopen(("/proc/self/fd/" + std::to_string(file)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ::close(file);
        throw_loader_error(name);
    }
    return library;
}

void* library_function(void* library, const std::string& name, const char* symbol) {
    ::dlerror();
    void* function = ::dlsym(library, symbol);
    if (!function)
        throw_loader_error(name);
    return function;
}

} // namespace zorv::platform
