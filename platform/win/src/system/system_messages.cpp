// The system message table: the text of each Windows error code the substitute or its
// callers report, Internet errors included (English; the only language served).
#include "system/system_messages.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "winerror.h"

namespace win::detail {
namespace {

// Sorted by code.
constexpr std::pair<DWORD, const char16_t*> kMessages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_PROTECT, u"The media is write protected."},
    {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION, u"The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, u"Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_BUFFER_OVERFLOW, u"The file name is too long."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, u"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_BAD_PATHNAME, u"The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"No more data is available."},
    {ERROR_NOT_OWNER, u"Attempt to release mutex not owned by caller."},
    {ERROR_MR_MID_NOT_FOUND, u"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_BADKEY, u"The configuration registry key is invalid."},
    {ERROR_CANTOPEN, u"The configuration registry key could not be opened."},
    {ERROR_CANTREAD, u"The configuration registry key could not be read."},
    {ERROR_CANTWRITE, u"The configuration registry key could not be written."},
    {ERROR_KEY_DELETED, u"Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_CLIPBOARD_NOT_OPEN, u"Thread does not have a clipboard open."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"The specified resource name cannot be found in the image file."},
    {ERROR_INTERNET_OUT_OF_HANDLES, u"No more handles could be generated at this time."},
    {ERROR_INTERNET_TIMEOUT, u"The operation timed out."},
    {ERROR_INTERNET_EXTENDED_ERROR, u"An extended error was returned from the server."},
    {ERROR_INTERNET_INTERNAL_ERROR, u"An internal error occurred."},
    {ERROR_INTERNET_INVALID_URL, u"The URL is invalid."},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, u"The URL does not use a recognized protocol."},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, u"The server name or address could not be resolved."},
    {ERROR_INTERNET_PROTOCOL_NOT_FOUND, u"A protocol with the required capabilities was not found."},
    {ERROR_INTERNET_INVALID_OPTION, u"The option is invalid."},
    {ERROR_INTERNET_LOGIN_FAILURE, u"The login request was denied."},
    {ERROR_INTERNET_OPERATION_CANCELLED, u"The operation has been canceled."},
    {ERROR_INTERNET_INCORRECT_HANDLE_TYPE, u"The supplied handle is the wrong type for the requested operation."},
    {ERROR_INTERNET_CANNOT_CONNECT, u"A connection with the server could not be established."},
    {ERROR_INTERNET_CONNECTION_ABORTED, u"The connection with the server was terminated abnormally."},
    {ERROR_INTERNET_CONNECTION_RESET, u"The connection with the server was reset."},
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, u"The date in the certificate is invalid or has expired."},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID, u"The host name in the certificate is invalid or does not match."},
    {ERROR_INTERNET_INVALID_CA, u"The certificate authority is invalid or incorrect."},
    {ERROR_INTERNET_SEC_CERT_ERRORS, u"The certificate contains errors."},
    {ERROR_FTP_TRANSFER_IN_PROGRESS, u"There is already an FTP request in progress on this session."},
    {ERROR_FTP_DROPPED, u"The FTP session was terminated."},
    {ERROR_HTTP_HEADER_NOT_FOUND, u"The requested header was not found."},
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, u"The server returned an invalid or unrecognized response."},
    {ERROR_HTTP_INVALID_QUERY_REQUEST, u"The request for an HTTP header is invalid."},
    {ERROR_HTTP_REDIRECT_FAILED, u"The redirection failed."},
    {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, u"A security error occurred."},
};

}  // namespace

// Looks the code up by binary search in the constant table. The result points to a string literal,
// so it stays valid for the whole run, must not be freed, and can be read from several threads
// without a lock. The text is returned raw: an insert such as %1 in the ERROR_MR_MID_NOT_FOUND
// entry is still in place, and it is FormatMessageW that expands it or, with
// FORMAT_MESSAGE_IGNORE_INSERTS, keeps it.
const char16_t* SystemMessage(DWORD code) {
  // The search below depends on ascending codes, and this check turns an entry added in the wrong
  // place into a compile error instead of a lookup that misses. It costs nothing at run time. The
  // comparison is a plain "less than", so two neighbouring entries with the same code would pass;
  // the search would then return the first of them and the second would never be seen.
  static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
  // Finds the first entry whose code is not below the one asked for, which may be a different,
  // higher code. Code 5 lands on its own entry, ERROR_ACCESS_DENIED. Code 7 has no entry, so the
  // search passes ERROR_INVALID_HANDLE (6) and stops at ERROR_NOT_ENOUGH_MEMORY (8).
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                   [](const auto& entry, DWORD key) { return entry.first < key; });
  // Both tests are needed, in this order. A code above the last entry gives the end position,
  // which must not be dereferenced, and a gap gives a neighbour whose text would be wrong: for
  // code 7 the entry found holds 8, so the answer is null. Code 0 is not a gap, since
  // ERROR_SUCCESS has its own text. FormatMessageW turns null into ERROR_MR_MID_NOT_FOUND.
  return (it != std::end(kMessages) && it->first == code) ? it->second : nullptr;
}

}  // namespace win::detail
