// Check out: one element by id, an open element, and a set.
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/log/IssueList.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/Eligibility.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

// Nothing is saved until SaveElementState at the end, so an earlier return leaves the stored
// element as it was. The tests run from holder to template to the permission and comment rules in
// CheckOutElement. A comment typed in the dialog comes back through `comment`.
KRVSTATUS SourceControlEngine::CheckOutNote(DBHANDLE db, NOTEID noteId, CKRVString* comment,
                                            const std::vector<NolvaIssue>* issues, uint32_t options) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  int held = OWNER_NONE;
  CKRVString owner;
  ReadOwnerStatus(note.handle, &held, &owner, GetUserName());
  // An element the user already holds counts as success: no dialog appears, and its stored comment
  // and issues stay unchanged.
  if (held == OWNER_ME) return NOERROR;
  if (held == OWNER_OTHER) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_CHECKED_OUT_TO, ElementTitle(note.handle).GetText(), owner.GetText());
    return STATUS_UPDATE_REFUSED | STATUS_REPORTED_BIT;
  }
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  bool inherits = false;
  CKRVString templateName;
  GetInheritanceTemplate(note.handle, &inherits, &templateName);
  // An element that inherits from a template is refused unless the configuration watches linked
  // elements. The message names the template so that the user knows where the design comes from.
  if (inherits && !config->WatchesLinked()) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_LINKED_TO_TEMPLATE, ElementTitle(note.handle).GetText(),
                  templateName.GetText());
    return STATUS_REPORTED_BIT;
  }
  if (KRVSTATUS status = CheckOutElement(db, note.handle, comment, issues, options)) return status;
  // Another process may take the element meanwhile: on a fresh read it is written again
  // with the comment and issues given, unless someone else holds it by then.
  std::vector<NolvaIssue> chosen;
  // The comment dialog may have changed the issues, and CheckOutElement does not hand them back as
  // it does the comment. They are read from the note it has just filled, before a conflict can
  // replace that note.
  ReadIssueList(note.handle, chosen);
  // A retry must not ask the user again or repeat the permission test. For example, options 0x2000
  // become 0x40000000 here.
  const uint32_t again = (options & ~OPTION_ASK_COMMENT) | OPTION_PERMISSION_TESTED;
  return SaveElementState(db, note, GetUserName(), false, [&](NOTEHANDLE fresh) {
    return CheckOutElement(db, fresh, comment, &chosen, again);
  });
}

// Puts the check-out on the open note without saving it; the caller saves. CheckOutNote also runs
// it as the rewrite step after a save conflict, so it must work on a freshly read note. A null
// `issues` means none are preselected.
KRVSTATUS SourceControlEngine::CheckOutElement(DBHANDLE db, NOTEHANDLE note, CKRVString* comment,
                                               const std::vector<NolvaIssue>* issues, uint32_t options) {
  CommentRequest request;
  if (issues) request.selectedIssues = *issues;
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  if (!(options & OPTION_PERMISSION_TESTED) && !config->IsAuthorized(NOLVA_ACTION_CHECKOUT, GetUserName()))
    return MSG_NOLVA_NOT_AUTHORIZED;
  // The configuration can add the mandatory bit but does not clear one set by the caller. This has
  // to come before the options are copied into the request, because the dialog gets them from
  // there.
  if (config->IsCommentForced(FORCE_COMMENT_CHECK_OUT)) options |= COMMENT_OPTION_MANDATORY;
  request.options = options;
  request.issueRequired = config->IsIssueRequired2();
  if (options & OPTION_ASK_COMMENT) {
    if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
    request.comment = *comment;
    if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_CHECK_OUT, note, request)) return status;
    *comment = request.comment;
  } else if (comment->IsEmpty() && (options & COMMENT_OPTION_MANDATORY)) {
    // Without a dialog there is no way to obtain the missing comment, so the check-out stops
    // before the note is touched.
    return MSG_NOLVA_COMMENT_MANDATORY;
  }
  const uint32_t flags = config->IsNoteCommentEnabled() ? OWNER_FLAGS_CHECK_OUT_MARKED : OWNER_FLAGS_CHECK_OUT;
  if (KRVSTATUS status = WriteOwnerItems(note, OWNER_ME, flags)) return status;
  if (KRVSTATUS status = WriteMultilineTextItem(note, CHECK_OUT_COMMENT_ITEM, *comment)) return status;
  return WriteIssueList(note, request.selectedIssues);
}

// One dialog serves the whole set, and its comment and issues go to each element. The result is
// NOERROR even when single elements fail, because those failures are reported one by one.
KRVSTATUS SourceControlEngine::CheckOutRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment) {
  CommentRequest request;
  if (KRVSTATUS status = StartSet(db, NOLVA_ACTION_CHECKOUT, FORCE_COMMENT_CHECK_OUT, *comment, request))
    return status;
  if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
  if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_CHECK_OUT, NULLHANDLE, request)) return status;
  *comment = request.comment;
  // With the ask bit left in, CheckOutNote would open the dialog again for each element.
  const uint32_t options = request.options & ~OPTION_ASK_COMMENT;
  ForEachNoteId(noteIds, [&](NOTEID id) {
    // A failure is reported and the walk goes on, so one element held by somebody else does not
    // block the rest.
    ReportElementFailure(CheckOutNote(db, id, comment, &request.selectedIssues, options));
    return true;
  });
  return NOERROR;
}
