// The design-note model: a design note opened from a database, wrapped in an object of the
// class its design-element kind chooses. The object knows which items of its kind carry
// searchable text or name other design elements, and walks them for a rewrite or gathers
// the references they make.
#pragma once
#include <cstdint>
#include <memory>

#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class DesignReferenceList;

// The mode every caller passes to CollectReferences; composites read it.
enum : uint32_t { COLLECT_REFERENCES_MODE = 1 };

// The flags of the reference-collecting pass: find only, compiled formulas and script text
// offered.
constexpr uint32_t COLLECT_PASS_FLAGS = REWRITE_FIND_ONLY | REWRITE_OFFER_SCRIPT | REWRITE_OFFER_FORMULA;

// The root: holds the handle of the open note, which it does not own (whoever opened the
// note closes it after the object is gone).
class CKRVNote {
 public:
  explicit CKRVNote(NOTEHANDLE note) : m_note(note) {}
  virtual ~CKRVNote() = default;
  CKRVNote(const CKRVNote&) = delete;
  CKRVNote& operator=(const CKRVNote&) = delete;
  NOTEHANDLE GetNoteHandle() const { return m_note; }

 private:
  NOTEHANDLE m_note;
};

class CKRVDesignNote : public CKRVNote {
 public:
  using CKRVNote::CKRVNote;

  // Walks the items of the note's kind, offering their texts to `callback`; the path may be
  // null. A missing item passes on; any other failing status ends the walk and is returned.
  // The base walks the items every design element shares.
  virtual KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
  // Adds the design elements the note refers to to `list`. The base runs the collecting
  // pass: its own Rewrite, find only, with CollectTextReferences.
  virtual KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                      DesignReferenceList* list);

  // The action bar, shared by form-like notes and views: "$ACTIONS", "$V5ACTIONS", then the
  // RivovScript of the script actions. A missing item passes on between the three.
  KRVSTATUS RewriteActions(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
  // Rewrites one action-bar item; the compiled script of every action whose record changed
  // is deleted, since it no longer matches its source.
  KRVSTATUS RewriteActionBar(const char* itemName, uint32_t flags, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData);
  // "$$ACTSRC_i" and "$SCRIPTOBJ_i" of every script action of "$ACTIONS", each under an
  // "Action" entry named after the action's title. A failing action does not stop the walk.
  KRVSTATUS RewriteActionScripts(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                 void* userData);

 protected:
  // The collecting pass alone, for classes that collect more after it.
  KRVSTATUS RunCollectingPass(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* list);
};

// Data and profile documents: every item of the document is walked.
class CKRVDataNote : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

// The object of the note's design-element kind, holding the note handle; 0. When memory
// runs out `out` is null and the answer is still 0: callers test the pointer.
KRVSTATUS CreateDesignNote(NOTEHANDLE note, std::unique_ptr<CKRVDesignNote>* out);
