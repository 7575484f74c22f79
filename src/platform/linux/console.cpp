#include "platform/console.h"

#include "platform/linux/descriptor.h"

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace zorv::platform {

void prepare_console() {
    ignore_broken_pipes();
    // A standard stream that is closed would lend its number to one of the player's files.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(stream, F_GETFD) == -1)
            ::open("/dev/null", O_RDWR);
}

void write_standard_output(std::string_view text) {
    write_whole(STDOUT_FILENO, text);
}

void write_standard_error(std::string_view text) {
    write_whole(STDERR_FILENO, text);
}

} // namespace zorv::platform
