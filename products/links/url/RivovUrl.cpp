// URL positions by plain text searches; the database part by the two database patterns.
#include "url/RivovUrl.h"

#include <algorithm>
#include <cstring>

#include "core/design/DesignElementKind.h"
#include "core/string/LmbcsText.h"
#include "rivov/text.h"
#include "url/LinkPatterns.h"

namespace {

// Commands and the kind of element each opens; the comparison is exact.
struct UrlCommandKind {
  // Spelled with the leading question mark, because UrlCommand returns the mark as part of the
  // command.
  const char* command;
  int32_t kind;
};
// RivovUrlCommandKind scans the rows from the top and compares whole texts, so "?openview" or
// "?OpenViews" matches no row.
constexpr UrlCommandKind kCommandKinds[] = {
    {"?OpenView", DESIGN_KIND_VIEW},
    {"?ReadViewEntries", DESIGN_KIND_VIEW},
    {"?OpenForm", DESIGN_KIND_FORM},
    {"?ReadForm", DESIGN_KIND_FORM},
    {"?RequestCert", DESIGN_KIND_FORM},
    {"?OpenFrameset", DESIGN_KIND_FRAMESET},
    {"?OpenAbout", DESIGN_KIND_HELP_ABOUT},
    {"?OpenHelp", DESIGN_KIND_HELP_USING},
    {"?OpenIcon", DESIGN_KIND_DATABASE_ICON},
    {"?OpenNavigator", DESIGN_KIND_NAVIGATOR},
    {"?OpenPage", DESIGN_KIND_PAGE},
    {"?CreateDocument", DESIGN_KIND_DOCUMENT},
    {"?DeleteDocument", DESIGN_KIND_DOCUMENT},
    {"?EditDocument", DESIGN_KIND_DOCUMENT},
    {"?OpenDocument", DESIGN_KIND_DOCUMENT},
    {"?SaveDocument", DESIGN_KIND_DOCUMENT},
    {"?SearchDomain", DESIGN_KIND_DESIGN_NOTE},
    {"?SearchSite", DESIGN_KIND_DESIGN_NOTE},
    {"?SearchView", DESIGN_KIND_DESIGN_NOTE},
    {"?OpenElement", DESIGN_KIND_DESIGN_NOTE},
};

// Schemes that mark a web URL, and the one that marks a Rivov URL (exact prefixes).
constexpr const char* kWebSchemes[] = {"http://", "https://", "ftp://", "mailto:", "javascript:"};
constexpr char kRivovScheme[] = "rivov://";
// Kept in lower case, since FindUrlAttachment searches a lowered copy of the URL.
constexpr char kAttachmentMark[] = "/$file/";

// Counts characters rather than bytes, so that the result can stand as an end position beside
// those the searches return.
int32_t CharCount(const CKRVString& text) {
  uint32_t chars = 0;
  CountTextChars(text, static_cast<uint32_t>(text.GetLength()), &chars, NativeCharSetInfo());
  return static_cast<int32_t>(chars);
}

// Passing URL_NONE through as the start lets callers chain searches without testing each step.
int32_t Find(const CKRVString& text, const char* search, int32_t from = 0) {
  return from == URL_NONE ? URL_NONE : text.Find(CKRVString(search), from);
}

bool StartsWith(const CKRVString& text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first match of a pattern: its start, or URL_NONE.
int32_t FirstMatch(const CKRVTextPattern& pattern, const CKRVString& text) {
  uint32_t start = 0, matchStart = 0, matchEnd = 0;
  // The pattern takes a 16-bit length; without the cap a text of 65536 would wrap to 0. What lies
  // beyond the cap is not searched.
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(text.GetLength(), 0xFFFE));
  if (pattern.Find(text, length, &start, &matchStart, &matchEnd) != 0) return URL_NONE;
  return static_cast<int32_t>(matchStart);
}

}  // namespace

// "!" counts only when the text has no "?" at all, so "a!b?c" gives 3, not 1.
int32_t FindUrlQueryMark(const CKRVString& url) {
  const int32_t question = Find(url, "?");
  return question != URL_NONE ? question : Find(url, "!");
}

int32_t FindUrlHostBegin(const CKRVString& url) {
  const int32_t slashes = Find(url, "//");
  if (slashes == URL_NONE) return URL_NONE;
  const int32_t ampersand = Find(url, "&");
  if (FindUrlQueryMark(url) != URL_NONE && ampersand != URL_NONE && ampersand < slashes) return URL_NONE;
  return slashes + 2;
}

int32_t UrlSegmentLength(const CKRVString& url, int32_t from) {
  if (from == URL_NONE) return URL_NONE;
  const int32_t query = FindUrlQueryMark(url);
  if (query != URL_NONE && query < from) return URL_NONE;
  int32_t end = Find(url, "/", from);
  // A slash inside the query does not end the segment: the nearer of the two marks wins.
  if (end == URL_NONE || (query != URL_NONE && query < end)) end = query;
  return (end == URL_NONE ? CharCount(url) : end) - from;
}

CKRVString UrlHost(const CKRVString& url) {
  const int32_t host = FindUrlHostBegin(url);
  const int32_t length = UrlSegmentLength(url, host);
  return length == URL_NONE ? CKRVString() : url.Mid(host, length);
}

int32_t FindUrlDatabasePart(const CKRVString& url) {
  const int32_t file = FirstMatch(DatabaseFilePattern(), url);
  if (file != URL_NONE) return file;
  const int32_t replica = FirstMatch(ReplicaIdPattern(), url);
  // The match includes the slash before the id, so the part starts one further on.
  return replica == URL_NONE ? URL_NONE : replica + 1;
}

// A view counts only when another slash follows it: "db.nsf/view/doc" gives 7, "db.nsf/view" gives
// URL_NONE.
int32_t FindUrlViewBegin(const CKRVString& url) {
  if (RivovUrlCommandKind(url) == DESIGN_KIND_VIEW) return URL_NONE;
  const int32_t slash = Find(url, "/", FindUrlDatabasePart(url));
  if (slash == URL_NONE || Find(url, "/", slash + 1) == URL_NONE) return URL_NONE;
  return slash + 1;
}

int32_t FindUrlAttachment(const CKRVString& url) { return Find(url.ToLower(), kAttachmentMark); }

// The command keeps its query mark and ends before the first "&"; "#" is looked for only when
// there is no "&". "db.nsf?OpenView&Start=1" gives "?OpenView".
CKRVString UrlCommand(const CKRVString& url) {
  const int32_t query = FindUrlQueryMark(url);
  if (query == URL_NONE) return CKRVString();
  int32_t end = Find(url, "&");
  if (end == URL_NONE) end = Find(url, "#");
  if (end == URL_NONE) return url.Mid(query, -1);
  // An end mark ahead of the query mark would make the length negative, so it yields an empty
  // command.
  return end < query ? CKRVString() : url.Mid(query, end - query);
}

// Only these two spellings of a space are decoded; other percent escapes stay as they are.
CKRVString DecodeUrlSpaces(const CKRVString& text) {
  return text.Replace(CKRVString("+"), CKRVString(" ")).Replace(CKRVString("%20"), CKRVString(" "));
}

int32_t RivovUrlCommandKind(const CKRVString& url) {
  const CKRVString command = UrlCommand(url);
  for (const UrlCommandKind& entry : kCommandKinds)
    if (std::strcmp(command, entry.command) == 0) return entry.kind;
  return DESIGN_KIND_NONE;
}

bool IsRivovUrl(const CKRVString& text) {
  if (text.IsEmpty()) return false;
  if (StartsWith(text, kRivovScheme)) return true;
  for (const char* scheme : kWebSchemes)
    if (StartsWith(text, scheme)) return false;
  // Without a listed scheme a single sign is enough: "page?x" passes by its query mark alone.
  return FindUrlDatabasePart(text) != URL_NONE || FindUrlAttachment(text) != URL_NONE ||
         FindUrlQueryMark(text) != URL_NONE;
}
