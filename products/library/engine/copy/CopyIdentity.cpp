/*
 * Settles a copy's originator id before it is saved, and stamps and reads back the source revision
 * it was made from.
 */
#include "engine/copy/CopyIdentity.h"

#include "rivov/rivov.h"

KRVSTATUS KeepCopyApart(NOTEHANDLE copy, DBHANDLE target, NOTEID replacing) {
  ORIGINATORID oid{};
  if (KRVSTATUS status = NoteHeaderGet(copy, NOTE_FIELD_OID, &oid)) return status;
  const UNID unid{oid.File, oid.Note};
  NOTEID holder = 0;
  // Absent, or only a deletion stub: the copy takes the id.
  if (NoteInfoByUnid(target, &unid, &holder) != NOERROR || holder == replacing) return NOERROR;
  // Another live note holds the id, for example holder 0x8F6 with replacing 0; with replacing
  // 0x8F6 the copy would have kept it.
  ORIGINATORID own{};
  if (KRVSTATUS status = DbOidGenerate(target, &own)) return status;
  return NoteHeaderSet(copy, NOTE_FIELD_OID, &own);
}

KRVSTATUS StampSourceTime(NOTEHANDLE copy, NOTEHANDLE source) {
  ORIGINATORID oid{};
  if (KRVSTATUS status = NoteHeaderGet(source, NOTE_FIELD_OID, &oid)) return status;
  return ItemSetTime(copy, HOLB_ITEM_SOURCE_TIME, &oid.SequenceTime);
}

KRVSTATUS RevisionTimeOf(DBHANDLE database, CKRVDIEntry& entry, TIMEDATE* time) {
  CKRVEntryNote note(database, &entry);
  if (KRVSTATUS status = note.GetStatus()) return status;
  // The stamp comes first, because a copy's own sequence time may belong to an id generated for
  // the target.
  if (ItemGetTime(note.GetNote(), HOLB_ITEM_SOURCE_TIME, time)) return NOERROR;
  ORIGINATORID oid{};
  if (KRVSTATUS status = NoteHeaderGet(note.GetNote(), NOTE_FIELD_OID, &oid)) return status;
  *time = oid.SequenceTime;
  return NOERROR;
}
