// CHOLBDatabase: one database open in the library manager, a library (a template) or a
// target: its handle, its names and paths, the template names of its information text,
// and the collection of its design elements, loaded on first use.
#pragma once
#include <memory>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"

// Load flags of an element collection: design notes by search, with profile documents.
constexpr uint16_t HOLB_COLLECTION_LOAD_FLAGS = NOTESET_BY_SEARCH | NOTESET_PROFILES;

// The server name shown for a database of this machine.
constexpr char HOLB_LOCAL_SERVER[] = "Local";

class CHOLBDatabase {
 public:
  // Takes the open database over; it is closed with the record.
  explicit CHOLBDatabase(DBHANDLE database);
  CHOLBDatabase(const CHOLBDatabase&) = delete;
  CHOLBDatabase& operator=(const CHOLBDatabase&) = delete;

  // The element collection, loaded at the first call; null with the load's status.
  CKRVNoteSet* GetCollection(KRVSTATUS* status = nullptr);

  // A new shared-actions note saved in the database and added to its collection; the
  // first failing status.
  KRVSTATUS CreateSharedActionsNote(CKRVNoteSetNode** out);

  // Group objects, items "$GroupObject_%d" of the icon note numbered from 0. The count
  // stops at the first number missing (0 when the icon note cannot be opened); a new one
  // is written at that number. Deleting one renumbers the rest in the icon note's stored
  // item order. A group object's list: its name, then id and display text of each member.
  int32_t GroupObjectCount() const;
  KRVSTATUS DeleteGroupObject(int32_t index);
  KRVSTATUS ReadGroupObject(int32_t index, std::vector<CKRVString>* list) const;
  // Writes a group object's list at the index (-1: after the last) and saves the icon note.
  KRVSTATUS WriteGroupObject(int32_t index, const std::vector<CKRVString>& list);

  // The ids of the notes of the collection whose design refers to the element. 0, or the
  // status of loading the collection or opening a note.
  KRVSTATUS CollectReferencingIds(const CKRVNoteSetNode& element, std::vector<NOTEID>* ids);

  // Rewrites one field of the information text and the icon note's copy of it; a failed
  // read of either ends silently.
  void SetInfoField(uint16_t field, const CKRVString& text);

  // Names and paths.
  DBHANDLE GetHandle() const { return m_database.handle; }
  const CKRVString& GetFilePath() const { return m_filePath; }
  const CKRVString& GetTitle() const { return m_title; }
  const CKRVString& GetTemplateName() const { return m_templateName; }
  const CKRVString& GetInheritsFrom() const { return m_inheritsFrom; }
  const CKRVString& GetServer() const { return m_server; }

 private:
  CINAPDbHandle m_database;
  CKRVString m_filePath;
  CKRVString m_title;
  CKRVString m_templateName;
  CKRVString m_inheritsFrom;
  CKRVString m_server;
  std::unique_ptr<CKRVNoteSet> m_collection;
};

// One field of an open database's information text: the status of reading it, the field
// left empty on failure.
KRVSTATUS ReadDbInfoField(DBHANDLE database, uint16_t field, CKRVString* text);
