// Pasting the clipboard's notes into a target, one run sharing the user's clash choice.
// A note that replaces an element is saved first; the element it replaces is deleted only
// once that save worked, so a failed paste loses nothing. Any other note is a second
// element beside what the target has, without the source's source-control state.
#include <strings.h>

#include <vector>

#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notes/DesignRefreshFlag.h"
#include "design/walks/SourceControlItems.h"
#include "engine/copy/Clipboard.h"
#include "engine/copy/CopyIdentity.h"
#include "engine/copy/CopyOptions.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "rivov/rivov.h"

namespace {

// The special notes that stand for the help documents, by kind, and the index bit that
// asks the platform for a special note by its class.
struct SpecialDocument {
  DesignElementKind kind;
  uint16_t noteClass;
};
constexpr SpecialDocument SPECIAL_DOCUMENTS[] = {
    {DESIGN_KIND_HELP_ABOUT, NOTE_CLASS_INFO},
    {DESIGN_KIND_HELP_USING, NOTE_CLASS_HELP},
};
constexpr uint16_t SPECIAL_NOTE_INDEX = 0x8000;

// Bytes of a title looked up in the target, and of a class read from a note.
constexpr size_t PASTE_TITLE_BYTES = 130;
constexpr size_t PASTE_CLASS_BYTES = 255;

bool IsSpecial(DesignElementKind kind) {
  return kind == DESIGN_KIND_DATABASE_ICON || kind == DESIGN_KIND_HELP_ABOUT || kind == DESIGN_KIND_HELP_USING;
}

class PasteRun {
 public:
  PasteRun(CKRVNoteSet& target, uint32_t options, CHolbHistory* history, const HolbClashPrompt& askClash, bool several)
      : m_target(target), m_options(options), m_history(history), m_askClash(askClash), m_several(several) {}

  bool Cancelled() const { return (m_choice & CLASH_CANCEL) != 0; }
  void PasteNote(DBHANDLE clipboard, NOTEID id);

 private:
  // The note's element as the questions name it.
  struct Element {
    DesignElementKind kind = DESIGN_KIND_NONE;
    CKRVString title;  // with its kind label
    CKRVString named;  // kind label, ": " and the name
    CKRVString kindLabel;
  };
  // What the note replaces in the target: nothing (0), or the note id and its entry.
  struct Replaced {
    NOTEID id = 0;
    CKRVNoteSetNode* node = nullptr;
  };
  bool FindReplaced(NOTEHANDLE note, const Element& element, Replaced* replaced);
  bool FindSpecial(const Element& element, Replaced* replaced) const;
  bool AnswerClash(NOTEHANDLE note, const Element& element, Replaced* replaced);
  CKRVString ApplyInheritance(NOTEHANDLE note, const Element& element) const;
  void SaveInto(NOTEHANDLE note, const Element& element, const Replaced& replaced, const CKRVString& kept);
  void DeleteReplaced(const Element& element, const Replaced& replaced);

  CKRVNoteSet& m_target;
  uint32_t m_options;
  CHolbHistory* m_history;
  const HolbClashPrompt& m_askClash;
  bool m_several;
  uint32_t m_choice = 0;
};

void PasteRun::PasteNote(DBHANDLE clipboard, NOTEID id) {
  CINAPNoteHandle note(NULLHANDLE, false);
  if (KRVSTATUS status = NoteOpenById(clipboard, id, 0, &note.handle)) {
    ReportNoteOpenError(status, clipboard);
    return;
  }
  note.owns = true;
  Element element;
  GetDesignElementKind(note.handle, &element.kind);
  GetDesignElementTitle(note.handle, DESIGN_TITLE_WITH_LABEL | DESIGN_TITLE_NO_ALIASES, &element.title);
  element.kindLabel = KindLabelOf(element.kind);
  CKRVString name;
  GetDesignElementTitle(note.handle, DESIGN_TITLE_NO_ALIASES, &name);
  element.named = element.kindLabel;
  element.named.Append(CKRVString(": "));
  element.named.Append(name);
  Replaced replaced;
  if (!FindReplaced(note.handle, element, &replaced)) return;
  const CKRVString kept = ApplyInheritance(note.handle, element);
  SaveInto(note.handle, element, replaced, kept);
}

bool PasteRun::FindSpecial(const Element& element, Replaced* replaced) const {
  for (const SpecialDocument& special : SPECIAL_DOCUMENTS)
    if (special.kind == element.kind)
      return SpecialNoteIdGet(m_target.GetDatabase(), SPECIAL_NOTE_INDEX | special.noteClass, &replaced->id) == NOERROR;
  for (CKRVNoteSetNode& node : m_target.GetEntries())
    if (node.entry->Kind == DESIGN_KIND_DATABASE_SCRIPT && !(node.entry->SelectionBits & HOLB_ENTRY_DELETED)) {
      *replaced = {node.entry->NoteId, &node};
      return true;
    }
  return false;
}

// False when the note is to be skipped.
bool PasteRun::FindReplaced(NOTEHANDLE note, const Element& element, Replaced* replaced) {
  const bool special = element.kind == DESIGN_KIND_HELP_ABOUT || element.kind == DESIGN_KIND_HELP_USING ||
                       element.kind == DESIGN_KIND_DATABASE_SCRIPT;
  if (!special) return AnswerClash(note, element, replaced);
  if (!FindSpecial(element, replaced)) return true;
  if (!replaced->node) replaced->node = m_target.FindById(replaced->id);
  return AskHolbYesNo(MSG_HOLB_ASK_REPLACE_SPECIAL, element.kindLabel.GetText());
}

bool PasteRun::AnswerClash(NOTEHANDLE note, const Element& element, Replaced* replaced) {
  if (m_choice & CLASH_ADD_ALL) return true;
  CKRVString title;
  ReadItemAsText(note, FIELD_TITLE, title, '|');
  CKRVNoteSetNode* found = nullptr;
  if (m_target.FindByName(CKRVString(title, PASTE_TITLE_BYTES), element.kind, nullptr, &found, HOLB_ENTRY_DELETED) !=
      NOERROR)
    return true;
  if (!(m_choice & (CLASH_REPLACE_ALL | CLASH_SKIP_ALL))) {
    m_choice = m_askClash(element.named, m_several);
    if (m_choice == 0) m_choice = CLASH_CANCEL;
  }
  if (m_choice & (CLASH_SKIP | CLASH_SKIP_ALL | CLASH_CANCEL)) return false;
  if (m_choice & (CLASH_REPLACE | CLASH_REPLACE_ALL)) *replaced = {found->entry->NoteId, found};
  return true;
}

// The class the paste keeps, for the history; empty when none.
CKRVString PasteRun::ApplyInheritance(NOTEHANDLE note, const Element& element) const {
  if (m_options & PASTE_ASK_INHERIT) {
    CKRVString current, templateName;
    ReadTextItem(note, HOLB_ITEM_CLASS, current);
    current = CKRVString(current, PASTE_CLASS_BYTES);
    ReadDbInfoField(m_target.GetDatabase(), INFOFIELD_CLASS, &templateName);
    const bool own = strcasecmp(current, templateName) == 0;
    if (current.IsEmpty() && !own) return CKRVString();
    if (!own && AskHolbYesNo(MSG_HOLB_ASK_INHERIT, element.title.GetText(), current.GetText())) {
      SetDesignRefreshFlag(note, false, IsSpecial(element.kind));
      return current;
    }
    ItemDelete(note, HOLB_ITEM_CLASS, sizeof HOLB_ITEM_CLASS - 1);
  } else if (m_options & PASTE_DROP_INHERIT) {
    ItemDelete(note, HOLB_ITEM_CLASS, sizeof HOLB_ITEM_CLASS - 1);
  }
  return CKRVString();
}

void PasteRun::SaveInto(NOTEHANDLE note, const Element& element, const Replaced& replaced, const CKRVString& kept) {
  const NOTEID addOrReplace = NOTEID_ADD_OR_REPLACE;
  const DBHANDLE database = m_target.GetDatabase();
  NoteHeaderSet(note, NOTE_FIELD_DB, &database);
  NoteHeaderSet(note, NOTE_FIELD_ID, &addOrReplace);
  std::vector<CKRVString> source;
  ReadTextListItem(note, HOLB_ITEM_LIB_SOURCE, source);
  ItemDelete(note, HOLB_ITEM_LIB_SOURCE, sizeof HOLB_ITEM_LIB_SOURCE - 1);
  RemoveSourceControlItems(note);
  KRVSTATUS status = KeepCopyApart(note, database, replaced.id);
  if (status == NOERROR) status = NoteSave(note, 0);
  if (status != NOERROR) {
    ReportNoteError(status, note);
    return;
  }
  SendHostUI(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>(element.title.GetText()), 0);
  NOTEID saved = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &saved);
  if (replaced.id && replaced.id != saved) DeleteReplaced(element, replaced);
  ORIGINATORID oid;
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  CKRVString unid;
  FormatUnid(unid, UNID{oid.File, oid.Note});
  source.resize(HOLB_SOURCE_CLASS_KEPT);
  source.push_back(kept);
  source.push_back(unid);
  if (m_history)
    if (KRVSTATUS status = m_history->WritePasteDocument(m_target, source)) ReportStatus(HUI_LEVEL_ERROR, status);
  // A note saved over the element it replaces keeps its entry, read again.
  if (replaced.node && replaced.id == saved)
    m_target.ReloadEntry(replaced.node);
  else
    m_target.AddNote(note);
}

void PasteRun::DeleteReplaced(const Element& element, const Replaced& replaced) {
  if (KRVSTATUS status = NoteDelete(m_target.GetDatabase(), replaced.id, 0)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_CANNOT_REPLACE, element.named.GetText());
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  if (replaced.node) replaced.node->entry->SelectionBits |= HOLB_ENTRY_DELETED;
}

}  // namespace

KRVSTATUS Paste(CKRVNoteSet& target, uint32_t options, CHolbHistory* history, const HolbClashPrompt& askClash) {
  CINAPDbHandle clipboard;
  KRVSTATUS status = OpenClipboard(false, &clipboard);
  if (status == STATUS_FILE_NOT_FOUND) return NOERROR;
  if (status != NOERROR) return status;
  std::vector<NOTEID> ids;
  if ((status = ListClipboardNotes(clipboard.handle, &ids))) return status;
  PasteRun run(target, options, history, askClash, ids.size() > 1);
  for (NOTEID id : ids) {
    if (run.Cancelled()) break;
    run.PasteNote(clipboard.handle, id);
  }
  return NOERROR;
}
