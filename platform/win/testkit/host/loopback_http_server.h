// An HTTP/1.1 server on the loopback address. Fixed paths: "/ok" answers 200 and then
// never sends the rest of its long body; "/missing" 404; "/moved" redirects to "/ok";
// "/stall" never answers; any other path 500. Answers chosen per path (status, reason
// text, delay) come before the fixed ones. Bytes that are not HTTP (a TLS greeting) get a
// plain 400 and the connection closes.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

// An answer chosen for a path: the status line after `delayMs` milliseconds, no body.
struct LoopbackAnswer {
  int status = 200;
  std::string reason = "OK";
  int delayMs = 0;
};

class LoopbackHttpServer : public LoopbackServer {
 public:
  LoopbackHttpServer() { Start(); }
  ~LoopbackHttpServer() override { Stop(); }

  // From now on `path` (with its query) gets `answer`.
  void SetAnswer(const std::string& path, const LoopbackAnswer& answer);
  // Request lines and User-Agent headers received, in order.
  std::vector<std::string> Received();

 protected:
  // For servers that start themselves (after their own set-up).
  struct Deferred {};
  explicit LoopbackHttpServer(Deferred) {}
  // Reads requests and answers them until the peer goes or is quiet.
  void ServeRequests(LoopbackChannel& channel);

 private:
  void Serve(int socket) override;
  // Answers one request; false when the connection is to close.
  bool Answer(LoopbackChannel& channel, const std::string& path);
  std::mutex lock_;
  std::vector<std::string> received_;
  std::map<std::string, LoopbackAnswer> answers_;
};
