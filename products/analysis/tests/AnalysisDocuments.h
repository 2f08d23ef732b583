// The documents of a database as the analysis tests read them back: each one's code (its
// form), name and sequence number by note id, and the set of their names.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rivov/rivov.h"

namespace qord_documents {

// A document of a database: its code (the form), name and sequence number.
struct Summary {
  std::string code, name;
  uint32_t sequence = 0;
};

inline std::map<NOTEID, Summary> Documents(const char* path) {
  std::map<NOTEID, Summary> documents;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(path, &db) != NOERROR) return documents;
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    char code[64] = {}, name[256] = {};
    ItemGetText(note, "Form", code, sizeof code);
    ItemGetText(note, "fspvName_WB", name, sizeof name);
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    documents[id] = {code, name, oid.Sequence};
    NoteClose(note);
  }
  DbClose(db);
  return documents;
}

inline std::set<std::string> Names(const std::map<NOTEID, Summary>& documents) {
  std::set<std::string> names;
  for (const auto& [id, document] : documents) names.insert(document.name);
  return names;
}

}  // namespace qord_documents
