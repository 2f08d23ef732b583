// The work of the plug-in class `CommentDialogInfo`'s native methods: the comment request
// being shown (the record whose address the object's "nativeInfo" holds) read and changed
// by the plug-in's comment dialog, its issues, and the dialog's validation. They run
// inside a `Nolva` native's call and take no lock of their own.
#pragma once
#include <jni.h>

// The object's field holding the record's address.
constexpr char COMMENT_INFO_RECORD_FIELD[] = "nativeInfo";
// The object's methods receiving issues: number, description, note id.
constexpr char COMMENT_INFO_ADD_ALL_ISSUE[] = "addIssueToAllIssues";
constexpr char COMMENT_INFO_ADD_SELECTED_ISSUE[] = "addIssueToSelectedIssues";
constexpr char COMMENT_INFO_ISSUE_SIGNATURE[] = "(Ljava/lang/String;Ljava/lang/String;I)V";

// The record's texts.
jstring CommentInfoGetComment(JNIEnv* env, jobject self);
void CommentInfoSetComment(JNIEnv* env, jobject self, jstring comment);
jstring CommentInfoGetTitle(JNIEnv* env, jobject self);
jstring CommentInfoGetSubTitle(JNIEnv* env, jobject self);

// The two check-in options: offered, read and set (only when offered).
jboolean CommentInfoShouldShowKeepOut(JNIEnv* env, jobject self);
jboolean CommentInfoGetKeepOut(JNIEnv* env, jobject self);
void CommentInfoSetKeepOut(JNIEnv* env, jobject self, jboolean value);
jboolean CommentInfoShouldShowUseCheckoutComment(JNIEnv* env, jobject self);
jboolean CommentInfoGetUseCheckoutComment(JNIEnv* env, jobject self);
void CommentInfoSetUseCheckoutComment(JNIEnv* env, jobject self, jboolean value);
jboolean CommentInfoIsCommentMandatory(JNIEnv* env, jobject self);
jboolean CommentInfoIsCommentReadOnly(JNIEnv* env, jobject self);

// Issues.
jboolean CommentInfoShouldShowIssueList(JNIEnv* env, jobject self);
jstring CommentInfoGetIssueDbTitle(JNIEnv* env, jobject self);
void CommentInfoPopulateAllIssues(JNIEnv* env, jobject self);
void CommentInfoPopulateSelectedIssues(JNIEnv* env, jobject self);
void CommentInfoClearSelectedIssues(JNIEnv* env, jobject self);
void CommentInfoAddSelectedIssue(JNIEnv* env, jobject self, jstring number, jstring description, jint noteId);

// The dialog's OK: false, with the reason shown, when an issue or the comment is missing.
jboolean CommentInfoValidate(JNIEnv* env, jobject self);
