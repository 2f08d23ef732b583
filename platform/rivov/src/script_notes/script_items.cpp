// The source and object-code items of design notes, by name.
#include "script_notes/script_items.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "note/note_access.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/memory.h"
#include "rivov/script.h"
#include "rivov/status.h"
#include "rivov/textlist.h"

namespace rivov::script {
namespace {

// Source item -> object-code item, by exact name (compared without regard to case).
struct FixedPair {
  const char* source;
  const char* object;
};
constexpr FixedPair kFixedPairs[] = {
    {"$Script", "$$Script_O"},           {"$$FormScript", "$$$FormScript_O"},
    {"$ViewScript", "$ViewScript_O"},    {"$ViewGlobalScript", "$ViewGlobalScript_O"},
    {"$DBScript", "$DBScript_O"},        {"$ScriptLib", "$ScriptLib_O"},
    {"$AgentHScript", "$AgentHScript_O"},
};
// Actions: "$$ACTSRC_<i>" compiles into "$SCRIPTOBJ_<i>".
constexpr char kActionSource[] = "$$ACTSRC_";
constexpr char kActionObject[] = "$SCRIPTOBJ_";
// The extended action item written beside an agent's object code when it takes more than
// one piece: its value (after the type word) as stored notes carry it.
constexpr char kAgentExtended[] = "$AssistAction_Ex";
constexpr uint8_t kAgentExtendedValue[14] = {0x81, 0x02, 0x85, 0xFF, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
bool StartsWith(const std::string& name, const char* prefix) {
  return strncasecmp(name.c_str(), prefix, std::strlen(prefix)) == 0;
}

// These names let PairFor tell a field's script item from other items whose names begin with "$$".
// One buffer serves every entry, so each name is copied out by its returned length before the next
// call overwrites it.
std::vector<std::string> FieldNames(NOTEHANDLE note) {
  std::vector<std::string> fields;
  const uint16_t count = ItemTextListCount(note, "$Fields");
  char buffer[ITEM_NAME_MAX + 1];
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t length = ItemTextListEntryGet(note, "$Fields", i, buffer, sizeof buffer);
    fields.emplace_back(buffer, length);
  }
  return fields;
}

// Rules are tried from most to least specific: the fixed names, then the action prefix, then "$$"
// plus a listed field. The order matters because "$$FormScript" and "$$ACTSRC_1" also begin with
// "$$" and would otherwise reach the field rule. `*pair` is written only when the answer is true.
bool PairFor(const std::string& name, const std::vector<std::string>& fields, ScriptItemPair* pair) {
  for (const FixedPair& fixed : kFixedPairs)
    if (SameName(name, fixed.source)) {
      *pair = {name, fixed.object, SameName(name, "$AgentHScript")};
      return true;
    }
  // Something must follow the prefix, since that tail names the object item: "$$ACTSRC_3" gives
  // "$SCRIPTOBJ_3". A bare "$$ACTSRC_" falls through to the field rule.
  if (StartsWith(name, kActionSource) && name.size() > std::strlen(kActionSource)) {
    *pair = {name, kActionObject + name.substr(std::strlen(kActionSource)), false};
    return true;
  }
  // With "Total" among the fields, "$$Total" gives "$Total_O". The object name keeps the source
  // item's spelling, not the one in $Fields, and a "$$" item that matches no field is not treated
  // as script.
  if (name.size() > 2 && name.compare(0, 2, "$$") == 0) {
    const std::string field = name.substr(2);
    for (const std::string& listed : fields)
      if (SameName(field, listed.c_str())) {
        *pair = {name, "$" + field + "_O", false};
        return true;
      }
  }
  return false;
}

struct ScanContext {
  std::vector<std::string> fields;
  std::vector<ScriptItemPair>* pairs;
};

// ItemScan calls this for the note's items. Items that are not script answer NOERROR too, so that
// they do not end the scan as an error would.
STATUS CollectPair(uint16_t, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
                   void* context) {
  auto* scan = static_cast<ScanContext*>(context);
  uint16_t type = 0;
  // The type word leads the value and is copied out rather than read through a cast, so the value
  // needs no alignment. A value shorter than two bytes leaves the type at 0.
  if (value_length >= 2) std::memcpy(&type, value, 2);
  ScriptItemPair pair;
  if (type != TYPE_TEXT || !PairFor(std::string(name, name_length), scan->fields, &pair)) return NOERROR;
  // A long source may be stored as several items of one name. JoinedItemText gathers them all, so
  // a second pair would only compile the same source again.
  const bool seen = std::any_of(scan->pairs->begin(), scan->pairs->end(),
                                [&](const ScriptItemPair& p) { return SameName(p.source, pair.source.c_str()); });
  if (!seen) scan->pairs->push_back(pair);
  return NOERROR;
}

// An absent item counts as deleted, which lets a note that was never compiled take its first
// object code.
STATUS DeleteIfPresent(NOTEHANDLE note, const char* name) {
  const STATUS status = ItemDelete(note, name, static_cast<uint16_t>(std::strlen(name)));
  return status == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

}  // namespace

STATUS FindScriptItems(NOTEHANDLE note, std::vector<ScriptItemPair>* pairs) {
  pairs->clear();
  ScanContext scan{FieldNames(note), pairs};
  return ItemScan(note, CollectPair, &scan);
}

STATUS FindScriptLibrary(DBHANDLE db, const std::string& title, NOTEID* id) {
  // The search only gathers IDs; notes are opened once it has finished. The callback captures
  // nothing, so the vector reaches it through the context pointer.
  std::vector<NOTEID> ids;
  const STATUS status = DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_FILTER, nullptr,
                                 [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
                                   if (!(match->ID & 0x80000000u))
                                     static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
                                   return NOERROR;
                                 },
                                 &ids, nullptr);
  if (status) return status;
  // The first library with the title wins, in the order the search gave the IDs. A note that
  // cannot be opened is passed over instead of failing the lookup.
  for (NOTEID candidate : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (OpenNoteForPlatform(db, candidate, &note)) continue;
    char text[ITEM_NAME_MAX + 1] = {};
    ItemGetText(note, FIELD_TITLE, text, sizeof text);
    // Either item marks a library, so one holding only object code is found as well. The literals
    // 10 and 12 are the lengths of the two names and must change with them.
    const bool library = ItemInfo(note, "$ScriptLib", 10, nullptr, nullptr, nullptr, nullptr) == NOERROR ||
                         ItemInfo(note, kScriptLibraryObject, 12, nullptr, nullptr, nullptr, nullptr) == NOERROR;
    // The title and the flag are already in locals, so the note is closed here once for both the
    // match and the next turn of the loop.
    NoteClose(note);
    if (library && strcasecmp(text, title.c_str()) == 0) {
      *id = candidate;
      return NOERROR;
    }
  }
  return STATUS_ITEM_NOT_FOUND;
}

STATUS JoinedItemText(NOTEHANDLE note, const std::string& name, std::string* text) {
  text->clear();
  const uint16_t nameLength = static_cast<uint16_t>(std::min<size_t>(name.size(), ITEM_NAME_MAX));
  BLOCKID item{};
  DHANDLE value = 0;
  uint32_t length = 0;
  // The status of this first lookup goes back as it is, so a missing item is an error here. After
  // one instance has been read, the same status only means that there are no more.
  STATUS status = ItemInfo(note, name.c_str(), nameLength, &item, nullptr, &value, &length);
  if (status) return status;
  while (status == NOERROR) {
    const auto* bytes = static_cast<const char*>(MemLock(value));
    // The two bytes skipped are the type word that leads each instance. Pieces are joined with
    // nothing between them, so a line cut across two items comes back whole.
    if (bytes && length >= 2) text->append(bytes + 2, length - 2);
    MemUnlock(value);
    status = ItemInfoNext(note, item, name.c_str(), nameLength, &item, nullptr, &value, &length);
  }
  return status == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

STATUS WriteObjectCode(NOTEHANDLE note, const ScriptItemPair& pair, const std::vector<uint8_t>& code) {
  STATUS status = DeleteIfPresent(note, pair.object.c_str());
  // An extended item left by an earlier, longer compile would otherwise stay beside code that now
  // fits one piece.
  if (!status && pair.agent) status = DeleteIfPresent(note, kAgentExtended);
  if (status) return status;
  // Only agents change item type when the code exceeds one piece. Other code of any length is
  // written as TYPE_LSOBJECT pieces under the one name.
  const bool split = pair.agent && code.size() > LS_OBJECT_PIECE_MAX;
  const uint16_t nameLength = static_cast<uint16_t>(pair.object.size());
  // Pieces go out in code order, the last one holding the remainder: LS_OBJECT_PIECE_MAX + 1 bytes
  // make a full piece and a piece of one byte. The first failed append ends the loop, and the old
  // object code is gone by then.
  for (size_t at = 0; at < code.size() && !status; at += LS_OBJECT_PIECE_MAX) {
    const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(LS_OBJECT_PIECE_MAX, code.size() - at));
    status = ItemAppend(note, ITEM_SIGN, pair.object.c_str(), nameLength, split ? TYPE_TEXT : TYPE_LSOBJECT,
                        code.data() + at, piece);
  }
  // Written last, so the extended item appears only after every text piece was stored.
  if (!status && split)
    status = ItemAppend(note, ITEM_SIGN, kAgentExtended, static_cast<uint16_t>(std::strlen(kAgentExtended)),
                        TYPE_LSOBJECT, kAgentExtendedValue, sizeof kAgentExtendedValue);
  return status;
}

}  // namespace rivov::script
