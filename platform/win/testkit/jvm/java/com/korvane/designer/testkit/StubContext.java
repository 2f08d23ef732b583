package com.korvane.designer.testkit;

import org.eclipse.core.runtime.IProgressMonitor;

/** A plug-in context with the getters the libraries call, and the progress monitor it hands out. */
public class StubContext {
  private final String server;
  private final String dbName;
  private final String replicaId;
  public final RecordingProgressMonitor monitor = new RecordingProgressMonitor();

  public StubContext(String server, String dbName, String replicaId) {
    this.server = server;
    this.dbName = dbName;
    this.replicaId = replicaId;
  }

  public String getServer() {
    return server;
  }

  public String getDbName() {
    return dbName;
  }

  public String getReplicaId() {
    return replicaId;
  }

  public IProgressMonitor getProgressMonitor() {
    return monitor;
  }
}
