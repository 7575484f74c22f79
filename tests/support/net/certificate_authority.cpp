/*
 * Issues X.509 certificates in memory with OpenSSL, so that a server can pass for any host to
 * clients that trust one root. Construction makes the root with its key, and a second key that the
 * certificates of all hosts share. Each request for a server context issues a new certificate,
 * shaped by the fault registered for that host. The faults sit in a map behind a mutex, which
 * copies of the authority share.
 */
#include "support/net/certificate_authority.h"

#include "base/error.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <tuple>
#include <utility>

namespace zorv::test {
namespace {

constexpr const char* authority_name = "Stand-in authority";
constexpr long seconds_per_day = 24 * 60 * 60;

std::shared_ptr<EVP_PKEY> make_key() {
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free};
}

void set_name(X509_NAME* name, const char* text) {
    // The first -1 has the length taken from the terminating null, the second appends the entry.
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(text), -1, -1, 0);
}

// What differs between the certificates made here. The key is borrowed and must live until certify
// returns.
struct Subject {
    const char* name;
    EVP_PKEY* key;
    int extension;
    std::string extension_value;
    /// From when to when it holds, in days from now.
    long from_day = -1;
    long to_day = 30;
};

// X509_add_ext stores a copy, so the extension made here is freed on return.
void add_extension(X509* draft, X509V3_CTX& context, int extension, const std::string& value) {
    const std::shared_ptr<X509_EXTENSION> made{
        X509V3_EXT_conf_nid(nullptr, &context, extension, value.c_str()), X509_EXTENSION_free};
    if (!made || X509_add_ext(draft, made.get(), -1) != 1)
        fail("Failed to certify {}", value);
}

/// With key identifiers, as real authorities have, so that authorities of one name are told apart by their
/// key. Without `authority`, the certificate is its own.
std::shared_ptr<X509> certify(const Subject& subject, EVP_PKEY* authority_key, X509* authority = nullptr) {
    std::shared_ptr<X509> certificate{X509_new(), X509_free};
    X509* const draft = certificate.get();
    X509_set_version(draft, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(draft), 1);
    // Offsets count from now: a from_day of -1 becomes -86400 seconds, which is yesterday at this
    // time.
    X509_gmtime_adj(X509_getm_notBefore(draft), subject.from_day * seconds_per_day);
    X509_gmtime_adj(X509_getm_notAfter(draft), subject.to_day * seconds_per_day);
    set_name(X509_get_issuer_name(draft), authority ? authority_name : subject.name);
    set_name(X509_get_subject_name(draft), subject.name);
    X509_set_pubkey(draft, subject.key);

    X509V3_CTX context{};
    // A certificate without an authority is its own issuer here, so the authority key identifier
    // is taken from the draft itself. That needs the public key set and the subject key identifier
    // added before it.
    X509V3_set_ctx(&context, authority ? authority : draft, draft, nullptr, nullptr, 0);
    add_extension(draft, context, subject.extension, subject.extension_value);
    add_extension(draft, context, NID_subject_key_identifier, "hash");
    add_extension(draft, context, NID_authority_key_identifier, "keyid:always");
    // Signing comes last because the signature covers all fields and extensions set above.
    if (X509_sign(draft, authority_key, EVP_sha256()) == 0)
        fail("Failed to certify {}", subject.extension_value);
    return certificate;
}

} // namespace

// The members are initialised in the order of their declaration, so key_ exists before the root is
// signed with it.
CertificateAuthority::CertificateAuthority()
    : key_{make_key()},
      server_key_{make_key()},
      certificate_{
          certify({authority_name, key_.get(), NID_basic_constraints, "critical,CA:TRUE"}, key_.get())} {}

std::string CertificateAuthority::certificate_pem() const {
    const std::shared_ptr<BIO> memory{BIO_new(BIO_s_mem()), BIO_free};
    PEM_write_bio_X509(memory.get(), certificate_.get());
    // The string is sized to the bytes waiting in the BIO, then filled in place.
    std::string pem(BIO_ctrl_pending(memory.get()), '\0');
    BIO_read(memory.get(), pem.data(), static_cast<int>(pem.size()));
    return pem;
}

std::shared_ptr<SSL_CTX> CertificateAuthority::server_context(const std::string& host) const {
    const auto fault = fault_of(host);
    // The host is named in the alternative name, not the common name. With OtherHost, "files.test"
    // yields "DNS:other.files.test".
    Subject server{"Stand-in server",
                   server_key_.get(),
                   NID_subject_alt_name,
                   "DNS:" + (fault == CertificateFault::OtherHost ? "other." + host : host)};
    // Both faults move the whole period off today: it ran from 30 days ago to yesterday, or runs
    // from tomorrow to 30 days ahead.
    if (fault == CertificateFault::Expired)
        std::tie(server.from_day, server.to_day) = std::pair{-30L, -1L};
    if (fault == CertificateFault::NotYetValid)
        std::tie(server.from_day, server.to_day) = std::pair{1L, 30L};
    // The self-signed one names itself as issuer and is signed with the server's own key, so no
    // chain leads to the root.
    const auto certificate = fault == CertificateFault::SelfSigned
                                 ? certify(server, server_key_.get())
                                 : certify(server, key_.get(), certificate_.get());
    std::shared_ptr<SSL_CTX> context{SSL_CTX_new(TLS_server_method()), SSL_CTX_free};
    // The context takes its own references to certificate and key, so the local pointer may go.
    SSL_CTX_use_certificate(context.get(), certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), server_key_.get());
    return context;
}

// Replaces an earlier fault of the host, and None lifts it. Contexts already handed out keep their
// certificate.
void CertificateAuthority::spoil(const std::string& host, CertificateFault fault) {
    const std::scoped_lock lock{faults_->mutex};
    faults_->of_host[host] = fault;
}

CertificateFault CertificateAuthority::fault_of(const std::string& host) const {
    const std::scoped_lock lock{faults_->mutex};
    const auto found = faults_->of_host.find(host);
    return found == faults_->of_host.end() ? CertificateFault::None : found->second;
}

} // namespace zorv::test
