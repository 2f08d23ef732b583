/*
 * Runs scripted HTTP and FTP servers on loopback sockets, with one thread accepting and one more
 * for each connection. The base class owns the listener and the threads, and each connection
 * thread runs the derived class's Serve and then closes the socket. Derived constructors call
 * Start and derived destructors call Stop, because the threads use derived members that must exist
 * for as long as they run. The stopping flag is checked about every 50 ms by the accept loop, line
 * reads and held answers, which keeps Stop short. Requests are recorded under a lock before they
 * are answered, so a client that has its answer will find its request in Received.
 */
#include "loopback_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

// How long a read waits for the peer, and how long a stalled answer holds at most.
constexpr int kReadTimeoutMs = 5000;
constexpr int kStallLimitMs = 10000;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Asks the kernel which port it chose, as the listeners bind to port 0. The number arrives in
// network byte order.
int BoundPort(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Returns a listening socket that the caller must close, or -1. Clients can connect as soon as
// listen succeeds, even before a thread accepts, because up to about 16 connections wait in the
// backlog.
int ListenOnLoopback() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(0);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener_ = ListenOnLoopback();
  if (listener_ >= 0) port_ = BoundPort(listener_);
}

// Runs after the derived destructor, whose Stop has already joined the thread that polls this
// descriptor.
LoopbackServer::~LoopbackServer() {
  if (listener_ >= 0) close(listener_);
}

int LoopbackServer::RefusedPort() {
  const int listener = ListenOnLoopback();
  // The port must be read before the close, since it is known only through the open socket.
  const int port = BoundPort(listener);
  close(listener);
  return port;
}

void LoopbackServer::Start() {
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      // A blocking accept would never notice stopping_ and would hang the join in Stop. Polling
      // for 50 ms bounds the delay.
      if (poll(&ready, 1, 50) <= 0) continue;
      const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket < 0) continue;
      // Stop walks the same vector, so both sides take the lock. Finished threads stay in it until
      // Stop joins them.
      std::lock_guard guard(lock_);
      connections_.emplace_back([this, socket] {
        Serve(socket);
        close(socket);
      });
    }
  });
}

// The order matters: the flag ends the loops, and joining the acceptor first means that no
// connection can be added while the rest are joined. Connection threads never take lock_, so
// holding it here cannot deadlock. A second call finds nothing to join.
void LoopbackServer::Stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::lock_guard guard(lock_);
  for (auto& connection : connections_) connection.join();
  connections_.clear();
}

// Reads one byte at a time because nothing is buffered between calls, so bytes after the newline
// must stay in the socket. Only quiet polls count towards the limit, 100 of 50 ms for a line, and
// they add up over the whole line. On a timeout, a stop or a closed peer the caller gets what was
// collected so far. A blank line also gives "", which ends the HTTP headers.
std::string LoopbackServer::ReadLine(int socket) {
  std::string line;
  char c;
  for (int waited = 0; waited < kReadTimeoutMs && !stopping_;) {
    pollfd ready{socket, POLLIN, 0};
    const int result = poll(&ready, 1, 50);
    if (result == 0) {
      waited += 50;
      continue;
    }
    if (result < 0 || read(socket, &c, 1) != 1) return line;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    line += c;
  }
  return line;
}

void LoopbackServer::Send(int socket, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    // One send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error, where SIGPIPE would end the test process.
    const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// HTTP

std::vector<std::string> LoopbackHttpServer::Received() {
  std::lock_guard guard(receivedLock_);
  return received_;
}

void LoopbackHttpServer::Serve(int socket) {
  char first = 0;
  pollfd ready{socket, POLLIN, 0};
  // The peek leaves the byte in the socket, so the first ReadLine still sees the whole request
  // line. A TLS handshake starts with byte 0x16, below 'A' (0x41), and so takes the 400 branch.
  if (poll(&ready, 1, kReadTimeoutMs) <= 0 || recv(socket, &first, 1, MSG_PEEK) != 1) return;
  if (first < 'A' || first > 'Z') {
    Send(socket, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  for (;;) {
    const std::string request = ReadLine(socket);
    if (request.empty()) return;
    {
      std::lock_guard guard(receivedLock_);
      received_.push_back(request);
    }
    // The headers must be read up to the blank line even though few are kept, or the next turn of
    // the loop would take a leftover header for a request.
    for (std::string header = ReadLine(socket); !header.empty(); header = ReadLine(socket)) {
      if (header.rfind("User-Agent:", 0) == 0) {
        std::lock_guard guard(receivedLock_);
        received_.push_back(header);
      }
    }
    std::istringstream words(request);
    std::string verb, path;
    words >> verb >> path;
    if (path == "/missing") {
      Send(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    } else if (path == "/moved") {
      Send(socket, "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n");
    } else if (path == "/ok" || path == "/stall") {
      // The length promises 1000000 bytes but only 10 are sent, so the client goes on waiting for
      // the body. The hold below lasts at most 200 sleeps of 50 ms.
      if (path == "/ok") Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nthe start ");
      // Hold the connection, the rest never comes.
      for (int held = 0; held < kStallLimitMs && !stopping(); held += 50) usleep(50 * 1000);
      return;
    } else {
      Send(socket, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    }
  }
}

// FTP

std::vector<std::string> LoopbackFtpServer::Received() {
  std::lock_guard guard(receivedLock_);
  return received_;
}

namespace {

// The data connection: to the client's address in active mode (loopback only), or the
// client's connection to the passive listener.
int OpenDataConnection(const std::string& address, int port, int passiveListener) {
  // Once EPSV has opened a listener, it takes precedence over any address from PORT or EPRT.
  if (passiveListener >= 0) {
    pollfd ready{passiveListener, POLLIN, 0};
    return poll(&ready, 1, kReadTimeoutMs) > 0 ? accept4(passiveListener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  }
  const int data = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in target = Loopback(port);
  const bool loopback = inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1 &&
                        (ntohl(target.sin_addr.s_addr) >> 24) == 127;  // never connects elsewhere
  if (!loopback || connect(data, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    close(data);
    return -1;
  }
  return data;
}

}  // namespace

void LoopbackFtpServer::SendListing(int control, int data, const std::string& folder) {
  if (data < 0) {
    Send(control, "425 Cannot open data connection\r\n");
    return;
  }
  Send(control, "150 Here comes the listing\r\n");
  if (folder == "pub") Send(data, "readme.txt\r\nchanges.txt\r\n");
  // This function owns the data socket. Closing it is what tells the client that the listing has
  // ended, so it comes before the 226.
  close(data);
  Send(control, "226 Done\r\n");
}

void LoopbackFtpServer::Serve(int socket) {
  Send(socket, "220 Loopback FTP\r\n");
  std::string folder, activeAddress;
  int activePort = 0, passiveListener = -1;
  for (std::string line = ReadLine(socket); !line.empty(); line = ReadLine(socket)) {
    {
      std::lock_guard guard(receivedLock_);
      received_.push_back(line);
    }
    // "CWD pub" splits into "CWD" and "pub". Without a space, as in "PWD", find gives npos, the
    // command is the whole line and the argument is empty.
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = line.size() > command.size() ? line.substr(command.size() + 1) : "";
    // "readme.txt" after CWD pub and "pub/readme.txt" from the root both give "pub/readme.txt".
    const std::string file = (folder.empty() ? "" : folder + "/") + argument;
    if (command == "USER") Send(socket, "331 Any password\r\n");
    else if (command == "PASS") Send(socket, "230 Logged in\r\n");
    else if (command == "PWD") Send(socket, "257 \"/\"\r\n");
    else if (command == "TYPE" || command == "MODE" || command == "STRU") Send(socket, "200 OK\r\n");
    else if (command == "REST") Send(socket, "350 OK\r\n");
    else if (command == "CWD" && (argument == "pub" || argument == "/")) {
      folder = argument == "pub" ? "pub" : "";
      Send(socket, "250 OK\r\n");
    } else if ((command == "SIZE" || command == "MDTM") && !answersSize_) {
      Send(socket, "502 Not implemented\r\n");
    } else if (command == "SIZE") {
      Send(socket, file == "pub/readme.txt" ? "213 42\r\n" : "550 No such file\r\n");
    } else if (command == "MDTM") {
      Send(socket, file == "pub/readme.txt" ? "213 20240102030405\r\n" : "550 No such file\r\n");
    } else if (command == "EPRT") {
      // "|1|127.0.0.1|port|"
      char address[64] = {};
      if (std::sscanf(argument.c_str(), "|1|%63[0-9.]|%d|", address, &activePort) == 2) {
        activeAddress = address;
        Send(socket, "200 OK\r\n");
      } else {
        Send(socket, "522 Use IPv4\r\n");
      }
    } else if (command == "PORT") {
      int h[4], p[2];
      if (std::sscanf(argument.c_str(), "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) == 6) {
        activeAddress = std::to_string(h[0]) + "." + std::to_string(h[1]) + "." + std::to_string(h[2]) + "." +
                        std::to_string(h[3]);
        // PORT sends the port as two bytes, high one first: 19,136 means 19 * 256 + 136 = 5000.
        activePort = p[0] * 256 + p[1];
        Send(socket, "200 OK\r\n");
      } else {
        Send(socket, "501 Bad PORT\r\n");
      }
    } else if (command == "EPSV") {
      // A repeated EPSV in the same session reuses the listener and so reports the same port.
      if (passiveListener < 0) passiveListener = ListenOnLoopback();
      Send(socket, "229 Entering Extended Passive Mode (|||" + std::to_string(BoundPort(passiveListener)) + "|)\r\n");
    } else if (command == "NLST" || command == "LIST") {
      SendListing(socket, OpenDataConnection(activeAddress, activePort, passiveListener), folder);
    } else if (command == "QUIT") {
      Send(socket, "221 Bye\r\n");
      break;
    } else {
      Send(socket, "502 Not implemented\r\n");
    }
  }
  if (passiveListener >= 0) close(passiveListener);
}
