/*
 * Turns an element's kind and universal id into display text.
 */
#include "engine/copy/ElementLabels.h"

#include <cstring>

#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"

CKRVString KindLabelOf(DesignElementKind kind) {
  CKRVString label;
  // Label message ids follow the kind values: kind 3 is the first id plus 3.
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  return label;
}

CKRVString EntryUnidText(const CKRVDIEntry& entry) {
  UNID unid;
  std::memcpy(&unid, entry.UniversalId, sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  return text;
}
