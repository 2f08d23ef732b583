// The attached files of a snapshot. A snapshot keeps each file's contents as an object of
// the snapshot database, its $FILE item naming that copy, so that the file outlives the
// version it belonged to; a rollback copies the contents back into the note's database.
// Snapshots made before snapshots kept attachments name objects of the note's database.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Objects made in one database for a note that is not saved yet: removed when the holder
// goes unless the save kept them.
class CObjectCopies {
 public:
  explicit CObjectCopies(DBHANDLE db) : m_db(db) {}
  ~CObjectCopies();
  CObjectCopies(const CObjectCopies&) = delete;
  CObjectCopies& operator=(const CObjectCopies&) = delete;

  DBHANDLE Database() const { return m_db; }
  void Add(uint32_t object) { m_objects.push_back(object); }
  void Keep() { m_objects.clear(); }

 private:
  DBHANDLE m_db;
  std::vector<uint32_t> m_objects;
};

// Copies the contents of every attachment of `note`, a note opened in `source`, into
// `copies`' database and points the attachment's $FILE item at its copy; the names of the
// files kept go to "$SnapAttachments". A file whose contents cannot be read keeps no
// contents (its item names object 0, which no database holds). 0, or why a copy could not
// be made.
KRVSTATUS KeepAttachments(NOTEHANDLE note, DBHANDLE source, CObjectCopies* copies);

// Gives the attachments of a restored `note` their contents in `copies`' database, the
// note's own: from `log` when the snapshot kept them (`kept`), otherwise the objects its
// items name must still be there with the recorded size. An attachment that cannot be
// given its contents is left out of the note and its file name goes to `notRestored`.
// 0, or why a copy could not be made.
KRVSTATUS RestoreAttachments(NOTEHANDLE note, DBHANDLE log, bool kept, std::vector<CKRVString>* notRestored,
                             CObjectCopies* copies);

// The objects the attachments of `note` name (0 left out).
std::vector<uint32_t> AttachmentObjects(NOTEHANDLE note);
