// The certificates TLS transfers trust: the system's store, and the files a test control
// added for the process. With files added, transfers get one bundle in memory holding the
// system's certificates followed by the added ones.
#include <fstream>
#include <mutex>
#include <sstream>

#include "internet/internet_objects.h"
#include "win/test_controls.h"

namespace {

// What every PEM certificate holds.
constexpr char kPemCertificate[] = "-----BEGIN CERTIFICATE-----";

std::mutex bundleLock;
std::string bundle;  // empty: the system's store alone

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  *text = contents.str();
  return true;
}

// The system's bundle as curl finds it by default ("" when there is none).
std::string SystemBundle() {
  std::string text;
  CURL* curl = curl_easy_init();
  char* path = nullptr;
  if (curl && curl_easy_getinfo(curl, CURLINFO_CAINFO, &path) == CURLE_OK && path) ReadFile(path, &text);
  if (curl) curl_easy_cleanup(curl);
  return text;
}

}  // namespace

namespace win::detail {

void TrustAddedCertificates(CURL* curl) {
  std::lock_guard guard(bundleLock);
  if (bundle.empty()) return;
  curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
  curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
}

}  // namespace win::detail

BOOL WinTestTrustCertificateFile(const char* path) {
  std::string added;
  if (!path || !ReadFile(path, &added)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (added.find(kPemCertificate) == std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(bundleLock);
  if (bundle.empty()) bundle = SystemBundle() + "\n";
  bundle += added + "\n";
  return TRUE;
}
