// One connection of a loopback server as lines in and text out, over the plain socket or
// a TLS session on it. Reads wait a few seconds at most and give up when the server stops.
#pragma once
#include <openssl/ssl.h>

#include <atomic>
#include <string>

class LoopbackChannel {
 public:
  // `tls` (may be null) is used, not owned.
  LoopbackChannel(int socket, const std::atomic<bool>& stopping, SSL* tls = nullptr)
      : socket_(socket), stopping_(stopping), tls_(tls) {}

  // The next line (without CR LF), or "" when the peer is gone or quiet for too long.
  std::string ReadLine();
  void Send(const std::string& text);

 private:
  bool ReadByte(char* c);
  const int socket_;
  const std::atomic<bool>& stopping_;
  SSL* const tls_;
};
