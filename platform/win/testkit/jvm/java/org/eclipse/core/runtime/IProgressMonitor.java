package org.eclipse.core.runtime;

/** The progress monitor the plug-in hands to the libraries: the methods they call. */
public interface IProgressMonitor {
  int UNKNOWN = -1;

  void beginTask(String name, int totalWork);

  void worked(int work);

  void setTaskName(String name);

  void subTask(String name);

  void done();

  boolean isCanceled();

  void setCanceled(boolean canceled);
}
