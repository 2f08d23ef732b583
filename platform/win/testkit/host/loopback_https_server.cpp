/*
 * Wraps each accepted connection in a TLS session and passes it to ServeRequests, dropping the
 * connection when the handshake fails.
 */
#include "loopback_https_server.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <memory>

#include "test_certificate.h"

namespace {

// How long the TLS handshake may wait for the client.
constexpr int kHandshakeTimeoutSeconds = 5;

struct SslDeleter {
  void operator()(SSL* tls) const { SSL_free(tls); }
};

}  // namespace

// Deferred keeps the base constructor from starting the acceptor: a connection taken that early
// could reach the plain HTTP Serve, as this class's override is not yet in place.
LoopbackHttpsServer::LoopbackHttpsServer() : LoopbackHttpServer(Deferred{}) {
  TestCertificateServerContext();  // made before the first connection
  Start();
}

void LoopbackHttpsServer::Serve(int socket) {
  SSL_CTX* context = TestCertificateServerContext();
  if (!context) return;
  timeval limit{kHandshakeTimeoutSeconds, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::unique_ptr<SSL, SslDeleter> tls(SSL_new(context));
  if (!tls || SSL_set_fd(tls.get(), socket) != 1 || SSL_accept(tls.get()) != 1) return;
  LoopbackChannel channel(socket, stopping(), tls.get());
  ServeRequests(channel);
  SSL_shutdown(tls.get());
}
