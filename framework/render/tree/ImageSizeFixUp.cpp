// An image header that shows one cell of a shared image resource takes the size of one
// cell: the resource's image is decoded and its size divided by the resource's cells
// across and down.
#include <vector>

#include "design/itemvalues/CompositeRecordFields.h"
#include "gdiplus.h"
#include "memstream.h"
#include "render/document/DocCore.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/tree/RecordWrapper.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/FixedPart.h"
#include "richtext/records/RecordFactory.h"

namespace {

// The image header (structure type 705, 28 bytes, copied raw): 16-bit width and height.
constexpr uint16_t kImageHeaderType = 705;
constexpr uint16_t kImageWidthOffset = 8;
constexpr uint16_t kImageHeightOffset = 10;

// The pixel size of encoded image bytes; false when they do not decode.
bool DecodedImageSize(const std::vector<uint8_t>& bytes, UINT* width, UINT* height) {
  IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (!stream) return false;
  GpImage* image = nullptr;
  const bool decoded = GdipLoadImageFromStream(stream, &image) == Gdiplus::Ok;
  stream->Release();
  if (!decoded) return false;
  const bool sized = GdipGetImageWidth(image, width) == Gdiplus::Ok && GdipGetImageHeight(image, height) == Gdiplus::Ok;
  GdipDisposeImage(image);
  return sized;
}

}  // namespace

KRVSTATUS CKRVROCDRecord::ResolveImageSize(RenderChildList::const_iterator next) {
  CKRVRODocCore* document = FindDocument();
  const CKRVCDRecord* header = GetRecord();
  if (!header || !document || !GetParent() || header->GetLength() < OwnOdsLength(kImageHeaderType))
    return MSG_ENTRY_NOT_FOUND;
  std::string name;
  for (const auto end = GetParent()->GetChildren().end(); next != end && name.empty(); ++next) {
    if ((*next)->GetKind() != RO_KIND_RECORD) continue;
    const CKRVCDRecord* record = static_cast<const CKRVROCDRecord&>(**next).GetRecord();
    if (!record) continue;
    if (record->GetKind() == RO_RECORD_IMAGE_SEGMENT) return 0;  // the image carries its own data
    if (record->GetKind() == RO_RECORD_RESOURCE) ReadImageResourceName(*record, &name);
  }
  if (name.empty()) return MSG_ENTRY_NOT_FOUND;
  KRVImageResource resource;
  if (KRVSTATUS status = document->ReadImageResource(name, &resource)) return status;
  UINT imageWidth = 0, imageHeight = 0;
  if (resource.across < 1 || resource.down < 1 || !DecodedImageSize(resource.firstSegment, &imageWidth, &imageHeight))
    return MSG_ENTRY_NOT_FOUND;
  std::vector<uint8_t> fixed(header->GetData(), header->GetData() + OwnOdsLength(kImageHeaderType));
  WriteBytesWord(fixed, kImageWidthOffset, static_cast<uint16_t>(imageWidth / resource.across));
  WriteBytesWord(fixed, kImageHeightOffset, static_cast<uint16_t>(imageHeight / resource.down));
  std::unique_ptr<CKRVCDRecord> rebuilt;
  if (KRVSTATUS status = CreateCDRecordFromParts(GetDocumentItemType(), static_cast<uint16_t>(header->GetKind()),
                                                 kImageHeaderType, fixed.data(), &rebuilt, 0, nullptr))
    return status;
  return ReplaceRecord(rebuilt->GetData(), rebuilt->GetLength());
}
