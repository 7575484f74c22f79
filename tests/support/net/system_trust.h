#pragma once

#include <memory>
#include <string>

namespace zorv::test {

/// Puts an authority in the store of authorities that this system's programs trust, for as long as it lives.
/// Only Wine's store may be changed so: Linux's are files of the system's, and Windows asks the user.
class SystemTrust {
public:
    /// Whether this system lets a test change its store.
    static bool is_possible();

    /// `certificate_pem` is the authority's certificate. Throws where it cannot be added.
    explicit SystemTrust(const std::string& certificate_pem);
    SystemTrust(const SystemTrust&) = delete;
    SystemTrust& operator=(const SystemTrust&) = delete;
    ~SystemTrust();

private:
    struct Entry;
    std::unique_ptr<Entry> entry_;
};

} // namespace zorv::test
