package com.korvane.designer.pendax;

import com.korvane.designer.testkit.RecordingProgressMonitor;

/** A monitor whose worked and subTask record the call, then throw. */
public class ThrowingMonitor extends RecordingProgressMonitor {
  @Override
  public synchronized void worked(int work) {
    super.worked(work);
    throw new IllegalStateException("worked");
  }

  @Override
  public synchronized void subTask(String name) {
    super.subTask(name);
    throw new IllegalStateException("subTask");
  }
}
