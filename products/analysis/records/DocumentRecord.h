// DocumentRecord: the document record of a form, subform or page, the first record of its
// $Info item, with the fields the form family's analyzers read. The record counts only when
// it is of the document kind; its fixed part is read with the platform's structure reader.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/RecordKinds.h"
#include "richtext/buffer/RecordFixedPart.h"

// Where the record's fields stand in the memory form (the platform's layout).
enum : uint16_t {
  DOCUMENT_FLAGS = 4,
  DOCUMENT_FLAGS2 = 8,
  DOCUMENT_INHERIT_NAME_LENGTH = 10,
  DOCUMENT_FLAGS3 = 20,  // byte
};

class DocumentRecord {
 public:
  // Loads $Info: the status of the load (STATUS_ITEM_NOT_FOUND for a missing item),
  // MSG_ENTRY_NOT_FOUND for an item without records, 0 otherwise; IsFound tells whether
  // the first record is a document record.
  KRVSTATUS Load(NOTEHANDLE designNote);
  bool IsFound() const { return m_part.has_value(); }

  // The fields (0 when the fixed part is short); the inherit field name after the fixed
  // part, empty when its stated length runs past the record.
  const RecordFixedPart& Part() const { return *m_part; }
  uint16_t Flags() const { return m_part->Word(DOCUMENT_FLAGS); }
  uint16_t Flags2() const { return m_part->Word(DOCUMENT_FLAGS2); }
  uint8_t Flags3() const { return m_part->Byte(DOCUMENT_FLAGS3); }
  CKRVString InheritFieldName() const;

 private:
  std::unique_ptr<CKRVItemComposite> m_info;
  std::optional<RecordFixedPart> m_part;
};
