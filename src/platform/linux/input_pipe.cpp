#include "platform/input_pipe.h"

#include "platform/failure.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zorv::platform {

InputPipe::InputPipe(const fs::path& input_file) : entry_{entry_for(input_file)} {
    if (::mkfifo(entry_.c_str(), 0600) != 0)
        throw_last_error(entry_);
    // The child is a writer too, or the first writer to close would end its input.
    reader_ = Handle{::open(entry_.c_str(), O_RDWR | O_CLOEXEC)};
    if (!reader_)
        throw_last_error(entry_);
}

Pipe InputPipe::connect(const fs::path& input_file) {
    const auto entry = entry_for(input_file);
    Handle writer{::open(entry.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!writer && errno == ENXIO)
        throw_error(std::errc::broken_pipe, entry.native());
    if (!writer)
        throw_last_error(entry);
    return Pipe{std::move(writer)};
}

} // namespace zorv::platform
