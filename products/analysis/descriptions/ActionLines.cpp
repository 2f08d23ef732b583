// The shared lines of the simple-action describers.
#include "descriptions/ActionLines.h"

#include "core/messages/MessageText.h"
#include "descriptions/DescriptionMessageIds.h"
#include "items/FormatMessageText.h"
#include "render/code/FormulaText.h"
#include "richtext/records/ActionQueryLayout.h"

namespace {

// The address fields in stored order: their formula flags; labels come in pairs from
// MSG_DESC_TO (plain, then formula).
const uint32_t kAddressFormulaFlags[] = {MAIL_TO_FORMULA, MAIL_CC_FORMULA, MAIL_BCC_FORMULA, MAIL_SUBJECT_FORMULA};

}  // namespace

CKRVString FlagsLine(uint32_t flags, std::span<const FlagText> texts) {
  CKRVString line;
  LoadMessageString(MSG_DESC_FLAGS, &line);
  if (flags == 0) FormatMessageText(MSG_DESC_NONE, &line);
  for (const FlagText& text : texts)
    if (flags & text.bit) FormatMessageText(text.message, &line);
  return line;
}

// The lengths come from the fixed part, while the texts and formulas are taken one after another
// from the data behind it, so the fields must be read in stored order.
void AddAddressLines(RecordDescription& description, uint16_t lengths, uint32_t flags) {
  for (uint16_t k = 0; k < std::size(kAddressFormulaFlags); ++k) {
    const uint16_t length = description.Fixed().Word(static_cast<uint16_t>(lengths + 2 * k));
    // Two messages per field: k = 3, the subject, reads its length at lengths + 6 and uses
    // MSG_DESC_TO + 6 as plain label and + 7 as formula label.
    const KRVSTATUS label = MSG_DESC_TO + 2 * k;
    CKRVString line;
    if (length == 0) {
      LoadMessageString(label, &line);
    } else if (flags & kAddressFormulaFlags[k]) {
      const uint8_t* formula = nullptr;
      // A field that cannot be read ends the method, because the later fields are stored behind
      // it. Lines added so far stay.
      if (!description.Bytes(length, &formula)) return;
      CKRVString text;
      DecompileFormula(formula, length, &text);
      LoadMessageString(label + 1, &line);
      line.Append(text);
    } else {
      CKRVString text;
      if (!description.Text(length, &text)) return;
      LoadMessageString(label, &line);
      line.Append(text);
    }
    description.AddLine(line);
  }
}

void AddBodyLines(RecordDescription& description, uint16_t length) {
  if (length == 0) return;
  CKRVString body;
  // The text is read before the heading is added, so a failed read does not leave a heading
  // without a body.
  if (!description.Text(length, &body)) return;
  description.AddMessageLine(MSG_DESC_BODY);
  description.AddLine(body);
}
