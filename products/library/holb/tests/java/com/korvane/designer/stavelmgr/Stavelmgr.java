package com.korvane.designer.stavelmgr;

// The Designer plug-in's class of the library manager, as far as the library binds it.
public final class Stavelmgr {
  private Stavelmgr() {}

  public static native String invoke(String server, String database, String replicaId);
}
