// The describer factory and the entry points of the simple-action descriptions.
#include "descriptions/SimpleAction.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "render/code/CodeRichText.h"
#include "core/messages/MessageText.h"
#include "descriptions/DescriptionMessageIds.h"
#include "descriptions/RecordDescription.h"
#include "descriptions/SimpleActionDescribers.h"
#include "design/itemvalues/ItemComposite.h"
#include "render/writer/RichTextField.h"
#include "rivov/ods.h"

namespace {

// Record kinds of an action list (the platform's record signatures).
enum : uint16_t { ACTION_LIST_HEADER = 0x0081 };
// The initial size of a description's builder buffers.
enum : uint16_t { DESCRIPTION_BUFFER = 2000 };

// Wraps each describer class in one function signature for kActionKinds. A failed allocation gives
// a null pointer, not an exception.
template <class Describer>
std::unique_ptr<CQORDSimpleAction> Make(const CKRVCDRecord* record) {
  return std::unique_ptr<CQORDSimpleAction>(new (std::nothrow) Describer(record));
}

struct ActionKind {
  uint16_t kind;
  std::unique_ptr<CQORDSimpleAction> (*make)(const CKRVCDRecord*);
};
// Several kinds may share a class: both read-marks kinds and the three folder kinds do. Each kind
// must be listed once, since the search in CreateSimpleAction does not stop at a match and a
// duplicate would replace the first object.
const ActionKind kActionKinds[] = {
    {0x0088, Make<CQORDActionDelete>},      {0x008A, Make<CQORDActionReadMarks>},
    {0x008B, Make<CQORDActionReadMarks>},   {0x0091, Make<CQORDActionSendDocument>},
    {0xFF82, Make<CQORDActionModifyField>}, {0xFF83, Make<CQORDActionReply>},
    {0xFF84, Make<CQORDActionFormula>},     {0xFF86, Make<CQORDActionSendMail>},
    {0xFF87, Make<CQORDActionDbCopy>},      {0xFF89, Make<CQORDActionByForm>},
    {0xFF8C, Make<CQORDActionFolder>},      {0xFF8D, Make<CQORDActionFolder>},
    {0xFF8E, Make<CQORDActionFolder>},      {0xFF8F, Make<CQORDActionNewsletter>},
    {0xFF90, Make<CQORDActionRunAgent>},
};

// Navigator actions: the code at 12, the text's length at 14; codes that show the text.
enum : uint16_t { NAVIGATOR_ACTION_CODE = 12, NAVIGATOR_TEXT_LENGTH = 14 };
struct NavigatorAction {
  uint16_t code;
  KRVSTATUS message;
  bool withText;
};
// The flag tells whether the record's own text is appended to the message. Codes not listed, such
// as 5, get the unknown-action message.
const NavigatorAction kNavigatorActions[] = {
    {0, MSG_DESC_NAVIGATOR_NONE, false},      {1, MSG_DESC_NAVIGATOR_VIEW, true},
    {2, MSG_DESC_NAVIGATOR_NAVIGATOR, true},  {3, MSG_DESC_NAVIGATOR_FOLDER, true},
    {4, MSG_DESC_NAVIGATOR_LINK, false},      {8, MSG_DESC_NAVIGATOR_URL, true},
};

}  // namespace

void CreateSimpleAction(const CKRVCDRecord* record, std::unique_ptr<CQORDSimpleAction>* out) {
  // Clearing `out` first makes null the result for a kind that is not in the table, whatever the
  // caller's pointer held.
  out->reset();
  const uint16_t kind = static_cast<uint16_t>(record->GetKind());
  for (const ActionKind& entry : kActionKinds)
    if (entry.kind == kind) *out = entry.make(record);
}

bool DescribeSimpleAction(const CKRVCDRecord* record, NOTEHANDLE analysisNote, const char* itemName) {
  std::unique_ptr<CQORDSimpleAction> describer;
  CreateSimpleAction(record, &describer);
  // A describer that could not be allocated ends here as well, so false does not prove that the
  // kind is unlisted.
  if (!describer) return false;
  std::unique_ptr<CKRVRichTextField> builder;
  // True means that the kind has a describer, not that an item was written: a builder that cannot
  // be created also returns true.
  if (CKRVRichTextField::Create(DESCRIPTION_BUFFER, analysisNote, itemName, &builder) != 0) return true;
  describer->Describe(builder.get());
  builder->AppendToNote(0);
  return true;
}

KRVSTATUS DescribeSimpleActions(const void* value, uint32_t length, NOTEHANDLE analysisNote, const char* itemName) {
  KRVSTATUS status = 0;
  CKRVItemComposite composite(value, length, &status);
  if (status != 0) return status;
  // Each action gets a builder and an item instance of its own, unlike query terms, which share
  // one. The list header is no action and is passed over. What DescribeSimpleAction returns is not
  // used, so kinds without a describer are skipped and the result is still 0.
  for (const auto& record : composite.GetRecords())
    if (static_cast<uint16_t>(record->GetKind()) != ACTION_LIST_HEADER)
      DescribeSimpleAction(record.get(), analysisNote, itemName);
  return 0;
}

KRVSTATUS DescribeNavigatorAction(const CKRVCDRecord* record, NOTEHANDLE analysisNote) {
  // RecordDescription serves here only for its checked reading; its title, lines and Write are not
  // used, as the result is one text and not a section.
  RecordDescription action(*record, ODS_VIEWMAP_ACTION);
  // A code outside the fixed part reads as 0 and so takes the first entry of the table.
  const uint16_t code = action.Fixed().Word(NAVIGATOR_ACTION_CODE);
  // The search gives the end of the table for an unlisted code, which is why `found` is compared
  // with it before each use below.
  const auto* found = std::find_if(std::begin(kNavigatorActions), std::end(kNavigatorActions),
                                   [code](const NavigatorAction& entry) { return entry.code == code; });
  CKRVString text;
  LoadMessageString(found != std::end(kNavigatorActions) ? found->message : MSG_DESC_NAVIGATOR_UNKNOWN, &text);
  CKRVString target;
  // The conditions run in this order so that `found` is not used at the table's end and the text
  // is read only for codes that show it. Code 2 gives its message followed by the record's text,
  // code 4 its message alone. A text that does not fit also leaves the message alone.
  if (found != std::end(kNavigatorActions) && found->withText &&
      action.Text(action.Fixed().Word(NAVIGATOR_TEXT_LENGTH), &target))
    text.Append(target);
  CreateCodeCompoundText(analysisNote, SIMPLE_ACTIONS_ITEM, text, CODE_SIMPLE_ACTIONS);
  return 0;
}
