// CHolbTemplateMap: the templates one synchronisation run refreshes from, by template name
// compared without case: each template's element collection, and the database when the run
// opened it (closed with the map). A template an open library lends stays the library's.
#pragma once
#include <map>
#include <memory>

#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"
#include "engine/copy/HOLBDatabase.h"

class CHolbTemplateMap {
 public:
  // Entering a template: a library's collection lent, or a database opened for the run.
  void Lend(const CKRVString& name, CKRVNoteSet* collection);
  void Own(const CKRVString& name, std::unique_ptr<CHOLBDatabase> database, CKRVNoteSet* collection);

  // The collection of a template name; null when the map lacks it.
  CKRVNoteSet* Find(const CKRVString& name) const;
  // Clears the copied mark on every entry of every template.
  void ClearCopiedMarks();

 private:
  struct NameLess {
    bool operator()(const CKRVString& a, const CKRVString& b) const;
  };
  struct Template {
    CKRVNoteSet* collection = nullptr;
    std::unique_ptr<CHOLBDatabase> opened;
  };
  std::map<CKRVString, Template, NameLess> m_templates;
};
