// The two-step copy through the scratch clipboard database: Copy puts a library's marked
// elements there, each with a list naming where it came from; Paste saves them into a
// target, asking about name clashes, special documents and inheritance, and records each
// pasted element in the copy history.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"
#include "engine/copy/CopyOptions.h"

class CHolbHistory;

// The clipboard database, a path the platform resolves in the data directory, and the
// list each of its notes carries.
constexpr char HOLB_CLIPBOARD_FILE[] = "~KRVCLIP.CLP";
constexpr char HOLB_ITEM_LIB_SOURCE[] = "$LIBSource";

// CopyToClipboard flags.
enum : uint32_t {
  CLIPBOARD_NO_INHERIT = 0x1,   // no class stamped, no warning for a library that is no template
  CLIPBOARD_EMPTY_FIRST = 0x2,  // the clipboard emptied before
};

// Paste options.
enum : uint32_t {
  PASTE_ASK_INHERIT = 0x2,   // the user decides whether each copy keeps its class
  PASTE_DROP_INHERIT = 0x4,  // every copy loses its class
};

// The group-object name of each element copied as a member of a marked group object, by
// note id.
using HolbGroupNames = std::map<NOTEID, CKRVString>;

// The clipboard database itself: opened (made when missing, with `create`), and the ids
// of its notes.
KRVSTATUS OpenClipboard(bool create, CINAPDbHandle* clipboard);
KRVSTATUS ListClipboardNotes(DBHANDLE clipboard, std::vector<NOTEID>* ids);

// Puts every marked entry of the library's collection on the clipboard. 0, or the status
// of opening or emptying the clipboard; per-element failures are reported and skipped.
KRVSTATUS CopyToClipboard(CKRVNoteSet& library, uint32_t flags, const HolbGroupNames& groups = {});

// Pastes every clipboard note into the target; a Cancel ends the run with earlier pastes
// kept. 0 (also for a missing or empty clipboard) or the status of opening or searching it.
KRVSTATUS Paste(CKRVNoteSet& target, uint32_t options, CHolbHistory* history, const HolbClashPrompt& askClash);
