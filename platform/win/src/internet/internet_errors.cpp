// The WinInet error number for each curl result: time-outs, names, connections, server
// replies and TLS failures. Any other failure is WinInet's internal error.
#include <algorithm>
#include <iterator>
#include <utility>

#include "internet/internet_objects.h"

namespace win::detail {
namespace {

// The entries must stay in rising order of curl's numeric codes, because InternetErrorOf searches
// them by halves. Put a new entry at its number's place, not beside related errors.
constexpr std::pair<CURLcode, DWORD> kErrors[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
    {CURLE_URL_MALFORMAT, ERROR_INTERNET_INVALID_URL},
    {CURLE_COULDNT_RESOLVE_PROXY, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_RESOLVE_HOST, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_CONNECT, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_WEIRD_SERVER_REPLY, ERROR_HTTP_INVALID_SERVER_RESPONSE},
    {CURLE_FTP_ACCEPT_TIMEOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_PARTIAL_FILE, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_OUT_OF_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
    {CURLE_OPERATION_TIMEDOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_FTP_PORT_FAILED, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_SSL_CONNECT_ERROR, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_TOO_MANY_REDIRECTS, ERROR_HTTP_REDIRECT_FAILED},
    {CURLE_GOT_NOTHING, ERROR_HTTP_INVALID_SERVER_RESPONSE},
    {CURLE_SEND_ERROR, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_RECV_ERROR, ERROR_INTERNET_CONNECTION_RESET},
    {CURLE_SSL_CERTPROBLEM, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_SSL_CIPHER, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_PEER_FAILED_VERIFICATION, ERROR_INTERNET_INVALID_CA},
    {CURLE_LOGIN_DENIED, ERROR_INTERNET_LOGIN_FAILURE},
    {CURLE_SSL_CACERT_BADFILE, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_CRL_BADFILE, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_ISSUER_ERROR, ERROR_INTERNET_INVALID_CA},
};

}  // namespace

DWORD InternetErrorOf(CURLcode code) {
  // Stops the build when an entry is out of order. Two entries with the same code would pass, and
  // the search would then find the first.
  static_assert(std::is_sorted(std::begin(kErrors), std::end(kErrors),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
  // Finds the first entry whose code is not below the one asked for. That may be a different code:
  // CURLE_WRITE_ERROR (23) is not in the table and lands on CURLE_OUT_OF_MEMORY (27), so the next
  // line compares again.
  const auto it = std::lower_bound(std::begin(kErrors), std::end(kErrors), code,
                                   [](const auto& entry, CURLcode key) { return entry.first < key; });
  // CURLE_OK has no entry and would come out as the internal error, so callers have to check for
  // success first.
  return it != std::end(kErrors) && it->first == code ? it->second : ERROR_INTERNET_INTERNAL_ERROR;
}

}  // namespace win::detail
