package com.korvane.designer.pendax;

/** The plug-in's search-and-replace class: its natives, bound to the library's exports when it is loaded. */
public class Pendax {
  /** Loads the library for this class's loader, as the plug-in does, binding the natives below. */
  public static void load(String path) {
    System.load(path);
  }

  public native String invoke(String server, String filePath, String replicaId);

  public native String invokeWithSelection(String server, String filePath, String replicaId, int[] noteIds);

  public native String invokeWithContext(PendaxContext context);

  public native String getContextSettings(PendaxContext context);

  public native String getNoteTypeName(int kind);
}
