/*
 * Loads a shared library from bytes in memory, on Linux only, and calls a function in it. The
 * bytes come from a small library that lies beside the test program, and failures must name what
 * was asked for.
 */
#ifdef __linux__

#include "platform/library_image.h"

#include "platform/environment.h"
#include "platform/file.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

namespace zorv::platform {
namespace {

using testing::HasSubstr;

std::vector<std::byte> probe_image() {
    File file{executable_path().parent_path() / "platform_library_probe.so", OpenMode::Read};
    std::vector<std::byte> image(file.size());
    image.resize(file.read({reinterpret_cast<char*>(image.data()), image.size()}));
    return image;
}

TEST(LibraryImage, LoadsALibraryFromItsBytesAndCallsIt) {
    const auto image = probe_image();
    auto* library = load_library_image(image, "probe");
    // The cast must match the function's real signature, int with no parameters, as nothing checks
    // it.
    auto* answer = reinterpret_cast<int (*)()>(library_function(library, "probe", "zorv_probe_answer"));
    EXPECT_EQ(answer(), 42);
}

TEST(LibraryImage, NamesTheLibraryThatCannotBeLoadedOrLacksAFunction) {
    // A page of one repeated byte lacks the ELF signature that a Linux library starts with.
    const std::vector<std::byte> garbage(4096, std::byte{0x5a});
    try {
        load_library_image(garbage, "garbled-window");
        ADD_FAILURE() << "Bytes that are no library were loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("garbled-window"));
    }

    // The vector of bytes is gone after this statement, yet the library is still used below.
    auto* library = load_library_image(probe_image(), "probe");
    try {
        library_function(library, "probe", "zorv_no_such_function");
        ADD_FAILURE() << "A missing function was found";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("zorv_no_such_function"));
    }
}

} // namespace
} // namespace zorv::platform

#endif
