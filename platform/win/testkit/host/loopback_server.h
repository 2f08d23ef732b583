// The base of the small servers on 127.0.0.1 that tests of Internet calls talk to: each
// listens on a port of its own, serves every connection on a thread, and stops (closing
// every connection) when destroyed; every read waits at most a few seconds.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_channel.h"

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // A port of the loopback address nobody listens on.
  static int RefusedPort();
  // A socket listening on a free loopback port (-1 when none), and the port a socket has.
  static int ListenOnLoopback();
  static int BoundPort(int socket);

 protected:
  // Serves one connection; the socket is closed afterwards.
  virtual void Serve(int socket) = 0;
  // Starts accepting; derived classes call it once they are ready, and Stop before they go.
  void Start();
  void Stop();
  const std::atomic<bool>& stopping() const { return stopping_; }
  // Waits `ms` milliseconds, or less when the server stops.
  void Hold(int ms) const;

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  // A connection's thread, and whether it has finished serving.
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Joins the threads of connections that have finished (long runs open thousands); under lock_.
  void JoinFinished();
  std::mutex lock_;
  std::vector<Connection> connections_;
};
