// The display text of a link: the text it shows, else the text before it.
#include "richtext/RichTextLinkReaders.h"

namespace {

RecordAt NextText(RecordAt at, RecordAt end) {
  while (at != end && (*at)->GetKind() != CD_KIND_TEXT) ++at;
  return at;
}

}  // namespace

void LinkRecord::GatherDisplayText(const CompositeRecordList& records, CompositeRecordList::const_iterator end,
                                   CompositeRecordList::const_iterator start) {
  RecordAt text = NextText(start, end);
  if (text != end) nearbyText = RecordText(**text);
  for (RecordAt back = start; nearbyText.IsEmpty() && back != records.begin();) {
    --back;
    if ((*back)->GetKind() == CD_KIND_TEXT) nearbyText = RecordText(**back);
  }
  while (nearbyText.IsEmpty() && text != end) {
    text = NextText(std::next(text), end);
    if (text != end) nearbyText = RecordText(**text);
  }
}
