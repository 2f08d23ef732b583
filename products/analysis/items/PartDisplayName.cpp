// Display names of numbered parts.
#include "items/PartDisplayName.h"

#include "core/string/LmbcsText.h"
#include "items/FormatMessageText.h"

CKRVString PartDisplayName(KRVSTATUS labelled, KRVSTATUS plain, int32_t sequence, const CKRVString& label) {
  CKRVString name;
  // Sequences count from 0, so sequence 2 shows as 3; a plain int suits the variable arguments.
  const int number = static_cast<int>(sequence + 1);
  if (label.IsEmpty()) {
    FormatMessageText(plain, &name, number);
    return name;
  }
  uint32_t chars = 0;
  // Counted in characters, since one may take several bytes: a label of 25 stays whole, one of 26
  // gets the "..." suffix.
  CountTextChars(label.GetText(), static_cast<uint32_t>(label.GetLength()), &chars, nullptr);
  if (chars <= PART_LABEL_MAX_CHARS) {
    FormatMessageText(labelled, &name, number, label.GetText(), "");
  } else {
    const CKRVString cut = label.Mid(0, PART_LABEL_MAX_CHARS);
    FormatMessageText(labelled, &name, number, cut.GetText(), "...");
  }
  return name;
}
