#pragma once

#include "platform/handle.h"
#include "platform/pipe.h"
#include "platform/utf8.h"

namespace zorv::platform {

/// A standard input that any launcher process can write to, any number of times, for as long as the
/// child lives; the child never sees its end. It is known by the path of the game's input file, which
/// is itself not touched. Create one, spawn a child with it, and drop it.
class InputPipe {
public:
    explicit InputPipe(const fs::path& input_file);

    /// Opens the pipe for writing; fails when its child is gone.
    static Pipe connect(const fs::path& input_file);
    /// Whether one was created for this file, which is not so for a game that a plugin started.
    static bool exists(const fs::path& input_file);
    /// Removes what the pipe left on disk, if anything.
    static void remove(const fs::path& input_file);

private:
    friend class Child;

    static fs::path entry_for(const fs::path& input_file);
    /// Windows only, like `writer_`: a FIFO's one descriptor is both ends.
    void park_writer_in(const Handle& process) const;

    fs::path entry_;
    Handle reader_;
    Handle writer_;
};

} // namespace zorv::platform
