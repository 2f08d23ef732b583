// CDatabaseDocument: the database analyzer's writer of the source database's analysis
// document. It holds the open document, the source database and what several groups of
// items share (the icon note and its flags, the replication information); each Write
// step writes one group of items, in the order the document lists them.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "rivov/db.h"
#include "rivov/types.h"

class CKRVKeptSearch;
class CQORDDatabase;

class CDatabaseDocument {
 public:
  CDatabaseDocument(NOTEHANDLE note, DBHANDLE sourceDb);
  ~CDatabaseDocument();
  CDatabaseDocument(const CDatabaseDocument&) = delete;
  CDatabaseDocument& operator=(const CDatabaseDocument&) = delete;

  // Identity, title (kept on the node as well), paths, information fields, versions and
  // the replication id and priority.
  void WriteIdentity(CQORDDatabase* node);
  // The launch keywords and settings of the icon note; every one deleted first.
  void WriteIconItems();
  // The replication cut-off, the replication and the database option keywords.
  void WriteOptions();
  // Modification times, space usage and the field-name table's size.
  void WriteTimesAndSpace();
  // The default form and view, the replication history and the number of documents.
  void WriteContents();
  // The design elements by kind and the template's build, from `kept` when it holds the
  // source's design (may be null: the source is searched).
  void WriteDesignLists(const CKRVKeptSearch* kept);

 private:
  NOTEHANDLE m_note;
  DBHANDLE m_db;
  NOTEHANDLE m_icon = NULLHANDLE;  // the icon note, when the database has one
  bool m_hasIconFlags = false;     // its $Flags could be read
  CKRVString m_iconFlags;
  bool m_hasReplicaInfo = false;
  DBREPLICAINFO m_replicaInfo{};

  bool IconFlag(char flag) const;
  void WriteReplicationHistory();
  void WriteDefaultElementTitle(const char* itemName, uint16_t noteClass);
  void WriteTemplateBuild(NOTEID sharedField);
};
