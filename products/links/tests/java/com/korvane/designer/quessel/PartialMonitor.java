package com.korvane.designer.quessel;

import java.util.ArrayList;
import java.util.List;

/** A monitor of an older plug-in: it has no worked method, and says it is cancelled. */
public class PartialMonitor {
  public final List<String> calls = new ArrayList<>();

  public void beginTask(String name, int totalWork) {
    calls.add("beginTask:" + name + ":" + totalWork);
  }

  public void subTask(String name) {
    calls.add("subTask:" + name);
  }

  public boolean isCanceled() {
    return true;
  }

  public String[] recorded() {
    return calls.toArray(new String[0]);
  }
}
