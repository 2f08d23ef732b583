// The HTTP server of the tests over TLS, with the test certificate: the same fixed paths
// and answers chosen per path. Clients trust it through TestCertificateFile().
#pragma once
#include "loopback_http_server.h"

class LoopbackHttpsServer : public LoopbackHttpServer {
 public:
  LoopbackHttpsServer();
  ~LoopbackHttpsServer() override { Stop(); }

 private:
  void Serve(int socket) override;
};
