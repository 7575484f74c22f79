#pragma once

#include <memory>
#include <string>

struct evp_pkey_st;
struct ssl_ctx_st;
struct x509_st;

namespace zorv::test {

/// Vouches for any host. Its key is never written anywhere, so trust in it ends with it.
class CertificateAuthority {
public:
    CertificateAuthority();

    /// What a client must trust.
    std::string certificate_pem() const;
    /// What a TLS server needs to pass for `host`.
    std::shared_ptr<ssl_ctx_st> server_context(const std::string& host) const;

private:
    std::shared_ptr<evp_pkey_st> key_;
    std::shared_ptr<evp_pkey_st> server_key_;
    std::shared_ptr<x509_st> certificate_;
};

} // namespace zorv::test
