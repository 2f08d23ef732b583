// The hide-when formula of a paragraph definition: one code part "Hide_When" below "Hide When
// Formulae", made once per paragraph-hide record that carries a formula.
#include <memory>
#include <utility>

#include "descriptions/RecordDescription.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "records/OdsRecordReaders.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"

namespace {

constexpr KRVSTATUS MSG_HIDE_WHEN_FORMULAE = 74271;  // "Hide When Formulae"

}  // namespace

KRVSTATUS CQORDNode::AddHideWhenFormula(int32_t* counter, HideWhenEntry* entry) {
  if (!entry->record) return 0;
  const RecordFixedPart hide(RecordSpan(*entry->record), ODS_PARAGRAPH_HIDE_FORMULA);
  if (!hide.IsRead() || hide.GetVariableLength() == 0) return 0;
  CodePart part;
  part.title = CKRVString("Hide_When");
  part.kind = CODE_PART_FORMULA;
  part.code = {entry->record->GetData() + hide.GetLength(), hide.GetVariableLength()};
  DecompileFormula(part.code.data(), static_cast<uint16_t>(part.code.size()), &part.text);
  CKRVString text = part.text;
  ORIGINATORID document{};
  const KRVSTATUS status = AddFormula(MessageText(MSG_HIDE_WHEN_FORMULAE), (*counter)++, std::move(part), &document);
  if (status != 0) return status;
  entry->text = std::move(text);
  entry->document = std::make_unique<UNID>(UNID{document.File, document.Note});
  return 0;
}
