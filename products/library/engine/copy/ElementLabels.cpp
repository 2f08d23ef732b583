#include "engine/copy/ElementLabels.h"

#include "core/messages/MessageText.h"

CKRVString KindLabelOf(DesignElementKind kind) {
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  return label;
}
