// The image resource analyzer: the "CIMG00" document with the resource's names, comment and
// stacking counts, the stored picture's format and measured size, and a copy of the picture
// whose header carries that size.
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "helpers/ImageLoading.h"
#include "helpers/TitleAliases.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/RecordKinds.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/records/ResourceImageLayout.h"
#include "rivov/item.h"
#include "writers/ImageRecords.h"

namespace {

// The document of an image resource.
constexpr ElementIdentity kImageResource = {17, "CIMG00", 17};

// The image header's structure, measured by the framework's own length table; stored
// pictures depend on it.
enum : uint16_t { ODS_IMAGE_HEADER = 705 };
// The header's long record header: its 32-bit length at 2, set to the fixed part's length.
constexpr size_t kRecordLengthAt = 2;

// The names of the formats the image library reports, by QORD_IMAGE_* code.
struct FormatName {
  int32_t format;
  const char* name;
};
constexpr FormatName kFormatNames[] = {
    {QORD_IMAGE_GIF, "GIF"}, {QORD_IMAGE_JPEG, "JPEG"}, {QORD_IMAGE_PNG, "PNG"}};
// The items of the picture, each written only when the picture shows it.
constexpr const char* kPictureItems[] = {"fimgType", "fimgDataSize", "fimgWidth", "fimgHeight", "fimgBody"};

// A number of the design note truncated towards zero into `item`; the item deleted when the
// design note has no such number.
void WriteTruncatedNumber(NOTEHANDLE note, NOTEHANDLE designNote, const char* source, const char* item) {
  double value = 0;
  if (ItemGetNumber(designNote, source, &value))
    ItemSetNumber(note, item, std::trunc(value));
  else
    DeleteItemAll(note, item);
}

void WriteColorizeOption(NOTEHANDLE note, NOTEHANDLE designNote) {
  double colorize = 0;
  if (ItemGetNumber(designNote, "$ImagesColorize", &colorize) && colorize == 1)
    WriteTextItem(note, "fimgOptions", CKRVString("1"));
  else
    DeleteItemAll(note, "fimgOptions");
}

CompositeRecordList::iterator FindKind(CompositeRecordList& records, int16_t kind) {
  for (auto record = records.begin(); record != records.end(); ++record)
    if ((*record)->GetKind() == kind) return record;
  return records.end();
}

// The picture of the first segment decoded (its stated size checked against the record);
// null when the segment is damaged or no image object results.
std::unique_ptr<Gdiplus::Image> LoadSegmentPicture(const CKRVCDRecord& segment) {
  std::unique_ptr<Gdiplus::Image> image;
  if (segment.GetLength() < IMAGE_SEGMENT_FIXED_LENGTH) return image;
  const uint16_t size = ReadLittleWord(segment.GetData() + IMAGE_SEGMENT_DATA_SIZE);
  if (size > segment.GetLength() - IMAGE_SEGMENT_FIXED_LENGTH) return image;
  LoadImageFromMemory(segment.GetData() + IMAGE_SEGMENT_FIXED_LENGTH, size, &image);
  return image;
}

void WriteFormat(NOTEHANDLE note, Gdiplus::Image& image) {
  int32_t format = QORD_IMAGE_OTHER;
  GetImageFormat(image, &format);
  for (const FormatName& entry : kFormatNames)
    if (entry.format == format) WriteTextItem(note, "fimgType", CKRVString(entry.name));
}

// The measured size into the header's fixed part and the document; each query that fails
// leaves 0.
void WriteMeasuredSize(NOTEHANDLE note, Gdiplus::Image& image, uint8_t* fixed) {
  const auto width = static_cast<uint16_t>(image.GetWidth());
  const auto height = static_cast<uint16_t>(image.GetHeight());
  WriteLittleWord(fixed + IMAGE_WIDTH, width);
  WriteLittleWord(fixed + IMAGE_HEIGHT, height);
  ItemSetNumber(note, "fimgWidth", width);
  ItemSetNumber(note, "fimgHeight", height);
}

// The header record rebuilt from `fixed` in its place; when it cannot be built the copied
// header stays, so that the list remains whole.
void ReplaceHeader(CompositeRecordList& records, CompositeRecordList::iterator header, const uint8_t* fixed) {
  std::unique_ptr<CKRVCDRecord> rebuilt;
  const KRVSTATUS status =
      CreateCDRecordFromParts(TYPE_COMPOSITE, CD_KIND_IMAGE_HEADER, ODS_IMAGE_HEADER, fixed, &rebuilt, 0, nullptr);
  if (status != 0 || !rebuilt) return;
  const auto next = records.erase(header);
  records.insert(next, std::move(rebuilt));
}

// The picture's records from the first graphic of `source` on, copied into `copied`; the
// copy's out flags.
uint32_t CopyPicture(CQORDNode* element, CompositeRecordList& source, CompositeRecordList& copied) {
  auto sourceAt = source.end();
  auto at = copied.end();
  uint32_t flags = 0;
  uint16_t width = 0, height = 0;
  bool insideBlock = false;
  CopyGraphicRecords(element, source, &sourceAt, copied, &at, &flags, &width, &height, nullptr, &insideBlock);
  return flags;
}

// The data size, the format and the measured size of the copied picture, and the copy itself
// with its header rewritten to that size. The header's fixed part and the first segment are
// read only within their records: a damaged one ends the writing.
void WriteMeasuredPicture(NOTEHANDLE note, CKRVItemComposite& picture) {
  CompositeRecordList& copied = picture.GetRecords();
  const auto header = FindKind(copied, CD_KIND_IMAGE_HEADER);
  if (header == copied.end() || (*header)->GetLength() < IMAGE_HEADER_FIXED_LENGTH) return;
  uint8_t fixed[IMAGE_HEADER_FIXED_LENGTH];
  std::memcpy(fixed, (*header)->GetData(), sizeof fixed);
  WriteLittleDword(fixed + kRecordLengthAt, IMAGE_HEADER_FIXED_LENGTH);
  ItemSetNumber(note, "fimgDataSize", ReadLittleDword(fixed + IMAGE_HEADER_DATA_SIZE));
  const auto segment = std::next(header);
  if (segment == copied.end() || (*segment)->GetKind() != CD_KIND_IMAGE_SEGMENT) return;
  const std::unique_ptr<Gdiplus::Image> image = LoadSegmentPicture(**segment);
  if (!image) return;
  WriteFormat(note, *image);
  WriteMeasuredSize(note, *image, fixed);
  ReplaceHeader(copied, header, fixed);
  picture.WriteToNote(note, "fimgBody", 0);
}

}  // namespace

int32_t CQORDImageResource::GetKind() const { return kImageResource.kind; }

KRVSTATUS CQORDImageResource::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kImageResource);
  WriteTitleAndAliases(note, designNote, "fimgTitle", "fimgAlias");
  CKRVString comment;
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextItem(note, "fimgComment", comment);
  WriteTruncatedNumber(note, designNote, "$ImagesHigh", "fimgHigh");
  WriteTruncatedNumber(note, designNote, "$ImagesWide", "fimgWide");
  WriteColorizeOption(note, designNote);

  // An earlier analysis's picture items go first, so that a picture shown less keeps none.
  for (const char* item : kPictureItems) DeleteItemAll(note, item);
  KRVSTATUS status = 0;
  CKRVItemComposite data(designNote, "$ImageData", &status);
  if (status) return status;
  // The copy starts as an empty value (which its constructor reports as such).
  const uint8_t emptyValue[2] = {TYPE_COMPOSITE & 0xFF, TYPE_COMPOSITE >> 8};
  CKRVItemComposite picture(emptyValue, sizeof emptyValue, &status);
  // Only a header of type 1 or 2 followed by a segment tells a picture that can be measured.
  if (!(CopyPicture(this, data.GetRecords(), picture.GetRecords()) & (IMAGE_HEADER_TYPE_1 | IMAGE_HEADER_TYPE_2))) {
    WriteTextItem(note, "fimgType", CKRVString("Unknown"));
    return 0;
  }
  WriteMeasuredPicture(note, picture);
  return 0;
}
