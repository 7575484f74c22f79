/*
 * Finds and deletes the pipe entry that sits beside an input file.
 */
#include "platform/input_pipe.h"

#include "platform/file_system.h"

namespace zorv::platform {

fs::path InputPipe::entry_for(const fs::path& input_file) {
    // For `run/input` this is `run/input.pipe`, in the same folder.
    return fs::path{input_file} += ".pipe";
}

bool InputPipe::exists(const fs::path& input_file) {
    return entry_kind(entry_for(input_file)) != EntryKind::Missing;
}

void InputPipe::remove(const fs::path& input_file) {
    std::error_code ignored;
    fs::remove(entry_for(input_file), ignored);
}

} // namespace zorv::platform
