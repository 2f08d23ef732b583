package com.korvane.designer.nolva.dialogs;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the plug-in's dialogs: the comment dialog records the record address it gets
 * and, when a comment is scripted, enters it through CommentDialogInfo.setComment first.
 */
public final class NolvaDialogs {
  private static final List<Long> shown = new ArrayList<>();
  private static boolean answer;
  private static String comment;

  private NolvaDialogs() {}

  public static synchronized boolean runCommentDialog(long nativeInfo) {
    shown.add(nativeInfo);
    if (comment != null) new CommentDialogInfo(nativeInfo).setComment(comment);
    return answer;
  }

  /** What the dialog answers (OK is true). */
  public static synchronized void scriptAnswer(boolean ok) {
    answer = ok;
  }

  /** The comment the dialog enters before answering; null enters none. */
  public static synchronized void scriptComment(String text) {
    comment = text;
  }

  public static synchronized long[] shown() {
    return shown.stream().mapToLong(Long::longValue).toArray();
  }

  public static synchronized void reset() {
    shown.clear();
    answer = false;
    comment = null;
  }
}
