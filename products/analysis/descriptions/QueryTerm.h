// CQORDQuery: the describers of search-query terms, one class per term kind, made by a
// factory from the record; each writes its term as one collapsible section. DescribeQueryTerms
// turns a design note's query item into one rich-text item of the analysis document.
#pragma once
#include <cstdint>
#include <memory>

#include "core/messages/MessageTable.h"
#include "render/writer/RichTextFieldInterface.h"
#include "rivov/types.h"

class CKRVCDRecord;

// The factory's status when a describer cannot be allocated.
constexpr KRVSTATUS QUERY_TERM_NO_MEMORY = 67671;

class CQORDQuery {
 public:
  // `record` is borrowed: the record list it came from outlives the describer.
  explicit CQORDQuery(const CKRVCDRecord* record) : m_record(record) {}
  virtual ~CQORDQuery() = default;
  // Appends the term's section; the base (terms without a describer) writes nothing.
  virtual void Describe(IKRVRichTextField*) {}

 protected:
  const CKRVCDRecord& Record() const { return *m_record; }

 private:
  const CKRVCDRecord* m_record;
};

// The describer of the record's kind (the base for kinds without one); 0, or
// QUERY_TERM_NO_MEMORY and no describer.
KRVSTATUS CreateQueryTerm(const CKRVCDRecord* record, std::unique_ptr<CQORDQuery>* out);

// Deletes the target item, then describes every term of the design note's source item into
// one new instance of it: the status of loading the source (the target stays deleted), else
// of appending the item.
KRVSTATUS DescribeQueryTerms(NOTEHANDLE designNote, const char* sourceItem, NOTEHANDLE analysisNote,
                             const char* targetItem);
