package com.korvane.designer.testkit;

/** Java side of the harness test: a native that calls back into Java. */
public final class HostSmoke {
  private HostSmoke() {}

  /** Registered by the test: calls describe() and the stand-in message box, returns what describe() said. */
  static native String roundTrip(String text, int[] values);

  /** Called back from the native: the text, a colon and the sum of the values. */
  static String describe(String text, int[] values) {
    int sum = 0;
    for (int value : values) sum += value;
    return text + ":" + sum;
  }

  public static String run(String text, int[] values) {
    return roundTrip(text, values);
  }
}
