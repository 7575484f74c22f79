/*
 * Reads and changes the process environment, and finds the program's own path and arguments. Both
 * ways of reading variables pass through `is_unicode`, and what is not valid UTF-8 is treated as
 * unset.
 */
#include "platform/environment.h"

#include "platform/failure.h"

#include <cstdlib>
#include <locale>
#include <unistd.h>
#include <utility>

namespace zorv::platform {
namespace {

bool is_unicode(std::string_view bytes) {
    const auto& decoder =
        std::use_facet<std::codecvt<char32_t, char8_t, std::mbstate_t>>(std::locale::classic());
    const std::u8string text(bytes.begin(), bytes.end());
    std::mbstate_t state{};
    // `length` stops at the first malformed sequence, so a smaller count means bad bytes: the two
    // bytes of `é` count 2 of 2, but `a` followed by 0xFF counts 1 of 2.
    return std::cmp_equal(decoder.length(state, text.data(), text.data() + text.size(), text.size()),
                          text.size());
}

} // namespace

std::optional<std::string> environment_variable(std::string_view name) {
    const char* value = std::getenv(std::string{name}.c_str());
    if (!value || !is_unicode(value))
        return std::nullopt;
    return value;
}

std::vector<std::pair<std::string, std::string>> environment_variables() {
    std::vector<std::pair<std::string, std::string>> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        // Splits at the first `=`, so `A=b=c` gives `A` and `b=c`.
        if (const auto end = text.find('='); end != std::string_view::npos && is_unicode(text))
            variables.emplace_back(text.substr(0, end), text.substr(end + 1));
    }
    return variables;
}

void set_environment_variable(std::string_view name, std::optional<std::string_view> value) {
    const std::string key{name};
    // No value removes the variable, while an empty one sets it to nothing.
    if ((value ? ::setenv(key.c_str(), std::string{*value}.c_str(), 1) : ::unsetenv(key.c_str())) != 0)
        throw_last_error(name);
}

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
    if (argc < 1)
        return {};
    return {argv + 1, argv + argc};
}

fs::path executable_path() {
    return fs::read_symlink("/proc/self/exe");
}

} // namespace zorv::platform
