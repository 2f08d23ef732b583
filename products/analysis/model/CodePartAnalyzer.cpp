// The code part analyzer: one "CMSC00" document per piece of code that belongs to an element
// but is no element of its own, with the code as coloured rich text by its kind, its events,
// the fields it reads and a numbered display name.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "descriptions/SimpleAction.h"
#include "items/AnalysisItemNames.h"
#include "items/PartDisplayName.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "richtext/records/CDRecord.h"
#include "writers/EventProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kCodeDocument{25, "CMSC00", 40};

// The display-name messages and type-list word of each kind of code; the long forms take
// a name, the short ones only the number. Formulas without text are named "Empty".
struct CodeKind {
  KRVSTATUS labelled;
  KRVSTATUS plain;
  const char* type;
};
enum { EMPTY_FORMULA = 1 };
constexpr CodeKind kCodeKinds[] = {
    {MSG_QORD_CODE_LABELLED_FIRST, MSG_QORD_CODE_FIRST, "Formula"},
    {MSG_QORD_CODE_LABELLED_FIRST + 1, MSG_QORD_CODE_FIRST + 1, "Empty"},
    {MSG_QORD_CODE_LABELLED_FIRST + 2, MSG_QORD_CODE_FIRST + 2, "Script"},
    {MSG_QORD_CODE_LABELLED_FIRST + 3, MSG_QORD_CODE_FIRST + 3, "Simple_Action"},
    {MSG_QORD_CODE_LABELLED_FIRST + 3, MSG_QORD_CODE_FIRST + 3, "Simple_Action"},
    {MSG_QORD_CODE_LABELLED_FIRST + 4, MSG_QORD_CODE_FIRST + 4, "JavaScript"},
};
constexpr char kEventsType[] = "JavaScript";

// The row of kCodeKinds for the piece; null for a kind outside the table.
const CodeKind* KindOf(const CodePart& part) {
  if (part.kind < CODE_PART_FORMULA || part.kind > CODE_PART_JAVASCRIPT) return nullptr;
  if (part.kind == CODE_PART_FORMULA) return &kCodeKinds[part.text.IsEmpty() ? EMPTY_FORMULA : 0];
  return &kCodeKinds[part.kind + 1];
}

// The stored code's length as the records measure it.
uint16_t CodeLength(const CodePart& part) { return static_cast<uint16_t>(std::min<size_t>(part.code.size(), 0xFFFF)); }

// The code items of the piece's kind.
void WriteCode(NOTEHANDLE note, const CodePart& part, FieldCrossReference* xref) {
  switch (part.kind) {
    case CODE_PART_FORMULA:
      if (part.text.IsEmpty()) return;
      CreateCodeCompoundText(note, "fmscFormula", part.text, CODE_FORMULA);
      if (!part.code.empty()) xref->ScanFormula(part.code.data(), CodeLength(part));
      return;
    case CODE_PART_SCRIPT:
      CreateCodeCompoundText(note, "fmscScript", part.text, CODE_RIVOVSCRIPT);
      return;
    case CODE_PART_SIMPLE_ACTIONS:
      if (!part.code.empty()) DescribeSimpleActions(part.code.data(), CodeLength(part), note, SIMPLE_ACTIONS_ITEM);
      return;
    case CODE_PART_NAVIGATOR_ACTION: {
      if (part.code.empty()) return;
      uint16_t signature = 0;
      ReadLittleWordAt(part.code.data(), part.code.size(), 0, &signature);
      const CKRVCDRecord action(static_cast<int16_t>(signature), part.code.data(), CodeLength(part));
      DescribeNavigatorAction(&action, note);
      return;
    }
    case CODE_PART_JAVASCRIPT:
      CreateCodeCompoundText(note, "fmscJavaScript", part.text, 0);
      return;
  }
}

CKRVString DisplayName(const CodeKind* kind, int32_t sequence, const CodePart& part) {
  if (!kind) return CKRVString();
  return PartDisplayName(kind->labelled, kind->plain, sequence, part.name ? *part.name : CKRVString());
}

}  // namespace

KRVSTATUS CQORDFormula::Analyze(int32_t sequence, CodePart part, ORIGINATORID* originator) {
  const CodeKind* kind = KindOf(part);
  const CKRVString name = DisplayName(kind, sequence, part);
  SetKey(name.GetText());
  if (part.name) *part.name = name;
  const KRVSTATUS status = WritePartDocument(
      this, kCodeDocument, sequence,
      [&](NOTEHANDLE note) {
        WriteTextListItem(note, "fmscTitle", part.title);
        std::vector<CKRVString> types;
        if (kind) types.emplace_back(kind->type);
        FieldCrossReference xref;
        WriteCode(note, part, &xref);
        if (part.events) {
          CompositeRecordList& records = part.events->GetRecords();
          CompositeRecordList::iterator position = records.end();
          WriteEventProperties(note, records, &position, &xref, nullptr);
          types.emplace_back(kEventsType);
        }
        WriteFieldCrossReference(xref, note);
        WriteTextListFromList(note, "fmscType", types);
        WriteTextListItem(note, QORD_ITEM_NAME, name);
      },
      originator);
  if (status == 0 && part.kind == CODE_PART_SCRIPT) AddScriptChunks(part.text, nullptr, true);
  return status;
}

KRVSTATUS CQORDNode::AddFormula(const char* group, int32_t sequence, CodePart part, ORIGINATORID* originator) {
  CQORDNode* heading = nullptr;
  if (GetGroupNode(group, &heading) != 0 || !heading) return 0;
  auto* formula = static_cast<CQORDFormula*>(heading->AddChild(std::make_unique<CQORDFormula>(GetContext())));
  return formula->Analyze(sequence, std::move(part), originator);
}
