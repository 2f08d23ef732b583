// View properties and view column node data: their lines come from the view format walk.
#include "compare/views/DIFFViewNodeData.h"

#include <algorithm>
#include <cstring>

#include "compare/views/ViewFormatLines.h"
#include "core/messages/MessageText.h"

namespace {

// Shows and compares one share of a view format item as printed lines. GetPropertyLines locks the
// item value, has AddViewFormatLines print the share picked by m_share, and hands out the list;
// CompareContents calls that on both nodes and compares the strings. The properties node differs
// only in its key and share.
constexpr KRVSTATUS MSG_VIEW_PROPERTIES = 72052;  // "View Properties"

CKRVString PropertiesKey() {
  CKRVString key;
  LoadMessageString(MSG_VIEW_PROPERTIES, &key);
  return key;
}

}  // namespace

CDIFFViewShareNodeData::CDIFFViewShareNodeData(NOTEHANDLE note, const char* itemName, const CKRVString& key,
                                               int32_t share)
    : CDIFFItemNodeData(note, itemName), m_shareKey(key), m_share(share) {
  m_key = key;
}

void CDIFFViewShareNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  // Lines of an earlier call are dropped first, so asking twice does not double the list.
  m_lines.Clear();
  // The value is decoded where the platform keeps it: views are large and read often.
  BLOCKID block{};
  LockedItemValue value;
  if (ShownBlock(&block) == 0 && value.Lock(m_note, block) == 0) {
    // The walk takes a 16-bit length: without this cap, a body of 65536 bytes would be cast to 0.
    const uint32_t length = std::min<uint32_t>(value.BodyLength(), 0xFFFF);
    AddViewFormatLines(*this, value.Body(), static_cast<uint16_t>(length), m_share);
  }
  lines = m_lines.HandOut();
}

void CDIFFViewShareNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                                             uint32_t) {
  std::vector<const char*> mine, theirs;
  GetPropertyLines(mine);
  other->GetPropertyLines(theirs);
  *exact = *significant = COMPARE_STATE_SAME;
  // Five lines against six differ without any strcmp; two empty lists count as the same.
  bool same = mine.size() == theirs.size();
  for (size_t i = 1; same && i < mine.size(); ++i) same = std::strcmp(mine[i], theirs[i]) == 0;
  if (!same) *exact = *significant = COMPARE_STATE_DIFFERENT;
  ReleasePropertyLines(mine);
  other->ReleasePropertyLines(theirs);
}

CDIFFViewPropertiesNodeData::CDIFFViewPropertiesNodeData(NOTEHANDLE note, const char* itemName)
    : CDIFFViewShareNodeData(note, itemName, PropertiesKey(), VIEW_SHARE_PROPERTIES) {}
