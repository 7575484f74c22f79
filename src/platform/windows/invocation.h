#pragma once

#include "platform/process.h"

namespace zorv::platform {

/// A command in the three texts that `CreateProcess` takes.
struct Invocation {
    std::wstring application;
    std::wstring command_line;
    std::wstring environment;
};

/// Finds the program and quotes each argument so that it arrives unchanged, through `cmd.exe` too when the
/// program is a batch file.
Invocation invocation_of(const Command& command);

} // namespace zorv::platform
