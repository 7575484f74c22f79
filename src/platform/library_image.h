#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace zorv::platform {

/// Loads a shared library from its bytes in memory, as from a file, and keeps it loaded to the end. Where Qt
/// is a shared library (Linux), the window's code travels so inside the program: the program stays one file
/// that the updater can swap, and a start without a window never loads Qt. `name` names it in errors and to
/// debuggers. Throws `std::system_error` when the system gives no memory file for it, and
/// `std::runtime_error` with the loader's reason when the loader refuses it.
void* load_library_image(std::span<const std::byte> image, const std::string& name);

/// The address of the function `symbol` of a library that `load_library_image` loaded; throws
/// `std::runtime_error` without it.
void* library_function(void* library, const std::string& name, const char* symbol);

} // namespace zorv::platform
