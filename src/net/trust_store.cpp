#include "net/trust_store.h"

#include "base/error.h"
#include "base/files.h"
#include "platform/environment.h"
#include "platform/launcher_variables.h"
#include "platform/system.h"
#include "platform/utf8.h"

#include <openssl/asn1t.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace zorv::net {
namespace {

template <class T, void (*free)(T*)>
struct Freeing {
    void operator()(T* value) const { free(value); }
};
using NamePointer = std::unique_ptr<X509_NAME, Freeing<X509_NAME, X509_NAME_free>>;
using CertificatePointer = std::unique_ptr<X509, Freeing<X509, X509_free>>;
using StorePointer = std::unique_ptr<X509_STORE, Freeing<X509_STORE, X509_STORE_free>>;
using MethodPointer = std::unique_ptr<X509_LOOKUP_METHOD, Freeing<X509_LOOKUP_METHOD, X509_LOOKUP_meth_free>>;

/// Whether curl's TLS is OpenSSL's, whose store this can be: other libraries are given the files to read.
bool is_openssl() {
    return std::string_view{curl_version_info(CURLVERSION_NOW)->ssl_version}.starts_with("OpenSSL");
}

std::string chosen(std::string_view variable) {
    return platform::environment_variable(variable).value_or("");
}

std::string curl_default(CURL* handle, CURLINFO what) {
    const char* value = nullptr;
    curl_easy_getinfo(handle, what, &value);
    return value ? value : "";
}

/// Whether the folder holds a name such as `5ad8a5d6.0`: some systems keep only bundles in theirs.
bool is_hashed(const std::string& folder) {
    const auto is_hash_name = [](std::string_view name) {
        const auto is_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
        const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
        return name.size() > 9 && name[8] == '.' && std::all_of(name.begin(), name.begin() + 8, is_hex) &&
               std::all_of(name.begin() + 9, name.end(), is_digit);
    };
    std::error_code error;
    for (std::filesystem::directory_iterator entries{platform::to_path(folder), error}, end;
         !error && entries != end;
         entries.increment(error))
        if (is_hash_name(platform::to_utf8(entries->path().filename())))
            return true;
    return false;
}

// The shape of a certificate as OpenSSL's reader checks it, but with the key left as its bits: decoding the
// key is what costs, and a key that does not decode does not fail that reader either.
struct KeyShape {
    X509_ALGOR* algorithm;
    ASN1_BIT_STRING* key;
};
struct SignedShape {
    ASN1_INTEGER* version;
    ASN1_INTEGER* serial;
    X509_ALGOR* signature;
    X509_NAME* issuer;
    X509_VAL* validity;
    X509_NAME* subject;
    KeyShape* key;
    ASN1_BIT_STRING* issuer_id;
    ASN1_BIT_STRING* subject_id;
    STACK_OF(X509_EXTENSION) * extensions;
};
struct CertificateShape {
    SignedShape* signed_part;
    X509_ALGOR* algorithm;
    ASN1_BIT_STRING* signature;
};

// clang-format off
ASN1_SEQUENCE(KeyShape) = {
    ASN1_SIMPLE(KeyShape, algorithm, X509_ALGOR),
    ASN1_SIMPLE(KeyShape, key, ASN1_BIT_STRING),
} ASN1_SEQUENCE_END(KeyShape)

ASN1_SEQUENCE(SignedShape) = {
    ASN1_EXP_OPT(SignedShape, version, ASN1_INTEGER, 0),
    ASN1_SIMPLE(SignedShape, serial, ASN1_INTEGER),
    ASN1_SIMPLE(SignedShape, signature, X509_ALGOR),
    ASN1_SIMPLE(SignedShape, issuer, X509_NAME),
    ASN1_SIMPLE(SignedShape, validity, X509_VAL),
    ASN1_SIMPLE(SignedShape, subject, X509_NAME),
    ASN1_SIMPLE(SignedShape, key, KeyShape),
    ASN1_IMP_OPT(SignedShape, issuer_id, ASN1_BIT_STRING, 1),
    ASN1_IMP_OPT(SignedShape, subject_id, ASN1_BIT_STRING, 2),
    ASN1_EXP_SEQUENCE_OF_OPT(SignedShape, extensions, X509_EXTENSION, 3),
} ASN1_SEQUENCE_END(SignedShape)

ASN1_SEQUENCE(CertificateShape) = {
    ASN1_SIMPLE(CertificateShape, signed_part, SignedShape),
    ASN1_SIMPLE(CertificateShape, algorithm, X509_ALGOR),
    ASN1_SIMPLE(CertificateShape, signature, ASN1_BIT_STRING),
} ASN1_SEQUENCE_END(CertificateShape)

struct FreeShape {
    void operator()(CertificateShape* shape) const {
        ASN1_item_free(reinterpret_cast<ASN1_VALUE*>(shape), ASN1_ITEM_rptr(CertificateShape));
    }
};
// clang-format on

/// Lets OpenSSL read the certificate's extensions now, while one thread holds it. Left to the handshakes that
/// share it, two at once may both read them, and one then frees what the other is comparing.
void settle(X509* certificate) {
    X509_check_purpose(certificate, -1, 0);
}

/// The subject of a certificate, or null where OpenSSL's reader would refuse the certificate.
NamePointer subject_of(std::string_view der, bool has_trust_settings) {
    const auto* start = reinterpret_cast<const unsigned char*>(der.data());
    const auto* const end = start + der.size();
    const std::unique_ptr<CertificateShape, FreeShape> shape{reinterpret_cast<CertificateShape*>(
        ASN1_item_d2i(nullptr, &start, static_cast<long>(der.size()), ASN1_ITEM_rptr(CertificateShape)))};
    if (!shape)
        return nullptr;
    // As that reader, which takes whatever follows the certificate for what it may be trusted for.
    if (has_trust_settings && start != end) {
        X509_CERT_AUX* const settings = d2i_X509_CERT_AUX(nullptr, &start, end - start);
        if (!settings)
            return nullptr;
        X509_CERT_AUX_free(settings);
    }
    return NamePointer{std::exchange(shape->signed_part->subject, nullptr)};
}

} // namespace

struct TrustStore::Authorities {
    struct Entry {
        std::string der;
        /// A "TRUSTED CERTIFICATE" carries what it may be trusted for after the certificate.
        bool has_trust_settings;
        NamePointer subject;

        CertificatePointer decode() const {
            const auto* start = reinterpret_cast<const unsigned char*>(der.data());
            const auto length = static_cast<long>(der.size());
            return CertificatePointer{has_trust_settings ? d2i_X509_AUX(nullptr, &start, length)
                                                         : d2i_X509(nullptr, &start, length)};
        }
    };

    /// Null if the bundle cannot be read, or holds no authority.
    static std::unique_ptr<Authorities> load(const TrustStore::Source& source);
    static std::unique_ptr<Authorities> load_bundle(const std::string& bundle);

    /// Called by OpenSSL for a name that the store does not hold yet, on any handshake's thread.
    static int look_up(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name, X509_OBJECT* found);

    /// False if the bundle holds anything but plain certificates, or one that cannot be read: it is then left
    /// to OpenSSL's own reader, which trusts what it holds or refuses it whole.
    bool index(const std::string& contents);
    bool start_looking_up();

    // Declared in this order so that the store, which refers to both others, goes first.
    MethodPointer method;
    std::vector<Entry> entries;
    StorePointer store{X509_STORE_new()};
};

std::unique_ptr<TrustStore::Authorities> TrustStore::Authorities::load(const TrustStore::Source& source) {
    if (source.folder.empty())
        return load_bundle(source.file);
    // OpenSSL reads the folder itself, one name at a time as handshakes ask, and settles what it decodes as
    // it does.
    auto authorities = std::make_unique<Authorities>();
    if (!authorities->store || X509_STORE_load_path(authorities->store.get(), source.folder.c_str()) != 1)
        return nullptr;
    X509_STORE_set_flags(authorities->store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    return authorities;
}

// OpenSSL's reader would decode every certificate of the bundle, which took three times as long as indexing
// them by name at the first handshake.
std::unique_ptr<TrustStore::Authorities> TrustStore::Authorities::load_bundle(const std::string& bundle) {
    auto authorities = std::make_unique<Authorities>();
    if (!authorities->store)
        return nullptr;
    std::string contents;
    if (const auto failure = attempt([&] { contents = read_file(platform::to_path(bundle)); })) {
        log_dropped_failure("the transfer fails on a bundle that cannot be used", *failure);
        return nullptr;
    }
    const bool indexed = authorities->index(contents);
    ERR_clear_error();
    if (!indexed)
        authorities->entries.clear();
    if (indexed ? !authorities->start_looking_up()
                : X509_STORE_load_file(authorities->store.get(), bundle.c_str()) != 1)
        return nullptr;
    X509_STORE_set_flags(authorities->store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    // What OpenSSL's reader took in is shared from the first handshake on.
    const auto* const objects = X509_STORE_get0_objects(authorities->store.get());
    for (int index = 0; index < sk_X509_OBJECT_num(objects); ++index)
        if (X509* const certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, index)))
            settle(certificate);
    return authorities;
}

bool TrustStore::Authorities::index(const std::string& contents) {
    const std::unique_ptr<BIO, Freeing<BIO, BIO_free_all>> source{
        BIO_new_mem_buf(contents.data(), static_cast<int>(contents.size()))};
    if (!source)
        return false;
    for (;;) {
        char* raw_name = nullptr;
        char* raw_header = nullptr;
        unsigned char* raw_data = nullptr;
        long length = 0;
        if (PEM_read_bio(source.get(), &raw_name, &raw_header, &raw_data, &length) != 1)
            // Running out of blocks is the one way to end well.
            return ERR_GET_REASON(ERR_peek_last_error()) == PEM_R_NO_START_LINE;
        const std::string name = raw_name;
        const bool has_header = raw_header && *raw_header != '\0';
        std::string der(reinterpret_cast<const char*>(raw_data), static_cast<std::size_t>(length));
        OPENSSL_free(raw_name);
        OPENSSL_free(raw_header);
        OPENSSL_free(raw_data);
        // That reader also decodes revocation lists and keys, and refuses a block with a header.
        if (has_header ||
            (name != "CERTIFICATE" && name != "X509 CERTIFICATE" && name != "TRUSTED CERTIFICATE"))
            return false;
        const bool has_trust_settings = name == "TRUSTED CERTIFICATE";
        auto subject = subject_of(der, has_trust_settings);
        if (!subject)
            return false;
        entries.push_back({std::move(der), has_trust_settings, std::move(subject)});
    }
}

bool TrustStore::Authorities::start_looking_up() {
    method.reset(X509_LOOKUP_meth_new("bundle by subject"));
    if (entries.empty() || !method || X509_LOOKUP_meth_set_get_by_subject(method.get(), look_up) != 1)
        return false;
    X509_LOOKUP* const lookup = X509_STORE_add_lookup(store.get(), method.get());
    return lookup && X509_LOOKUP_set_method_data(lookup, this) == 1;
}

int TrustStore::Authorities::look_up(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name,
                                     X509_OBJECT* found) {
    if (type != X509_LU_X509)
        return 0;
    const auto& authorities = *static_cast<const Authorities*>(X509_LOOKUP_get_method_data(lookup));
    X509_STORE* const store = X509_LOOKUP_get_store(lookup);
    try {
        // All of a name at once: the store is not asked again for a name that it holds.
        std::vector<CertificatePointer> named;
        for (const auto& entry : authorities.entries)
            if (X509_NAME_cmp(entry.subject.get(), name) == 0)
                if (auto certificate = entry.decode()) {
                    settle(certificate.get());
                    named.push_back(std::move(certificate));
                }
        bool added = false;
        for (const auto& certificate : named)
            added = X509_STORE_add_cert(store, certificate.get()) == 1 || added;
        if (!added || X509_STORE_lock(store) != 1)
            return 0;
        X509* const held = X509_OBJECT_get0_X509(
            X509_OBJECT_retrieve_by_subject(X509_STORE_get0_objects(store), X509_LU_X509, name));
        const bool is_found = held && X509_OBJECT_set1_X509(found, held) == 1;
        X509_STORE_unlock(store);
        // The store keeps the certificate, and the caller takes a reference of its own, as with OpenSSL's
        // own lookups.
        if (is_found)
            X509_free(held);
        return is_found ? 1 : 0;
    } catch (const std::exception&) {
        log_dropped_failure("the handshake goes on as if the bundle held no authority of that name",
                            Error::current());
        return 0;
    }
}

TrustStore::TrustStore() = default;
TrustStore::~TrustStore() = default;

// As with OpenSSL's own variables, but a chosen bundle or folder stands alone.
TrustStore::Source TrustStore::find_source(CURL* handle) {
    if (auto file = chosen(platform::variable::authorities_file); !file.empty())
        return {.file = std::move(file)};
    if (auto folder = chosen(platform::variable::authorities_folder); !folder.empty())
        return {.folder = std::move(folder)};
    // Whatever files the library was built to look in, such a system's own store is what it trusts.
    if (platform::host_system().keeps_trusted_authorities)
        return {};
    if (auto folder = curl_default(handle, CURLINFO_CAPATH); !folder.empty() && is_hashed(folder))
        return {.folder = std::move(folder)};
    return {.file = curl_default(handle, CURLINFO_CAINFO)};
}

void TrustStore::choose(CURL* handle) {
    std::call_once(chosen_, [&] { source_ = find_source(handle); });
}

void TrustStore::load() {
    std::call_once(loaded_, [&] { authorities_ = Authorities::load(source_); });
}

bool TrustStore::reads_own_store() const {
    return (!source_.file.empty() || !source_.folder.empty()) && is_openssl();
}

void TrustStore::attach(CURL* handle) {
    choose(handle);
    const auto& source = source_;
    if (source.file.empty() && source.folder.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
    } else if (!is_openssl()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, source.file.empty() ? nullptr : source.file.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, source.folder.empty() ? nullptr : source.folder.c_str());
    } else {
        curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, on_new_connection);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
}

CURLcode TrustStore::on_new_connection(CURL* /*handle*/, void* ssl_context, void* self) {
    auto& trust = *static_cast<TrustStore*>(self);
    trust.load();
    // Not the context's main store, which curl goes on to change.
    const bool attached =
        trust.authorities_ && SSL_CTX_set1_verify_cert_store(static_cast<SSL_CTX*>(ssl_context),
                                                             trust.authorities_->store.get()) == 1;
    return attached ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

void TrustStore::read_ahead() {
    std::call_once(reading_started_, [this] {
        try {
            reading_ = std::jthread{[this] {
                ignore_failure("the first handshake reads the authorities instead", [&] {
                    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(),
                                                                                     curl_easy_cleanup};
                    if (!handle)
                        return;
                    choose(handle.get());
                    if (reads_own_store())
                        load();
                });
            }};
        } catch (const std::system_error&) {
            // Without a thread to spare, the first handshake reads them, as it would without this.
        }
    });
}

} // namespace zorv::net
