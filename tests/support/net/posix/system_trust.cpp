/*
 * Reports that the system's certificate store cannot be changed here, and throws if a caller tries
 * to regardless.
 */
#include "support/net/system_trust.h"

#include <stdexcept>

namespace zorv::test {

struct SystemTrust::Entry {};

bool SystemTrust::is_possible() {
    return false;
}

SystemTrust::SystemTrust(const std::string& /*certificate_pem*/) {
    throw std::logic_error{"This system's store of authorities is not the tests' to change"};
}

SystemTrust::~SystemTrust() = default;

} // namespace zorv::test
