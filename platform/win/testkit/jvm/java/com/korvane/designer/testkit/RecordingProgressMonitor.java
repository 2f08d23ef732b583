package com.korvane.designer.testkit;

import java.util.ArrayList;
import java.util.List;
import org.eclipse.core.runtime.IProgressMonitor;

/** A progress monitor that records each call as "method:argument" and is cancelled on request. */
public class RecordingProgressMonitor implements IProgressMonitor {
  public final List<String> calls = new ArrayList<>();
  private boolean canceled;

  public synchronized void beginTask(String name, int totalWork) {
    calls.add("beginTask:" + name + ":" + totalWork);
  }

  public synchronized void worked(int work) {
    calls.add("worked:" + work);
  }

  public synchronized void setTaskName(String name) {
    calls.add("setTaskName:" + name);
  }

  public synchronized void subTask(String name) {
    calls.add("subTask:" + name);
  }

  public synchronized void done() {
    calls.add("done");
  }

  public synchronized boolean isCanceled() {
    return canceled;
  }

  public synchronized void setCanceled(boolean canceled) {
    this.canceled = canceled;
  }

  public synchronized String[] recorded() {
    return calls.toArray(new String[0]);
  }
}
