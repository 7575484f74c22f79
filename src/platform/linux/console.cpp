#include "platform/console.h"

#include "platform/linux/descriptor.h"

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace zorv::platform {
namespace {

void write_all(int stream, std::string_view text) {
    while (!text.empty()) {
        const auto count = uninterrupted([&] { return ::write(stream, text.data(), text.size()); });
        if (count <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

} // namespace

void prepare_console() {
    ignore_broken_pipes();
    // A standard stream that is closed would lend its number to one of the player's files.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(stream, F_GETFD) == -1)
            ::open("/dev/null", O_RDWR);
}

void write_standard_output(std::string_view text) {
    write_all(STDOUT_FILENO, text);
}

void write_standard_error(std::string_view text) {
    write_all(STDERR_FILENO, text);
}

} // namespace zorv::platform
