#include "net/trust_store.h"

#include "platform/environment.h"

#include <openssl/ssl.h>

namespace zorv::net {
namespace {

/// Empty where the system keeps its authorities elsewhere than in a file, as Windows does.
std::string bundle_file(CURL* handle) {
    if (auto chosen = platform::environment_variable("SSL_CERT_FILE"); chosen && !chosen->empty())
        return *std::move(chosen);
    const char* built_in = nullptr;
    curl_easy_getinfo(handle, CURLINFO_CAINFO, &built_in);
    return built_in ? built_in : "";
}

std::shared_ptr<X509_STORE> load(const std::string& bundle) {
    std::shared_ptr<X509_STORE> store{X509_STORE_new(), X509_STORE_free};
    if (!store || X509_STORE_load_file(store.get(), bundle.c_str()) != 1)
        return nullptr;
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

} // namespace

void TrustStore::attach(CURL* handle) {
    const auto bundle = bundle_file(handle);
    if (bundle.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
    } else if (!std::string_view{curl_version_info(CURLVERSION_NOW)->ssl_version}.starts_with("OpenSSL")) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, bundle.c_str());
    } else {
        curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, on_new_connection);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
}

CURLcode TrustStore::on_new_connection(CURL* handle, void* ssl_context, void* self) {
    auto& trust = *static_cast<TrustStore*>(self);
    std::call_once(trust.loaded_, [&] { trust.store_ = load(bundle_file(handle)); });
    // Not the context's main store, which curl goes on to change.
    const bool attached = trust.store_ && SSL_CTX_set1_verify_cert_store(static_cast<SSL_CTX*>(ssl_context),
                                                                         trust.store_.get()) == 1;
    return attached ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

} // namespace zorv::net
