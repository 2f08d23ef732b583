// The field actions: modify a field, modify fields by form and run a formula.
#include "descriptions/DescriptionMessageIds.h"
#include "descriptions/ItemValueText.h"
#include "descriptions/RecordDescription.h"
#include "descriptions/SimpleActionDescribers.h"
#include "items/FormatMessageText.h"
#include "render/code/FormulaText.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"

namespace {

// Modify field: set the value, append it.
enum : uint32_t { MODIFY_SET = 0x1, MODIFY_APPEND = 0x2 };
// Formula action: select documents, create new ones (else update them).
enum : uint32_t { FORMULA_SELECT = 0x1, FORMULA_CREATE = 0x2 };

// The Set and Append texts of the flags, one after the other.
CKRVString ModifyText(uint32_t flags, const CKRVString& name, const CKRVString& value) {
  // The two flags are tested independently: 0x3 gives both texts in one string, and flags with
  // neither bit give an empty one.
  CKRVString text;
  if (flags & MODIFY_SET) FormatMessageText(MSG_DESC_MODIFY_SET, &text, name.GetText(), value.GetText());
  if (flags & MODIFY_APPEND) FormatMessageText(MSG_DESC_MODIFY_APPEND, &text, name.GetText(), value.GetText());
  return text;
}

// Select takes precedence over create, so flags of 0x3 read as select. Update has no bit of its
// own and is what remains when neither is set, as with 0.
KRVSTATUS FormulaRunText(uint32_t flags) {
  if (flags & FORMULA_SELECT) return MSG_DESC_SELECT_WHEN_RUN;
  return flags & FORMULA_CREATE ? MSG_DESC_CREATE_WHEN_RUN : MSG_DESC_UPDATE_WHEN_RUN;
}

}  // namespace

void CQORDActionModifyField::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_MODIFY_FIELD);
  const uint32_t flags = action.Fixed().Dword(ACTION_FLAGS);
  CKRVString name;
  CKRVString value;
  // The value follows the name in the record, so it is read only when the name was; otherwise it
  // stays empty.
  if (action.Text(action.Fixed().Word(MODIFY_FIELD_NAME_LENGTH), &name))
    action.Text(action.Fixed().Word(MODIFY_FIELD_VALUE_LENGTH), &value);
  // The title uses shortened forms of the name and value, while the line below carries them in
  // full.
  action.SetTitle(ModifyText(flags, ShortForm(name), ShortForm(value)));
  action.AddLine(ModifyText(flags, name, value));
  action.Write(builder);
}

void CQORDActionByForm::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_BY_FORM);
  action.SetTitle(MessageText(MSG_DESC_MODIFY_BY_FORM));
  const uint16_t count = action.Fixed().Word(BY_FORM_FIELD_COUNT);
  // The count comes from the record and may exceed the entries present. The first entry that
  // cannot be read marks the description incomplete, which ends the loop.
  for (uint16_t k = 0; k < count && action.IsComplete(); ++k) {
    CKRVString line;
    // Each call moves the shared cursor past one whole entry, so the next round starts at the
    // following one.
    if (!DescribeFieldCondition(action.Cursor(), &line)) action.MarkIncomplete();
    // A condition without a value is read successfully but gives an empty text, and gets no line.
    // The loop goes on to the next entry.
    if (!line.IsEmpty()) action.AddLine(line);
  }
  CKRVString form;
  // The form name is stored behind the field entries, so it can be read only after the loop has
  // passed them, although its length is in the fixed part.
  action.Text(action.Fixed().Word(BY_FORM_NAME_LENGTH), &form);
  CKRVString line = MessageText(MSG_DESC_FORM_LABEL);
  line.Append(form);
  action.AddLine(line);
  action.Write(builder);
}

void CQORDActionFormula::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_FORMULA);
  action.SetTitle(MessageText(MSG_DESC_RUN_FORMULA));
  CKRVString flags = MessageText(MSG_DESC_FLAGS);
  flags.Append(MessageText(FormulaRunText(action.Fixed().Dword(ACTION_FLAGS))));
  action.AddLine(flags);
  // An empty line separates the flags from the formula.
  action.AddLine(CKRVString());
  const uint16_t length = action.Fixed().Word(ACTION_FORMULA_LENGTH);
  const uint8_t* formula = nullptr;
  CKRVString text;
  if (action.Bytes(length, &formula)) DecompileFormula(formula, length, &text);
  action.AddLine(text);
  action.Write(builder);
}
