/*
 * Plays a small FTP dialogue with fixed replies, one call of Serve for each control connection.
 * Serve reads command lines, records them under the lock and answers them; the folder, the active
 * address and the passive listener are locals, so connections do not share them. PORT, EPRT or
 * EPSV has to come before NLST or LIST, because OpenDataConnection uses what they left behind.
 * SendListing then writes the names and closes the data socket.
 */
#include "loopback_ftp_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "loopback_address.h"

namespace {

// How long a passive data connection is awaited.
constexpr int kReadTimeoutMs = 5000;

// The data connection: to the client's address in active mode (loopback only), or the
// client's connection to the passive listener.
int OpenDataConnection(const std::string& address, int port, int passiveListener) {
  // Once EPSV has opened a listener, it takes precedence over an address from PORT or EPRT for the
  // rest of the control connection.
  if (passiveListener >= 0) {
    pollfd ready{passiveListener, POLLIN, 0};
    return poll(&ready, 1, kReadTimeoutMs) > 0 ? accept4(passiveListener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  }
  const int data = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in target = LoopbackAddress(port);
  // inet_pton overwrites the address that LoopbackAddress filled in, so the test for 127 in the
  // top byte must follow it. An empty address, as when no PORT came, does not parse and ends in
  // -1.
  const bool loopback = inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1 &&
                        (ntohl(target.sin_addr.s_addr) >> 24) == 127;  // never connects elsewhere
  if (!loopback || connect(data, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    close(data);
    return -1;
  }
  return data;
}

}  // namespace

std::vector<std::string> LoopbackFtpServer::Received() {
  std::lock_guard guard(receivedLock_);
  return received_;
}

void LoopbackFtpServer::SendListing(LoopbackChannel& control, int data, const std::string& folder) {
  if (data < 0) {
    control.Send("425 Cannot open data connection\r\n");
    return;
  }
  control.Send("150 Here comes the listing\r\n");
  if (folder == "pub") LoopbackChannel(data, stopping()).Send("readme.txt\r\nchanges.txt\r\n");
  // Closing the data connection tells the client that the listing is complete, so it comes before
  // the 226. The temporary channel above does not close the socket.
  close(data);
  control.Send("226 Done\r\n");
}

void LoopbackFtpServer::Serve(int socket) {
  LoopbackChannel channel(socket, stopping());
  channel.Send("220 Loopback FTP\r\n");
  std::string folder, activeAddress;
  int activePort = 0, passiveListener = -1;
  for (std::string line = channel.ReadLine(); !line.empty(); line = channel.ReadLine()) {
    {
      // The lock covers just the push, so a test can call Received while this thread waits for the
      // next line.
      std::lock_guard guard(receivedLock_);
      received_.push_back(line);
    }
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = line.size() > command.size() ? line.substr(command.size() + 1) : "";
    // After "CWD pub", "SIZE readme.txt" gives "pub/readme.txt" and is answered with 42; without
    // the CWD it gives "readme.txt" and a 550.
    const std::string file = (folder.empty() ? "" : folder + "/") + argument;
    if (command == "USER") channel.Send("331 Any password\r\n");
    else if (command == "PASS") channel.Send("230 Logged in\r\n");
    else if (command == "PWD") channel.Send("257 \"/\"\r\n");
    else if (command == "TYPE" || command == "MODE" || command == "STRU") channel.Send("200 OK\r\n");
    else if (command == "REST") channel.Send("350 OK\r\n");
    else if (command == "CWD" && (argument == "pub" || argument == "/")) {
      folder = argument == "pub" ? "pub" : "";
      channel.Send("250 OK\r\n");
    } else if ((command == "SIZE" || command == "MDTM") && !answersSize_) {
      channel.Send("502 Not implemented\r\n");
    } else if (command == "SIZE") {
      channel.Send(file == "pub/readme.txt" ? "213 42\r\n" : "550 No such file\r\n");
    } else if (command == "MDTM") {
      channel.Send(file == "pub/readme.txt" ? "213 20240102030405\r\n" : "550 No such file\r\n");
    } else if (command == "EPRT") {
      // "|1|127.0.0.1|port|"
      char address[64] = {};
      if (std::sscanf(argument.c_str(), "|1|%63[0-9.]|%d|", address, &activePort) == 2) {
        activeAddress = address;
        channel.Send("200 OK\r\n");
      } else {
        channel.Send("522 Use IPv4\r\n");
      }
    } else if (command == "PORT") {
      int h[4], p[2];
      if (std::sscanf(argument.c_str(), "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) == 6) {
        activeAddress = std::to_string(h[0]) + "." + std::to_string(h[1]) + "." + std::to_string(h[2]) + "." +
                        std::to_string(h[3]);
        // The port comes as two bytes, the high one first: "127,0,0,1,4,1" means 4 * 256 + 1 =
        // 1025.
        activePort = p[0] * 256 + p[1];
        channel.Send("200 OK\r\n");
      } else {
        channel.Send("501 Bad PORT\r\n");
      }
    } else if (command == "EPSV") {
      if (passiveListener < 0) passiveListener = ListenOnLoopback();
      channel.Send("229 Entering Extended Passive Mode (|||" + std::to_string(BoundPort(passiveListener)) + "|)\r\n");
    } else if (command == "NLST" || command == "LIST") {
      SendListing(channel, OpenDataConnection(activeAddress, activePort, passiveListener), folder);
    } else if (command == "QUIT") {
      channel.Send("221 Bye\r\n");
      break;
    } else {
      channel.Send("502 Not implemented\r\n");
    }
  }
  if (passiveListener >= 0) close(passiveListener);
}
