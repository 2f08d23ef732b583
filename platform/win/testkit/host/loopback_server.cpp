/*
 * Runs an accept loop on one thread and gives each connection its own thread, which calls the
 * derived class's Serve and then closes the socket. Because Serve is virtual, Start has to wait
 * until the derived object is set up, and Stop has to run before it is torn down. stopping_ ends
 * the waiting loops, and lock_ guards the list of connections.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "loopback_address.h"

namespace {

// How often the acceptor and a holding answer look whether the server stops.
constexpr int kPollStepMs = 50;

}  // namespace

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int LoopbackServer::BoundPort(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int LoopbackServer::ListenOnLoopback() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system pick a free port, which BoundPort reads back.
  const sockaddr_in address = LoopbackAddress(0);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

LoopbackServer::LoopbackServer() {
  listener_ = ListenOnLoopback();
  if (listener_ >= 0) port_ = BoundPort(listener_);
}

LoopbackServer::~LoopbackServer() {
  if (listener_ >= 0) close(listener_);
}

int LoopbackServer::RefusedPort() {
  // The listener is opened just to learn a free port; once it is closed, nothing listens there.
  const int listener = ListenOnLoopback();
  const int port = BoundPort(listener);
  close(listener);
  return port;
}

void LoopbackServer::Start() {
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, kPollStepMs) <= 0) continue;
      const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket < 0) continue;
      std::lock_guard guard(lock_);
      JoinFinished();
      // Shared by the thread and its list entry, so the flag stays valid when the vector moves its
      // entries.
      auto done = std::make_shared<std::atomic<bool>>(false);
      connections_.push_back({std::thread([this, socket, done] {
                                Serve(socket);
                                close(socket);
                                *done = true;
                              }),
                              done});
    }
  });
}

void LoopbackServer::Stop() {
  stopping_ = true;
  // The acceptor is joined before the lock is taken, because it takes the same lock for a new
  // connection and would otherwise never finish. Afterwards the list can no longer grow.
  if (acceptor_.joinable()) acceptor_.join();
  std::lock_guard guard(lock_);
  for (auto& connection : connections_) connection.thread.join();
  connections_.clear();
}

void LoopbackServer::JoinFinished() {
  std::erase_if(connections_, [](Connection& connection) {
    if (!*connection.done) return false;
    connection.thread.join();
    return true;
  });
}

void LoopbackServer::Hold(int ms) const {
  for (int held = 0; held < ms && !stopping_;) {
    // The last step is shortened to fit: 120 ms are held as 50, 50 and 20.
    const int step = std::min(kPollStepMs, ms - held);
    usleep(static_cast<useconds_t>(step) * 1000);
    held += step;
  }
}
