// Stands in for Java where no real JVM can run the game's stand-in: it reads a JVM's options, refusing a VM
// option that HotSpot does not know as a JVM does, then behaves as Game.java does, and as Loader.java before
// it when that is the main class.

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process_table.h"
#include "platform/system.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace zorv::platform;

// Names the variable that `java_program` sets to the test program's process id before a launch on
// Windows; `test_process` reads it back here, so both sides must use the same name.
constexpr std::string_view test_process_variable = "ZORV_TEST_PROCESS";

// Tests pick reports out of the output by "label: ", so each label used here is part of what
// `GameReport::all` expects.
void say(const std::string& label, const std::string& text) {
    write_standard_output(label + ": " + text + "\n");
}

// Keeps empty parts: "a::b" split at ":" gives "a", "" and "b", and an empty text gives one empty
// part. The separator must not be empty, or `start` would never advance.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        // Without a further separator `end` is npos, and the huge count that results is cut by
        // `substr` to what is left, so the last part needs no case of its own.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + separator.size();
    }
}

/// The test program that started the launch, whose end Windows marks by no removal: a folder that a running
/// program works in cannot be removed there.
std::optional<std::pair<ProcessId, std::optional<std::uint64_t>>> test_process() {
    const auto id = environment_variable(test_process_variable);
    // Gives nothing when the variable is unset or the process has already ended;
    // `exit_when_removed` then watches the folder alone.
    const auto found = id ? find_process(static_cast<ProcessId>(std::stoul(*id))) : std::nullopt;
    if (!found)
        return std::nullopt;
    // The start time goes with the id because a system may give the id of an ended process to a
    // new one, which would otherwise pass for the test program.
    return std::pair{static_cast<ProcessId>(std::stoul(*id)), found->start_time};
}

/// Games outlive their launcher; this keeps one from outliving its test's temporary folder, or its test.
void exit_when_removed(const fs::path& directory) {
    // The test program is looked up here, on the calling thread, so its start time is recorded
    // before the polling begins. The thread is detached because the main thread may be blocked
    // reading input, and nothing ever joins it; returning from `main` ends it with the process.
    std::thread{[directory, test = test_process()] {
        const auto test_runs = [&] {
            const auto found = test ? find_process(test->first) : std::nullopt;
            return !test || (found && found->start_time == test->second);
        };
        // The overload with an error code does not throw on a failed look: it returns false, so a
        // folder that cannot be examined counts as removed. Throwing on this thread would
        // terminate the program in another way.
        for (std::error_code ignored; fs::exists(directory, ignored) && test_runs();)
            std::this_thread::sleep_for(std::chrono::milliseconds{100});
        // Ends the process at once from this thread, without running static destructors while the
        // main thread may still be using what they destroy.
        std::_Exit(1);
    }}.detach();
}

/// Java's own reading of an argument file: words apart by white space, quotes around blanks, and in quotes a
/// backslash before the character that it keeps, or the line break, tab or form feed that "n", "r", "t" or
/// "f" name. A line break ends a word even in quotes.
std::vector<std::string> argument_file_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from `word` being empty, so that a pair of quotes with nothing between them still
    // gives an empty word.
    bool in_word = false;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        // A backslash is special only inside quotes. The text "C:\\my games" in quotes, with its
        // two backslashes, gives the one word C:\my games, while outside quotes a backslash is
        // kept as it stands.
        if (quote != 0 && character == '\\' && at + 1 < text.size()) {
            const char escaped = text[++at];
            word += escaped == 'n'   ? '\n'
                    : escaped == 'r' ? '\r'
                    : escaped == 't' ? '\t'
                    : escaped == 'f' ? '\f'
                                     : escaped;
        } else if (quote != 0 && (character == '\n' || character == '\r')) {
            // The quote is dropped together with the word, so what follows the break is read as
            // unquoted. With a Windows line ending the carriage return ends the word, and the line
            // feed after it is mere white space that adds no second one.
            words.push_back(std::exchange(word, {}));
            in_word = false;
            quote = 0;
        } else if (quote != 0 && character == quote) {
            quote = 0;
        } else if (quote == 0 && (character == '"' || character == '\'')) {
            quote = character;
            in_word = true;
        } else if (quote == 0 && std::isspace(static_cast<unsigned char>(character))) {
            if (in_word)
                words.push_back(std::exchange(word, {}));
            in_word = false;
        } else {
            word += character;
            in_word = true;
        }
    }
    // The last word needs no white space after it, and a quote left open at the end of the text
    // still yields its word.
    if (in_word)
        words.push_back(word);
    return words;
}

/// The name of the HotSpot option that follows "-XX:", without its sign or value.
std::string vm_option_name(std::string_view option) {
    // For "+UseG1GC" this gives "UseG1GC", and for "MaxGCPauseMillis=50" it gives
    // "MaxGCPauseMillis". Without "=", `find` returns npos and the whole option is kept.
    auto name = option.substr(0, option.find('='));
    if (name.starts_with('+') || name.starts_with('-'))
        name.remove_prefix(1);
    return std::string{name};
}

/// The HotSpot options that games are given; a JVM refuses to start with any other.
bool is_known_vm_option(std::string_view name) {
    // The comparison is exact and sees names without sign or value. An option that games come to
    // be given has to be added here, or `main` ends with status 1 before it prints "ready".
    constexpr std::string_view known[] = {"G1HeapRegionSize",
                                          "G1NewSizePercent",
                                          "G1ReservePercent",
                                          "HeapDumpOnOutOfMemoryError",
                                          "HeapDumpPath",
                                          "MaxGCPauseMillis",
                                          "UnlockExperimentalVMOptions",
                                          "UseG1GC"};
    return std::ranges::find(known, name) != std::end(known);
}

/// As Game.java's death when told "fail": an exception deep in its calls, whose trace goes to standard error.
[[noreturn]] void fail_deeply() {
    // Innermost frame first, as Java prints a trace: the heading, the throwing call, 40 repeated
    // calls and `main` make 43 lines.
    std::string trace = "Exception in thread \"main\" java.lang.IllegalStateException: told to fail\n";
    trace += "\tat standin.Game.failDeeply(Game.java:76)\n";
    for (int depth = 0; depth < 40; ++depth)
        trace += "\tat standin.Game.failDeeply(Game.java:75)\n";
    trace += "\tat standin.Game.main(Game.java:62)\n";
    write_standard_error(trace);
    std::_Exit(1);
}

/// With each "@file" before the main class replaced by the file's words, as Java 9 and later do.
std::vector<std::string> expanded(const std::vector<std::string>& arguments) {
    std::vector<std::string> result;
    // Looks at the last word of the result, not of the input, so a "-cp" that ends an argument
    // file also claims the argument after that file as its value.
    const auto takes_value = [&] {
        return !result.empty() &&
               (result.back() == "-cp" || result.back() == "-classpath" || result.back() == "--class-path");
    };
    auto argument = arguments.begin();
    // Stops at the main class, since what follows belongs to the game. From "-cp", "a.jar",
    // "standin.Game", "@x" the second is the value of "-cp", the third ends the loop, and "@x" is
    // passed on unexpanded.
    for (; argument != arguments.end(); ++argument) {
        if (argument->starts_with('@')) {
            std::ifstream file{to_path(argument->substr(1)), std::ios::binary};
            for (auto& word : argument_file_words({std::istreambuf_iterator<char>{file}, {}}))
                result.push_back(std::move(word));
            continue;
        }
        const bool is_main_class = !argument->starts_with('-') && !takes_value();
        result.push_back(*argument);
        if (is_main_class)
            break;
    }
    // `argument` still points at the main class, which is already in the result, so copying starts
    // one past it. If the loop ran to the end there is nothing left to copy, and stepping past the
    // end would be invalid.
    if (argument != arguments.end())
        result.insert(result.end(), argument + 1, arguments.end());
    return result;
}

// Computed here from the standard's steps; `report_resources` uses it to print the lowercase
// hexadecimal digest of each file.
std::string sha1(const std::string& bytes) {
    std::array<std::uint32_t, 5> state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string message = bytes + '\x80';
    // Fills up to 56 bytes modulo 64, leaving room for the eight length bytes. A 55-byte input is
    // 56 long with its marker and needs no zeros; a 56-byte input is 57 long, gets 63 zeros and so
    // spills into a second block.
    message.append((120 - message.size() % 64) % 64, '\0');
    // The length is that of the input in bits, not of the padded message, and goes in with its
    // highest byte first.
    for (int shift = 56; shift >= 0; shift -= 8)
        message += static_cast<char>(static_cast<std::uint64_t>(bytes.size()) * 8 >> shift);
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 80> words{};
        for (std::size_t i = 0; i < 16; ++i)
            for (std::size_t byte = 0; byte < 4; ++byte)
                words[i] = words[i] << 8 | static_cast<unsigned char>(message[block + i * 4 + byte]);
        for (std::size_t i = 16; i < 80; ++i)
            words[i] = std::rotl(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
        auto [a, b, c, d, e] = state;
        for (std::size_t i = 0; i < 80; ++i) {
            const auto [f, k] = i < 20   ? std::pair{(b & c) | (~b & d), 0x5A827999U}
                                : i < 40 ? std::pair{b ^ c ^ d, 0x6ED9EBA1U}
                                : i < 60 ? std::pair{(b & c) | (b & d) | (c & d), 0x8F1BBCDCU}
                                         : std::pair{b ^ c ^ d, 0xCA62C1D6U};
            const auto next = std::rotl(a, 5) + f + e + k + words[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = next;
        }
        state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
    }
    std::string hex;
    for (const auto word : state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += "0123456789abcdef"[word >> shift & 15];
    return hex;
}

/// Where versions before 1.6 read their sounds from: each file as "resource: NAME SHA1".
/// The game's folder, as its arguments name it.
fs::path game_dir_of(const std::vector<std::string>& game_arguments, const fs::path& directory) {
    // The first "--gameDir" counts. If it is missing, or is the last argument and so has no value,
    // the working directory is used instead.
    const auto option = std::find(game_arguments.begin(), game_arguments.end(), "--gameDir");
    return option != game_arguments.end() && option + 1 != game_arguments.end() ? to_path(option[1])
                                                                                : directory;
}

std::uint32_t crc32_of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFF'FFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // `0U - (crc & 1U)` is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB8'8320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// Bytes above `count` are dropped: 0x1234 with a count of 2 adds 0x34 and then 0x12. `stored_gzip`
// relies on this when it passes the complement of a block's size, whose upper bits are all set.
void append_little_endian(std::string& bytes, std::uint32_t value, int count) {
    for (int byte = 0; byte < count; ++byte)
        bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
}

/// A gzip stream of stored blocks, which any reader inflates: no compressor is needed to stand in.
std::string stored_gzip(std::string_view text) {
    // The length is given because the header contains zero bytes, at the first of which a plain
    // string literal would be cut off.
    std::string packed{"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10};
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes, and the last one is marked with 1. A text of 70000
    // bytes becomes blocks of 65535 and 4465. The body runs at least once, so an empty text still
    // gets the final block that the format requires.
    do {
        const auto size = std::min<std::size_t>(text.size() - at, 0xFFFF);
        packed += static_cast<char>(at + size == text.size() ? 1 : 0);
        // The size is followed by its complement, by which a reader checks it: a block of 5 bytes
        // has 05 00 FA FF.
        append_little_endian(packed, static_cast<std::uint32_t>(size), 2);
        append_little_endian(packed, static_cast<std::uint32_t>(~size), 2);
        packed.append(text.substr(at, size));
        at += size;
    } while (at < text.size());
    // The trailer covers the uncompressed text: its checksum, then its length modulo 2^32.
    append_little_endian(packed, crc32_of(text), 4);
    append_little_endian(packed, static_cast<std::uint32_t>(text.size()), 4);
    return packed;
}

/// As Game.java's: the last run's log, compressed under the day's date and the first number free.
void archive_last_log(const fs::path& logs) {
    const auto last = logs / "latest.log";
    if (!fs::is_regular_file(last))
        return;
    std::ifstream read{last, std::ios::binary};
    const std::string text{std::istreambuf_iterator<char>{read}, {}};
    // Closed before the removal below, since Windows would refuse to delete a file that is still
    // open here.
    read.close();
    const auto now = std::time(nullptr);
    std::array<char, 16> day{};
    std::strftime(day.data(), day.size(), "%Y-%m-%d", std::localtime(&now));
    fs::path archive;
    // The condition assigns `archive` on each turn, so it holds the first free name when the loop
    // ends. If numbers 1 and 2 are taken for the day, the log goes to number 3.
    for (int number = 1;
         fs::exists(archive = logs / (std::string{day.data()} + "-" + std::to_string(number) + ".log.gz"));
         ++number) {
    }
    std::ofstream{archive, std::ios::binary} << stored_gzip(text);
    fs::remove(last);
}

void report_resources(const std::vector<std::string>& game_arguments, const fs::path& directory) {
    const auto resources = game_dir_of(game_arguments, directory) / "resources";
    if (!fs::is_directory(resources))
        return;
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator{resources}) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file{entry.path(), std::ios::binary};
        // Names are relative to `resources` and use "/" on both systems, so a test can expect the
        // same line everywhere.
        auto name = to_utf8(entry.path().lexically_relative(resources));
        std::replace(name.begin(), name.end(), static_cast<char>(fs::path::preferred_separator), '/');
        lines.push_back(name + " " + sha1({std::istreambuf_iterator<char>{file}, {}}));
    }
    // Directory iteration has no fixed order; sorting makes the report repeatable.
    std::sort(lines.begin(), lines.end());
    for (const auto& line : lines)
        say("resource", line);
}

} // namespace

int main(int argc, char** argv) {
    prepare_console();
    const auto arguments = expanded(program_arguments(argc, argv));
    std::string classpath;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> memory;
    auto argument = arguments.begin();
    // Leaves `argument` at the main class, or at the end if there is none. Options that match no
    // branch are skipped without a word.
    for (; argument != arguments.end() && argument->starts_with('-'); ++argument) {
        // Takes the value along, as it does not start with "-" and would otherwise pass for the
        // main class. A "-cp" with nothing after it is skipped, and the launch then fails for want
        // of a main class.
        if ((*argument == "-cp" || *argument == "-classpath" || *argument == "--class-path") &&
            argument + 1 != arguments.end()) {
            classpath = *++argument;
        } else if (argument->starts_with("-XX:") &&
                   !is_known_vm_option(vm_option_name(argument->substr(4)))) {
            write_standard_error("Unrecognized VM option '" + vm_option_name(argument->substr(4)) +
                                 "'\nError: Could not create the Java Virtual Machine.\n"
                                 "Error: A fatal exception has occurred. Program will exit.\n");
            return 1;
        } else if (argument->starts_with("-Xms") || argument->starts_with("-Xmx")) {
            memory.push_back(*argument);
        } else if (argument->starts_with("-D")) {
            // Splits at the first "=", so a value may contain more of them: "-Da=b=c" gives "a"
            // and "b=c". A property without "=" is not reported.
            if (const auto equals = argument->find('='); equals != std::string::npos)
                properties.emplace_back(argument->substr(2, equals - 2), argument->substr(equals + 1));
        }
    }
    if (argument == arguments.end()) {
        write_standard_error("Error: no main class\n");
        return 1;
    }
    // The increment happens whatever the class is, and moves `argument` to the first of the game's
    // own arguments.
    if (*argument++ == "standin.Loader")
        say("loader", "started");

    const auto directory = fs::current_path();
    for (auto rest = argument; rest != arguments.end(); ++rest)
        say("argument", *rest);
    for (const auto& entry : split(classpath, host_system().classpath_separator))
        say("classpath", entry);
    // `regex_match` needs the whole name to fit, so "minecraft.launcher.brand" is shown and
    // "os.name" is not.
    const std::regex shown{R"((standin|log4j|minecraft)\..*|java\.library\.path)"};
    for (const auto& [name, value] : properties)
        if (std::regex_match(name, shown))
            say("property", std::string{name}.append("=").append(value));
    for (const auto& [name, value] : environment_variables())
        if (name.starts_with("STAND_IN_"))
            say("environment", std::string{name}.append("=").append(value));
    for (const auto& option : memory)
        say("memory", option);
    say("directory", to_utf8(directory));
    const std::vector<std::string> game_arguments{argument, arguments.end()};
    const auto logs = game_dir_of(game_arguments, directory) / "logs";
    // Must precede "ready" and any "log" command: a test that has waited for "ready" finds the
    // earlier log archived, and new lines start a fresh latest.log.
    archive_last_log(logs);
    report_resources(game_arguments, directory);
    // Comes after all the reports, so whoever has seen this line can read them complete.
    write_standard_output("ready\n");
    if (std::find(argument, arguments.end(), "--exit") != arguments.end())
        return 0;

    // From here on the game waits for input that may never come, so the watch has to be running
    // first.
    exit_when_removed(directory);
    const std::regex exit_line{"exit( (\\d+))?"};
    for (std::string line; std::getline(std::cin, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        // Echoed before it is acted on, so "fail" and "exit" show up in the output too.
        say("echo", line);
        if (line == "fail")
            fail_deeply();
        if (line.starts_with("log ")) {
            fs::create_directories(logs);
            std::ofstream{logs / "latest.log", std::ios::binary | std::ios::app} << line.substr(4) << '\n';
        }
        // "exit" ends with status 0 and "exit 3" with status 3. The whole line must fit, so "exit
        // now" is merely echoed.
        if (std::smatch found; std::regex_match(line, found, exit_line))
            return found[2].matched ? std::stoi(found[2].str()) : 0;
    }
    return 0;
}
