/*
 * Copies the selected design notes of a library into the clipboard database, each with a list
 * telling where it came from. CopyToClipboard opens the clipboard, empties it on request, reads
 * the library's facts once and then passes each selected entry to PutOnClipboard. Failures of the
 * clipboard itself are returned, while trouble with a single note is reported to the user and the
 * loop goes on.
 */
#include "engine/copy/Clipboard.h"

#include <cstring>
#include <vector>

#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/copy/CopyIdentity.h"
#include "engine/copy/CopyOptions.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "rivov/rivov.h"

KRVSTATUS OpenClipboard(bool create, CINAPDbHandle* clipboard) {
  KRVSTATUS status = DbOpenExtended(HOLB_CLIPBOARD_FILE, DBOPEN_CLIPBOARD, nullptr, &clipboard->handle);
  // Only a missing file leads to creation; any other failure is answered as it is. The new file
  // still has to be opened by a second call.
  if (status == STATUS_FILE_NOT_FOUND && create) {
    status = DbCreateFile(HOLB_CLIPBOARD_FILE, DBCLASS_CLIPBOARD, 0);
    if (status == NOERROR) status = DbOpenExtended(HOLB_CLIPBOARD_FILE, DBOPEN_CLIPBOARD, nullptr, &clipboard->handle);
  }
  // Ownership follows the final status, so a handle that was never opened is not taken for an open
  // one.
  clipboard->owns = status == NOERROR;
  return status;
}

KRVSTATUS ListClipboardNotes(DBHANDLE database, std::vector<NOTEID>* ids) {
  // The callback captures nothing, since the vector reaches it through the out argument. Found ids
  // are appended to what the vector already holds.
  return DbSearch(
      database, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
      [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
        // Matches whose id has the top bit set are left out of the list.
        if (!(match->ID & 0x80000000u)) static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
        return NOERROR;
      },
      ids, nullptr);
}

namespace {

KRVSTATUS EmptyClipboard(DBHANDLE clipboard) {
  std::vector<NOTEID> ids;
  // The ids are collected before the first deletion, so the search does not run over a database
  // that is changing. A note that cannot be deleted does not stop the others.
  if (KRVSTATUS status = ListClipboardNotes(clipboard, &ids)) return status;
  for (NOTEID id : ids) NoteDelete(clipboard, id, UPDATE_NOSTUB);
  return NOERROR;
}

// What the library's notes on the clipboard share in their source list.
struct LibraryFacts {
  CKRVString title, server, file, templateName, replicaId;
};

LibraryFacts ReadLibraryFacts(DBHANDLE library) {
  LibraryFacts facts;
  GetDbDisplayPath(library, DB_DISPLAY_NO_SERVER, &facts.title);
  GetDbServerAndFile(library, nullptr, &facts.server, &facts.file, nullptr);
  ReadDbInfoField(library, INFOFIELD_CLASS, &facts.templateName);
  FormatReplicaId(library, facts.replicaId);
  return facts;
}

// The entries carry no names, so their order is the format: a reader finds each by its position.
// The group comes last and is empty for a note outside a group.
std::vector<CKRVString> SourceList(const CKRVNoteSetNode& node, const LibraryFacts& facts, const CKRVString& group) {
  CKRVString label;
  GetEntryKindLabel(node, ENTRY_LABEL_FIRST_NAME, &label);
  return {KindLabelOf(node.entry->Kind),
          label,
          EntryUnidText(*node.entry),
          facts.title,
          facts.server,
          facts.file,
          facts.templateName,
          facts.replicaId,
          group};
}

void PutOnClipboard(CKRVNoteSet& library, const CKRVNoteSetNode& node, DBHANDLE clipboard, uint32_t flags,
                    const LibraryFacts& facts, const HolbGroupNames& groups) {
  const CKRVDIEntry& entry = *node.entry;
  const bool inherit = !(flags & CLIPBOARD_NO_INHERIT);
  // This only warns: the note is still copied, but without a template name to inherit from. The
  // warning appears for each such note.
  if (facts.templateName.IsEmpty() && inherit) {
    CKRVString label;
    GetEntryKindLabel(node, 0, &label);
    ReportMessage(HUI_LEVEL_WARNING, MSG_LIBRARY_NOT_TEMPLATE, facts.title.GetText(), label.GetText());
  }
  if (entry.Kind == DESIGN_KIND_DATABASE_ICON) {
    ReportMessage(HUI_LEVEL_WARNING, MSG_HOLB_ICON_NOT_COPIED);
    return;
  }
  CINAPNoteHandle note(NULLHANDLE, false);
  if (KRVSTATUS status = NoteOpenById(library.GetDatabase(), entry.NoteId, 0, &note.handle)) {
    ReportNoteOpenError(status, library.GetDatabase());
    return;
  }
  note.owns = true;
  // Done while the note's header still names the library, before the lines below redirect it.
  StampSourceTime(note.handle, note.handle);
  const NOTEID addOrReplace = NOTEID_ADD_OR_REPLACE;
  // The open note is pointed at the clipboard and its own id replaced, so NoteSave writes there
  // and leaves the library's note as it was.
  NoteHeaderSet(note.handle, NOTE_FIELD_DB, &clipboard);
  NoteHeaderSet(note.handle, NOTE_FIELD_ID, &addOrReplace);
  CKRVString current;
  ReadTextItem(note.handle, HOLB_ITEM_CLASS, current);
  // A note that already names a template keeps it; the library's name fills only an empty item.
  if (!facts.templateName.IsEmpty() && inherit && current.IsEmpty())
    WriteTextItem(note.handle, HOLB_ITEM_CLASS, facts.templateName);
  const auto group = groups.find(entry.NoteId);
  // Both are needed: the entry's member bit and a name in the map. An entry with just one of them
  // gets an empty group.
  const bool member = (entry.SelectionBits & HOLB_ENTRY_GROUP_MEMBER) && group != groups.end();
  WriteTextListFromList(note.handle, HOLB_ITEM_LIB_SOURCE,
                        SourceList(node, facts, member ? group->second : CKRVString()));
  if (KRVSTATUS status = NoteSave(note.handle, 0)) ReportNoteError(status, note.handle);
}

}  // namespace

// The answer is 0 even if single notes could not be copied, since PutOnClipboard returns no
// status.
KRVSTATUS CopyToClipboard(CKRVNoteSet& library, uint32_t flags, const HolbGroupNames& groups) {
  CINAPDbHandle clipboard;
  if (KRVSTATUS status = OpenClipboard(true, &clipboard)) return status;
  if (flags & CLIPBOARD_EMPTY_FIRST)
    if (KRVSTATUS status = EmptyClipboard(clipboard.handle)) return status;
  const LibraryFacts facts = ReadLibraryFacts(library.GetDatabase());
  for (const CKRVNoteSetNode& node : library.GetEntries())
    if (node.entry->SelectionBits & DIENTRY_SELECTED)
      PutOnClipboard(library, node, clipboard.handle, flags, facts, groups);
  return NOERROR;
}
