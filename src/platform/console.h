#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zorv::platform {

/// Call first in `main`. Lets a windowed program write to the console that it was started from, and
/// keeps a closed pipe from ending the program.
void prepare_console();

/// Call last in `main`, once all that the program writes is written: ends it with `status`, its standard
/// streams flushed, without the destructors of its globals, which gave memory, threads and handles back one
/// by one for milliseconds where the system takes them back at once. Built with a sanitizer, it ends as
/// `exit` does, since the sanitizers report then.
[[noreturn]] inline void end_program(int status) {
#ifdef ZORV_SANITIZED
    std::exit(status);
#else
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

/// Write UTF-8 unbuffered, and drop what cannot be written: there is nowhere left to report that.
void write_standard_output(std::string_view text);
void write_standard_error(std::string_view text);

} // namespace zorv::platform
