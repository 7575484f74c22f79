/*
 * Copies text while skipping carriage returns and escape sequences in a single pass.
 */
#include "support/platform/console.h"

#include <algorithm>

namespace zorv::test {

std::string without_control_sequences(std::string_view shown) {
    std::string text;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const char c = shown[at];
        if (c == '\r')
            continue;
        if (c != '\x1b') {
            text += c;
            continue;
        }
        // A control sequence ends with its first letter; an operating system command with BEL.
        if (at + 1 < shown.size() && shown[at + 1] == ']') {
            // Without a BEL, `find` gives `npos`; capping it at the size keeps the loop's
            // increment from wrapping to 0.
            at = std::min(shown.find('\a', at), shown.size());
            continue;
        }
        if (at + 1 < shown.size() && shown[at + 1] != '[') {
            ++at;
            continue;
        }
        // In `ESC[31m` this skips `ESC[`, then the loop stops at `m`, which the outer increment
        // passes.
        at += 2;
        while (at < shown.size() && !(shown[at] >= '@' && shown[at] <= '~'))
            ++at;
    }
    return text;
}

} // namespace zorv::test
