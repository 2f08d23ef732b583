package com.korvane.designer.samrel;

// The Designer plug-in's class of the profile viewer, as far as the library binds it.
public final class Samrel {
  private Samrel() {}

  public static native String invoke(String server, String database, String replicaId);
}
