package com.korvane.designer.common;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/** Stand-in for the plug-in's utility class: message boxes are recorded and answered from a script. */
public final class KorvaneUtil {
  /** One message box request: its text and its two numbers as passed. */
  public static final class Box {
    public final String text;
    public final int first;
    public final int second;

    Box(String text, int first, int second) {
      this.text = text;
      this.first = first;
      this.second = second;
    }
  }

  private static final List<Box> boxes = new ArrayList<>();
  private static final ArrayDeque<Integer> answers = new ArrayDeque<>();

  private KorvaneUtil() {}

  public static synchronized int openGenericMessageBox(String text, int first, int second) {
    boxes.add(new Box(text, first, second));
    return answers.isEmpty() ? 0 : answers.poll();
  }

  /** The buttons to answer with, in order; 0 once they run out. */
  public static synchronized void scriptAnswers(int... buttons) {
    answers.clear();
    for (int button : buttons) answers.add(button);
  }

  public static synchronized Box[] boxes() {
    return boxes.toArray(new Box[0]);
  }

  public static synchronized void reset() {
    boxes.clear();
    answers.clear();
  }
}
