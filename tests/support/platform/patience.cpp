/*
 * Bounds the waits of tests by one limit, read afresh from the environment at each call. The waits
 * for an exit code and for the end of a pipe throw once that limit passes, while
 * give_up_on_the_program prints the same message and aborts.
 */
#include "support/platform/patience.h"

#include "platform/environment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zorv::test {
namespace {

std::string gave_up_on(std::string_view what) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience()).count();
    return "Gave up after " + std::to_string(seconds) + " s waiting for " + std::string{what};
}

} // namespace

std::chrono::milliseconds patience() {
    const auto set = platform::environment_variable("ZORV_TEST_PATIENCE").value_or("");
    int seconds = 0;
    // An unset variable becomes empty text, which from_chars rejects, so it gives 60 s as "abc",
    // "0" and "-5" do. "90s" gives 90, since what follows the digits is not looked at.
    if (std::from_chars(set.data(), set.data() + set.size(), seconds).ec != std::errc{} || seconds <= 0)
        seconds = 60;
    return std::chrono::seconds{seconds};
}

void give_up(std::string_view what) {
    throw std::runtime_error{gave_up_on(what)};
}

int exit_code_of(platform::Child& child, std::string_view what) {
    const auto code = child.wait_for(patience());
    if (!code)
        give_up(what);
    return *code;
}

std::string read_to_end(platform::Pipe& pipe, std::string_view what) {
    using namespace std::chrono;
    // One deadline spans all the reads, so a program that keeps writing little by little cannot
    // extend the wait.
    const auto deadline = steady_clock::now() + patience();
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left =
            std::max(duration_cast<milliseconds>(deadline - steady_clock::now()), milliseconds{0});
        const auto count = pipe.read_for(buffer, left);
        if (!count)
            give_up(what);
        if (*count == 0)
            return text;
        text.append(buffer.data(), *count);
    }
}

void give_up_on_the_program(std::string_view what) {
    std::fprintf(stderr, "%s\n", gave_up_on(what).c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace zorv::test
