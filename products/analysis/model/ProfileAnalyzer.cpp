// Profile documents of the source database: one "CPRD00" document per profile and, below
// its "Profile Fields" heading, one "CPRF00" document per item it holds with a readable value.
#include <cstring>
#include <string>
#include <vector>

#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "descriptions/ItemValueText.h"
#include "design/itemvalues/ItemTextList.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "items/FormatMessageText.h"
#include "items/NameListItem.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// Type codes and icons of the two documents.
constexpr int32_t kProfileType = 36, kFieldType = 37;
constexpr int kProfileIcon = 28, kFieldIcon = 20;

// Items a profile keeps for the platform, not listed as fields (any letter case).
constexpr const char* kUnlistedItems[] = {"$Name", "$UpdatedBy", "$Revisions", "$NoPurge"};

// Names of the item types a field document shows.
struct TypeName {
  uint16_t type;
  const char* name;
};
// The range and list types are the single type's code plus one, as with 768 and 769. The lookup
// needs an exact match on the whole word.
constexpr TypeName kTypeNames[] = {{1, "Rich Text"},         {256, "Error"},       {512, "Unavailable"},
                                   {768, "Number"},          {769, "Number Range"}, {1024, "Date/Time"},
                                   {1025, "Date/Time Range"}, {1280, "Text"},       {1281, "Text List"},
                                   {1536, "Formula"},        {1792, "User ID"}};

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

// Falls back to "Unknown" for a code outside the table, 0 included, so the type item gets a text
// in every case.
const char* TypeNameOf(uint16_t type) {
  for (const TypeName& entry : kTypeNames)
    if (entry.type == type) return entry.name;
  return "Unknown";
}

// The name comes with its own length, so the comparison uses that length and does not look for a
// terminator.
bool IsUnlisted(const char* name, uint16_t length) {
  for (const char* unlisted : kUnlistedItems)
    if (SameText(name, length, unlisted, static_cast<uint32_t>(std::strlen(unlisted)), COMPARE_TEXT_NOCASE))
      return true;
  return false;
}

// A text cut at a whole character to what one text item holds.
CKRVString FitToItem(const CKRVString& text) {
  // The limit counts bytes, not characters. A text of exactly TEXT_ITEM_MAX_BYTES passes uncut; a
  // longer one may end a little below the limit so that no multibyte character is split.
  if (text.GetLength() <= TEXT_ITEM_MAX_BYTES) return text;
  return CKRVString(text.GetText(), size_t{WholeCharBytes(text.GetText(), TEXT_ITEM_MAX_BYTES, nullptr)});
}

void WriteHeaderTime(NOTEHANDLE profile, uint16_t field, NOTEHANDLE note, const char* item) {
  TIMEDATE time{};
  NoteHeaderGet(profile, field, &time);
  ItemSetTime(note, item, &time);
}

// The item scan's context: the profile's node and the names of the items listed.
struct FieldScan {
  // Not owned: the scan runs inside the node's own Analyze, which keeps it alive.
  CQORDProfileDocument* node;
  std::vector<CKRVString> names;
};

// Called by ItemScan for each item of the profile. It returns 0 on every path, so a field whose
// heading or document cannot be made does not turn into a scan error.
STATUS AddProfileField(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                       void* context) {
  auto& scan = *static_cast<FieldScan*>(context);
  if (IsUnlisted(name, nameLength)) return 0;
  const CKRVString fieldName(std::string(name, nameLength).c_str());
  // The name is listed before its document is tried, so "fprdProfileFields" also holds fields that
  // got no document. An item name met twice is listed twice.
  scan.names.push_back(fieldName);
  CKRVString heading;
  LoadMessageString(MSG_QORD_PROFILE_FIELDS, &heading);
  // The group node owns the new field node; `field` is only borrowed from it for the two calls
  // below.
  CQORDNode* group = nullptr;
  if (scan.node->GetGroupNode(heading, &group) != 0) return 0;
  auto* field =
      static_cast<CQORDProfileField*>(group->AddChild(std::make_unique<CQORDProfileField>(scan.node->GetContext())));
  field->SetKey(fieldName);
  field->WriteDocument(fieldName, static_cast<const uint8_t*>(value), valueLength);
  return 0;
}

}  // namespace

// Saves the profile's document twice. The first save gives the node its note id, then the scan
// writes the field documents below it, and the second save adds the name list, the header fields
// and the parent reference. An existing analysis document is reopened, so a rerun updates it.
KRVSTATUS CQORDProfileDocument::Analyze(const char* formName, const char* userName, NOTEID noteId) {
  // The scan adds a new node for each listed item without looking for an existing one, so the
  // nodes of an earlier run have to go first.
  if (KRVSTATUS status = PurgeSubnodes(false)) return status;
  const AnalysisRunContext& run = *GetContext();
  NOTEHANDLE note = NULLHANDLE, profile = NULLHANDLE;
  KRVSTATUS status =
      GetNoteId() ? NoteOpenById(run.analysisDb, GetNoteId(), 0, &note) : NoteCreate(run.analysisDb, &note);
  if (status) return status;
  // From here two notes are open, one in each database. If the source profile cannot be opened,
  // the analysis note must still be closed before returning.
  if ((status = NoteOpenById(run.sourceDb, noteId, 0, &profile))) {
    NoteClose(note);
    return status;
  }
  WriteIdentity(note, profile, formName, userName);
  status = SaveAnalysisDocument(note, UPDATE_NAME_KEY_WARNING);
  if (status == 0) {
    NOTEID analysisId = 0;
    // The id has to be in the node before the scan, because the field documents are written below
    // this node and refer to their parent. If the first save fails, no field is written.
    NoteHeaderGet(note, NOTE_FIELD_ID, &analysisId);
    SetNoteId(analysisId);
    FieldScan scan{this, {}};
    // The name list is written only after a complete scan, so a partial list is not stored. Field
    // documents written before a scan error stay.
    if (ItemScan(profile, AddProfileField, &scan) == NOERROR) WriteNameListItem(note, "fprdProfileFields", scan.names);
    WriteHeaderFields(note, false);
    WriteParentRef(note, 0);
    status = NoteSave(note, 0);
  }
  // Reached after a failed first save too, so both notes are closed on each path that opened them.
  NoteClose(profile);
  NoteClose(note);
  return status;
}

// The items up to "fobjUpdatedBy", in their order; the display name becomes the title.
void CQORDProfileDocument::WriteIdentity(NOTEHANDLE note, NOTEHANDLE profile, const char* formName,
                                         const char* userName) {
  WriteText(note, QORD_ITEM_FORM, "CPRD00");
  WriteText(note, "fprdProfileName", formName);
  WriteText(note, "fprdUserName", userName);
  ItemSetNumber(note, QORD_ITEM_TYPE, kProfileType);
  CKRVString name;
  // The same formatted name serves as node title, document name and key.
  FormatMessageText(MSG_QORD_PROFILE_NAME, &name, formName, userName);
  SetTitle(name);
  WriteTextItem(note, QORD_ITEM_NAME, name);
  WriteTextItem(note, QORD_ITEM_KEY, name);
  ItemSetNumber(note, QORD_ITEM_ICON, kProfileIcon);
  NOTEID noteId = 0;
  // Read from the source profile, not from the analysis document, as are the other "fobj" values
  // below.
  NoteHeaderGet(profile, NOTE_FIELD_ID, &noteId);
  ItemSetNumber(note, "fobjNoteID", noteId);
  CKRVString text;
  FormatDbId(GetContext()->sourceDb, text);
  WriteTextItem(note, "fobjDBID", text);
  FormatUnid(text, NoteUnid(profile));
  WriteTextItem(note, "fobjUNID", text);
  ORIGINATORID oid{};
  NoteHeaderGet(profile, NOTE_FIELD_OID, &oid);
  // The sequence number is kept in the node as well as in the two items below.
  m_sequence = static_cast<int32_t>(oid.Sequence);
  ItemSetNumber(note, QORD_ITEM_SEQUENCE, oid.Sequence);
  ItemSetNumber(note, "fobjSequence", oid.Sequence);
  // Both times come from the originator id: its sequence time is the modified time and its note
  // part the created time. The two "InFile" and "ToFile" times are separate header fields.
  ItemSetTime(note, "fobjModified", &oid.SequenceTime);
  ItemSetTime(note, "fobjCreated", &oid.Note);
  WriteHeaderTime(profile, NOTE_FIELD_MODIFIED, note, "fobjModifiedInFile");
  WriteHeaderTime(profile, NOTE_FIELD_ADDED, note, "fobjAddedToFile");
  std::vector<CKRVString> updatedBy;
  ReadTextListItem(profile, "$UpdatedBy", updatedBy);
  WriteNameListItem(note, "fobjUpdatedBy", updatedBy);
}

// A value starts with a little-endian type word, and the data follows. A 10-byte value starting
// with 00 05 gives type 1280, "Text", with 8 bytes of data.
KRVSTATUS CQORDProfileField::WriteDocument(const char* name, const uint8_t* value, uint32_t length) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = NoteCreate(GetContext()->analysisDb, &note)) return status;
  uint16_t type = 0;
  const bool typed = ReadLittleWordAt(value, length, 0, &type);
  const uint8_t* data = typed ? value + sizeof type : value;
  // The two bytes are subtracted only when the type word was read; on a shorter value the unsigned
  // length would wrap. Such a value is formatted with type 0 and no data.
  const uint32_t dataLength = typed ? length - static_cast<uint32_t>(sizeof type) : 0;
  WriteText(note, QORD_ITEM_FORM, "CPRF00");
  ItemSetNumber(note, QORD_ITEM_TYPE, kFieldType);
  for (const char* item : {QORD_ITEM_NAME, QORD_ITEM_KEY, "fprfName"}) WriteText(note, item, name);
  ItemSetNumber(note, QORD_ITEM_ICON, kFieldIcon);
  WriteText(note, "fprfType", TypeNameOf(type));
  // The formatted value can be longer than one text item holds, so it is cut to fit.
  WriteTextItem(note, "fprfValue", FitToItem(FormatItemValueText(type, data, dataLength)));
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  const KRVSTATUS status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}
