// The attached files of a snapshot. A snapshot keeps each file's contents as an object of
// the snapshot database, its $FILE item naming it: the platform carries the objects a note
// names into the database it is saved to, so the file outlives the version it belonged to
// and a rollback carries it back. Snapshots made before snapshots kept attachments name
// objects of the note's database.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Objects made in one database for a save that carries them elsewhere: removed when the
// holder goes.
class CObjectCopies {
 public:
  explicit CObjectCopies(DBHANDLE db) : m_db(db) {}
  ~CObjectCopies();
  CObjectCopies(const CObjectCopies&) = delete;
  CObjectCopies& operator=(const CObjectCopies&) = delete;

  DBHANDLE Database() const { return m_db; }
  void Add(uint32_t object) { m_objects.push_back(object); }

 private:
  DBHANDLE m_db;
  std::vector<uint32_t> m_objects;
};

// Readies the attachments of `note`, a note opened in `source`, to be carried into the
// snapshot database by its save: a file whose contents `source` does not hold whole (read
// through, checking every byte, when `checkContents`; by its size otherwise) keeps no
// contents (its item names object 0, which no database holds); the names of the others go
// to "$SnapAttachments". 0, or why an item could not be changed.
KRVSTATUS KeepAttachments(NOTEHANDLE note, DBHANDLE source, bool checkContents);

// Readies the attachments of a restored `note`, read from `log` and pointed at `target`, to
// be carried into `target` by its save: from `log` when the snapshot kept them (`kept`);
// otherwise the objects its items name must still be in `target` with the recorded size,
// and they go through `carried`, copies in `log` removed once the save is done. An
// attachment that cannot be given its contents is left out of the note and its file name
// goes to `notRestored`. 0, or why a copy could not be made.
KRVSTATUS RestoreAttachments(NOTEHANDLE note, DBHANDLE log, DBHANDLE target, bool kept,
                             std::vector<CKRVString>* notRestored, CObjectCopies* carried);

// The objects the attachments of `note` name (0 left out).
std::vector<uint32_t> AttachmentObjects(NOTEHANDLE note);
