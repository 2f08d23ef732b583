// Rewrite of the resource record: the hints, the type's prefix and the main part in order.
#include "richtext/records/CDHRef.h"

#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// Location codes and detail kinds of the location path (the system's location words).
constexpr int32_t kLocationItem = 6;                  // "Item"
constexpr int32_t kLocationResource = 26;             // "Resource"
constexpr int32_t kLocationCellGraphic = 86;          // "Table Cell Graphic"
constexpr int32_t kDetailFormula = 4;                 // "Formula"
constexpr int32_t kDetailUrl = 24;                    // "URL"
constexpr int32_t kDetailNamedElement = 25;           // "Named Element"
constexpr int32_t kDetailLink = 26;                   // "Rivov Link"
constexpr int32_t kDetailServerHint = 27;             // "Server Hint"
constexpr int32_t kDetailFileHint = 28;               // "File Hint"
constexpr int32_t kDetailFirstSequenceFormula = 138;  // "Formula for Named Element Name", then on

// The record stores no length for the prefix; it follows from the type and, for a link, from the
// inline flag. That flag is ignored for other types: a URL with the same bit set still has a
// prefix of 0.
uint16_t PrefixLength(uint16_t type, uint32_t flags) {
  if (type == RESOURCE_TYPE_LINK)
    return (flags & RESOURCE_LINK_INLINE) ? RESOURCE_INLINE_LINK_SIZE : RESOURCE_LINK_REFERENCE_SIZE;
  return type == RESOURCE_TYPE_NAMED_ELEMENT ? RESOURCE_REPLICA_ID_SIZE : 0;
}

// The formulas of a named element's sequence, each under its own detail kind; *length
// becomes the bytes written for them all. A length word of 0, or one running past the main
// part, cannot be stepped over.
KRVSTATUS RewriteFormulaSequence(CKRVRecordReader& main, const RecordPartWriter& writer, uint16_t* length) {
  *length = 0;
  // The length word is looked at without being consumed, because it is part of the formula and
  // counts itself. A main part of 30 bytes holding formulas of 12 and 18 offers them under kinds
  // 138 and 139, then ends with nothing remaining. An empty main part offers nothing and leaves
  // the length 0.
  for (int32_t detailKind = kDetailFirstSequenceFormula; main.GetRemaining() > 0; ++detailKind) {
    if (main.GetRemaining() < 2) return MSG_BAD_FORMULA;
    uint16_t formulaLength = ReadLittleWord(main.GetCursor());
    if (formulaLength == 0 || formulaLength > main.GetRemaining()) return MSG_BAD_FORMULA;
    if (KRVSTATUS status = writer.Offer(main, detailKind, TEXT_PART_FORMULA, &formulaLength)) return status;
    *length = static_cast<uint16_t>(*length + formulaLength);
  }
  return 0;
}

// The main part of a named element: its name, one formula, or a sequence of formulas.
KRVSTATUS RewriteNamedElement(const ResourceParts& link, CKRVRecordReader& reader, const RecordPartWriter& writer,
                              uint16_t* length) {
  // Set once here, so the offers below pass 0 to keep this label; a sequence replaces it with a
  // kind for each formula.
  if (writer.path) writer.path->SetDetailKind(kDetailNamedElement);
  if (!(link.flags & RESOURCE_MAIN_IS_FORMULA)) return writer.Offer(reader, 0, TEXT_PART_TEXT, length);
  ReferenceCollector* collector = CollectorOf(writer.callback, writer.userData);
  // A single formula begins with its own length, which then equals the whole main part. With a
  // main part of 40 bytes, a first word of 40 means one formula, while 24 means a sequence whose
  // next formula starts at byte 24.
  if (link.mainLength >= 2 && ReadLittleWord(link.main) == link.mainLength) {
    // The collector is the user data of the callback that the offer below calls, so these notes
    // must be set before it.
    if (collector) {
      collector->formulaFollows = 1;
      collector->resultNamesElements = 1;
      collector->expectedKind = ReferenceKindToDesignKind(ReadLittleWord(link.fixed + RESOURCE_CLASS));
    }
    return writer.Offer(reader, 0, TEXT_PART_FORMULA, length);
  }
  // The collecting callback cannot read a sequence: ExtractLinkReference does.
  if (collector) return writer.Copy(reader, *length);
  // The separate reader ends with the main part, so a wrong formula length cannot reach into the
  // bytes after it. The outer reader still has to step over the main part, or the caller's final
  // copy would write it a second time. That step fits because ReadResourceParts has already taken
  // the same bytes.
  CKRVRecordReader main(link.main, link.mainLength);
  const uint8_t* skipped = nullptr;
  reader.Take(link.mainLength, &skipped);
  return RewriteFormulaSequence(main, writer, length);
}

// The type's prefix, carried unchanged, then its main part; *length becomes the main part's
// new length.
KRVSTATUS RewriteMainPart(const ResourceParts& link, CKRVRecordReader& reader, const RecordPartWriter& writer,
                          uint16_t* length) {
  if (KRVSTATUS status = writer.Copy(reader, link.prefixLength)) return status;
  switch (link.type) {
    case RESOURCE_TYPE_URL:
      return writer.Offer(reader, kDetailUrl,
                          (link.flags & RESOURCE_MAIN_IS_FORMULA) ? TEXT_PART_FORMULA : TEXT_PART_TEXT, length);
    case RESOURCE_TYPE_LINK:
      return writer.Offer(reader, kDetailLink, TEXT_PART_TEXT, length);
    case RESOURCE_TYPE_NAMED_ELEMENT:
      // The record's own signature, the first word of the fixed part, tells a cell graphic from
      // other named elements. The word is read as unsigned, so it is cast to compare correctly
      // with a signed constant.
      if (writer.path && static_cast<int16_t>(ReadLittleWord(link.fixed)) == RESOURCE_CELL_GRAPHIC_SIGNATURE)
        EnterTransientLocation(writer.path, kLocationCellGraphic);
      return RewriteNamedElement(link, reader, writer, length);
    case RESOURCE_TYPE_FORMULA:
      return writer.Offer(reader, kDetailFormula, TEXT_PART_FORMULA, length);
    default:
      return writer.Copy(reader, *length);
  }
}

}  // namespace

// Returns 0 or the damage status. The part pointers refer into the given bytes, which must outlive
// the result, and are usable only after a return of 0.
uint16_t ReadResourceParts(const uint8_t* bytes, uint16_t length, ResourceParts* parts) {
  CKRVRecordReader reader(bytes, length);
  if (!reader.ReadOds(ODS_RESOURCE, parts->fixed, sizeof parts->fixed)) return STATUS_RECORD_TOO_SHORT;
  // Only a stored length beyond the available bytes is refused; a smaller one is accepted, and the
  // parts are then checked against the available length.
  if (ReadLittleWord(parts->fixed + 2) > length) return STATUS_RECORD_PAST_END;
  parts->flags = ReadLittleDword(parts->fixed + RESOURCE_FLAGS);
  parts->type = ReadLittleWord(parts->fixed + RESOURCE_TYPE);
  parts->serverHintLength = ReadLittleWord(parts->fixed + RESOURCE_SERVER_HINT_LENGTH);
  parts->fileHintLength = ReadLittleWord(parts->fixed + RESOURCE_FILE_HINT_LENGTH);
  parts->prefixLength = PrefixLength(parts->type, parts->flags);
  parts->mainLength = ReadLittleWord(parts->fixed + RESOURCE_MAIN_LENGTH);
  // Each part starts where the one before it ended, so this order is the stored layout. For a URL
  // with hints of 5 and 0 bytes and a main part of 20, the main part covers bytes 5 to 24 after
  // the fixed part. The first part that does not fit stops the chain and leaves the later pointers
  // unset.
  const bool fits = reader.Take(parts->serverHintLength, &parts->serverHint) &&
                    reader.Take(parts->fileHintLength, &parts->fileHint) &&
                    reader.Take(parts->prefixLength, &parts->prefix) && reader.Take(parts->mainLength, &parts->main);
  return fits ? 0 : STATUS_RECORD_PAST_END;
}

KRVSTATUS RewriteWrappedLink(const uint8_t* bytes, uint16_t length, const RecordPartWriter& writer) {
  CKRVCDHRef link(RESOURCE_EMBEDDED_KIND, bytes, length);
  // The temporary record holds its own copy of the bytes; a different length shows that the copy
  // could not be made.
  if (link.GetLength() != length) return MSG_OUT_OF_MEMORY;
  // When collecting, the link is only read, and its bytes are appended unchanged so that the
  // enclosing output stays complete.
  if (ReferenceCollector* collector = CollectorOf(writer.callback, writer.userData)) {
    link.ExtractLinkReference(writer.path, collector->database, collector->references);
    return writer.out->AppendBytes(bytes, length);
  }
  return link.Rewrite(writer.flags, writer.out, writer.path, writer.callback, writer.userData);
}

// Returns true only when it entered the resource's place, which needs an item as the top entry.
// Under any other entry the path stays as it is. The depth is tested first because an empty path
// has no top entry to read.
bool EnterResourceLocation(CKRVLocationPath* path) {
  if (!path || path->GetDepth() == 0 || path->GetEntry(path->GetDepth() - 1).code != kLocationItem) return false;
  EnterTransientLocation(path, kLocationResource);
  return true;
}

KRVSTATUS CKRVCDHRef::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                              void* userData) {
  // Done before the parts are read, so that a damaged record is also reported at this place.
  EnterResourceLocation(path);
  const uint16_t start = out->GetUsed();
  ResourceParts link;
  if (uint16_t damage = ReadResourceParts(GetData(), GetLength(), &link)) return CopyDamaged(out, start, path, damage);
  CKRVRecordReader reader(GetData(), GetLength());
  const uint8_t* fixedPart = nullptr;
  reader.Take(sizeof link.fixed, &fixedPart);
  const RecordPartWriter writer{flags, out, path, callback, userData};
  // Working copies, which the offers change to the written lengths; the link keeps the stored
  // ones, which RewriteNamedElement still compares.
  uint16_t serverHint = link.serverHintLength, fileHint = link.fileHintLength, mainPart = link.mainLength;
  // Reserves room for the fixed part, whose lengths are known only once all parts are written.
  KRVSTATUS status = out->AppendZeros(sizeof link.fixed);
  if (status == 0 && serverHint) status = writer.Offer(reader, kDetailServerHint, TEXT_PART_TEXT, &serverHint);
  if (status == 0 && fileHint) status = writer.Offer(reader, kDetailFileHint, TEXT_PART_TEXT, &fileHint);
  if (status == 0) status = RewriteMainPart(link, reader, writer, &mainPart);
  if (status == 0) status = writer.Copy(reader, reader.GetRemaining());
  if (status) return status;
  WriteLittleWord(link.fixed + RESOURCE_SERVER_HINT_LENGTH, serverHint);
  WriteLittleWord(link.fixed + RESOURCE_FILE_HINT_LENGTH, fileHint);
  WriteLittleWord(link.fixed + RESOURCE_MAIN_LENGTH, mainPart);
  // Counted from the start because the buffer may already hold other records: a start of 100 and
  // 160 bytes used give a record length of 60.
  WriteLittleWord(link.fixed + 2, static_cast<uint16_t>(out->GetUsed() - start));
  return out->WriteOdsAt(start, ODS_RESOURCE, link.fixed);
}
