package com.korvane.designer.pendax;

import java.util.ArrayList;
import java.util.List;
import org.eclipse.core.runtime.IProgressMonitor;

/** The context of a plug-in search: what to search where, and the hits and progress it gets back. */
public class PendaxContext {
  public int mode;
  public String[] servers;
  public String[] dbNames;
  public String[] replicaIDs;
  public String searchText;
  public String replaceText;
  public String[] findHistory;
  public String[] replaceHistory;
  public boolean matchWord;
  public boolean matchAccent;
  public boolean matchCase;
  public boolean regex;
  public boolean wildcard;
  public boolean recompileDesign;
  public boolean findAll;
  public int[] nids;
  public IProgressMonitor monitor;
  public final List<String> hits = new ArrayList<>();

  /** One hit as "database:kind:noteId:name:count". */
  public void matchCallback(int database, int kind, int noteId, String name, int count) {
    hits.add(database + ":" + kind + ":" + noteId + ":" + name + ":" + count);
  }

  public IProgressMonitor getProgressMonitor() {
    return monitor;
  }

  public String[] recordedHits() {
    return hits.toArray(new String[0]);
  }
}
