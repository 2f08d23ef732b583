// The driver of every design element's analysis: its document made or reopened, the items
// every element carries, the kind's own items, the dependencies and the signature.
#include <cstring>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/items/ElementSize.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/settings/SuiteSettings.h"
#include "deps/ElementDependencies.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "items/ElementFlagNames.h"
#include "items/NameListItem.h"
#include "model/QORDObject.h"
#include "objectcode/references/NoteObjectCode.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// The setting that selects the recursive dependency list (1 or more).
constexpr char kSettingsSection[] = "Orimex";
constexpr char kRecursiveDependencies[] = "QordRecursiveDep";

// Open flag of an earlier analysis document, save flag of the analysis documents.
constexpr uint32_t kReopenFlags = 4;
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;

// Bytes of the signer's name the signature check gives.
constexpr uint16_t kSignerBuffer = 256;

// Design-note texts copied as they are (an empty text when missing), in writing order.
struct TextCopy {
  const char* target;
  const char* source;
};
constexpr TextCopy kSourceControlTexts[] = {{"fkrvLibrary", "$KRVLibrary"},
                                            {"fkrvNOLVAOwner", "$NOLVAOwner"},
                                            {"fkrvNOLVAComment", "$NOLVACheckOutComment"}};

// Header times of the design note, in writing order after "fobjModifiedInFile".
struct HeaderTime {
  const char* target;
  uint16_t field;
};
constexpr HeaderTime kAddedAndAccessed[] = {{"fobjAddedToFile", NOTE_FIELD_ADDED},
                                            {"fobjLastAccessed", NOTE_FIELD_ACCESSED}};

// The read status is dropped, so a missing item and an empty one look alike to callers. Where the
// difference matters, as for "$DesignerVersion", ReadTextItem is called directly.
CKRVString Text(NOTEHANDLE note, const char* name) {
  CKRVString text;
  ReadTextItem(note, name, text);
  return text;
}

void CopyText(NOTEHANDLE designNote, const char* source, NOTEHANDLE note, const char* target) {
  WriteTextListItem(note, target, Text(designNote, source));
}

void WriteHeaderTime(NOTEHANDLE designNote, uint16_t field, NOTEHANDLE note, const char* target) {
  // Zeroed first so that the item never receives uninitialised bytes.
  TIMEDATE time{};
  NoteHeaderGet(designNote, field, &time);
  ItemSetTime(note, target, &time);
}

ORIGINATORID OriginatorOf(NOTEHANDLE note) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  return oid;
}

CKRVString UnidTextOf(const ORIGINATORID& oid) {
  UNID unid;
  // Takes the leading bytes of the originator id, which relies on that structure starting with the
  // two parts of the UNID.
  std::memcpy(&unid, &oid, sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  return text;
}

// The target is a time item if the source has a time and an empty text item otherwise, so whoever
// reads it must accept both types.
void WriteTimeOrEmptyText(NOTEHANDLE designNote, const char* source, NOTEHANDLE note, const char* target) {
  TIMEDATE time{};
  if (ItemGetTime(designNote, source, &time))
    ItemSetTime(note, target, &time);
  else
    WriteTextListItem(note, target, CKRVString(""));
}

void WriteSignature(NOTEHANDLE note, NOTEHANDLE designNote) {
  NoteExpandCompat(designNote);
  char signer[kSignerBuffer] = {};
  const KRVSTATUS status = NoteSignatureVerify(designNote, signer, nullptr, sizeof signer, nullptr);
  DeleteItemAll(note, "fobjSignature");
  // Only an unsigned note goes without the signer item. With any other status the name is written
  // as the check left it, which may be empty because the buffer starts zeroed, and the status item
  // below tells the outcome.
  if (status != STATUS_NOTE_NOT_SIGNED) WriteTextListItem(note, "fobjSignature", CKRVString(signer));
  // The cast keeps a status with its top bit set from being written as a negative number.
  ItemSetNumber(note, "fobjSignatureError", static_cast<uint16_t>(status));
}


}  // namespace

// Identity, first save, analysis, dependencies, signature and final save run in this order. The
// early returns all happen before a note is open; from then on every path reaches NoteClose.
KRVSTATUS CQORDObject::WriteCommonProperties(NOTEHANDLE designNote) {
  const int32_t recursiveSetting = ReadIniInt(kSettingsSection, kRecursiveDependencies);
  if (KRVSTATUS status = PurgeSubnodes(false)) return status;
  const DBHANDLE analysisDb = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  // A node that already has a note id reopens its document, so items that are not always written
  // must be deleted explicitly by the steps below.
  KRVSTATUS status = GetNoteId() ? NoteOpenById(analysisDb, GetNoteId(), kReopenFlags, &note)
                                 : NoteCreate(analysisDb, &note);
  if (status) {
    ReportNoteOpenError(status, analysisDb);
    return status | STATUS_REPORTED_BIT;
  }
  WriteIdentity(note, designNote);
  // Must come before Analyze, which needs the document's note id and UNID to hang the element's
  // parts on.
  status = SaveFirst(note);
  if (status == 0) {
    // Cleared so that a repeated analysis starts with no procedures, including when the option
    // below skips the reading.
    m_procedures.clear();
    if (!(GetContext()->options & QORD_OPTION_NO_SCRIPT_CODE)) ReadNoteObjectCode(designNote, m_procedures);
    Analyze(note, designNote);
    WriteDependencies(note, designNote, recursiveSetting);
    WriteSignature(note, designNote);
    status = SaveAnalysisDocument(note, kSaveFlags);
  }
  NoteClose(note);
  // Complete runs only after a successful save; a failed one is returned as it is.
  return status ? status : Complete(0);
}

// The size, the keys, the header fields, $REF, then the design note's own items.
void CQORDObject::WriteIdentity(NOTEHANDLE note, NOTEHANDLE designNote) {
  uint64_t size = 0;
  // The scan calls CountElementSize with `size` as its running total, so the total must start at
  // 0.
  ItemScan(designNote, CountElementSize, &size);
  ItemSetNumber(note, "fobjSize", static_cast<double>(size));
  const ORIGINATORID oid = OriginatorOf(designNote);
  // Set before WriteDesignItems, which writes the same text again as "fobjUNID".
  m_elementUnid = UnidTextOf(oid);
  WriteTextListItem(note, QORD_ITEM_KEY, m_elementUnid);
  ItemSetNumber(note, QORD_ITEM_SEQUENCE, oid.Sequence);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  WriteDesignItems(note, designNote);
}

void CQORDObject::WriteDesignItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  GetDesignElementTitle(designNote, DESIGN_TITLE_NO_ALIASES, &m_title);
  WriteTextListItem(note, QORD_ITEM_NAME, m_title);
  ItemSetNumber(note, QORD_ITEM_SORT, GetKind());
  WriteTextListItem(note, "fobjName", m_title);
  // The kind is stored twice, as a number for sorting and here as text.
  WriteTextListItem(note, "fobjType", CKRVString(std::to_string(GetKind()).c_str()));
  const CKRVString flags = Text(designNote, "$Flags");
  WriteTextListItem(note, "fobjFlags", flags);
  uint16_t noteClass = 0;
  NoteHeaderGet(designNote, NOTE_FIELD_CLASS, &noteClass);
  ItemSetNumber(note, "fobjClass", noteClass);
  CKRVString version;
  // Deleted first because a design note without a readable version writes nothing, and a reopened
  // document would otherwise keep the old number.
  DeleteItemAll(note, "fobjDesignerVersion");
  if (ReadTextItem(designNote, "$DesignerVersion", version) == 0)
    ItemSetNumber(note, "fobjDesignerVersion", ParseDouble(version));
  WriteNameListItem(note, "fobjOptions", ElementOptionNames(flags, noteClass, Text(designNote, "$PublicAccess")));
  // The class is tested as a bit mask. Icon notes carry no hide flags, so an item left from before
  // is removed.
  if (noteClass & NOTE_CLASS_ICON)
    DeleteItemAll(note, "fobjHideFlags");
  else
    WriteNameListItem(note, "fobjHideFlags", ElementHideNames(flags));
  WriteHeaderTime(designNote, NOTE_FIELD_MODIFIED, note, "fobjModifiedInFile");
  NOTEID noteId = 0;
  NoteHeaderGet(designNote, NOTE_FIELD_ID, &noteId);
  ItemSetNumber(note, "fobjNoteID", noteId);
  DBHANDLE designDb = NULLHANDLE;
  NoteHeaderGet(designNote, NOTE_FIELD_DB, &designDb);
  CKRVString dbId;
  FormatDbId(designDb, dbId);
  WriteTextListItem(note, "fobjDBID", dbId);
  const ORIGINATORID oid = OriginatorOf(designNote);
  WriteTextListItem(note, "fobjUNID", m_elementUnid);
  ItemSetNumber(note, "fobjSequence", oid.Sequence);
  ItemSetTime(note, "fobjModified", &oid.SequenceTime);
  // The creation time is the Note part of the originator id, not a header field of its own.
  ItemSetTime(note, "fobjCreated", &oid.Note);
  for (const HeaderTime& time : kAddedAndAccessed) WriteHeaderTime(designNote, time.field, note, time.target);
  CopyText(designNote, "$Class", note, "fobjTemplate");
  std::vector<CKRVString> updatedBy;
  ReadTextListItem(designNote, "$UpdatedBy", updatedBy);
  WriteNameListItem(note, "fobjUpdatedBy", updatedBy);
  for (const TextCopy& copy : kSourceControlTexts) CopyText(designNote, copy.source, note, copy.target);
  WriteTimeOrEmptyText(designNote, "$NOLVACheckOutTime", note, "fkrvNOLVACheckoutTime");
}

// The first save of a new document, after which the element's parts can refer to it. A
// reopened document has its ids already and is saved once, at the end.
KRVSTATUS CQORDObject::SaveFirst(NOTEHANDLE note) {
  NOTEID noteId = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &noteId);
  // A note id of 0 means the document has never been saved. Saving assigns the id, which is why it
  // is read again afterwards.
  if (noteId == 0) {
    if (KRVSTATUS status = SaveAnalysisDocument(note, kSaveFlags)) return status;
    NoteHeaderGet(note, NOTE_FIELD_ID, &noteId);
  }
  SetNoteId(noteId);
  // This is the analysis document's own UNID, unlike m_elementUnid, which belongs to the design
  // note.
  SetDocUnid(UnidTextOf(OriginatorOf(note)));
  return 0;
}

void CQORDObject::WriteDependencies(NOTEHANDLE note, NOTEHANDLE designNote, int32_t recursiveSetting) {
  // Both deletes come before the option test, so that switching dependencies off also clears the
  // lists of an earlier run.
  DeleteItemAll(note, "fobjDependencies");
  DeleteItemAll(note, "fobjDependenciesEncoded");
  if (GetContext()->options & QORD_OPTION_NO_DEPENDENCIES) return;
  DependencyLists lists;
  // The setting is read by the caller: 0 or less lists direct dependencies from the open design
  // note, 1 or more starts the recursive listing from its note id. Both fill the same pair of
  // lists.
  if (recursiveSetting >= 1) {
    NOTEID noteId = 0;
    NoteHeaderGet(designNote, NOTE_FIELD_ID, &noteId);
    ListRecursiveDependencies(GetContext(), noteId, &lists);
  } else {
    DBHANDLE designDb = NULLHANDLE;
    NoteHeaderGet(designNote, NOTE_FIELD_DB, &designDb);
    ListDirectDependencies(designNote, designDb, &lists);
  }
  WriteNameListItem(note, "fobjDependencies", lists.readable);
  WriteNameListItem(note, "fobjDependenciesEncoded", lists.encoded);
}
