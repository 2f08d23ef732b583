package com.korvane.designer.nolva.dialogs;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the comment dialog's data: the natives the library exports, and the two
 * callbacks, which record the issues they receive as "number|description|noteId".
 */
public class CommentDialogInfo {
  public long nativeInfo;
  public final List<String> allIssues = new ArrayList<>();
  public final List<String> selectedIssues = new ArrayList<>();

  public CommentDialogInfo(long nativeInfo) {
    this.nativeInfo = nativeInfo;
  }

  public void addIssueToAllIssues(String number, String description, int noteId) {
    allIssues.add(number + "|" + description + "|" + noteId);
  }

  public void addIssueToSelectedIssues(String number, String description, int noteId) {
    selectedIssues.add(number + "|" + description + "|" + noteId);
  }

  public static native void initIDs();
  public native String getComment();
  public native void setComment(String comment);
  public native boolean shouldShowKeepOut();
  public native boolean getKeepOut();
  public native void setKeepOut(boolean keepOut);
  public native String getTitle();
  public native String getSubTitle();
  public native boolean shouldShowUseCheckoutComment();
  public native boolean getUseCheckoutComment();
  public native void setUseCheckoutComment(boolean use);
  public native boolean isCommentMandatory();
  public native boolean isCommentReadOnly();
  public native boolean shouldShowIssueList();
  public native String getIssueDbTitle();
  public native void populateAllIssues();
  public native void populateSelectedIssues();
  public native void clearSelectedIssues();
  public native void addSelectedIssue(String number, String description, int noteId);
  public native boolean validate();
}
