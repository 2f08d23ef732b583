// HTTP requests: the request is sent over HTTP/1.1 (so the status line carries its reason
// phrase), redirects are followed, and the transfer stops at the first byte of the body.
#include <algorithm>
#include <cstring>

#include "internet/internet_objects.h"
#include "win/text.h"

namespace {

using namespace win::detail;

// What the transfer learns: the last status line's reason, and whether the body was cut.
struct Reply {
  // Empty when the status line has no reason phrase.
  std::string reason;
  bool bodyCut = false;
};

// "HTTP/1.1 404 Not Found\r\n": the reason is what follows the code. Each response of a
// redirect chain starts again, so the last one wins.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  // curl does not end header data with a NUL, so the view takes its length from the arguments.
  const std::string_view line(data, size * count);
  auto* reply = static_cast<Reply*>(user);
  if (line.substr(0, 5) == "HTTP/") {
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13.
    // "HTTP/1.1 200" has no second space and leaves the reason empty.
    const size_t code = line.find(' ');
    const size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    // Cleared before the check for a phrase, so a last response without one does not keep the
    // reason of the redirect before it.
    reply->reason.clear();
    if (reason != std::string_view::npos) {
      std::string_view text = line.substr(reason + 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
      reply->reason = text;
    }
  }
  return size * count;
}

// The body is never read: the first piece of it ends the transfer.
size_t OnBody(char*, size_t, size_t, void* user) {
  // Returning 0 for a piece of data makes curl fail with CURLE_WRITE_ERROR. The flag lets
  // HttpSendRequestW tell this intended stop from a real failure.
  static_cast<Reply*>(user)->bodyCut = true;
  return 0;
}

// Copies a wide text answer: the length is in bytes and excludes the NUL on success.
BOOL AnswerText(std::u16string_view text, LPVOID buffer, LPDWORD length) {
  // The size asked for includes the NUL, the one reported on success does not: "OK" needs 6 bytes
  // and reports 4. A null buffer is therefore a way to ask for the size.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  if (!buffer || *length < needed) {
    *length = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<char16_t*>(buffer);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  *length = static_cast<DWORD>(text.size() * sizeof(char16_t));
  return TRUE;
}

}  // namespace

HINTERNET HttpOpenRequestW(HINTERNET connectionHandle, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR, LPCWSTR*,
                           DWORD flags, DWORD_PTR) {
  auto connection = KernelObjectAs<InternetConnection>(connectionHandle);
  if (!connection) return nullptr;
  if (connection->service != INTERNET_SERVICE_HTTP) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  auto request = std::make_shared<HttpRequestObject>();
  request->options = connection->options;
  // A null or empty verb means GET. The case is kept, and HttpSendRequestW compares it exactly.
  request->verb = verb && *verb ? win::ToUtf8(win::WideView(verb)) : "GET";
  request->path = win::ToUtf8(win::WideView(objectName));
  // The path is put straight after the port in the URL, so it has to start with a slash:
  // "index.html" becomes "/index.html".
  if (request->path.empty() || request->path.front() != '/') request->path.insert(0, "/");
  // The secure flag counts whether it was given here or to InternetConnectW.
  request->secure = ((flags | connection->flags) & INTERNET_FLAG_SECURE) != 0;
  // Moved last, because the lines above still read the connection. The request then shares
  // ownership, so the connection object lives at least as long as the request.
  request->connection = std::move(connection);
  return NewKernelHandle(std::move(request));
}

BOOL HttpSendRequestW(HINTERNET requestHandle, LPCWSTR, DWORD, LPVOID, DWORD) {
  const auto request = KernelObjectAs<HttpRequestObject>(requestHandle);
  if (!request) return FALSE;
  // Redirects may switch between these two protocols but not leave them.
  CurlHandle curl = NewTransfer(*request->connection, request->options, "http,https");
  if (!curl) {
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return FALSE;
  }
  CURL* c = curl.get();
  const std::string url =
      ServerUrl(request->secure ? "https" : "http", *request->connection) + EscapeForUrl(request->path);
  Reply reply;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  // One redirect more than this ends the transfer with CURLE_TOO_MANY_REDIRECTS, which becomes
  // ERROR_HTTP_REDIRECT_FAILED.
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
  // HEAD needs NOBODY: with only the verb replaced, curl would wait for a body that the server
  // does not send. GET is curl's default and needs no option.
  if (request->verb == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  else if (request->verb != "GET") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request->verb.c_str());

  const CURLcode result = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // A response with a body ends in CURLE_WRITE_ERROR with bodyCut set, one without a body in
  // CURLE_OK. Both count as complete. A time-out before the headers end is neither.
  const bool complete = result == CURLE_OK || (result == CURLE_WRITE_ERROR && reply.bodyCut);
  // A complete transfer without a status code did not bring a usable HTTP answer, so it gets its
  // own error; other failures are translated from the curl result.
  if (!complete || status == 0) {
    SetLastError(complete ? ERROR_HTTP_INVALID_SERVER_RESPONSE : InternetErrorOf(result));
    return FALSE;
  }
  // Status and reason are stored only after success. A failed send leaves the values of an earlier
  // successful one in place.
  request->status = status;
  request->reason = std::move(reply.reason);
  return TRUE;
}

BOOL HttpQueryInfoW(HINTERNET requestHandle, DWORD infoLevel, LPVOID buffer, LPDWORD length, LPDWORD) {
  const auto request = KernelObjectAs<HttpRequestObject>(requestHandle);
  if (!request) return FALSE;
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (request->status == 0) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  // The low 16 bits choose the item; flags such as HTTP_QUERY_FLAG_NUMBER sit above them.
  const DWORD query = infoLevel & 0xFFFF;
  const bool number = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
  if (query == HTTP_QUERY_STATUS_CODE && number) {
    if (!buffer || *length < sizeof(DWORD)) {
      *length = sizeof(DWORD);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    const DWORD code = static_cast<DWORD>(request->status);
    // Copied as bytes, since the caller's buffer need not be aligned for a DWORD.
    std::memcpy(buffer, &code, sizeof code);
    *length = sizeof code;
    return TRUE;
  }
  // The text form of 404 needs 8 bytes with its NUL and reports 6.
  if (query == HTTP_QUERY_STATUS_CODE) return AnswerText(win::ToUtf16(std::to_string(request->status)), buffer, length);
  // A reason phrase has no number form, so asking for one falls through to the invalid query
  // error.
  if (query == HTTP_QUERY_STATUS_TEXT && !number) return AnswerText(win::ToUtf16(request->reason), buffer, length);
  SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
  return FALSE;
}
