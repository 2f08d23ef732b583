// A URL's parts by the positions of its query mark, host, database part and view.
#include "records/RivovUrlTarget.h"

#include <algorithm>

#include "core/design/DesignElementKind.h"
#include "url/RivovUrl.h"

namespace {

// The segment at `from`, running to the end of the text when it has no end of its own.
CKRVString SegmentAt(const CKRVString& url, int32_t from) {
  if (from == URL_NONE) return CKRVString();
  return url.Mid(from, UrlSegmentLength(url, from));
}

// The segment after the first "/" at or after `from`.
CKRVString SegmentAfterSlash(const CKRVString& url, int32_t from) {
  if (from == URL_NONE) return CKRVString();
  const int32_t slash = url.Find(CKRVString("/"), from);
  return slash == URL_NONE ? CKRVString() : SegmentAt(url, slash + 1);
}

// From the start, or from the end of the host, to the end of the segment at the database part.
CKRVString DatabasePart(const CKRVString& url, int32_t database) {
  if (database == URL_NONE) return CKRVString();
  const int32_t segment = UrlSegmentLength(url, database);
  const int32_t end = segment == URL_NONE ? -1 : database + segment;
  const int32_t host = FindUrlHostBegin(url);
  const int32_t hostLength = host == URL_NONE ? 0 : std::max(UrlSegmentLength(url, host), 0);
  const int32_t from = (host == URL_NONE || database < host + hostLength) ? 0 : host + hostLength;
  return url.Mid(from, end < 0 ? -1 : end - from);
}

// The view segment, else the text after the "/" that follows the database part up to the
// query mark.
CKRVString ViewPart(const CKRVString& url, int32_t database, int32_t view) {
  if (view != URL_NONE) return SegmentAt(url, view);
  if (database == URL_NONE) return CKRVString();
  const int32_t slash = url.Find(CKRVString("/"), database);
  if (slash == URL_NONE) return CKRVString();
  const int32_t query = FindUrlQueryMark(url);
  return url.Mid(slash + 1, query == URL_NONE || query < slash ? -1 : query - slash - 1);
}

CKRVString FromFirst(const CKRVString& url, const char* mark) {
  const int32_t at = url.Find(CKRVString(mark));
  return at == URL_NONE ? CKRVString() : url.Mid(at, -1);
}

CKRVString AttachmentPart(const CKRVString& url, int32_t commandKind) {
  const int32_t at = FindUrlAttachment(url);
  if (at == URL_NONE) return CKRVString();
  const int32_t query = FindUrlQueryMark(url);
  if (commandKind != DESIGN_KIND_DESIGN_NOTE || query == URL_NONE || query < at) return url.Mid(at, -1);
  return url.Mid(at, query - at);
}

}  // namespace

void RivovUrlTarget::Parse(const CKRVString& text) {
  const int32_t database = FindUrlDatabasePart(text);
  const int32_t view = FindUrlViewBegin(text);
  const int32_t commandKind = RivovUrlCommandKind(text);
  url = text;
  server = UrlHost(text);
  this->database = DecodeUrlSpaces(DatabasePart(text, database));
  this->view = DecodeUrlSpaces(ViewPart(text, database, view));
  element = commandKind == DESIGN_KIND_VIEW
                ? CKRVString()
                : DecodeUrlSpaces(SegmentAfterSlash(text, view != URL_NONE ? view : database));
  command = UrlCommand(text);
  arguments = FindUrlQueryMark(text) == URL_NONE ? CKRVString() : FromFirst(text, "&");
  const int32_t hash = text.Find(CKRVString("#"));
  anchor = hash == URL_NONE ? CKRVString() : text.Mid(hash, UrlSegmentLength(text, hash));
  attachment = AttachmentPart(text, commandKind);
}
