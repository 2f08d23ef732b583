/*
 * Reads a connection byte by byte into lines and writes whole texts to it, choosing between the
 * socket and the TLS session on each call.
 */
#include "loopback_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a read waits for the peer, in steps that notice a stopping server.
constexpr int kReadTimeoutMs = 5000;
constexpr int kPollStepMs = 50;

}  // namespace

bool LoopbackChannel::ReadByte(char* c) {
  for (int waited = 0; waited < kReadTimeoutMs && !stopping_;) {
    // Bytes that the TLS session has already decrypted no longer make the socket readable, so
    // polling for them would wait in vain.
    if (!tls_ || SSL_pending(tls_) == 0) {
      pollfd ready{socket_, POLLIN, 0};
      const int result = poll(&ready, 1, kPollStepMs);
      if (result < 0) return false;
      if (result == 0) {
        // Only silent steps count, so a byte is given up after 100 of them (5000 / 50).
        waited += kPollStepMs;
        continue;
      }
    }
    if (!tls_) return read(socket_, c, 1) == 1;
    const int read = SSL_read(tls_, c, 1);
    if (read == 1) return true;
    if (SSL_get_error(tls_, read) != SSL_ERROR_WANT_READ) return false;
  }
  return false;
}

std::string LoopbackChannel::ReadLine() {
  std::string line;
  char c;
  while (ReadByte(&c)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    line += c;
  }
  return line;
}

void LoopbackChannel::Send(const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const long n = tls_ ? SSL_write(tls_, text.data() + sent, static_cast<int>(text.size() - sent))
                        : send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}
