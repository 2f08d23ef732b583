// The seven query-term describers: text terms, field conditions by field, date and author,
// by form, by folder, and the forms a search uses.
#pragma once
#include "descriptions/QueryTerm.h"

#define QORD_QUERY_TERM(name)                             \
  class name : public CQORDQuery {                        \
   public:                                                \
    using CQORDQuery::CQORDQuery;                         \
    void Describe(IKRVRichTextField* builder) override;   \
  };
QORD_QUERY_TERM(CQORDQueryTextTerm)
QORD_QUERY_TERM(CQORDQueryByField)
QORD_QUERY_TERM(CQORDQueryByDate)
QORD_QUERY_TERM(CQORDQueryByAuthor)
QORD_QUERY_TERM(CQORDQueryByForm)
QORD_QUERY_TERM(CQORDQueryByFolder)
QORD_QUERY_TERM(CQORDQueryUsesForm)
#undef QORD_QUERY_TERM
