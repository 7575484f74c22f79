/*
 * Makes a symbolic link to a file and turns the system's refusal into false, while any other
 * failure still reaches the test as an exception.
 */
#include "support/platform/links.h"

#include "platform/file_system.h"

namespace zorv::test {

bool try_link_file(const std::filesystem::path& target, const std::filesystem::path& link) {
    try {
        platform::create_symbolic_link(target, link);
        return true;
    } catch (const std::system_error& error) {
        if (platform::is_link_refusal(error.code()))
            return false;
        throw;
    }
}

} // namespace zorv::test
