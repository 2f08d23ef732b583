/*
 * Builds a navigator preview: Load first works out a background palette index from the note's
 * dataset item, then hands a new view-map document, that index and the layout item's name to
 * LoadDocument.
 */
#include "render/editors/VMEditor.h"

#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "render/document/VMDoc.h"

namespace {

// The dataset record (word signature, kind -169) of $ViewMapDataset: the background
// palette index is the low byte of its sixth word (stored offset 14).
constexpr int16_t kDatasetRecordKind = -169;
constexpr uint32_t kDatasetBackground = 14;

// A missing item, another item type, no records, a first record of another kind or one of 14 bytes
// or fewer gives white, so Load gets an index and not an error.
uint8_t NavigatorBackgroundIndex(NOTEHANDLE note) {
  std::unique_ptr<CKRVItemValue> value;
  if (ReadItemValue(note, "$ViewMapDataset", nullptr, &value)) return EDITOR_BACKGROUND_WHITE;
  auto* dataset = dynamic_cast<CKRVItemComposite*>(value.get());
  if (!dataset || dataset->GetItemType() != TYPE_VIEWMAP_DATASET || dataset->GetRecords().empty())
    return EDITOR_BACKGROUND_WHITE;
  const CKRVCDRecord& record = *dataset->GetRecords().front();
  // Offset 14 needs at least 15 bytes, hence the refusal of a length equal to the offset.
  if (record.GetKind() != kDatasetRecordKind || record.GetLength() <= kDatasetBackground)
    return EDITOR_BACKGROUND_WHITE;
  return record.GetData()[kDatasetBackground];
}

}  // namespace

KRVSTATUS CKRVVMEditor::GetDefaultWidth(int* width) const {
  *width = 0;
  return 0;
}

KRVSTATUS CKRVVMEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t) {
  return LoadDocument(std::make_unique<CKRVROVMDoc>(noteSet), NavigatorBackgroundIndex(note), note,
                      "$ViewMapLayout");
}
