// The outline analyzer: the "COUT00" document with the outline's names, comment, entry count
// and options, and one entry document per record of $SiteMapList after its header.
#include <memory>
#include <vector>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "helpers/TitleAliases.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "records/OdsRecordReaders.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"

namespace {

// The document of an outline.
constexpr ElementIdentity kOutline = {14, "COUT00", 145};

// The outline header: raw fixed part and the fields read (stored outlines depend on them).
enum : uint16_t { HEADER_LENGTH = 74, HEADER_ENTRY_COUNT = 6, HEADER_FLAGS = 50 };
constexpr uint8_t kReadOnlyFlag = 0x02;

// "foutEntries" as the header states it, and "foutOptions".
void WriteHeaderItems(NOTEHANDLE note, NOTEHANDLE designNote, const CKRVCDRecord& header) {
  RecordFixedPart part(RecordSpan(header), 0, HEADER_LENGTH);
  if (!part.IsRead()) return;
  ItemSetNumber(note, "foutEntries", part.Word(HEADER_ENTRY_COUNT));
  std::vector<CKRVString> options;
  if (part.Byte(HEADER_FLAGS) & kReadOnlyFlag) options.emplace_back("READONLY");
  if (HasItem(designNote, "$PublicAccess")) options.emplace_back("PUBLIC");
  WriteTextListFromList(note, "foutOptions", options);
}

}  // namespace

int32_t CQORDOutline::GetKind() const { return kOutline.kind; }

KRVSTATUS CQORDOutline::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kOutline);
  WriteTitleAndAliases(note, designNote, "foutTitle", "foutAlias");
  CKRVString comment;
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextListItem(note, "foutComment", comment);
  KRVSTATUS status = 0;
  const CKRVItemComposite entries(designNote, "$SiteMapList", &status);
  if (status != 0) return 0;
  auto record = entries.GetRecords().begin();
  WriteHeaderItems(note, designNote, **record);
  int32_t number = 0;
  for (++record; record != entries.GetRecords().end(); ++record) {
    auto entry = std::make_unique<CQORDOutlineEntry>(GetContext());
    static_cast<CQORDOutlineEntry*>(AddChild(std::move(entry)))->Analyze(number++, RecordSpan(**record));
  }
  return 0;
}
