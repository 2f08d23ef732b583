// FtpFindFirstFile for one file: its size and time are asked for without a data connection
// (SIZE and MDTM); a server that cannot answer SIZE is asked for a listing of the folder,
// in active mode unless the connection asked for passive.
#include <algorithm>
#include <sstream>

#include "internet/internet_objects.h"
#include "win/text.h"

namespace {

using namespace win::detail;

// Seconds between 1601 and 1970, and FILETIME ticks per second.
constexpr unsigned long long kEpochDifference = 11644473600ULL;
// FILETIME counts in steps of 100 nanoseconds, so one second is ten million ticks.
constexpr unsigned long long kTicksPerSecond = 10000000ULL;

// The curl write callback for the listing. It must return the full byte count: any other number
// makes curl stop with CURLE_WRITE_ERROR. A listing may arrive in several pieces, so each one is
// appended.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool IsActive(const InternetConnection& connection) { return !(connection.flags & INTERNET_FLAG_PASSIVE); }

CURLcode Perform(CURL* c, const std::string& url, const InternetConnection& connection) {
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Without this option curl uses passive mode. The "-" lets curl choose the local address that
  // the server connects back to.
  if (IsActive(connection)) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  return curl_easy_perform(c);
}

// Whether the folder's name list holds the name.
bool Listed(const std::string& listing, const std::string& name) {
  // Servers may answer with bare names or with the folder in front, and with CRLF line ends. For
  // the name "a.txt" both "a.txt\r" and "pub/a.txt\r" match, but "ba.txt" does not, because a
  // longer line needs a slash before the name. Case counts.
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == name || (line.size() > name.size() && line.ends_with("/" + name))) return true;
  }
  return false;
}

// Access denied belongs here because curl reports it when the server refuses to change into the
// folder of the URL.
DWORD FailureOf(CURLcode result) {
  // A missing file or folder is "no more files", as a find that matched nothing.
  if (result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_REMOTE_ACCESS_DENIED) return ERROR_NO_MORE_FILES;
  return InternetErrorOf(result);
}

void FillEntry(WIN32_FIND_DATAW& entry, const std::string& name, curl_off_t size, curl_off_t time) {
  entry = {};
  entry.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  // An unknown size is -1 and leaves both halves at the zero set above. A size of 5 GiB,
  // 0x140000000, is split into low 0x40000000 and high 1.
  if (size > 0) {
    entry.nFileSizeLow = static_cast<DWORD>(size);
    entry.nFileSizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(size) >> 32);
  }
  // A negative time means the server gave none, and the write time stays zero. Time 0, the start
  // of 1970, becomes 116444736000000000 ticks, which needs both 32-bit halves.
  if (time >= 0) {
    const unsigned long long ticks = (static_cast<unsigned long long>(time) + kEpochDifference) * kTicksPerSecond;
    entry.ftLastWriteTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  }
  const std::u16string wide = win::ToUtf16(name);
  // Longer names are cut to leave one character of the array untouched; the zeroed entry makes
  // that the closing NUL.
  const size_t count = std::min(wide.size(), static_cast<size_t>(MAX_PATH - 1));
  std::copy_n(wide.begin(), count, entry.cFileName);
}

}  // namespace

HINTERNET FtpFindFirstFileW(HINTERNET connectionHandle, LPCWSTR searchFile, LPWIN32_FIND_DATAW findData, DWORD,
                            DWORD_PTR) {
  const auto connection = KernelObjectAs<InternetConnection>(connectionHandle);
  if (!connection) return nullptr;
  if (connection->service != INTERNET_SERVICE_FTP) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  std::string path = win::ToUtf8(win::WideView(searchFile));
  std::replace(path.begin(), path.end(), '\\', '/');
  // The leading slashes go because the path is appended to a server URL that already ends in one:
  // "\pub\a.txt" becomes "pub/a.txt". A path of slashes alone becomes empty, as erasing up to npos
  // removes everything.
  path.erase(0, path.find_first_not_of('/'));
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Reached for an empty path and for one that ends in a slash, since neither names a file.
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string server = ServerUrl("ftp", *connection) + "/";

  CurlHandle curl = NewTransfer(*connection, connection->options, "ftp");
  if (!curl) {
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return nullptr;
  }
  curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FILETIME, 1L);
  CURLcode result = Perform(curl.get(), server + EscapeForUrl(path), *connection);
  // Both start at -1, "not known", which the fallback below and FillEntry test for.
  curl_off_t size = -1, time = -1;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  curl_easy_getinfo(curl.get(), CURLINFO_FILETIME_T, &time);

  if (result == CURLE_OK && size < 0) {
    // No SIZE answer: the folder's listing decides.
    CurlHandle list = NewTransfer(*connection, connection->options, "ftp");
    std::string listing;
    curl_easy_setopt(list.get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(list.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(list.get(), CURLOPT_WRITEDATA, &listing);
    // The slash at the end is kept because curl lists a folder only when the URL ends in one.
    // "pub/a.txt" gives "pub/"; a bare name gives "", and the slash that ends the server URL does
    // the job.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    result = Perform(list.get(), server + EscapeForUrl(folder), *connection);
    // A listing that arrives but lacks the name is turned into the result of a missing file, so
    // FailureOf reports both alike.
    if (result == CURLE_OK && !Listed(listing, name)) result = CURLE_REMOTE_FILE_NOT_FOUND;
  }
  if (result != CURLE_OK) {
    SetLastError(FailureOf(result));
    return nullptr;
  }
  auto find = std::make_shared<FtpFindObject>();
  // A file found through the listing still has size -1 here, so its entry shows a size of zero.
  FillEntry(find->entry, name, size, time);
  if (findData) *findData = find->entry;
  return NewKernelHandle(std::move(find));
}
