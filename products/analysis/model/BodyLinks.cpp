// The links of a form body: the records from a link up to its hotspot's end gathered into one
// link part below "Hotspots", and the URL links of version-4 hotspots.
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/items/LittleEndianWords.h"
#include "descriptions/RecordDescription.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDHRef.h"
#include "writers/LinkProperties.h"

namespace {

// Link types of the link document: none met yet is "other".
enum : int32_t { LINK_URL = 0, LINK_NAMED_ELEMENT = 1, LINK_RIVOV = 2, LINK_NONE = 3 };
// Where the link records keep their index and the linked document's universal id.
enum : uint16_t { LINK_2_INDEX = 4, LINK_EXPORT_NOTE_UNID = 28 };
// A reference whose replica id's low word names a special database.
constexpr uint32_t kSpecialDatabaseFlag = 0x80;

// The length alone ends the text, so the bytes need no terminating zero.
CKRVString Text(const uint8_t* bytes, size_t length) {
  return CKRVString(reinterpret_cast<const char*>(bytes), length);
}

// The database and, when a second one follows, the server texts after a link's fixed part.
void ReadLinkTexts(const CKRVCDRecord& record, const RecordFixedPart& part, LinkParts* link) {
  const auto* text = reinterpret_cast<const char*>(record.GetData() + part.GetLength());
  const size_t length = part.GetVariableLength();
  const size_t first = strnlen(text, length);
  // An empty first text ends the reading: a server text behind it is not taken, and the link keeps
  // what an earlier resource record's hints may have set.
  if (first == 0) return;
  link->database = CKRVString(text, first);
  // With the nine bytes "mail\0srv\0", first is 4 and the server is looked for from offset 5
  // within the last 4 bytes, giving "srv". A database text that fills the whole variable part
  // leaves the server as it was.
  if (first + 1 < length) link->server = CKRVString(text + first + 1, strnlen(text + first + 1, length - first - 1));
}

void ReadLink2(const CKRVCDRecord& record, LinkParts* link) {
  const RecordFixedPart part(RecordSpan(record), ODS_LINK2);
  // An unreadable fixed part changes nothing, so the link keeps its type from LinkStart or from an
  // earlier record.
  if (!part.IsRead()) return;
  link->type = LINK_RIVOV;
  link->value = CKRVString(std::to_string(part.Word(LINK_2_INDEX)).c_str());
  ReadLinkTexts(record, part, link);
}

void ReadLinkExport2(const CKRVCDRecord& record, LinkParts* link) {
  const RecordFixedPart part(RecordSpan(record), ODS_LINK_EXPORT2);
  if (!part.IsRead()) return;
  link->type = LINK_RIVOV;
  char unid[40];
  // Each half of the id is stored low dword first but printed high dword first: stored dwords 1,
  // 2, 3, 4 come out in the order 2, 1, 4, 3. The 32 digits and the terminator fit the 40 bytes.
  std::snprintf(unid, sizeof unid, "%.8X%.8X%.8X%.8X", part.Dword(LINK_EXPORT_NOTE_UNID + 4),
                part.Dword(LINK_EXPORT_NOTE_UNID), part.Dword(LINK_EXPORT_NOTE_UNID + 12),
                part.Dword(LINK_EXPORT_NOTE_UNID + 8));
  link->value = CKRVString(unid);
  ReadLinkTexts(record, part, link);
}

void ReadTarget(const CKRVCDRecord& record, LinkParts* link) {
  RecordFixedPart part(RecordSpan(record), ODS_TARGET);
  const uint8_t* name = nullptr;
  const uint16_t length = part.Word(TARGET_LENGTH);
  // If the name cannot be taken, the target stays "NoTargetSet" or what an earlier target record
  // gave.
  if (part.IsRead() && part.Cursor().Take(length, &name)) link->target = Text(name, length);
}

// The formulas of a named element, each after its total length; those longer than the
// length word joined with ", ".
CKRVString FormulaSequence(const uint8_t* bytes, uint16_t length) {
  CKRVString joined;
  CKRVRecordReader reader(bytes, length);
  uint16_t total = 0;
  // The length word counts its own two bytes, so a total of 12 means 10 bytes of code. A total of
  // 0 or 1 ends the loop, which also keeps the subtraction below from wrapping.
  while (reader.GetRemaining() >= sizeof total && reader.ReadWord(&total) && total >= sizeof total) {
    const uint8_t* formula = nullptr;
    const uint16_t codeLength = total - sizeof total;
    // A formula that cannot be taken whole ends the list, and those joined so far are returned.
    if (!reader.Take(codeLength, &formula)) break;
    if (codeLength == 0) continue;
    CKRVString text;
    DecompileFormula(formula, codeLength, &text);
    if (!joined.IsEmpty()) joined.Append(CKRVString(", "));
    joined.Append(text);
  }
  return joined;
}

// A resource record; false for a type that is no link (the maker then makes no part).
bool ReadResource(const CKRVCDRecord& record, LinkParts* link, DBID* replicaId) {
  ResourceParts parts{};
  // An unreadable record answers true, because false would make AddLink drop the whole link and
  // not just this record.
  if (ReadResourceParts(record.GetData(), record.GetLength(), &parts) != 0) return true;
  if (parts.serverHintLength) link->server = Text(parts.serverHint, parts.serverHintLength);
  if (parts.fileHintLength) link->database = Text(parts.fileHint, parts.fileHintLength);
  const bool formula = parts.flags & RESOURCE_MAIN_IS_FORMULA;
  switch (parts.type) {
    case RESOURCE_TYPE_NAMED_ELEMENT: {
      link->type = LINK_NAMED_ELEMENT;
      *replicaId = ReferenceReplicaId(parts);
      // The link only points at the id, so the caller's variable must live until WriteLink has
      // returned.
      link->replicaId = replicaId;
      // An all-zero replica id means the current database, and this replaces a file hint set
      // above. A special database without a known name keeps the hint.
      if (replicaId->Innards[0] == 0 && replicaId->Innards[1] == 0) {
        link->database = CKRVString("Current");
      } else if (parts.flags & kSpecialDatabaseFlag) {
        if (const char* special = SpecialDatabaseName(*replicaId)) link->database = CKRVString(special);
      }
      link->elementKind = ReadLittleWord(parts.fixed + RESOURCE_CLASS);
      link->value = formula ? FormulaSequence(parts.main, parts.mainLength) : Text(parts.main, parts.mainLength);
      return true;
    }
    case RESOURCE_TYPE_URL:
      link->type = LINK_URL;
      if (formula) {
        DecompileFormula(parts.main, parts.mainLength, &link->value);
      } else {
        link->value = Text(parts.main, parts.mainLength);
      }
      return true;
    case RESOURCE_TYPE_LINK:
      // Only the type is set here; the value comes from ReadLink2 or ReadLinkExport2 when such a
      // record is met.
      link->type = LINK_RIVOV;
      return true;
    default:
      return false;
  }
}

bool EndsHotspot(int16_t kind) {
  return kind == CD_KIND_HOTSPOT_END_V5 || kind == CD_KIND_HOTSPOT_END_V3 || kind == CD_KIND_HOTSPOT_END;
}

// The link part below "Hotspots"; *name gets its display name.
KRVSTATUS WriteLink(CQORDNode* element, LinkParts& link, int32_t* counter, ORIGINATORID* originator,
                    CKRVString* name) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = element->GetGroupNode(MessageText(MSG_QORD_HOTSPOTS), &group)) return status;
  // The group owns the node from here on, so it stays in the tree even when Analyze fails.
  auto* node = static_cast<CQORDLink*>(group->AddChild(std::make_unique<CQORDLink>(element->GetContext())));
  UNID unid{};
  // The link gets the counter's old value and the counter moves on even on failure: 3 is handed
  // over and 4 remains.
  const KRVSTATUS status = node->Analyze((*counter)++, link, name, &unid);
  if (status == 0 && originator) *originator = ORIGINATORID{unid.File, unid.Note, 0, {}};
  return status;
}

// These defaults stand for whatever no record sets. The paragraph and hide formula are borrowed
// from the context.
LinkParts LinkStart(const BodyPartContext& context) {
  LinkParts link;
  link.type = LINK_NONE;
  link.target = CKRVString("NoTargetSet");
  link.paragraph = context.paragraph;
  link.hideFormula = context.hideFormula;
  return link;
}

}  // namespace

KRVSTATUS CQORDNode::AddLink(const BodyPosition& position, int32_t* counter, const BodyPartContext& context,
                             ORIGINATORID* originator, BodyText* text, CKRVString* name, bool alone) {
  LinkParts link = LinkStart(context);
  DBID replicaId{};
  CompositeRecordList& records = position.Records();
  // Unlike ReadAhead, this starts on the cursor's own record. The cursor follows each record
  // visited, so it ends on the last one consumed and never on the list's end.
  for (auto at = *position.at; at != records.end(); ++at) {
    *position.at = at;
    const CKRVCDRecord& record = **at;
    switch (record.GetKind()) {
      case CD_KIND_TEXT:
        // The walk does not see these records again, so the hotspot's text must join the body's
        // runs here.
        AddStaticTextRun(&text->runs, text->paragraphPending, TextRecordText(record));
        text->paragraphPending = false;
        break;
      case CD_KIND_LINK_2:
        ReadLink2(record, &link);
        break;
      case CD_KIND_LINK_EXPORT_2:
        ReadLinkExport2(record, &link);
        break;
      case CD_KIND_TARGET:
        ReadTarget(record, &link);
        break;
      case CD_KIND_RESOURCE:
        // No part is made and the counter is untouched; the walk goes on after this resource
        // record, and text already added stays.
        if (!ReadResource(record, &link, &replicaId)) return 0;
        break;
      case CD_KIND_ID_NAME:
        link.attributes = &record;
        break;
      default:
        break;
    }
    // Tested after the switch, so the end record is consumed too. With `alone` just the starting
    // record is read.
    if (alone || EndsHotspot(record.GetKind())) break;
  }
  return WriteLink(this, link, counter, originator, name);
}

KRVSTATUS CQORDNode::AddUrlLink(int32_t* counter, const CKRVString& url, const BodyPartContext& context,
                                ORIGINATORID* originator, CKRVString* name) {
  LinkParts link = LinkStart(context);
  link.type = LINK_URL;
  link.value = url;
  // Clears the "NoTargetSet" that LinkStart put in.
  link.target = CKRVString();
  return WriteLink(this, link, counter, originator, name);
}
