// The records of a search query (item data type 15) that hold texts or design names: a
// text term's words and phrases, a field condition, a by-form query's form and field
// values, a folder and a list of forms used. Each stands under a transient "Query" entry
// that the next query record replaces; three of them name the design elements they search.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Where the stored lengths stand in the fixed parts (platform structure types 315, 334,
// 373, 339 and 413). Stored queries depend on these offsets.
enum : uint16_t {
  QUERY_FLAGS = 4,                  // every query record: its 32-bit flags
  QUERY_TERM_LENGTHS = 8,           // text term: ten 32-bit lengths
  QUERY_TERM_COUNT = 10,
  QUERY_FIELD_NAME_LENGTH = 44,     // by field: the field name's, then the value's length
  QUERY_FIELD_VALUE_LENGTH = 46,
  QUERY_FORM_ENTRY_COUNT = 8,       // by form: the field conditions, then the form name's length
  QUERY_FORM_NAME_LENGTH = 10,
  CONDITION_LENGTH = 0,             // field condition: its whole length, the field name's, the value's
  CONDITION_NAME_LENGTH = 4,
  CONDITION_VALUE_LENGTH = 6,
  QUERY_FOLDER_NAME_LENGTH = 8,     // by folder: the folder name's length
};

// Query flags: a text term's words are copied unchanged; a field condition searches the
// authors, or is copied unchanged.
enum : uint32_t { QUERY_TERM_COPIED = 0x20, QUERY_FIELD_COPIED = 0x01, QUERY_FIELD_BY_AUTHOR = 0x02 };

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
