// The pattern texts as stored links are matched against; they spell both letter cases
// themselves, so they stay exactly as written. A URL runs up to a blank or the end of the
// text, and a full stop or comma at its end belongs to the sentence: the last character is
// neither, so the blank after a URL stays for the next one to start after.
#include "url/LinkPatterns.h"

#include <cstring>

namespace {

constexpr char kLinkPattern[] =
    "([Hh][Rr][Ee][Ff][=][\\x22][^\\x22]*)|((\\s|\\A)(([Rr][Ii][Vv][Oo][Vv])|([Ff][Tt][Pp])|([Hh][Tt][Tt][Pp])|"
    "([Hh][Tt][Tt][Pp][Ss]))([:][/][/])([^\\s])*[^\\.,\\s])";
constexpr char kDatabaseFilePattern[] = "([\\w]+(\\.(([Nn][TSts][2345fF])|([Bb][Oo][Xx]))))";
constexpr char kReplicaIdPattern[] = "/[A-Fa-f0-9]{16}/";

std::unique_ptr<CKRVTextPattern> Build(const char* text) {
  return WildcardToRegex(text, static_cast<uint16_t>(std::strlen(text)), TEXT_PATTERN_EXPRESSION);
}

}  // namespace

std::unique_ptr<CKRVTextPattern> MakeLinkPattern() { return Build(kLinkPattern); }

const CKRVTextPattern& DatabaseFilePattern() {
  static const std::unique_ptr<CKRVTextPattern> pattern = Build(kDatabaseFilePattern);
  return *pattern;
}

const CKRVTextPattern& ReplicaIdPattern() {
  static const std::unique_ptr<CKRVTextPattern> pattern = Build(kReplicaIdPattern);
  return *pattern;
}
