/*
 * Adds a certificate authority to the current user's root store on construction and removes it on
 * destruction. The constructor turns PEM into DER, the form the store takes, and keeps those
 * bytes; the destructor hashes them to find the same certificate again. Each opens and closes the
 * store for itself, so no handle stays open in between.
 */
#include "support/net/system_trust.h"

#include "platform/environment.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <stdexcept>
#include <vector>

namespace zorv::test {

// The DER bytes that were added, set only once adding has succeeded.
struct SystemTrust::Entry {
    std::vector<unsigned char> certificate;
};

namespace {

/// The user's "ROOT", which is what the system's own authorities are read with. Wine writes what changed in
/// it once it is closed and no certificate taken from it is held.
HCERTSTORE open_user_root() {
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
}

} // namespace

bool SystemTrust::is_possible() {
    // Wine names its own folders in the environment.
    return platform::environment_variable("WINECONFIGDIR").has_value();
}

SystemTrust::SystemTrust(const std::string& certificate_pem) : entry_{std::make_unique<Entry>()} {
    const std::unique_ptr<BIO, decltype(&BIO_free)> text{
        BIO_new_mem_buf(certificate_pem.data(), static_cast<int>(certificate_pem.size())), BIO_free};
    const std::unique_ptr<X509, decltype(&X509_free)> certificate{
        PEM_read_bio_X509(text.get(), nullptr, nullptr, nullptr), X509_free};
    // With no buffer, `i2d_X509` only measures. A text that did not parse gives -1 and is refused
    // below.
    const int size = certificate ? i2d_X509(certificate.get(), nullptr) : -1;
    if (size <= 0)
        throw std::invalid_argument{"Not a certificate in PEM"};
    std::vector<unsigned char> encoded(static_cast<std::size_t>(size));
    // The second call writes and moves the pointer past what it wrote, so it gets a copy of the
    // pointer.
    auto* end = encoded.data();
    i2d_X509(certificate.get(), &end);

    const HCERTSTORE store = open_user_root();
    // Replacing lets the call succeed where an earlier run left the same certificate behind.
    const bool added =
        store != nullptr && CertAddEncodedCertificateToStore(store,
                                                             X509_ASN_ENCODING,
                                                             encoded.data(),
                                                             static_cast<DWORD>(encoded.size()),
                                                             CERT_STORE_ADD_REPLACE_EXISTING,
                                                             nullptr) != FALSE;
    // Closed before the result is looked at, so the handle is released on failure too.
    if (store != nullptr)
        CertCloseStore(store, 0);
    if (!added)
        throw std::runtime_error{"Could not add the authority to the user's store"};
    entry_->certificate = std::move(encoded);
}

// Failures are passed over in silence, as a destructor must not throw; the certificate then stays
// in the store.
SystemTrust::~SystemTrust() {
    const HCERTSTORE store = open_user_root();
    if (store == nullptr)
        return;
    CRYPT_DATA_BLOB hash{};
    std::vector<BYTE> digest(20);
    DWORD size = static_cast<DWORD>(digest.size());
    if (CryptHashCertificate(0,
                             CALG_SHA1,
                             0,
                             entry_->certificate.data(),
                             static_cast<DWORD>(entry_->certificate.size()),
                             digest.data(),
                             &size) != FALSE) {
        // The blob only points into `digest`, which must live until the search is done.
        hash = {size, digest.data()};
        // Deleting frees the certificate, even where it fails.
        if (const auto* found =
                CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &hash, nullptr))
            CertDeleteCertificateFromStore(found);
    }
    CertCloseStore(store, 0);
}

} // namespace zorv::test
