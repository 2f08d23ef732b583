package com.korvane.designer.orimex;

/** The plug-in's analysis class: its native entry, bound by the test to the library's export. */
public class Orimex {
  public static native String invoke(Object context, Object monitor);
}
