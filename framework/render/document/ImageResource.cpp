// Shared image resources named by the document's images, read from their design notes:
// the first image segment of "$ImageData" and the cells of "$ImagesWide" by "$ImagesHigh".
#include <memory>

#include "design/itemvalues/ItemComposite.h"
#include "design/notesets/NoteSet.h"
#include "render/document/DocCore.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/item.h"

namespace {

// The image segment's fixed part: a long header, the 16-bit size of its image data, then
// the segment's size; the data follows.
constexpr int16_t kImageSegmentKind = 124;
constexpr uint16_t kImageSegmentDataSizeOffset = 6;
constexpr uint16_t kImageSegmentFixedLength = 10;

// A resource without the item holds one cell; a count that is no whole number of cells
// gives 0 (no size can be taken from it).
int CellCount(NOTEHANDLE note, const char* item) {
  double number = 0;
  if (!ItemGetNumber(note, item, &number)) return 1;
  return number >= 1 && number <= 0xFFFF ? static_cast<int>(number) : 0;
}

}  // namespace

KRVSTATUS CKRVRODocCore::ReadImageResource(const std::string& name, KRVImageResource* resource) {
  CKRVNoteSetNode* node = nullptr;
  if (!m_noteSet || m_noteSet->FindByName(name.c_str(), DESIGN_KIND_IMAGE_RESOURCE, nullptr, &node) || !node)
    return MSG_ENTRY_NOT_FOUND;
  CKRVEntryNote open(m_noteSet->GetDatabase(), node->entry.get());
  if (KRVSTATUS status = open.GetStatus()) return status;
  KRVSTATUS status = 0;
  CKRVItemComposite data(open.GetNote(), "$ImageData", &status);
  if (status) return MSG_ENTRY_NOT_FOUND;
  resource->across = CellCount(open.GetNote(), "$ImagesWide");
  resource->down = CellCount(open.GetNote(), "$ImagesHigh");
  for (const auto& record : data.GetRecords()) {
    if (record->GetKind() != kImageSegmentKind || record->GetLength() <= kImageSegmentFixedLength) continue;
    const uint8_t* data = record->GetData() + kImageSegmentFixedLength;
    const uint16_t held = static_cast<uint16_t>(record->GetLength() - kImageSegmentFixedLength);
    const uint16_t stated = ReadLittleWord(record->GetData() + kImageSegmentDataSizeOffset);
    resource->firstSegment.assign(data, data + (stated < held ? stated : held));
    return 0;
  }
  return MSG_ENTRY_NOT_FOUND;
}
