// The header area: border, height and options from the frameset and the first frame of
// $RegionFrameset. Their fixed parts are copied raw with their stated lengths; a record
// short of its fixed part, or of the row length it states, is passed over.
#include <iterator>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/FormHeaderArea.h"
#include "model/QORDNodeClasses.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/FramesetLayout.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"

namespace {

constexpr const char* kHeaderAreaItems[] = {"ffrmHeaderArea",    "ffrmHeaderHeight",      "ffrmHeaderHeightOptions",
                                            "ffrmHeaderOptions", "ffrmHeaderBorderWidth", "ffrmHeaderBorderColor"};

// Row size types, and the frame's scroll-bar styles, as stored.
constexpr const char* kHeightOptions[] = {"", "Pixels", "Percent", "Relative"};
constexpr const char* kScrollOptions[] = {nullptr, "ScrollYes", "ScrollNo", "ScrollAuto"};

constexpr char kDefault[] = "Default";

typedef std::vector<CKRVString> Options;

void WriteFrameset(NOTEHANDLE note, const CKRVCDRecord& record, Options* options) {
  RecordFixedPart part(RecordSpan(record), 0, FRAMESET_LENGTH);
  const bool hasRow = part.Word(FRAMESET_ROW_COUNT) != 0;
  const uint8_t* entry = nullptr;
  if (!part.IsRead() || (hasRow && !part.Cursor().Take(FRAMESET_SIZE_ENTRY, &entry))) return;
  if (part.Byte(FRAMESET_BORDER_ENABLE) == 1) options->emplace_back("3DBorder");
  if (part.Dword(FRAMESET_FLAGS) & FRAMESET_HAS_BORDER_WIDTH)
    ItemSetNumber(note, "ffrmHeaderBorderWidth", part.Word(FRAMESET_BORDER_WIDTH));
  else
    WriteTextListItem(note, "ffrmHeaderBorderWidth", CKRVString(kDefault));
  if (!hasRow) return;
  const uint16_t type = ReadLittleWord(entry);
  const uint16_t value = ReadLittleWord(entry + 2);
  const char* heightOption = type < std::size(kHeightOptions) ? kHeightOptions[type] : "";
  WriteTextListItem(note, "ffrmHeaderHeightOptions", CKRVString(heightOption));
  ItemSetNumber(note, "ffrmHeaderHeight", value);
}

// False when the record is short of its fixed part (and so not read).
bool WriteFrame(NOTEHANDLE note, const CKRVCDRecord& record, Options* options) {
  RecordFixedPart part(RecordSpan(record), 0, FRAME_LENGTH);
  if (!part.IsRead()) return false;
  if (part.Dword(FRAME_FLAGS) & FRAME_HAS_BORDER_COLOR)
    WriteColourProperty(note, "ffrmHeaderBorderColor",
                        std::span(part.GetBytes() + FRAME_BORDER_COLOR, COLOUR_VALUE_BYTES));
  else
    WriteTextListItem(note, "ffrmHeaderBorderColor", CKRVString(kDefault));
  const uint16_t scroll = part.Word(FRAME_SCROLLING);
  if (scroll < std::size(kScrollOptions) && kScrollOptions[scroll]) options->emplace_back(kScrollOptions[scroll]);
  if (part.Byte(FRAME_NO_RESIZE) == 0) options->emplace_back("AllowResize");
  return true;
}

}  // namespace

void DeleteHeaderAreaItems(NOTEHANDLE note) {
  for (const char* name : kHeaderAreaItems) DeleteItemAll(note, name);
}

KRVSTATUS CQORDForm::WriteHeaderArea(NOTEHANDLE note, NOTEHANDLE designNote) {
  KRVSTATUS status = 0;
  CKRVItemComposite area(designNote, "$RegionFrameset", &status);
  if (status != 0) return 0;
  Options options;
  bool frameRead = false;
  for (const auto& record : area.GetRecords()) {
    if (record->GetKind() == CD_KIND_FRAMESET) WriteFrameset(note, *record, &options);
    if (record->GetKind() == CD_KIND_FRAME && !frameRead) frameRead = WriteFrame(note, *record, &options);
  }
  WriteTextListFromList(note, "ffrmHeaderOptions", options);
  return 0;
}
