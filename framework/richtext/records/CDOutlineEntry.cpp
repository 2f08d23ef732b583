// Rewrite of an outline entry: its parts in stored order, each behind its data type.
#include "richtext/records/CDOutlineEntry.h"

#include "richtext/location/LocationPath.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/FixedPart.h"
#include "rivov/types.h"

namespace {

constexpr int32_t kLocationOutlineEntry = 97;  // "Outline Entry"
constexpr uint16_t kFixedLength = 72;
constexpr uint16_t kTypeWordLength = 2;
// The word at 2: the bytes after the fixed part.
constexpr uint16_t kFollowingLength = 2;

enum class EntryPart : uint8_t {
  Text,        // a formula when its data type is TYPE_FORMULA, else text
  AlwaysText,  // text whatever its data type
  Link,        // a resource record when it begins with the signature of one
  Data,        // no data type; copied unchanged
};
struct EntryPartRow {
  uint16_t lengthOffset;
  int32_t detailKind;
  EntryPart part;
};
// In stored order (the popup formula, whose length stands first, is stored last).
constexpr EntryPartRow kParts[] = {
    {OUTLINE_ENTRY_TITLE_LENGTH, 13, EntryPart::Text},         // "Title"
    {OUTLINE_ENTRY_SOURCE_LENGTH, 120, EntryPart::Link},       // "Source"
    {OUTLINE_ENTRY_IMAGE_LENGTH, 172, EntryPart::Link},        // "Image"
    {OUTLINE_ENTRY_TARGET_LENGTH, 29, EntryPart::Text},        // "Target Frame"
    {OUTLINE_ENTRY_HIDE_LENGTH, 7, EntryPart::Text},           // "Hide Formula"
    {OUTLINE_ENTRY_ALIAS_LENGTH, 173, EntryPart::AlwaysText},  // "Alias"
    {OUTLINE_ENTRY_DATA_LENGTH, 0, EntryPart::Data},
    {OUTLINE_ENTRY_POPUP_LENGTH, 174, EntryPart::Text},  // "Popup Formula"
};

// The data after a part's type word: a link, or a text offered as its type says.
KRVSTATUS RewritePartData(CKRVRecordReader& reader, const EntryPartRow& row, uint16_t type, uint16_t length,
                          const RecordPartWriter& writer) {
  if (row.part != EntryPart::Link) {
    const int32_t kind = row.part == EntryPart::Text && type == TYPE_FORMULA ? TEXT_PART_FORMULA : TEXT_PART_TEXT;
    return writer.Offer(reader, row.detailKind, kind, &length);
  }
  const uint8_t* link = nullptr;
  reader.Take(length, &link);
  if (length < 2 || static_cast<int16_t>(ReadLittleWord(link)) != RESOURCE_EMBEDDED_KIND)
    return writer.out->AppendBytes(link, length);
  return RewriteWrappedLink(link, length, writer);
}

// One present part; *length becomes the bytes written for it, its type word included.
KRVSTATUS RewritePart(CKRVRecordReader& reader, const EntryPartRow& row, const RecordPartWriter& writer,
                      uint16_t* length) {
  const uint16_t start = writer.out->GetUsed();
  if (writer.path && row.detailKind) writer.path->SetDetailKind(row.detailKind);
  KRVSTATUS status = 0;
  if (row.part == EntryPart::Data) {
    status = writer.Copy(reader, *length);
  } else {
    const uint16_t type = ReadLittleWord(reader.GetCursor());
    status = writer.Copy(reader, kTypeWordLength);
    if (status == 0)
      status = RewritePartData(reader, row, type, static_cast<uint16_t>(*length - kTypeWordLength), writer);
  }
  if (status == 0) *length = static_cast<uint16_t>(writer.out->GetUsed() - start);
  return status;
}

// Whether the stored lengths fit the entry: every typed part holds its type word.
bool PartsFit(const uint8_t* fixed, uint32_t remaining) {
  uint32_t total = 0;
  for (const EntryPartRow& row : kParts) {
    const uint16_t length = ReadLittleWord(fixed + row.lengthOffset);
    if (length != 0 && length < kTypeWordLength && row.part != EntryPart::Data) return false;
    total += length;
  }
  return total <= remaining;
}

}  // namespace

KRVSTATUS CKRVCDOutlineEntry::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationOutlineEntry);
  const KRVSTATUS status = RewriteParts(flags, out, path, callback, userData);
  if (path) path->Unwind();
  return status;
}

KRVSTATUS CKRVCDOutlineEntry::RewriteParts(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                           TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  uint8_t fixed[kFixedLength];
  if (!reader.ReadOds(ODS_OUTLINE_ENTRY, fixed, sizeof fixed))
    return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  if (kFixedLength + ReadLittleWord(fixed + kFollowingLength) > GetLength() || !PartsFit(fixed, reader.GetRemaining()))
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);

  const RecordPartWriter writer{flags, out, path, callback, userData};
  KRVSTATUS status = out->AppendZeros(kFixedLength);
  for (const EntryPartRow& row : kParts) {
    uint16_t length = ReadLittleWord(fixed + row.lengthOffset);
    if (status == 0 && length) status = RewritePart(reader, row, writer, &length);
    if (status) return status;
    WriteLittleWord(fixed + row.lengthOffset, length);
  }
  if (KRVSTATUS copied = writer.Copy(reader, reader.GetRemaining())) return copied;
  WriteLittleWord(fixed + kFollowingLength, static_cast<uint16_t>(out->GetUsed() - start - kFixedLength));
  return out->WriteOdsAt(start, ODS_OUTLINE_ENTRY, fixed);
}
