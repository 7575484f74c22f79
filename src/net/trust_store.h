#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>

struct x509_store_st;

namespace zorv::net {

/// The certificate authorities of `SSL_CERT_FILE`, else of the system. Reading a bundle takes many times
/// as long as a handshake, and curl would do it for every handle; this does it once, at the first handshake.
class TrustStore {
public:
    /// Makes the handle verify servers against this store, which must outlive it.
    void attach(CURL* handle);

private:
    static CURLcode on_new_connection(CURL* handle, void* ssl_context, void* self);

    std::once_flag loaded_;
    std::shared_ptr<x509_store_st> store_;
};

} // namespace zorv::net
