// The computed-subform maker of a form body's walk: a subform hotspot whose data is a
// formula becomes a code part "Computed_Subform" below "Computed Subforms"; any other names
// its subform.
#include <algorithm>

#include "descriptions/RecordDescription.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/HotspotLayout.h"

namespace {

constexpr char kPartTitle[] = "Computed_Subform";

}  // namespace

KRVSTATUS CQORDNode::AddComputedSubform(const CKRVCDRecord& hotspot, std::span<const uint8_t> data, int32_t* counter,
                                        CKRVString* name, bool* hasImage, bool* computed, ORIGINATORID* originator) {
  *hasImage = false;
  const RecordFixedPart part(RecordSpan(hotspot), ODS_HOTSPOT_BEGIN);
  if (part.Word(HOTSPOT_TYPE_OFFSET) != HOTSPOT_SUBFORM) return 0;
  *computed = part.Dword(HOTSPOT_FLAGS_OFFSET) & HOTSPOT_FORMULA;
  if (!*computed) {
    const auto end = std::find(data.begin(), data.end(), 0);
    *name = CKRVString(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(end - data.begin()));
    return 0;
  }
  *name = MessageText(MSG_QORD_COMPUTED);
  CodePart code;
  code.title = CKRVString(kPartTitle);
  code.kind = CODE_PART_FORMULA;
  if (!data.empty()) DecompileFormula(data.data(), static_cast<uint16_t>(data.size()), &code.text);
  code.code = data;
  AddFormula(MessageText(MSG_QORD_COMPUTED_SUBFORMS), (*counter)++, std::move(code), originator);
  return 0;
}
