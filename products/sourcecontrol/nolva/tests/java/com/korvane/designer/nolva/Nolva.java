package com.korvane.designer.nolva;

/** The Designer plug-in's source-control class, as far as the library binds it. */
public final class Nolva {
  public long state;

  /** What the library fills for one element. */
  public static final class Status {
    public int state = -1;
    public boolean modified;
    public String owner;
    public String comment;
    public String modifiedTime;
    public String checkedOutTime;
  }

  public static native void initIDs();
  public native void prepareNative(String server, String filePath);
  public native void refreshState();
  public native void releaseNative();
  public native boolean isManaged();
  public native void getNoteStatusInternal(int noteId, Object status);
  public native boolean getNoteIsWatchedInternal(int noteId, Object status);
  public native void checkInInternal(int[] noteIds);
  public native void checkOutInternal(int[] noteIds);
  public native void undoCheckOutInternal(int[] noteIds);

  /** What the plug-in does to check one element of a database out: the element's status after it. */
  public static Status checkOut(String filePath, int noteId) {
    Nolva nolva = new Nolva();
    nolva.prepareNative("", filePath);
    nolva.checkOutInternal(new int[] {noteId});
    Status status = new Status();
    nolva.getNoteStatusInternal(noteId, status);
    nolva.releaseNative();
    return status;
  }
}
