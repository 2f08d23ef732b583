// The records of a search query (item data type 15) that hold texts or design names: a
// text term's words and phrases, a field condition, a by-form query's form and field
// values, a folder and a list of forms used. Each stands under a transient "Query" entry
// that the next query record replaces; three of them name the design elements they search.
#pragma once
#include <cstdint>

#include "richtext/records/ActionQueryLayout.h"
#include "richtext/records/CDRecord.h"

#define KRV_QUERY_RECORD(name)                                                                                    \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };
#define KRV_NAMING_QUERY_RECORD(name)                                                                             \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
    KRVSTATUS CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references) override; \
  };

KRV_QUERY_RECORD(CKRVCDQueryTextTerm)
KRV_QUERY_RECORD(CKRVCDQueryByField)
// A field value of type 1 or another item type is rewritten by the design library.
KRV_NAMING_QUERY_RECORD(CKRVCDQueryByForm)
KRV_NAMING_QUERY_RECORD(CKRVCDQueryByFolder)
KRV_NAMING_QUERY_RECORD(CKRVCDQueryUsesForm)

#undef KRV_QUERY_RECORD
#undef KRV_NAMING_QUERY_RECORD
