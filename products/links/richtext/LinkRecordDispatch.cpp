// LinkRecord::ReadFromRecord: one reader per record kind; every other record holds no link.
#include "richtext/RichTextLinkReaders.h"

namespace {

typedef bool (*LinkReader)(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                           const LinkReadContext& context);
struct LinkReaderRow {
  int16_t kind;
  LinkReader read;
};
// The first matching row wins. Both view-map action kinds share one reader, and so do the three
// hotspot begins. LINK_CD_VIEWMAP_ACTION_OLD has no row, so such a record yields no link here.
constexpr LinkReaderRow kReaders[] = {
    {LINK_CD_VIEWMAP_ACTION, ReadViewMapAction},
    {LINK_CD_VIEWMAP_ACTION2, ReadViewMapAction},
    {CD_KIND_HOTSPOT_BEGIN_V5, ReadHotspot},
    {CD_KIND_HOTSPOT_BEGIN_BUTTON, ReadHotspot},
    {CD_KIND_HOTSPOT_BEGIN, ReadHotspot},
    {CD_KIND_TEXT, ReadTextRecord},
    {LINK_CD_LINK2, ReadLink2},
    {LINK_CD_LINK_EXPORT2, ReadLinkExport2},
    {LINK_CD_AREA_ELEMENT, ReadAreaElement},
};

}  // namespace

bool LinkRecord::ReadFromRecord(const CompositeRecordList& records, CompositeRecordList::const_iterator& position,
                                const LinkReadContext& context) {
  // Comes before the end check, so the link is reset even when the answer is false.
  Reset();
  if (position == records.end()) return false;
  // A record of kind -111 goes to ReadLink2; `position` is passed by reference, so a reader can
  // move it.
  for (const LinkReaderRow& row : kReaders)
    if (row.kind == (*position)->GetKind()) return row.read(*this, records, position, context);
  return false;
}
