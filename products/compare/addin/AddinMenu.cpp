// The three requests of the compare menu add-in.
#include "AddinMenu.h"

#include <cstring>
#include <memory>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/messages/ModuleLanguage.h"
#include "core/string/LmbcsText.h"
#include "design/notes/DocumentWindowTitle.h"
#include "design/notesets/NoteSet.h"
#include "rivov/idtable.h"
#include "rivov/note.h"
#include "winuser.h"

namespace {

// The selection the entry works on: exactly this many notes.
constexpr uint32_t SELECTED_NOTES = 2;

// The entry's command id, kept from set-up for the update requests of the process.
uint16_t g_commandId = 0;

// Update and command share this test, so the entry is enabled by the same count the command
// insists on. A null table is ruled out before it is counted.
bool TwoNotesSelected(DHANDLE selection) { return selection && IdTableCount(selection) == SELECTED_NOTES; }

// An open note closed at the end of the scope.
class CNoteScope {
 public:
  CNoteScope() = default;
  ~CNoteScope() {
    if (m_note) NoteClose(m_note);
  }
  // A copy would close the same note handle a second time.
  CNoteScope(const CNoteScope&) = delete;
  CNoteScope& operator=(const CNoteScope&) = delete;
  STATUS Open(DBHANDLE database, NOTEID id) { return NoteOpenById(database, id, 0, &m_note); }
  NOTEHANDLE Get() const { return m_note; }

 private:
  NOTEHANDLE m_note = NULLHANDLE;
};

}  // namespace

uint16_t AddinCommandId() { return g_commandId; }

uint32_t AddinSetUp(ADDINMENU_SETUP* record) {
  // A nonzero CommandKept leaves the id of an earlier set-up in place; the text and the answer are
  // still written.
  if (record->CommandKept == 0) g_commandId = record->CommandId;
  SelectModuleMessageLanguage();
  record->Reserved = 0;
  CKRVString text;
  LoadMessageString(MSG_COMPARE_MENU_TEXT, &text);
  // One byte is held back for the terminator. A text of exactly `room` bytes is copied whole; a
  // longer one is shortened so that no multi-byte character is split.
  const uint32_t room = sizeof record->Text - 1;
  const uint32_t length = text.GetLength() <= room ? static_cast<uint32_t>(text.GetLength())
                                                   : WholeCharBytes(text.GetText(), room, nullptr);
  std::memcpy(record->Text, text.GetText(), length);
  record->Text[length] = '\0';
  return ADDIN_SETUP_ANSWER;
}

uint32_t AddinUpdate(const ADDINMENU_UPDATE* record) {
  // Only the masked bits decide: 0x9 & 0x7 is 1 and passes, while 0x3 stays 3 and greys the entry.
  const bool enabled =
      (record->Context & ADDIN_CONTEXT_MASK) == ADDIN_CONTEXT_SELECTION && TwoNotesSelected(record->SelectedNotes);
  EnableMenuItem(reinterpret_cast<HMENU>(record->MenuHandle), g_commandId,
                 MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  return ADDIN_DONE;
}

uint32_t AddinCommand(const ADDINMENU_COMMAND* record, NotePairComparison compare) {
  // Tested again because the command does not depend on a preceding update, and `ids` has room for
  // exactly two.
  if (!TwoNotesSelected(record->SelectedNotes)) return ADDIN_DONE;
  NOTEID ids[SELECTED_NOTES] = {};
  if (!IdTableScan(record->SelectedNotes, 1, &ids[0]) || !IdTableScan(record->SelectedNotes, 0, &ids[1])) {
    return ADDIN_DONE;
  }
  CNoteScope notes[SELECTED_NOTES];
  for (uint32_t side = 0; side < SELECTED_NOTES; ++side) {
    // When the second note fails to open, the early return still closes the first through its
    // scope.
    if (STATUS status = notes[side].Open(record->Database, ids[side])) return status;
  }
  CKRVString captions[SELECTED_NOTES];
  std::unique_ptr<CKRVNoteSet> designs;
  // Captions are optional: without a note set they stay empty and the comparison runs all the
  // same.
  if (CKRVNoteSet::Create(record->Database, 0, &designs) == 0 && designs) {
    for (uint32_t side = 0; side < SELECTED_NOTES; ++side) {
      GetDocumentWindowTitle(record->Database, *designs, notes[side].Get(), ids[side], &captions[side]);
    }
    // Released first, so the note set is not held for as long as the comparison runs.
    designs.reset();
  }
  compare(notes[0].Get(), notes[1].Get(), captions[0].GetText(), captions[1].GetText());
  return ADDIN_DONE;
}
