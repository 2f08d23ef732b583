package com.korvane.designer.quessel;

/** The plug-in's link-check class: its native entry, bound by the test to the library's export. */
public class Quessel {
  public static native String invoke(Object context);
}
