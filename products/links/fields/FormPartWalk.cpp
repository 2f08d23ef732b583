// The walk over a form and the subforms and shared fields it places, found among the
// design notes by the references the form makes.
#include "core/handles/INAPHandle.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/notes/DesignNote.h"
#include "design/notesets/DIEntry.h"
#include "design/notesets/NoteSet.h"
#include "fields/DesignNoteByName.h"
#include "design/references/DesignReference.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "report/LinkReportWriter.h"
#include "rivov/note.h"

namespace {

// Characters of a part's name that are looked up.
constexpr int32_t kPartNameChars = 130;

// The missing-dependency result: the element's kind and name, and who uses it.
LinkCheckResult MissingDependency(KRVSTATUS status, int32_t kind, const CKRVString& name, const CKRVString& user) {
  // The label's message number is the first one plus the kind, so the messages must stand in the
  // order of the kinds.
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  CKRVString text;
  FormatMessageString(MSG_QUESSEL_FIELD_MISSING_DEPENDENCY, &text, label.GetText(), name.GetText(), user.GetText());
  return LinkCheckResult(static_cast<int32_t>(status), text);
}

// A reference whose database test fails counts as not placed, so it is neither walked nor reported
// as missing.
bool IsPlacedPart(const DesignReference& reference) {
  if (reference.Kind != DESIGN_KIND_SUBFORM && reference.Kind != DESIGN_KIND_SHARED_FIELD) return false;
  bool into = false;
  return IsReferenceToDatabase(reference, NULLHANDLE, &into) == 0 && into;
}

}  // namespace

// Calls the callback for each subform and shared field that opens. The callback's status is
// dropped here, so one part that fails does not stop the rest. If no design object can be made of
// the form, no part is visited and no result is added.
void NoteCheckContext::ForEachPlacedPart(NOTEHANDLE form, LinkCheckResultList& results, FormPartCallback callback,
                                         void* userData) {
  std::unique_ptr<CKRVDesignNote> design;
  CreateDesignNote(form, &design);
  if (!design) return;
  DesignReferenceList references;
  design->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, database, &references);
  for (size_t index = 0; index < references.GetCount(); ++index) {
    const DesignReference& reference = references.GetReference(index);
    if (!IsPlacedPart(reference)) continue;
    // The shortened name is used both for the lookup and in the missing-dependency text.
    const CKRVString name = reference.Name.Mid(0, kPartNameChars);
    CINAPNoteHandle part;
    if (KRVSTATUS status = OpenDesignNoteByName(designRivov, name,
                                          static_cast<DesignElementKind>(reference.Kind), &part.handle)) {
      // A missing part is reported with the form as its user, and the walk goes on to the next
      // reference.
      results.push_back(MissingDependency(status, reference.Kind, name, formName));
      continue;
    }
    // The handle belongs to this round of the loop, so the callback must not keep it.
    part.owns = true;
    callback(part.handle, userData);
  }
}

// Finds the form by name, opens it and hands it to the callback. Each nonzero return has already
// added a result, so a caller can simply stop on it.
KRVSTATUS NoteCheckContext::ForEachFormPart(LinkCheckResultList& results, bool withParts, FormPartCallback callback,
                                            void* userData) {
  CKRVNoteSetNode* node = nullptr;
  KRVSTATUS status = designRivov ? designRivov->FindByName(formName.GetText(), DESIGN_KIND_FORM, nullptr, &node)
                                 : MSG_ENTRY_NOT_FOUND;
  if (status) {
    // Here the form itself is what is missing, so the checked note's title is given as its user.
    results.push_back(MissingDependency(status, DESIGN_KIND_FORM, formName, NoteDisplayTitle(*this)));
    return status;
  }
  CINAPNoteHandle form;
  // The set cannot be null here, because a null one gave MSG_ENTRY_NOT_FOUND above.
  if ((status = NoteOpenById(designRivov->GetDatabase(), node->entry->NoteId, 0, &form.handle))) {
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_LOOKUP, status);
    return status;
  }
  form.owns = true;
  // The parts go before the form: a collector that lets later definitions replace earlier ones
  // then ends with the form's own fields.
  if (withParts) ForEachPlacedPart(form.handle, results, callback, userData);
  // Only the form's own answer decides the returned status; missing parts appear in the results
  // alone.
  const KRVSTATUS answer = callback(form.handle, userData);
  if (answer) results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_LOOKUP, answer);
  return answer;
}
