package com.korvane.designer.nolva.dialogs;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the plug-in's dialogs: the comment dialog records the record address it gets. */
public final class NolvaDialogs {
  private static final List<Long> shown = new ArrayList<>();
  private static boolean answer;

  private NolvaDialogs() {}

  public static synchronized boolean runCommentDialog(long nativeInfo) {
    shown.add(nativeInfo);
    return answer;
  }

  /** What the dialog answers (OK is true). */
  public static synchronized void scriptAnswer(boolean ok) {
    answer = ok;
  }

  public static synchronized long[] shown() {
    return shown.stream().mapToLong(Long::longValue).toArray();
  }

  public static synchronized void reset() {
    shown.clear();
    answer = false;
  }
}
