package com.korvane.designer.tolmek;

// The Designer plug-in's class of the snapshot browser, as far as the library binds it.
public final class Tolmek {
  private Tolmek() {}

  public static native String invoke(String server, String database, String replicaId);
}
