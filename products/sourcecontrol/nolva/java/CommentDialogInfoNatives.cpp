// The `CommentDialogInfo` natives over the comment request's record.
#include "nolva/java/CommentDialogInfoNatives.h"

#include <vector>

#include "core/java/JavaHostUI.h"
#include "core/java/JavaStrings.h"
#include "core/messages/MessageText.h"
#include "engine/issues/IssueReader.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/CommentRequest.h"

namespace {

// The record the object names; null when it names none.
CommentDialogRecord* Record(JNIEnv* env, jobject self) {
  // The Java object carries the record's address in a long field. Nothing here owns the record, so
  // it must outlive the object's use of it. A field value of 0 comes back as null, which callers
  // test for.
  jclass cls = self ? env->GetObjectClass(self) : nullptr;
  jfieldID field = cls ? env->GetFieldID(cls, COMMENT_INFO_RECORD_FIELD, "J") : nullptr;
  if (!field) {
    // A failed field lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared.
    env->ExceptionClear();
    return nullptr;
  }
  return reinterpret_cast<CommentDialogRecord*>(env->GetLongField(self, field));
}

jstring Text(JNIEnv* env, const char* text) { return StringToJString(env, CKRVString(text ? text : "")); }

// Hands each issue to the object's method `name`, in order.
void SendIssues(JNIEnv* env, jobject self, const char* name, const std::vector<NolvaIssue>& issues) {
  jmethodID method = env->GetMethodID(env->GetObjectClass(self), name, COMMENT_INFO_ISSUE_SIGNATURE);
  // An object without the method gets no issues and no error.
  if (!method) {
    env->ExceptionClear();
    return;
  }
  for (const NolvaIssue& issue : issues) {
    CallJavaVoidMethod(env, self, method, StringToJString(env, issue.number), StringToJString(env, issue.description),
                       static_cast<jint>(issue.noteId));
    // Stops at the first exception still pending and leaves it so, which lets it surface in the
    // Java caller once the native returns.
    if (env->ExceptionCheck()) return;
  }
}

// The issue settings of the record's configuration; null without an issue database.
const CNOLVAConfigInfo* IssueSettings(const CommentDialogRecord* record) {
  // The result is borrowed from the record's configuration and is valid only as long as the record
  // keeps it.
  return record && record->configuration && !record->configuration->issueDatabasePath.IsEmpty()
             ? record->configuration.get()
             : nullptr;
}

// The message that refuses the dialog's OK, or 0.
KRVSTATUS Refusal(const CommentDialogRecord& record) {
  // Both rules are tested and the later one wins: with a required issue and a mandatory comment
  // both missing, the user is told about the comment first, and about the issue only on the next
  // try.
  KRVSTATUS refusal = 0;
  if (record.issueRequired && (!record.selectedIssues || record.selectedIssues->empty()))
    refusal = MSG_NOLVA_ISSUE_REQUIRED;
  // The wording depends on whether the check-out comment was chosen. A null pointer, meaning the
  // choice was not offered, gives the plain empty-comment message.
  if ((record.options & COMMENT_OPTION_MANDATORY) && (!record.comment || record.comment->IsEmpty()))
    refusal = record.useCheckOutComment && *record.useCheckOutComment ? MSG_NOLVA_DEFAULT_COMMENT_MANDATORY
                                                                      : MSG_NOLVA_COMMENT_EMPTY;
  return refusal;
}

}  // namespace

jstring CommentInfoGetComment(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return Text(env, record && record->comment ? record->comment->GetText() : "");
}

void CommentInfoSetComment(JNIEnv* env, jobject self, jstring comment) {
  CommentDialogRecord* record = Record(env, self);
  // Writes straight into the requester's string. Without one the text is dropped silently.
  if (record && record->comment) JStringToString(*record->comment, env, comment);
}

jstring CommentInfoGetTitle(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return Text(env, record ? record->title : "");
}

jstring CommentInfoGetSubTitle(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return Text(env, record ? record->subtitle : "");
}

jboolean CommentInfoShouldShowKeepOut(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  // The pointer doubles as the switch: null means the choice is not offered, while a pointer to 0
  // means it is offered and unticked. The getter then returns false in both cases, so only this
  // method tells them apart.
  return record && record->keepCheckedOut;
}

jboolean CommentInfoGetKeepOut(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return record && record->keepCheckedOut && *record->keepCheckedOut;
}

void CommentInfoSetKeepOut(JNIEnv* env, jobject self, jboolean value) {
  CommentDialogRecord* record = Record(env, self);
  if (record && record->keepCheckedOut) *record->keepCheckedOut = value ? 1 : 0;
}

jboolean CommentInfoShouldShowUseCheckoutComment(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  // Follows the same rule as the keep-out choice: the pointer decides whether it is shown, the
  // value behind it whether it is ticked.
  return record && record->useCheckOutComment;
}

jboolean CommentInfoGetUseCheckoutComment(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return record && record->useCheckOutComment && *record->useCheckOutComment;
}

void CommentInfoSetUseCheckoutComment(JNIEnv* env, jobject self, jboolean value) {
  CommentDialogRecord* record = Record(env, self);
  if (record && record->useCheckOutComment) *record->useCheckOutComment = value != JNI_FALSE;
}

jboolean CommentInfoIsCommentMandatory(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  // The && turns the masked bit into 0 or 1. Returned directly, a bit above the low eight would be
  // lost in the narrower jboolean.
  return record && (record->options & COMMENT_OPTION_MANDATORY);
}

jboolean CommentInfoIsCommentReadOnly(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  return record && (record->options & COMMENT_OPTION_READ_ONLY);
}

jboolean CommentInfoShouldShowIssueList(JNIEnv* env, jobject self) {
  return IssueSettings(Record(env, self)) != nullptr;
}

jstring CommentInfoGetIssueDbTitle(JNIEnv* env, jobject self) {
  CKRVString title;
  const CNOLVAConfigInfo* settings = IssueSettings(Record(env, self));
  // A failed load resets the title, so a partly read one is never shown. Without an issue database
  // the result is an empty string as well.
  if (settings && LoadIssuesFromDatabase(*settings, &title, nullptr) != 0) title = CKRVString("");
  return StringToJString(env, title);
}

void CommentInfoPopulateAllIssues(JNIEnv* env, jobject self) {
  const CNOLVAConfigInfo* settings = IssueSettings(Record(env, self));
  std::vector<NolvaIssue> issues;
  // Issues are sent only after the whole load succeeded, so Java never receives part of a list.
  if (settings && LoadIssuesFromDatabase(*settings, nullptr, &issues) == 0)
    SendIssues(env, self, COMMENT_INFO_ADD_ALL_ISSUE, issues);
}

void CommentInfoPopulateSelectedIssues(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  if (record && record->selectedIssues) SendIssues(env, self, COMMENT_INFO_ADD_SELECTED_ISSUE, *record->selectedIssues);
}

void CommentInfoClearSelectedIssues(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  // Empties the requester's own list in place. To replace a selection this must run before the
  // adds, which only append and don't look for duplicates.
  if (record && record->selectedIssues) record->selectedIssues->clear();
}

void CommentInfoAddSelectedIssue(JNIEnv* env, jobject self, jstring number, jstring description, jint noteId) {
  CommentDialogRecord* record = Record(env, self);
  if (!record || !record->selectedIssues) return;
  NolvaIssue issue;
  JStringToString(issue.number, env, number);
  JStringToString(issue.description, env, description);
  // Undoes the cast made in SendIssues: an id of 0x80000001 is negative as a Java int and becomes
  // 0x80000001 again here.
  issue.noteId = static_cast<uint32_t>(noteId);
  record->selectedIssues->push_back(issue);
}

jboolean CommentInfoValidate(JNIEnv* env, jobject self) {
  CommentDialogRecord* record = Record(env, self);
  // Without a record the dialog's OK is refused with no message.
  if (!record) return false;
  const KRVSTATUS refusal = Refusal(*record);
  if (!refusal) return true;
  CKRVString text;
  LoadMessageString(refusal, &text);
  // The host gets a pointer into `text`, which therefore has to live until the box returns. The
  // result stays false whichever way the box is closed.
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
  return false;
}
