// Forms, subforms, pages and shared actions: a rich-text body, an action bar, event
// formulas, web properties and RivovScript for the element and for every field, walked by
// CKRVFormCore in one fixed order; forms and pages add the items only they have.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "design/notes/DesignNote.h"

class CKRVFormCore : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  // The common items, the body, the action bar, events, web properties and scripts. A note
  // without a body still has the rest walked.
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
  // The collecting pass, the frameset of "$FrameInfo", then the references of the records
  // of the action bar, backgrounds, style sheets, HTML code and the body (without the
  // contents of its subforms). The status of the body's collection, 0 without a body.
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) override;
  // The names of the field records of "$Body", in record order; none when it cannot be read.
  void CollectFieldNames(std::vector<CKRVString>* names) const;
};

class CKRVForm : public CKRVFormCore {
 public:
  using CKRVFormCore::CKRVFormCore;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

class CKRVSubform : public CKRVFormCore {
 public:
  using CKRVFormCore::CKRVFormCore;
};

class CKRVPage : public CKRVFormCore {
 public:
  using CKRVFormCore::CKRVFormCore;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

class CKRVSharedActions : public CKRVFormCore {
 public:
  using CKRVFormCore::CKRVFormCore;
};

// MSG_DUPLICATE_FIELD_NAME when two fields of the body outside its subforms carry names equal
// but for case; 0 otherwise and when the body cannot be read.
KRVSTATUS CheckDuplicateFieldNames(NOTEHANDLE note);
