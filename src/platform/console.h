#pragma once

#include <string_view>

namespace zorv::platform {

/// Call first in `main`. Lets a windowed program write to the console that it was started from, and
/// keeps a closed pipe from ending the program.
void prepare_console();

/// Write UTF-8 unbuffered, and drop what cannot be written: there is nowhere left to report that.
void write_standard_output(std::string_view text);
void write_standard_error(std::string_view text);

} // namespace zorv::platform
