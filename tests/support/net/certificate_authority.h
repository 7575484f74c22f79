#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct evp_pkey_st;
struct ssl_ctx_st;
struct x509_st;

namespace zorv::test {

/// What is wrong with the certificate that a host shows.
enum class CertificateFault {
    None,
    OtherHost,   ///< It names another host.
    Expired,     ///< It ended yesterday.
    NotYetValid, ///< It begins tomorrow.
    SelfSigned,  ///< It vouches for itself, and no authority for it.
};

/// Vouches for any host. Its key is never written anywhere, so trust in it ends with it.
class CertificateAuthority {
public:
    CertificateAuthority();

    /// What a client must trust.
    std::string certificate_pem() const;
    /// What a TLS server needs to pass for `host`, with the fault that it was told of for it.
    std::shared_ptr<ssl_ctx_st> server_context(const std::string& host) const;
    /// From now on `host` shows a certificate with `fault`. Copies share it.
    void spoil(const std::string& host, CertificateFault fault);

private:
    struct Faults {
        std::mutex mutex;
        std::map<std::string, CertificateFault> of_host;
    };

    CertificateFault fault_of(const std::string& host) const;

    std::shared_ptr<evp_pkey_st> key_;
    std::shared_ptr<evp_pkey_st> server_key_;
    std::shared_ptr<x509_st> certificate_;
    std::shared_ptr<Faults> faults_ = std::make_shared<Faults>();
};

} // namespace zorv::test
