// Design-element kind names for the plug-in.
#include "plugin/NoteTypeName.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/dialogs/DesignTypeSelection.h"

// Turns a design-element kind into its label by using it as an offset from the first label
// message; an out-of-range kind or a failed load gives the fallback text.
CKRVString NoteTypeName(int32_t kind) {
  CKRVString name;
  if (kind < 0 || kind >= DESIGN_TYPE_FLAG_COUNT ||
      LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &name) != 0)
    return CKRVString(UNKNOWN_NOTE_TYPE_NAME);
  return name;
}
