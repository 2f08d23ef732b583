// Small HTTP and FTP servers on 127.0.0.1 for the Internet tests. Each listens on a port
// of its own, serves every connection on a thread, and stops (closing every connection)
// when destroyed; every read waits at most a few seconds.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // A port of the loopback address nobody listens on.
  static int RefusedPort();

 protected:
  // Serves one connection; the socket is closed afterwards.
  virtual void Serve(int socket) = 0;
  // Starts accepting; derived classes call it once they are ready.
  void Start();
  void Stop();
  bool stopping() const { return stopping_; }
  // The next line (without CR LF) or "" when the peer is gone or quiet for too long.
  std::string ReadLine(int socket);
  static void Send(int socket, const std::string& text);

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<std::thread> connections_;
};

// Paths: "/ok" answers 200 and then never sends the rest of its long body; "/missing"
// 404; "/moved" redirects to "/ok"; "/stall" never answers. Bytes that are not HTTP
// (a TLS greeting) get a plain 400 and the connection closes.
class LoopbackHttpServer : public LoopbackServer {
 public:
  LoopbackHttpServer() { Start(); }
  ~LoopbackHttpServer() override { Stop(); }
  // Request lines and User-Agent headers received, in order.
  std::vector<std::string> Received();

 private:
  void Serve(int socket) override;
  std::mutex receivedLock_;
  std::vector<std::string> received_;
};

// An anonymous FTP server with one folder "pub" holding "readme.txt" (42 bytes). Without
// SIZE, it answers SIZE and MDTM with 502, so clients must list the folder (active mode, or
// passive after EPSV).
class LoopbackFtpServer : public LoopbackServer {
 public:
  explicit LoopbackFtpServer(bool answersSize) : answersSize_(answersSize) { Start(); }
  ~LoopbackFtpServer() override { Stop(); }
  // Commands received, in order.
  std::vector<std::string> Received();

 private:
  void Serve(int socket) override;
  void SendListing(int control, int data, const std::string& folder);
  const bool answersSize_;
  std::mutex receivedLock_;
  std::vector<std::string> received_;
};
