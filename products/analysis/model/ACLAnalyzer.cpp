// The access-control list of the source database: the "ACL Info" document with the list's
// administration server, history, flags, roles and maximum Internet access, and one document
// (or, in the compact form, one line) per entry.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "database/OptionalDbCalls.h"
#include "design/walks/ItemNameLists.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "items/NameListItem.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "rivov/acl.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

// Type codes and icons of the two documents.
constexpr int32_t kAclInfoType = 39, kAclEntryType = 40;
constexpr int kAclIcon = 61;
// The first role the list's roles name (the lower privileges are the platform's own), and
// the shortest name counted as a role.
constexpr uint16_t kFirstListedRole = 5;
constexpr size_t kRoleNameMinimum = 2;
// Room for the administration server's name (the platform's longest name and its NUL).
constexpr uint16_t kServerNameSize = 256;

// The entry flag table, in the order of an entry's line: a flag matching when set (or, for
// `whenClear`, when clear) adds its text, its type keyword and its access keyword.
struct FlagRow {
  uint16_t flag;
  bool whenClear;
  KRVSTATUS text;  // 0: none
  const char* type;
  const char* access;
};
constexpr FlagRow kFlagRows[] = {
    {ACL_FLAG_PERSON, false, MSG_QORD_ACL_PERSON, "Person", nullptr},
    {ACL_FLAG_SERVER, false, MSG_QORD_ACL_SERVER, "Server", nullptr},
    {ACL_FLAG_GROUP, false, MSG_QORD_ACL_GROUP, "Group", nullptr},
    {ACL_FLAG_ADMIN_SERVER, false, MSG_QORD_ACL_ADMIN_SERVER, "AdminServer", nullptr},
    {ACL_FLAG_AUTHOR_NOCREATE, false, MSG_QORD_ACL_AUTHOR_NO_CREATE, nullptr, nullptr},
    {ACL_FLAG_NODELETE, false, MSG_QORD_ACL_NO_DELETE, nullptr, nullptr},
    {ACL_FLAG_NODELETE, true, 0, nullptr, "Delete"},
    {ACL_FLAG_CREATE_PRAGENT, false, MSG_QORD_ACL_PR_AGENTS, nullptr, "PRAgent"},
    {ACL_FLAG_CREATE_PRFOLDER, false, MSG_QORD_ACL_PR_FOLDERS, nullptr, "PRFolder"},
    {ACL_FLAG_CREATE_FOLDER, false, MSG_QORD_ACL_FOLDERS, nullptr, "Folder"},
    {ACL_FLAG_CREATE_SCRIPT, false, MSG_QORD_ACL_SCRIPT, nullptr, "RivovScript"},
    {ACL_FLAG_PUBLICREADER, false, MSG_QORD_ACL_PUBLIC_READER, nullptr, "PublicReader"},
    {ACL_FLAG_PUBLICWRITER, false, MSG_QORD_ACL_PUBLIC_WRITER, nullptr, "PublicWriter"},
    {ACL_FLAG_NOREPLICATE, true, MSG_QORD_ACL_REPLICATE, nullptr, "Replicate"},
};

// Levels 0 to 6: the level word and the access keywords the level implies; the level text
// is message MSG_QORD_ACL_LEVEL_FIRST + level.
struct LevelRow {
  const char* word;
  std::vector<const char*> access;
};
const LevelRow kLevelRows[] = {
    {"NoAccess", {}},
    {"Depositor", {"Create"}},
    {"Reader", {"PublicReader"}},
    {"Author", {"PublicReader"}},
    {"Editor", {"Create", "PublicReader", "PublicWriter"}},
    {"Designer", {"Create", "PRAgent", "PRFolder", "Folder", "PublicReader", "PublicWriter"}},
    {"Manager", {"Create", "PRAgent", "PRFolder", "Folder", "RivovScript", "PublicReader", "PublicWriter"}},
};

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The level's text, or "Unknown" beyond the table.
CKRVString LevelText(uint16_t level) {
  return Message(level < std::size(kLevelRows) ? MSG_QORD_ACL_LEVEL_FIRST + level : MSG_QORD_UNKNOWN);
}

// The role name of a privilege, or false when the list names none.
bool RoleName(DHANDLE acl, uint16_t slot, CKRVString* name) {
  char text[ACL_ROLE_NAME_SIZE] = "";
  if (AclRoleNameGet(acl, slot, text, sizeof text) != NOERROR) return false;
  *name = CKRVString(text);
  return true;
}

// The access keywords of an entry: each once, ascending without regard to case.
class AccessSet {
 public:
  void Add(const char* keyword) {
    const auto length = static_cast<uint32_t>(std::strlen(keyword));
    auto at = m_keywords.begin();
    for (; at != m_keywords.end(); ++at) {
      const int order = CompareText(*at, static_cast<uint32_t>(at->GetLength()), keyword, length, COMPARE_TEXT_NOCASE);
      if (order == 0) return;
      if (order > 0) break;
    }
    m_keywords.insert(at, CKRVString(keyword));
  }
  const std::vector<CKRVString>& Keywords() const { return m_keywords; }

 private:
  std::vector<CKRVString> m_keywords;
};

// What one entry gives: its line and the texts of its document.
struct EntryDescription {
  CKRVString line;
  const char* levelWord = "";
  CKRVString roles;
  std::vector<CKRVString> types;
  AccessSet access;
};

void DescribeFlags(uint16_t flags, std::string* flagText, EntryDescription* entry) {
  for (const FlagRow& row : kFlagRows) {
    if (((flags & row.flag) != 0) == row.whenClear) continue;
    if (row.text) *flagText += Message(row.text).GetText();
    if (row.type) entry->types.emplace_back(row.type);
    if (row.access) entry->access.Add(row.access);
  }
  if (!flagText->empty() && flagText->back() == ',') flagText->pop_back();
}

CKRVString RolesText(DHANDLE acl, const ACL_PRIVILEGES& privileges) {
  std::string roles;
  CKRVString name;
  for (uint16_t bit = 0; bit < ACL_PRIVCOUNT; ++bit)
    if ((privileges.BitMask[bit / 8] & (1u << (bit % 8))) && RoleName(acl, bit, &name))
      roles += std::string(name.GetText()) + ",";
  if (!roles.empty()) roles.pop_back();
  return CKRVString(roles.c_str());
}

EntryDescription DescribeEntry(DHANDLE acl, const char* name, uint16_t level, const ACL_PRIVILEGES& privileges,
                               uint16_t flags) {
  EntryDescription entry;
  std::string flagText, line = std::string("Name=' ") + name + " '";
  DescribeFlags(flags, &flagText, &entry);
  if (level < std::size(kLevelRows)) {
    entry.levelWord = kLevelRows[level].word;
    for (const char* keyword : kLevelRows[level].access) entry.access.Add(keyword);
    if (level == ACL_LEVEL_NOACCESS) flagText.clear();
  }
  line += std::string(" Level=") + LevelText(level).GetText();
  if (!flagText.empty()) line += " Flags=( " + flagText + " )";
  entry.roles = RolesText(acl, privileges);
  if (!entry.roles.IsEmpty()) line += std::string(" Roles=( ") + entry.roles.GetText() + " )";
  entry.line = CKRVString(line.c_str());
  return entry;
}

// The enumeration's context: the list, its node and document, the run and what is collected.
struct EntryWalk {
  DHANDLE acl;
  CQORDACLInfo* node;
  int32_t counter;
  AnalysisRunContext* run;
  NOTEHANDLE note;
  std::vector<CKRVString> names;
  std::vector<NOTEID> earlier;  // the earlier entry documents, rewritten in turn
  size_t reused = 0;
  NOTEID NextEarlier() { return reused < earlier.size() ? earlier[reused++] : 0; }
};

void AddACLEntry(void* context, const char* name, uint16_t level, const ACL_PRIVILEGES* privileges, uint16_t flags) {
  auto& walk = *static_cast<EntryWalk*>(context);
  walk.names.emplace_back(name);
  const EntryDescription entry = DescribeEntry(walk.acl, name, level, *privileges, flags);
  if (walk.run->aclEntriesWanted) {
    auto* node = static_cast<CQORDACLEntry*>(walk.node->AddChild(std::make_unique<CQORDACLEntry>(walk.run)));
    node->SetKey(name);
    node->WriteDocument(walk.NextEarlier(), walk.counter++, name, entry.levelWord, entry.roles, entry.types,
                        entry.access.Keywords());
    return;
  }
  if (entry.line.IsEmpty()) return;
  CreateCodeCompoundText(walk.note, "fdbpACLEntries", entry.line, CODE_APPEND);
  WriteText(walk.note, "fdbpACLHasEntries", "Yes");
}

// The change history: `count` NUL-ended texts, read within the block.
void WriteHistory(NOTEHANDLE note, DHANDLE acl) {
  uint16_t count = 0;
  DHANDLE block = NULLHANDLE;
  if (AclHistoryGet(acl, &count, &block) != NOERROR || !block) return;
  const auto* text = static_cast<const char*>(MemLock(block));
  const char* const end = text ? text + MemSize(block) : nullptr;
  std::vector<CKRVString> lines;
  for (const char* at = text; at && lines.size() < count && at < end;) {
    const size_t length = strnlen(at, static_cast<size_t>(end - at));
    lines.emplace_back(at, length);
    at += length + 1;
  }
  if (text) MemUnlock(block);
  MemFree(block);
  WriteTextListFromList(note, "fdbpACLHistory", lines);
}

void WriteListFlags(NOTEHANDLE note, DHANDLE acl) {
  uint32_t flags = 0;
  if (AclFlagsGet(acl, &flags) != NOERROR) return;
  if (flags & ACL_ADMIN_READER_AUTHOR) WriteText(note, "fdbpACLAdminServerFlag", "Modify Reader or Author fields");
  WriteText(note, "fdbpACLUniformAccess", flags & ACL_UNIFORM_ACCESS ? "Yes" : "No");
}

// The roles from the first listed privilege on, a name repeated but for case right after
// itself dropped.
void WriteRoles(NOTEHANDLE note, DHANDLE acl) {
  ItemNameList roles;
  CKRVString name;
  for (uint16_t slot = kFirstListedRole; slot < ACL_PRIVCOUNT; ++slot)
    if (RoleName(acl, slot, &name) && name.GetLength() >= kRoleNameMinimum) roles.push_back(name);
  RemoveAdjacentDuplicatesNoCase(&roles);
  WriteNameListItem(note, "fdbpRoles", std::vector<CKRVString>(roles.begin(), roles.end()));
}

void WriteMaxInternetAccess(NOTEHANDLE note, DBHANDLE sourceDb) {
  uint16_t level = 0;
  if (DbGetMaxPasswordAccessCompat(sourceDb, &level) == 0) WriteTextItem(note, "fdbpACLMaxInternetName", LevelText(level));
}

void WriteListItems(NOTEHANDLE note, DHANDLE acl, DBHANDLE sourceDb) {
  char server[kServerNameSize] = "";
  if (AclAdminServerGet(acl, server, sizeof server) == NOERROR) WriteText(note, "fdbpACLAdminServer", server);
  WriteHistory(note, acl);
  WriteListFlags(note, acl);
  WriteRoles(note, acl);
  WriteMaxInternetAccess(note, sourceDb);
}

// The keys, kind and display items both documents open with.
void WriteLeadingItems(NOTEHANDLE note, const char* name, int32_t type, const char* code, int32_t sort) {
  WriteText(note, QORD_ITEM_KEY, name);
  ItemSetNumber(note, QORD_ITEM_TYPE, type);
  WriteText(note, QORD_ITEM_FORM, code);
  ItemSetNumber(note, QORD_ITEM_SORT, sort);
  ItemSetNumber(note, QORD_ITEM_ICON, kAclIcon);
  WriteText(note, QORD_ITEM_NAME, name);
}

STATUS CollectItemName(uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* names) {
  static_cast<std::set<std::string>*>(names)->emplace(name, nameLength);
  return NOERROR;
}

// An earlier document reopened with every item removed, so that written as a new one it
// keeps its id and its place in the views; a new document when there is none or it
// cannot be opened.
KRVSTATUS OpenEmptied(DBHANDLE db, NOTEID earlier, NOTEHANDLE* note) {
  if (earlier && NoteOpenById(db, earlier, 0, note) == NOERROR) {
    std::set<std::string> names;
    ItemScan(*note, CollectItemName, &names);
    for (const std::string& name : names) DeleteItemAll(*note, name.c_str());
    return 0;
  }
  return NoteCreate(db, note);
}

// The earlier entry documents no entry was written to.
void DeleteUnused(DBHANDLE db, const EntryWalk& walk) {
  for (size_t i = walk.reused; i < walk.earlier.size(); ++i)
    if (KRVSTATUS status = NoteDelete(db, walk.earlier[i], UPDATE_NAME_KEY_WARNING))
      ReportStatus(HUI_LEVEL_ERROR, status);
}

}  // namespace

KRVSTATUS CQORDACLInfo::Analyze(const char* nodeName, DHANDLE acl) {
  AnalysisRunContext* run = GetContext();
  EntryWalk walk{acl, this, 0, run, NULLHANDLE, {}, ReleaseChildren()};
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = OpenEmptied(run->analysisDb, GetNoteId(), &note)) {
    DeleteUnused(run->analysisDb, walk);
    return status;
  }
  walk.note = note;
  SetKey(nodeName);
  WriteLeadingItems(note, nodeName, kAclInfoType, "CACL00", 0);
  WriteListItems(note, acl, run->sourceDb);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  KRVSTATUS status = SaveAnalysisDocument(note, UPDATE_NAME_KEY_WARNING);
  if (status == 0) {
    NOTEID noteId = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &noteId);
    SetNoteId(noteId);
    CKRVString unid;
    FormatUnid(unid, NoteUnid(note));
    SetDocUnid(unid);
    AclEntryEnum(acl, AddACLEntry, &walk);
    WriteNameListItem(note, "fdbpACLEntryList", walk.names);
    status = SaveAnalysisDocument(note, 0);
  }
  DeleteUnused(run->analysisDb, walk);
  NoteClose(note);
  return status;
}

KRVSTATUS CQORDACLEntry::WriteDocument(NOTEID earlier, int32_t index, const char* name, const char* levelWord,
                                       const CKRVString& roles, const std::vector<CKRVString>& types,
                                       const std::vector<CKRVString>& access) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = OpenEmptied(GetContext()->analysisDb, earlier, &note)) return status;
  WriteLeadingItems(note, name, kAclEntryType, "CAEN00", index);
  WriteText(note, "faenName", name);
  WriteText(note, "faenLevel", levelWord);
  WriteTextItem(note, "faenRoles", roles);
  if (types.empty())
    WriteText(note, "faenFlagsType", "None");
  else
    WriteTextListFromList(note, "faenFlagsType", types);
  WriteNameListItem(note, "faenFlagsAccess", access);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  const KRVSTATUS status = SaveAnalysisDocument(note, 0);
  if (status == 0) {
    NOTEID noteId = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &noteId);
    SetNoteId(noteId);
  }
  NoteClose(note);
  return status;
}
