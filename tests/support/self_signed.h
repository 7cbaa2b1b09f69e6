/*
 * Makes a new 2048-bit RSA key and an X.509 certificate signed with that same key, and frees both
 * on destruction.
 */
#pragma once
// A certificate no authority signed, for loopback HTTPS servers that clients must refuse.

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace Testing {

struct SelfSigned {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    SelfSigned() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // The offset is in seconds, so the certificate lasts one hour from construction.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        auto* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name. Signing follows because the signature covers the
        // fields set before it.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

}  // namespace Testing
