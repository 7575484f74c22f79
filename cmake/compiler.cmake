set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

set(ZORV_SANITIZERS "" CACHE STRING "The value of -fsanitize, if any")

find_program(ZORV_CCACHE ccache)
if(ZORV_CCACHE AND CMAKE_HOST_UNIX)
    # Or else ccache compiles every source that takes a precompiled header. No source reads the time.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros "${ZORV_CCACHE}")
elseif(ZORV_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ZORV_CCACHE}")
endif()

if(MSVC)
    add_compile_options(/W4 /utf-8 /permissive- /bigobj)
    return()
endif()

# Designated initialisers leave members out on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                    -Wno-missing-field-initializers)
# On in the presets and CI; a distributor with another compiler may meet warnings that we have not.
option(ZORV_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(ZORV_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# Checks the mutexes' annotations (platform/mutex.h). A precompiled header that records no time can be
# cached.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-Wthread-safety "SHELL:-Xclang -fno-pch-timestamp")
endif()

# GCC's optimiser, 12's and 14's alike, raises these three on correct uses of std::string, std::optional and
# std::variant.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-free-nonheap-object)
endif()

# Without futexes its own semaphore loses wake-ups, which hangs the destructor of std::stop_callback.
if(MINGW AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_definitions(_GLIBCXX_USE_POSIX_SEMAPHORE=1)
endif()

# A fast linker. Not mold 1.10, whose programs now and then fail to start: it can place the start of the
# read-only part after relocation on a page that it does not map.
find_program(ZORV_LLD ld.lld)
if(ZORV_LLD AND NOT WIN32)
    add_link_options(-fuse-ld=lld)
endif()

if(ZORV_SANITIZERS)
    add_compile_options(-fsanitize=${ZORV_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # A sanitized program reports as it ends, so it ends as exit does.
    add_compile_definitions(ZORV_SANITIZED)
    add_link_options(-fsanitize=${ZORV_SANITIZERS})
endif()
