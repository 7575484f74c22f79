#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv::platform {

enum class ArchiveKind { Zip, TarGz };

enum class ScriptKind {
    Windows, ///< Batch files and PowerShell.
    Posix,   ///< `sh`.
};

/// The processor that this program was built for.
#if defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view architecture = "aarch64";
#else
inline constexpr std::string_view architecture = "x86_64";
#endif

/// What differs between the two systems as plain data. Code takes a `const System&`, so that a test
/// on either system can check the behaviour of both.
struct System {
    /// The name in the game's rules and natives maps, in the Java vendors' queries and for plugins.
    std::string_view name;
    std::string_view display_name;
    /// The key of a library's natives map that is tried before `name`.
    std::string_view natives_key;
    std::string_view classpath_separator;
    std::string_view executable_suffix;
    ArchiveKind java_archive;
    /// Without a leading full stop.
    std::string_view java_archive_extension;
    /// Where Java installations for all users lie.
    std::string_view java_folder;
    std::string_view root_folder;
    ScriptKind scripts;
    /// File names ignore case, and devices, streams and trailing full stops give some a meaning.
    bool windows_names;
    /// What a started program can be given, in the system's own characters less the closing NUL: its whole
    /// command line, as a program and as a batch file (0 where the system sets no such limit), and any one
    /// argument or `NAME=value`.
    std::size_t longest_command_line;
    std::size_t longest_batch_command_line;
    std::size_t longest_text;
    /// Whether those characters are UTF-16 units rather than bytes.
    bool counts_utf16;
    /// Whether the system keeps the authorities that TLS trusts itself, rather than in files.
    bool keeps_trusted_authorities;
    /// Of this machine on either system, and a value that tests can swap for another's.
    std::string_view architecture = platform::architecture;
};

inline constexpr System windows_system{
    .name = "windows",
    .display_name = "Windows",
    .natives_key = "natives-windows",
    .classpath_separator = ";",
    .executable_suffix = ".exe",
    .java_archive = ArchiveKind::Zip,
    .java_archive_extension = "zip",
    .java_folder = "C:/Program Files/Java",
    .root_folder = "C:\\",
    .scripts = ScriptKind::Windows,
    .windows_names = true,
    .longest_command_line = 32'766,
    // cmd.exe's own, which is less.
    .longest_batch_command_line = 8'191,
    .longest_text = 32'766,
    .counts_utf16 = true,
    .keeps_trusted_authorities = true,
};

inline constexpr System linux_system{
    .name = "linux",
    .display_name = "Linux",
    .natives_key = "natives-linux",
    .classpath_separator = ":",
    .executable_suffix = "",
    .java_archive = ArchiveKind::TarGz,
    .java_archive_extension = "tar.gz",
    .java_folder = "/usr/lib/jvm",
    .root_folder = "/",
    .scripts = ScriptKind::Posix,
    .windows_names = false,
    // The arguments and environment together may fill a quarter of the stack, which only the kernel knows.
    .longest_command_line = 0,
    .longest_batch_command_line = 0,
    .longest_text = 131'071,
    .counts_utf16 = false,
    .keeps_trusted_authorities = false,
};

/// The system that this program was built for.
const System& host_system();

struct SystemVersion {
    std::string version; ///< Such as "11 (22631)" or "12 (6.1.0-18-amd64)".
    std::string edition; ///< Such as "Windows 10 Pro"; empty when unknown.
};

SystemVersion system_version();

/// Whether this Windows program runs under Wine, whose drivers draw only some of what Windows draws.
bool runs_under_wine();

/// Maps large blocks apart always, so that freeing one gives its memory back. To be called before any thread
/// starts.
void tune_allocator();

/// Makes room at once for the descriptors that the program will hold at most, such as a batch's connections,
/// work files and folders. To be called before any thread starts: growing the table later, with threads
/// running, waits for the kernel to see that none of them reads the old one, which held up a first install's
/// transfers for some milliseconds each time.
void reserve_descriptors();

/// Gives the system back the pages that the allocator's heaps hold freed. Each thread that transfers has a
/// heap of its own, which spares them a lock for each block, and each heap keeps what was freed in it; a
/// little after a large piece of work, what they keep would otherwise add up to megabytes.
void release_free_memory();

} // namespace zorv::platform
