// Navigator actions that open a note link or a URL, labelled with the shape they belong to:
// the nearest drawn shape before the action.
#include <cstring>

#include "richtext/RichTextLinkReaders.h"
#include "richtext/records/FixedPart.h"
#include "richtext/records/ViewMapRecordLayout.h"
#include "rivov/ods.h"

namespace {

// Action types that carry a link.
constexpr uint16_t kActionOpenNoteLink = 4;

bool IsAction(int16_t kind) {
  return kind == LINK_CD_VIEWMAP_ACTION || kind == LINK_CD_VIEWMAP_ACTION2 || kind == LINK_CD_VIEWMAP_ACTION_OLD;
}

// A shape's label: the text after its fixed part and its name, of the label's stated length;
// empty when the stated lengths run past the record.
CKRVString ShapeLabel(const CKRVCDRecord& record, const ViewMapShapeLayout& shape) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
  if (!reader.ReadOds(shape.type, fixed, sizeof fixed)) return CKRVString();
  const uint16_t header = shape.byteHeader ? RECORD_BYTE_HEADER_SIZE : RECORD_WORD_HEADER_SIZE;
  const uint8_t *name = nullptr, *label = nullptr;
  const uint16_t labelLength = GetFieldWord(fixed, header + VIEWMAP_SHAPE_LABEL_LENGTH);
  if (!reader.Take(GetFieldWord(fixed, header + VIEWMAP_SHAPE_NAME_LENGTH), &name) || !reader.Take(labelLength, &label))
    return CKRVString();
  return CKRVString(reinterpret_cast<const char*>(label), labelLength);
}

// The label of the nearest shape before the action, stopping at another action.
CKRVString NavigatorObject(const CompositeRecordList& records, RecordAt action) {
  for (RecordAt at = action; at != records.begin();) {
    --at;
    const int16_t kind = (*at)->GetKind();
    if (IsAction(kind)) break;
    if (const ViewMapShapeLayout* shape = FindViewMapShape(kind)) return ShapeLabel(**at, *shape);
  }
  return CKRVString();
}

}  // namespace

bool ReadViewMapAction(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                       const LinkReadContext&) {
  const CKRVCDRecord& record = **position;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_VIEWMAP_ACTION, fixed, sizeof fixed)) return false;
  const uint16_t type = GetFieldWord(fixed, VIEWMAP_ACTION_TYPE);
  const uint16_t urlLength = GetFieldWord(fixed, VIEWMAP_ACTION_STRING_LENGTH);
  if (type == kActionOpenNoteLink) {
    link.kind = LINK_KIND_DOCLINK;
    std::memcpy(link.noteLink, fixed + VIEWMAP_ACTION_LINK, NOTE_LINK_SIZE);
  } else if (type == VIEWMAP_OPEN_URL && urlLength != 0) {
    const uint8_t* url = nullptr;
    if (!reader.Take(urlLength, &url)) return false;
    link.AddUrlText(CKRVString(reinterpret_cast<const char*>(url), urlLength));
  } else {
    return false;
  }
  link.navigatorObject = NavigatorObject(records, position);
  return true;
}
