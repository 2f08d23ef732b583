// Pictures copied record by record, image resources inserted, shared fields' body records.
#include "writers/ImageRecords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/notesets/NoteSet.h"
#include "helpers/ImageLoading.h"
#include "model/QORDNode.h"
#include "model/RecordKinds.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/item.h"
#include "writers/LinkProperties.h"

namespace {

// The records that close a picture, after its graphic data or its image segments.
constexpr std::initializer_list<int16_t> kPictureTrailers = {
    CD_KIND_ALIGNMENT, CD_KIND_FLOAT, CD_KIND_CAPTION, CD_KIND_ID_NAME, CD_KIND_CELL_ID_NAME, CD_KIND_ALT_TEXT,
    CD_KIND_BORDER};

// The fixed parts rebuilt from an image resource: the graphic and the image header, both
// 28 bytes with a long header (the length as 32 bits at 2); the graphic's flags byte.
constexpr uint16_t kRebuiltLength = 28;
constexpr size_t kLongHeaderLengthAt = 2;
constexpr size_t kGraphicFlagsAt = 25;
constexpr uint8_t kGraphicFromResource = 0x02;
constexpr uint16_t kImageTypeOne = 1, kImageTypeTwo = 2;

bool IsOneOf(int16_t kind, std::initializer_list<int16_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
// The records that go on a picture after its graphic data.
bool GoesAfterGraphicData(int16_t kind) { return IsPictureDataKind(kind) || IsOneOf(kind, kPictureTrailers); }
// The records that go on a picture after its image segments.
bool GoesAfterSegment(int16_t kind) { return kind == CD_KIND_IMAGE_SEGMENT || IsOneOf(kind, kPictureTrailers); }

// Makes a new record of the same bytes, so the source list keeps its own. Inserting before an
// unchanged `at` puts repeated copies in source order; this relies on the list's iterators staying
// valid after an insert.
void InsertCopy(CompositeRecordList& target, CompositeRecordList::iterator at, const CKRVCDRecord& record) {
  target.insert(at, std::make_unique<CKRVCDRecord>(record.GetKind(), record.GetData(), record.GetLength()));
}

uint32_t HeaderTypeFlag(uint16_t imageType) {
  if (imageType == kImageTypeOne) return IMAGE_HEADER_TYPE_1;
  return imageType == kImageTypeTwo ? static_cast<uint32_t>(IMAGE_HEADER_TYPE_2) : 0u;
}

// The fixed part of a resource's record as the bytes of a record of its own; false when the
// record is shorter than the part.
bool RebuiltFixedPart(const CKRVCDRecord& record, std::vector<uint8_t>* fixed) {
  if (record.GetLength() < kRebuiltLength) return false;
  fixed->assign(record.GetData(), record.GetData() + kRebuiltLength);
  // The stored length may still count data that followed the fixed part in the resource; it must
  // become 28 to match the bytes kept.
  WriteLittleDword(fixed->data() + kLongHeaderLengthAt, kRebuiltLength);
  return true;
}
// The status of the creation is not passed on, so callers test the pointer before they insert the
// record.
std::unique_ptr<CKRVCDRecord> MakeRecord(int16_t kind, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<CKRVCDRecord> made;
  CreateCDRecord(TYPE_COMPOSITE, static_cast<uint16_t>(kind), bytes.data(), static_cast<uint16_t>(bytes.size()), &made);
  return made;
}

// The pixel size of the picture in the first image segment.
bool MeasurePicture(const CompositeRecordList& records, uint16_t* height, uint16_t* width) {
  // Only the first segment counts: once it is found, a short record, a size beyond its bytes or a
  // picture that does not load gives false, without a try at the next one. On false the caller's
  // sizes are left alone.
  for (const auto& record : records) {
    if (record->GetKind() != CD_KIND_IMAGE_SEGMENT) continue;
    if (record->GetLength() < IMAGE_SEGMENT_FIXED_LENGTH) return false;
    const uint16_t size = ReadLittleWord(record->GetData() + IMAGE_SEGMENT_DATA_SIZE);
    if (size > record->GetLength() - IMAGE_SEGMENT_FIXED_LENGTH) return false;
    std::unique_ptr<Gdiplus::Image> image;
    if (LoadImageFromMemory(record->GetData() + IMAGE_SEGMENT_FIXED_LENGTH, size, &image) != 0 || !image ||
        image->GetLastStatus() != Gdiplus::Ok)
      return false;
    *height = static_cast<uint16_t>(image->GetHeight());
    *width = static_cast<uint16_t>(image->GetWidth());
    return true;
  }
  return false;
}

// The records of one picture being copied.
struct PictureCopy {
  CompositeRecordList& source;
  CompositeRecordList& target;
  CompositeRecordList::iterator* at;
  CompositeRecordList::iterator last;  // the last record taken
  bool insideBlock;

  // Copies to the place before the caller's `*at` and remembers the source record, so that
  // CopyGraphicRecords can report how far it got.
  void Take(CompositeRecordList::iterator record) {
    InsertCopy(target, *at, **record);
    last = record;
  }
  // Records from `from` on: inside a grouped block up to its end, else while `goesOn`.
  void TakeRun(CompositeRecordList::iterator from, bool (*goesOn)(int16_t)) {
    for (auto record = from; record != source.end(); ++record) {
      const int16_t kind = (*record)->GetKind();
      // Inside a block `goesOn` is not asked, so records of other kinds are copied too; the end
      // record stops the run and is itself not copied.
      if (insideBlock ? kind == CD_KIND_END : !goesOn(kind)) return;
      Take(record);
    }
  }
};

// A picture kept in an image resource: the records up to the block's end, the reference
// replaced by the resource's records.
void TakeResourcePicture(CQORDNode* element, PictureCopy& copy, CompositeRecordList::iterator header,
                         uint32_t* flags, uint16_t* width, uint16_t* height, const CKRVCDRecord** reference) {
  const CKRVCDRecord& headerRecord = **header;
  const bool headerRead = headerRecord.GetLength() >= IMAGE_HEADER_FIXED_LENGTH;
  // Starts at the header, so that it is copied like the records around the reference. The loop
  // runs to the next end record or the end of the list, whether or not the picture lies in a
  // block.
  for (auto record = header; record != copy.source.end() && (*record)->GetKind() != CD_KIND_END; ++record) {
    if ((*record)->GetKind() != CD_KIND_RESOURCE) {
      copy.Take(record);
      continue;
    }
    // The reference is not copied but still counts as taken, so `*sourceAt` can come to rest on it
    // even when nothing replaces it.
    copy.last = record;
    *flags |= IMAGE_FROM_RESOURCE;
    // Points into the source list and is good only while that list keeps the record.
    if (reference) *reference = record->get();
    if (headerRead) {
      *width = ReadLittleWord(headerRecord.GetData() + IMAGE_WIDTH);
      *height = ReadLittleWord(headerRecord.GetData() + IMAGE_HEIGHT);
    }
    ResourceParts parts;
    if (ReadResourceParts((*record)->GetData(), (*record)->GetLength(), &parts) != 0) continue;
    if (parts.flags & RESOURCE_MAIN_IS_FORMULA) {
      *flags |= IMAGE_RESOURCE_FORMULA;
      continue;
    }
    const DBID replicaId = ReferenceReplicaId(parts);
    // Only a reference whose replica id is zero in both halves is looked up, since the search
    // covers just the run's own note set.
    if (replicaId.Innards[0] || replicaId.Innards[1]) continue;
    const std::string name(reinterpret_cast<const char*>(parts.main), parts.mainLength);
    uint32_t high = *height, wide = *width;
    if (InsertImageResourceRecords(element, name.c_str(), *height, *width, copy.target, copy.at, &high, &wide, true,
                                   flags, IMAGE_INSERT_HEADER) == 0) {
      *height = static_cast<uint16_t>(high);
      *width = static_cast<uint16_t>(wide);
    }
  }
}

// The entry of the design element `name` of `kind` in the run's note set.
KRVSTATUS FindDesignEntry(const AnalysisRunContext& context, const char* name, DesignElementKind kind,
                          CKRVDIEntry** entry) {
  CKRVNoteSetNode* found = nullptr;
  // Answering here lets callers use the context's note set without a test of their own once this
  // function has returned 0.
  if (!context.noteSet) return MSG_ENTRY_NOT_FOUND;
  if (KRVSTATUS status = context.noteSet->FindByName(name, kind, nullptr, &found)) return status;
  *entry = found->entry.get();
  return 0;
}

}  // namespace

KRVSTATUS CopyGraphicRecords(CQORDNode* element, CompositeRecordList& source, CompositeRecordList::iterator* sourceAt,
                             CompositeRecordList& target, CompositeRecordList::iterator* at, uint32_t* flags,
                             uint16_t* width, uint16_t* height, const CKRVCDRecord** reference, bool* insideBlock) {
  auto start = *sourceAt;
  // `*sourceAt` at the end asks for a search from the beginning; any other position is taken as
  // the graphic record itself, without a look at its kind.
  if (start == source.end()) {
    // A begin record passed on the way marks the picture as grouped, which later lets TakeRun copy
    // up to the block's end. The flag is only set here, not cleared, so a true passed in stays
    // true.
    for (start = source.begin(); start != source.end() && (*start)->GetKind() != CD_KIND_GRAPHIC; ++start)
      if ((*start)->GetKind() == CD_KIND_BEGIN) *insideBlock = true;
    if (start == source.end()) return MSG_ENTRY_NOT_FOUND;
  }
  PictureCopy copy{source, target, at, start, *insideBlock};
  copy.Take(start);
  *sourceAt = start;
  const auto next = std::next(start);
  // The graphic is already in the target here, so this status does not mean that nothing was
  // copied.
  if (next == source.end()) return MSG_ENTRY_NOT_FOUND;
  const int16_t kind = (*next)->GetKind();
  if (kind == CD_KIND_BITMAP_HEADER || kind == CD_KIND_WIN_METAFILE_HEADER) {
    *flags |= IMAGE_HAS_DATA;
    copy.TakeRun(next, GoesAfterGraphicData);
  } else if (kind == CD_KIND_IMAGE_HEADER) {
    const auto afterHeader = std::next(next);
    // A segment right after the header means that the picture's bytes are stored in place;
    // anything else, the end of the list included, is treated as a picture from a resource.
    if (afterHeader != source.end() && (*afterHeader)->GetKind() == CD_KIND_IMAGE_SEGMENT) {
      if ((*next)->GetLength() >= IMAGE_HEADER_FIXED_LENGTH)
        *flags |= HeaderTypeFlag(ReadLittleWord((*next)->GetData() + IMAGE_TYPE));
      // Taken by itself because GoesAfterSegment does not accept the header's kind and, outside a
      // block, would end the run at once.
      copy.Take(next);
      copy.TakeRun(afterHeader, GoesAfterSegment);
    } else {
      TakeResourcePicture(element, copy, next, flags, width, height, reference);
    }
  }
  *sourceAt = copy.last;
  // When another kind follows the graphic, just the graphic has been copied. `*sourceAt` is left
  // on the last record taken, not past it.
  return 0;
}

KRVSTATUS InsertImageResourceRecords(CQORDNode* element, const char* name, uint16_t height, uint16_t width,
                                     CompositeRecordList& target, CompositeRecordList::iterator* at,
                                     uint32_t* imagesHigh, uint32_t* imagesWide, bool readCounts, uint32_t* flags,
                                     uint32_t options) {
  const AnalysisRunContext& context = *element->GetContext();
  CKRVDIEntry* entry = nullptr;
  if (KRVSTATUS status = FindDesignEntry(context, name, DESIGN_KIND_IMAGE_RESOURCE, &entry)) return status;
  CKRVEntryNote open(context.noteSet->GetDatabase(), entry);
  if (open.GetStatus()) return open.GetStatus();
  KRVSTATUS read = 0;
  CKRVItemComposite data(open.GetNote(), "$ImageData", &read);
  double count = 0;
  // Without counts the resource is taken as one picture, 1 by 1, so an inserted header gets the
  // plain size.
  if (!readCounts) *imagesHigh = *imagesWide = 1;
  if (readCounts && ItemGetNumber(open.GetNote(), "$ImagesHigh", &count)) *imagesHigh = static_cast<uint32_t>(count);
  if (readCounts && ItemGetNumber(open.GetNote(), "$ImagesWide", &count)) *imagesWide = static_cast<uint32_t>(count);
  // Measured only when both sizes are 0, and before the first insertion, so a failure here leaves
  // the target unchanged.
  if (height == 0 && width == 0 && !MeasurePicture(data.GetRecords(), &height, &width))
    return MSG_UNSUPPORTED_DATATYPE;
  std::vector<uint8_t> fixed;
  for (const auto& record : data.GetRecords()) {
    const int16_t kind = record->GetKind();
    // Segments go in whatever the options say, header and graphic only when asked for, all in the
    // resource's own order.
    if (kind == CD_KIND_IMAGE_SEGMENT) {
      InsertCopy(target, *at, *record);
    } else if (kind == CD_KIND_IMAGE_HEADER && (options & IMAGE_INSERT_HEADER)) {
      if (!RebuiltFixedPart(*record, &fixed)) continue;
      // The header covers the whole grid: 3 pictures across at 16 pixels each give a width of 48.
      WriteLittleWord(fixed.data() + IMAGE_WIDTH, static_cast<uint16_t>(*imagesWide * width));
      WriteLittleWord(fixed.data() + IMAGE_HEIGHT, static_cast<uint16_t>(*imagesHigh * height));
      *flags |= HeaderTypeFlag(ReadLittleWord(fixed.data() + IMAGE_TYPE));
      if (auto made = MakeRecord(kind, fixed)) target.insert(*at, std::move(made));
    } else if (kind == CD_KIND_GRAPHIC && (options & IMAGE_INSERT_GRAPHIC)) {
      if (!RebuiltFixedPart(*record, &fixed)) continue;
      if (options & IMAGE_INSERT_HEADER) fixed[kGraphicFlagsAt] |= kGraphicFromResource;
      if (auto made = MakeRecord(kind, fixed)) target.insert(*at, std::move(made));
    }
  }
  return 0;
}

KRVSTATUS ReadBodyRecords(std::unique_ptr<CKRVItemComposite>* out, AnalysisRunContext* context, const char* name,
                          BodyFieldRecords* records) {
  CKRVDIEntry* entry = nullptr;
  if (KRVSTATUS status = FindDesignEntry(*context, name, DESIGN_KIND_SHARED_FIELD, &entry)) return status;
  CKRVEntryNote open(context->noteSet->GetDatabase(), entry);
  if (open.GetStatus()) return open.GetStatus();
  KRVSTATUS read = 0;
  *out = std::make_unique<CKRVItemComposite>(open.GetNote(), "$Body", &read);
  // The pointers handed back belong to `*out`, which must outlive their use. Of several records of
  // one kind the last wins; a kind that does not occur leaves its pointer as the caller set it.
  for (const auto& record : (*out)->GetRecords()) {
    switch (record->GetKind()) {
      case CD_KIND_FIELD: records->field = record.get(); break;
      case CD_KIND_EXTENDED_FIELD: records->extendedField = record.get(); break;
      case CD_KIND_SECOND_EXTENDED_FIELD: records->secondExtendedField = record.get(); break;
      case CD_KIND_EMBEDDED_CONTROL: records->embeddedControl = record.get(); break;
      default: break;
    }
  }
  return 0;
}
