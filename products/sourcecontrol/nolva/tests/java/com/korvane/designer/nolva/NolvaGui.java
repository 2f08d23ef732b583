package com.korvane.designer.nolva;

/** The Designer plug-in's way into the source-control window. */
public final class NolvaGui {
  public static native String invoke(String server, String filePath, String replicaId, int noteId);
  public static native boolean prepare();
}
