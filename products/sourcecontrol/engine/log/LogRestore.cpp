/*
 * Rewrites an opened log entry in memory until it is the element again, then saves it to the
 * controlled database. PrepareLogCopyForRestore undoes what the log writer did to the copy, and
 * RestoreLogDocument adds the format check, the new database and note id, the signature and the
 * save. The entry in the log stays as it was, because the note is pointed at the controlled
 * database before it is saved.
 */
#include "engine/log/LogRestore.h"

#include <cstdlib>
#include <cstring>

#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/notes/SignNote.h"
#include "design/walks/SourceControlItems.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/log/LogItems.h"
#include "engine/log/LogWriter.h"
#include "engine/log/Placeholders.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

constexpr size_t UNID_TEXT_DIGITS = 32;
constexpr uint16_t CLIENT_VERSION_BYTES = 16;
constexpr uint16_t DOC_FORM_BYTES = 130;

// An entry without the item is accepted, as is text that is not a number, which reads as 0. With 2
// as the newest format, "2" passes and "3" is too new.
bool IsTooNew(NOTEHANDLE note) {
  char version[CLIENT_VERSION_BYTES + 1] = {};
  if (ItemInfo(note, LOG_ITEM_CLIENT_VERSION, ItemNameLength(LOG_ITEM_CLIENT_VERSION), nullptr, nullptr, nullptr,
               nullptr) != NOERROR)
    return false;
  ItemGetText(note, LOG_ITEM_CLIENT_VERSION, version, sizeof version);
  return std::strtol(version, nullptr, 10) > NOLVA_LOG_NEWEST_RESTORED;
}

KRVSTATUS RestoreClassAndForm(NOTEHANDLE note) {
  double stored = 0;
  // The range is checked before the value is narrowed to 16 bits, where 65537 would otherwise turn
  // into class 1.
  if (!ItemGetNumber(note, LOG_ITEM_NOTE_CLASS, &stored) || stored < 0 || stored > UINT16_MAX) return MSG_NOLVA_BAD_STATE;
  const uint16_t noteClass = static_cast<uint16_t>(stored);
  if (KRVSTATUS status = NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass)) return status;
  char form[DOC_FORM_BYTES + 1] = {};
  ItemGetText(note, LOG_ITEM_DOC_FORM, form, sizeof form);
  // The Form item holds the log's own form at this point. A data document gets its recorded form
  // back; a design note, or a document that had no form, loses the item.
  if ((noteClass & NOTE_CLASS_DOCUMENT) && form[0]) return ItemSetText(note, NOLVA_ITEM_FORM, form, static_cast<uint16_t>(std::strlen(form)));
  return DeleteItemAll(note, NOLVA_ITEM_FORM);
}

KRVSTATUS RestoreUnid(NOTEHANDLE note) {
  CKRVString text;
  ReadTextItem(note, LOG_ITEM_UNID, text);
  if (text.GetLength() != UNID_TEXT_DIGITS || std::strspn(text, "0123456789abcdefABCDEF") != UNID_TEXT_DIGITS)
    return MSG_NOLVA_BAD_STATE;
  UNID unid{};
  ParseUnidText(text, &unid);
  ORIGINATORID oid{};
  // The current originator id is read first so that its sequence and sequence time are kept while
  // File and Note are replaced.
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &oid)) return status;
  oid.File = unid.File;
  oid.Note = unid.Note;
  return NoteHeaderSet(note, NOTE_FIELD_OID, &oid);
}

}  // namespace

// RemoveSourceControlItems has to come last: the earlier steps read the class, form, universal id
// and renamed items from the log items it drops.
KRVSTATUS PrepareLogCopyForRestore(NOTEHANDLE note) {
  if (KRVSTATUS status = RestoreClassAndForm(note)) return status;
  if (KRVSTATUS status = RestoreUnid(note)) return status;
  if (KRVSTATUS status = RestorePlaceholders(note)) return status;
  if (KRVSTATUS status = RestoreRenamedItems(note)) return status;
  return RemoveSourceControlItems(note);
}

KRVSTATUS RestoreLogDocument(const LogDbContext& context, NOTEID targetNoteId, NOTEID logNoteId) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(context.logDatabase, logNoteId, 0, &note.handle)) return status;
  note.owns = true;
  if (IsTooNew(note.handle)) return MSG_NOLVA_LOG_TOO_NEW;
  if (KRVSTATUS status = PrepareLogCopyForRestore(note.handle)) return status;
  const DBHANDLE target = context.database;
  if (KRVSTATUS status = NoteHeaderSet(note.handle, NOTE_FIELD_DB, &target)) return status;
  if (KRVSTATUS status = NoteHeaderSet(note.handle, NOTE_FIELD_ID, &targetNoteId)) return status;
  DeleteItemAll(note.handle, LOG_ITEM_DISPLAY_NAME);
  // Signing follows the last item change, since a signature covers the contents of the items.
  SignNote(note.handle, true);  // an element that cannot be signed is still restored
  return NoteSave(note.handle, UPDATE_FORCE);
}
