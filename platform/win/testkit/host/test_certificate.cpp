/*
 * Builds one P-256 key and certificate in the TestCertificate constructor, loads both into a TLS
 * server context, then writes the certificate alone to a temporary PEM file. Both accessors go
 * through Certificate(), whose static object is built on the first call and unlinks the file when
 * it is destroyed at normal exit. A failed step leaves the context null, the path empty, or both.
 */
#include "test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Validity of the certificate: from an hour ago for a day.
constexpr long kValidBeforeSeconds = 3600;
constexpr long kValidForSeconds = 86400;

bool AddExtension(X509* certificate, int id, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
  if (!extension) return false;
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

X509* MakeCertificate(EVP_PKEY* key) {
  X509* certificate = X509_new();
  // X.509 versions count from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(getpid()));
  X509_gmtime_adj(X509_getm_notBefore(certificate), -kValidBeforeSeconds);
  X509_gmtime_adj(X509_getm_notAfter(certificate), kValidForSeconds);
  // The key must be in place before the extensions: "hash" derives the subject key identifier from
  // it.
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  const bool extended = AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE") &&
                        AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                        AddExtension(certificate, NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers every field set above.
  if (!extended || X509_sign(certificate, key, EVP_sha256()) == 0) {
    X509_free(certificate);
    return nullptr;
  }
  return certificate;
}

std::string WritePemFile(X509* certificate) {
  char path[] = "/tmp/loopback-certificate-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) return {};
  FILE* file = fdopen(descriptor, "w");
  const bool written = file && PEM_write_X509(file, certificate) == 1;
  if (file) fclose(file);
  if (!written) {
    unlink(path);
    return {};
  }
  return path;
}

struct TestCertificate {
  SSL_CTX* context = nullptr;
  std::string file;

  TestCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = key ? MakeCertificate(key) : nullptr;
    if (certificate) {
      context = SSL_CTX_new(TLS_server_method());
      if (context &&
          (SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1)) {
        SSL_CTX_free(context);
        context = nullptr;
      }
      if (context) file = WritePemFile(certificate);
      // The context holds its own references to certificate and key, so the local ones are
      // released here and below.
      X509_free(certificate);
    }
    EVP_PKEY_free(key);
  }
  ~TestCertificate() {
    if (!file.empty()) unlink(file.c_str());
    SSL_CTX_free(context);
  }
};

const TestCertificate& Certificate() {
  static const TestCertificate certificate;
  return certificate;
}

}  // namespace

SSL_CTX* TestCertificateServerContext() { return Certificate().context; }

const std::string& TestCertificateFile() { return Certificate().file; }
