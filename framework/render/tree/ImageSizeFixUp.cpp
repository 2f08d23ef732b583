// An image header that shows one cell of a shared image resource takes the size of one
// cell: the resource's image is decoded and its size divided by the resource's cells
// across and down.
#include <vector>

#include "design/itemvalues/CompositeRecordFields.h"
#include "gdiplus.h"
#include "memstream.h"
#include "render/document/DocCore.h"
#include "render/tree/RecordWrapper.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/FixedPart.h"
#include "richtext/records/RecordFactory.h"

namespace {

// The image header (structure type 705, 28 bytes, copied raw): 16-bit width and height.
constexpr uint16_t kImageHeaderType = 705;
constexpr uint16_t kImageWidthOffset = 8;
constexpr uint16_t kImageHeightOffset = 10;

// The resource record: flags, type, reference class and part lengths, then the server and
// file hints, a prefix by type, and the main part (here the resource's name).
constexpr uint16_t kResourceFlagsOffset = 4;
constexpr uint16_t kResourceTypeOffset = 8;
constexpr uint16_t kResourceClassOffset = 10;
constexpr uint16_t kResourceMainLengthOffset = 12;
constexpr uint16_t kResourceServerHintOffset = 14;
constexpr uint16_t kResourceFileHintOffset = 16;
constexpr uint16_t kResourceFixedLength = 26;
// A main part that is a formula cannot name the resource.
constexpr uint32_t kResourceMainIsFormula = 0x1;
// Reference classes of shared image resources.
constexpr uint16_t kImageResourceClasses[] = {19, 8};
// Prefix lengths by resource type: a link reference (2 bytes, 40 inline), a named element's
// replica id.
constexpr uint16_t kResourceTypeLink = 2;
constexpr uint16_t kResourceTypeNamedElement = 3;
constexpr uint32_t kResourceLinkInline = 0x2;

uint16_t PrefixLength(uint16_t type, uint32_t flags) {
  if (type == kResourceTypeLink) return (flags & kResourceLinkInline) ? 40 : 2;
  return type == kResourceTypeNamedElement ? 8 : 0;
}

// The name of a shared image resource a resource record refers to; false when the record
// refers to something else or its lengths run past it.
bool ImageResourceName(const CKRVCDRecord& record, std::string* name) {
  uint16_t type = 0, referenceClass = 0, mainLength = 0, serverHint = 0, fileHint = 0;
  uint32_t flags = 0;
  if (record.GetLength() < kResourceFixedLength || !ReadRecordLong(record, kResourceFlagsOffset, &flags) ||
      !ReadRecordWord(record, kResourceTypeOffset, &type) ||
      !ReadRecordWord(record, kResourceClassOffset, &referenceClass) ||
      !ReadRecordWord(record, kResourceMainLengthOffset, &mainLength) ||
      !ReadRecordWord(record, kResourceServerHintOffset, &serverHint) ||
      !ReadRecordWord(record, kResourceFileHintOffset, &fileHint))
    return false;
  bool image = false;
  for (uint16_t imageClass : kImageResourceClasses) image |= referenceClass == imageClass;
  if (!image || (flags & kResourceMainIsFormula)) return false;
  const uint32_t start = kResourceFixedLength + serverHint + fileHint + PrefixLength(type, flags);
  if (start + mainLength > record.GetLength()) return false;
  const auto* text = reinterpret_cast<const char*>(record.GetData() + start);
  name->assign(text, NameLengthBeforeNul(record.GetData() + start, mainLength));
  return !name->empty();
}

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
    if (record->GetKind() == RO_RECORD_RESOURCE) ImageResourceName(*record, &name);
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
