// A self-signed certificate for the loopback address ("127.0.0.1" and "localhost"), made
// with a fresh key when the process first asks for it: the TLS context of the HTTPS test
// server, and the certificate as a PEM file for clients to trust.
#pragma once
#include <openssl/ssl.h>

#include <string>

// The server context with the certificate and its key (null when OpenSSL fails).
SSL_CTX* TestCertificateServerContext();
// The PEM file of the certificate, kept while the process lives ("" when it fails).
const std::string& TestCertificateFile();
