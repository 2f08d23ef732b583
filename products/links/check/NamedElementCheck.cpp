// A named design element of the checked database, looked up by its name and kind: a
// missing one is a bad named-element reference.
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/notesets/NoteSet.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"

bool NoteCheckContext::CheckNamedElement(const CKRVString& name, int32_t kind, const LinkRecord& link,
                                         LinkCheckResultList& results) const {
  CKRVNoteSetNode* node = nullptr;
  const KRVSTATUS status = designRivov ? designRivov->FindByName(name, kind, nullptr, &node) : MSG_ENTRY_NOT_FOUND;
  if (status == 0) return true;
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  CKRVString text;
  FormatMessageString(MSG_QUESSEL_BAD_NAMED_ELEMENT, &text, label.GetText(), name.GetText());
  results.emplace_back(LINK_RESULT_NOTE_NOT_FOUND, static_cast<int32_t>(status), text, link);
  return false;
}
