// The shared field analyzer: the field's items written by the field analyzer's writer from the
// records of the shared field's $Body, its RivovScript as chunks, and the "CSFD00" identity.
#include <memory>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/FieldParts.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/RecordKinds.h"
#include "model/ViewAnalysis.h"
#include "records/FieldRecord.h"
#include "render/routines/FontList.h"

namespace {

// The document of a shared field.
constexpr ElementIdentity kSharedField = {5, "CSFD00", 33};

// The first field record of the body, with the last record of each extending kind before it;
// false without a field record.
bool FindFieldRecords(CKRVItemComposite& body, FieldParts* parts, CompositeRecordList::iterator* cursor) {
  CompositeRecordList& records = body.GetRecords();
  for (auto record = records.begin(); record != records.end(); ++record) {
    switch ((*record)->GetKind()) {
      case CD_KIND_FIELD:
        parts->field = record->get();
        *cursor = record;
        return true;
      case CD_KIND_EXTENDED_FIELD: parts->extendedField = record->get(); break;
      case CD_KIND_SECOND_EXTENDED_FIELD: parts->secondExtendedField = record->get(); break;
      case CD_KIND_EMBEDDED_CONTROL: parts->embeddedControl = record->get(); break;
      default: break;
    }
  }
  return false;
}

}  // namespace

int32_t CQORDSharedField::GetKind() const { return kSharedField.kind; }

KRVSTATUS CQORDSharedField::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  KRVSTATUS status = 0;
  CKRVItemComposite body(designNote, "$Body", &status);
  FieldParts parts;
  CompositeRecordList::iterator cursor;
  CKRVFontList fonts;
  LoadFonts(designNote, &fonts);
  if (status == 0 && FindFieldRecords(body, &parts, &cursor)) {
    const std::span<const uint8_t> name = FieldRecord(*parts.field).name;
    CKRVString scriptItem("$$");
    scriptItem.Append(CKRVString(reinterpret_cast<const char*>(name.data()), name.size()));
    ReadTextItem(designNote, scriptItem.GetText(), parts.script);
    parts.body = &body;
    parts.cursor = &cursor;
    parts.fonts = &fonts;
    WriteFieldProperties(GetContext(), note, parts);
    AddScriptChunks(parts.script, nullptr, true);
  }
  WriteElementIdentity(note, kSharedField);
  return 0;
}
