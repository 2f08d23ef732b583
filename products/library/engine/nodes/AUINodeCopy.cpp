// The copy of a design element into another database: a name clash answered as the run's
// choice says (asking when it says nothing yet), then the copy engine's copy, a second
// element unless the answer replaces. An element it replaces is deleted only once the copy
// is saved, and only when the copy is another note.
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "engine/copy/CopyElement.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUINode.h"
#include "rivov/rivov.h"

namespace {

// How the clash question names an element: its kind label, ": " and its title.
CKRVString ClashText(const AUINode& node) {
  CKRVString text = KindLabelOf(node.GetKind()), title;
  node.GetText(&title, AUI_TEXT_TITLE_ONLY);
  text.Append(CKRVString(": "));
  text.Append(title);
  return text;
}

// The run's choice for a clash: false when the element is not to be copied.
bool AnswerClash(const AUINode& node, CopyOptions& options) {
  if (!(options.clashChoice & (CLASH_REPLACE_ALL | CLASH_SKIP_ALL))) {
    const uint32_t answer = options.askClash ? options.askClash(ClashText(node), options.severalElements) : CLASH_SKIP;
    options.clashChoice = (answer == 0 || (answer & CLASH_CANCEL)) ? CLASH_CANCEL : answer;
  }
  return !(options.clashChoice & (CLASH_SKIP | CLASH_SKIP_ALL | CLASH_CANCEL));
}

// The target's element of the same title and kind, unless the run adds regardless; null
// when there is none.
CKRVNoteSetNode* FindClash(const AUINode& node, CKRVNoteSet& target, const CopyOptions& options) {
  if ((options.clashChoice & CLASH_ADD_ALL) || node.GetKind() == DESIGN_KIND_PROFILE_DOCUMENT) return nullptr;
  CKRVString title;
  node.GetText(&title, AUI_TEXT_TITLE_ONLY);
  CKRVNoteSetNode* found = nullptr;
  target.FindByName(title, node.GetKind(), nullptr, &found, HOLB_ENTRY_DELETED);
  return found;
}

KRVSTATUS DeleteReplaced(const AUINode& node, CKRVNoteSet& target, CKRVNoteSetNode& replaced) {
  if (KRVSTATUS status = NoteDelete(target.GetDatabase(), replaced.entry->NoteId, UPDATE_FORCE)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_CANNOT_REPLACE, ClashText(node).GetText());
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  replaced.entry->SelectionBits |= HOLB_ENTRY_DELETED;
  return NOERROR;
}

}  // namespace

KRVSTATUS AUINode::CopyTo(AUINode& target, CopyOptions& options) {
  if (!IsElement() || !target.GetDatabase()) return MSG_ENTRY_NOT_FOUND;
  if ((m_element->entry->SelectionBits & HOLB_ENTRY_COPIED) || (options.clashChoice & CLASH_CANCEL)) return NOERROR;
  KRVSTATUS status = NOERROR;
  CKRVNoteSet* source = m_database->GetCollection(&status);
  if (!source) return status;
  CKRVNoteSet* into = target.GetDatabase()->GetCollection(&status);
  if (!into) return status;
  CKRVNoteSetNode* clash = FindClash(*this, *into, options);
  if (clash && !AnswerClash(*this, options)) return NOERROR;
  if (!(options.clashChoice & (CLASH_REPLACE | CLASH_REPLACE_ALL))) clash = nullptr;
  CKRVNoteSetNode* copied = nullptr;
  if ((status = CopyElement(*source, *m_element, *into, options, &copied, clash))) return status;
  return (clash && copied && clash != copied) ? DeleteReplaced(*this, *into, *clash) : NOERROR;
}
