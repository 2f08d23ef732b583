/*
 * Answers HTTP requests from a table of chosen answers and a few fixed paths, and keeps the
 * connection open between requests. Serve looks at the first byte, ServeRequests records and
 * splits one request at a time, and Answer sends the reply and tells whether to go on. lock_
 * guards both the record and the table, since tests reach them while connection threads run.
 */
#include "loopback_http_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <sstream>

namespace {

// How long the first byte is awaited, and how long a stalled answer holds at most.
constexpr int kGreetingTimeoutMs = 5000;
constexpr int kStallLimitMs = 10000;

}  // namespace

void LoopbackHttpServer::SetAnswer(const std::string& path, const LoopbackAnswer& answer) {
  std::lock_guard guard(lock_);
  answers_[path] = answer;
}

std::vector<std::string> LoopbackHttpServer::Received() {
  std::lock_guard guard(lock_);
  return received_;
}

void LoopbackHttpServer::Serve(int socket) {
  char first = 0;
  pollfd ready{socket, POLLIN, 0};
  // MSG_PEEK leaves the byte in the socket, so ReadLine still gets the whole request line.
  if (poll(&ready, 1, kGreetingTimeoutMs) <= 0 || recv(socket, &first, 1, MSG_PEEK) != 1) return;
  LoopbackChannel channel(socket, stopping());
  if (first < 'A' || first > 'Z') {
    channel.Send("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  ServeRequests(channel);
}

void LoopbackHttpServer::ServeRequests(LoopbackChannel& channel) {
  for (;;) {
    const std::string request = channel.ReadLine();
    if (request.empty()) return;
    {
      std::lock_guard guard(lock_);
      received_.push_back(request);
    }
    // The headers are read up to the blank line even though few are kept; otherwise the next one
    // would be taken for a request.
    for (std::string header = channel.ReadLine(); !header.empty(); header = channel.ReadLine()) {
      if (header.rfind("User-Agent:", 0) == 0) {
        std::lock_guard guard(lock_);
        received_.push_back(header);
      }
    }
    std::istringstream words(request);
    std::string verb, path;
    words >> verb >> path;
    if (!Answer(channel, path)) return;
  }
}

bool LoopbackHttpServer::Answer(LoopbackChannel& channel, const std::string& path) {
  LoopbackAnswer chosen;
  bool isChosen = false;
  {
    std::lock_guard guard(lock_);
    const auto found = answers_.find(path);
    if (found != answers_.end()) {
      // Copied so that the delay below runs without the lock, and SetAnswer and other connections
      // need not wait for it.
      chosen = found->second;
      isChosen = true;
    }
  }
  if (isChosen) {
    Hold(chosen.delayMs);
    channel.Send("HTTP/1.1 " + std::to_string(chosen.status) + " " + chosen.reason + "\r\nContent-Length: 0\r\n\r\n");
  } else if (path == "/missing") {
    channel.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
  } else if (path == "/moved") {
    channel.Send("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n");
  } else if (path == "/ok" || path == "/stall") {
    if (path == "/ok") channel.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nthe start ");
    // Hold the connection, the rest never comes.
    Hold(kStallLimitMs);
    return false;
  } else {
    channel.Send("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
  }
  return true;
}
