// LinkCheckResult: one finding (or one confirmation) of the link checks about a note or a
// link, with the detail the report writes for it: a load failure, a field or keyword
// mismatch, the checked link or a conflict. Every result owns copies of what it holds.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "records/LinkRecord.h"
#include "rivov/types.h"

// A field formula that failed while a document was evaluated with its form.
struct LoadFailureDetail {
  CKRVString field;
  CKRVString formula;
  CKRVString errorText;
  CKRVString phase;
};

// Fields of a document that do not line up with its form's design.
struct FieldMismatchDetail {
  int32_t filled = 0;  // 1 once the field check has filled the detail
  CKRVString formName;
  std::vector<CKRVString> designFields;
  std::vector<CKRVString> documentFields;
  std::vector<CKRVString> differences;
  std::vector<CKRVString> storedDisplayFields;  // computed-for-display fields stored on the document
};

// Stored keyword values that the form does not allow.
struct KeywordMismatchDetail {
  CKRVString formName;
  CKRVString fieldName;
  std::vector<CKRVString> allowedValues;
  std::vector<CKRVString> wrongValues;
};

// A replication or save conflict and the main document it belongs to.
struct ConflictDetail {
  TIMEDATE conflictModified = {};
  CKRVString conflictUpdatedBy;
  uint8_t mainUnid[16] = {};
  TIMEDATE mainModified = {};
  CKRVString mainUpdatedBy;
  uint32_t mainNoteId = 0;
  uint32_t conflictNoteId = 0;
};

struct LinkCheckResult {
  // A confirmation that the link checked out.
  explicit LinkCheckResult(const LinkRecord& checked);
  LinkCheckResult(int32_t passed, int32_t code, int32_t statusKind, int32_t status, const LinkRecord& checked);
  LinkCheckResult(int32_t passed, int32_t code, int32_t statusKind, int32_t status);
  // A problem with a link, described by a text.
  LinkCheckResult(int32_t code, int32_t status, const CKRVString& text, const LinkRecord& checked);
  // A missing dependency, described by a text.
  LinkCheckResult(int32_t status, const CKRVString& text);
  // A document that could not be evaluated with its form.
  LinkCheckResult(int32_t status, const LoadFailureDetail& failure);
  // Stored keyword values the design does not hold.
  explicit LinkCheckResult(const KeywordMismatchDetail& mismatch);

  int32_t passed = 0;
  int32_t code = LINK_RESULT_NO_ERROR;
  int32_t statusKind = STATUS_KIND_TEXT;
  int32_t status = 0;
  CKRVString statusText;
  int32_t detailKind = DETAIL_KIND_OTHER;
  LoadFailureDetail load;
  LinkRecord link;
  FieldMismatchDetail fields;
  KeywordMismatchDetail keyword;
  ConflictDetail conflict;
};

typedef std::vector<LinkCheckResult> LinkCheckResultList;

// Sorts `own` by code (stable) and merges it into `results`, sorted the same way first;
// among equal codes the results already there come first. `own` is left empty.
void MergeResultsByCode(LinkCheckResultList& results, LinkCheckResultList& own);
// The same in two steps, for many lists in linear time: each list appended (`own` sorted
// by code and moved after `results`, left empty), then the whole sorted once by code.
void AppendResultsByCode(LinkCheckResultList& results, LinkCheckResultList& own);
void SortResultsByCode(LinkCheckResultList& results);
