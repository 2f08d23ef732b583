// The query-term factory and the entry point of the query descriptions.
#include "descriptions/QueryTerm.h"

#include <new>

#include "core/items/ItemInstances.h"
#include "descriptions/QueryTermDescribers.h"
#include "design/itemvalues/ItemComposite.h"
#include "render/writer/RichTextField.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"

namespace {

// Term kinds (the platform's record signatures); a field term's flags choose its describer.
enum : uint16_t { TERM_TEXT = 0xFF82, TERM_FIELD = 0xFF83, TERM_DATE = 0xFF84, TERM_AUTHOR = 0xFF85,
                  TERM_FORM = 0xFF87, TERM_FOLDER = 0xFF88, TERM_USES_FORM = 0xFF89 };
// The initial size of the builder's buffers.
enum : uint16_t { DESCRIPTION_BUFFER = 2000 };

// Gives every describer class the same function signature, so that tables and choosers can hand
// out plain pointers. A failed allocation gives null instead of throwing, which CreateQueryTerm
// turns into QUERY_TERM_NO_MEMORY.
template <class Describer>
CQORDQuery* Make(const CKRVCDRecord* record) {
  return new (std::nothrow) Describer(record);
}

using TermMaker = CQORDQuery* (*)(const CKRVCDRecord*);
struct TermKind {
  uint16_t kind;
  TermMaker make;
};
// TERM_FIELD is not listed, since its kind alone does not settle the class; ChooseMaker sends it
// to FieldTermMaker before it searches here.
const TermKind kTermKinds[] = {
    {TERM_TEXT, Make<CQORDQueryTextTerm>},  {TERM_DATE, Make<CQORDQueryByDate>},
    {TERM_AUTHOR, Make<CQORDQueryByAuthor>}, {TERM_FORM, Make<CQORDQueryByForm>},
    {TERM_FOLDER, Make<CQORDQueryByFolder>}, {TERM_USES_FORM, Make<CQORDQueryUsesForm>},
};

// Looks into the record's flags to pick among three classes. The date bit is tested first, so a
// record with both bits set is described as a date term; with neither bit it is a plain field
// term.
TermMaker FieldTermMaker(const CKRVCDRecord* record) {
  const RecordFixedPart part(std::span<const uint8_t>(record->GetData(), record->GetLength()), ODS_QUERY_BY_FIELD);
  const uint32_t flags = part.Dword(QUERY_FLAGS);
  if (flags & QUERY_FIELD_BY_DATE) return Make<CQORDQueryByDate>;
  return flags & QUERY_FIELD_BY_AUTHOR ? Make<CQORDQueryByAuthor> : Make<CQORDQueryByField>;
}

TermMaker ChooseMaker(const CKRVCDRecord* record) {
  const uint16_t kind = static_cast<uint16_t>(record->GetKind());
  if (kind == TERM_FIELD) return FieldTermMaker(record);
  for (const TermKind& entry : kTermKinds)
    if (entry.kind == kind) return entry.make;
  // An unlisted kind still gets an object, the base whose Describe writes nothing. A null result
  // can therefore only mean that memory ran out.
  return Make<CQORDQuery>;
}

}  // namespace

KRVSTATUS CreateQueryTerm(const CKRVCDRecord* record, std::unique_ptr<CQORDQuery>* out) {
  out->reset(ChooseMaker(record)(record));
  return *out ? 0 : QUERY_TERM_NO_MEMORY;
}

KRVSTATUS DescribeQueryTerms(NOTEHANDLE designNote, const char* sourceItem, NOTEHANDLE analysisNote,
                             const char* targetItem) {
  // Deleting comes before loading, so text of an earlier run does not remain when the source
  // cannot be loaded.
  DeleteItemAll(analysisNote, targetItem);
  KRVSTATUS status = 0;
  CKRVItemComposite composite(designNote, sourceItem, &status);
  if (status != 0) return status;
  std::unique_ptr<CKRVRichTextField> builder;
  if (KRVSTATUS created = CKRVRichTextField::Create(DESCRIPTION_BUFFER, analysisNote, targetItem, &builder))
    return created;
  for (const auto& record : composite.GetRecords()) {
    std::unique_ptr<CQORDQuery> term;
    // A term that cannot be allocated is left out and the remaining terms are still described.
    if (CreateQueryTerm(record.get(), &term) != 0) continue;
    term->Describe(builder.get());
  }
  // All terms went into the one builder, so a single append after the loop puts their sections
  // into one item.
  return builder->AppendToNote(0);
}
