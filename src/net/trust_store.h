#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zorv::net {

/// The certificate authorities of `SSL_CERT_FILE` or `SSL_CERT_DIR`, else of the system: its folder of
/// authorities named by their subjects' hashes where it has one, as most Linux systems do, from which OpenSSL
/// reads only what a handshake asks for, else its bundle. Reading a bundle takes many times as long as a
/// handshake, and curl would do it for every handle; this does it once, at the first handshake or ahead of
/// it, and decodes an authority only once a handshake asks for it.
class TrustStore {
public:
    TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;
    ~TrustStore();

    /// Makes the handle verify servers against this store, which must outlive it.
    void attach(CURL* handle);
    /// Starts reading the authorities on a thread of their own, so that the first handshake, which would
    /// otherwise wait for them, finds them read. Once; later calls do nothing.
    void read_ahead();

private:
    struct Authorities;
    /// A bundle, a folder named by subject hashes, or neither where the system keeps its authorities
    /// elsewhere, as Windows does.
    struct Source {
        std::string file;
        std::string folder;
    };

    static Source find_source(CURL* handle);
    static CURLcode on_new_connection(CURL* handle, void* ssl_context, void* self);
    void choose(CURL* handle);
    void load();
    /// Whether `source_`, once chosen, is read into a store of this process's own.
    bool reads_own_store() const;

    /// Chosen for the first handle, since looking costs more than a transfer's other settings.
    std::once_flag chosen_;
    Source source_;
    std::once_flag loaded_;
    std::unique_ptr<Authorities> authorities_;
    std::once_flag reading_started_;
    // Last, so that it has ended before the rest goes.
    std::jthread reading_;
};

} // namespace zorv::net
