// An anonymous FTP server on the loopback address with one folder "pub" holding
// "readme.txt" (42 bytes). Without SIZE, it answers SIZE and MDTM with 502, so clients
// must list the folder (active mode, or passive after EPSV).
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

class LoopbackFtpServer : public LoopbackServer {
 public:
  explicit LoopbackFtpServer(bool answersSize) : answersSize_(answersSize) { Start(); }
  ~LoopbackFtpServer() override { Stop(); }
  // Commands received, in order.
  std::vector<std::string> Received();

 private:
  void Serve(int socket) override;
  void SendListing(LoopbackChannel& control, int data, const std::string& folder);
  const bool answersSize_;
  std::mutex receivedLock_;
  std::vector<std::string> received_;
};
