// The field record's rewrite: its formulas labelled by the field's kind, its name (with the
// field's items renamed when the name changes), its help description and keyword values.
#include <string>

#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDField.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/TextListRewrite.h"

namespace {

// Location codes and detail kinds of the field's parts.
constexpr int32_t kLocationField = 4;         // "Field"
constexpr int32_t kLocationSection = 9;       // "Section"
constexpr int32_t kDetailName = 8;            // "Name"
constexpr int32_t kDetailDefaultValue = 63;   // "Default Value"
constexpr int32_t kDetailDescription = 66;    // "Help description"
constexpr int32_t kDetailTranslation = 68;    // "Input Translation"
constexpr int32_t kDetailValidation = 69;     // "Input Validation"
constexpr int32_t kDetailKeywordValues = 70;  // "Keyword Values"
constexpr int32_t kDetailValue = 71;          // "Value"

// The variable parts in the order they stand in the record.
enum FieldPart { DEFAULT_VALUE, TRANSLATION, VALIDATION, NAME, DESCRIPTION, TEXT_VALUES, FIELD_PART_COUNT };

struct PartLengths {
  uint16_t length[FIELD_PART_COUNT];

  explicit PartLengths(const ODS_FIELD_RECORD& field)
      : length{field.DefaultValueLength, field.InputTranslationLength, field.InputValidationLength,
               field.NameLength,         field.DescriptionLength,      field.TextValueLength} {}
  void StoreInto(ODS_FIELD_RECORD* field) const {
    field->DefaultValueLength = length[DEFAULT_VALUE];
    field->InputTranslationLength = length[TRANSLATION];
    field->InputValidationLength = length[VALIDATION];
    field->NameLength = length[NAME];
    field->DescriptionLength = length[DESCRIPTION];
    field->TextValueLength = length[TEXT_VALUES];
  }
  uint32_t Before(FieldPart part) const {
    uint32_t sum = 0;
    for (int i = 0; i < part; ++i) sum += length[i];
    return sum;
  }
};

// The field keeps the path's top entry when it names this field (a section field by its
// description); otherwise transient entries go. The first formula's label follows.
void EnterFieldLocation(CKRVLocationPath* path, uint16_t fieldFlags, const uint8_t* parts, const PartLengths& lengths) {
  const FieldPart namePart = (fieldFlags & FIELD_SECTION) ? DESCRIPTION : NAME;
  const int32_t code = (fieldFlags & FIELD_SECTION) ? kLocationSection : kLocationField;
  const char* name = reinterpret_cast<const char*>(parts + lengths.Before(namePart));
  if (CKRVLocationPath::TopMatches(path, code, name, lengths.length[namePart]) != 0) path->Unwind();
  path->SetDetailKind((fieldFlags & FIELD_DEFAULT_VALUE) ? kDetailDefaultValue : kDetailValue);
}

// An item name from a field name: the bytes up to the first NUL.
std::string NameText(const uint8_t* bytes, uint16_t length) {
  std::string name(reinterpret_cast<const char*>(bytes), length);
  return name.substr(0, name.find('\0'));
}

// A field renamed (not only in case) takes its $$name and $name_O items along. A failed
// item rename does not fail the record.
void RenameFieldItems(const CKRVLocationPath* path, const std::string& oldName, const std::string& newName) {
  if (!path || path->GetNote() == NULLHANDLE) return;
  if (CompareText(oldName.data(), static_cast<uint32_t>(oldName.size()), newName.data(),
                  static_cast<uint32_t>(newName.size()), COMPARE_TEXT_NOCASE) == 0)
    return;
  RenameItem(path->GetNote(), ("$$" + oldName).c_str(), ("$$" + newName).c_str());
  RenameItem(path->GetNote(), ("$" + oldName + "_O").c_str(), ("$" + newName + "_O").c_str());
}

KRVSTATUS RewriteFormulas(CKRVRecordReader& reader, const RecordPartWriter& writer, PartLengths* lengths) {
  static constexpr struct {
    FieldPart part;
    int32_t detailKind;  // 0: the one the location step set
  } kFormulas[] = {{DEFAULT_VALUE, 0}, {TRANSLATION, kDetailTranslation}, {VALIDATION, kDetailValidation}};
  for (const auto& formula : kFormulas)
    if (KRVSTATUS status =
            writer.Offer(reader, formula.detailKind, TEXT_PART_FORMULA, &lengths->length[formula.part]))
      return status;
  return 0;
}

// Keyword values: a list without entries stands before a formula that computes them.
KRVSTATUS RewriteTextValues(CKRVRecordReader& reader, const RecordPartWriter& writer, uint16_t* length) {
  const uint8_t* values = reader.GetCursor();
  if (*length >= 2 && ReadLittleWord(values) == 0) {
    uint16_t formulaLength = static_cast<uint16_t>(*length - 2);
    KRVSTATUS status = writer.Copy(reader, 2);
    if (status == 0) status = writer.Offer(reader, kDetailKeywordValues, TEXT_PART_FORMULA, &formulaLength);
    *length = static_cast<uint16_t>(formulaLength + 2);
    return status;
  }
  const uint8_t* list = nullptr;
  if (!reader.Take(*length, &list)) return STATUS_RECORD_PAST_END;
  if (writer.path) writer.path->SetDetailKind(kDetailKeywordValues);
  const uint16_t before = writer.out->GetUsed();
  const KRVSTATUS status =
      RewriteTextList(list, *length, writer.flags, writer.out, writer.path, writer.callback, writer.userData);
  *length = static_cast<uint16_t>(writer.out->GetUsed() - before);
  return status;
}

}  // namespace

KRVSTATUS CKRVCDField::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                               TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_FIELD_RECORD field;
  if (uint16_t damage = ReadFixedPart(reader, ODS_FIELD, &field, GetLength()))
    return CopyDamaged(out, start, path, damage);
  PartLengths lengths(field);
  if (lengths.Before(FIELD_PART_COUNT) > reader.GetRemaining()) return MSG_BAD_FORMULA;
  const bool nameOnly = (field.Flags & FIELD_NAME_ONLY) != 0;
  const RecordPartWriter writer{flags, out, path, callback, userData};

  KRVSTATUS status = out->AppendZeros(reader.GetOffset());
  if (status == 0 && path) EnterFieldLocation(path, field.Flags, reader.GetCursor(), lengths);
  if (status == 0)
    status = nameOnly ? writer.Copy(reader, lengths.Before(NAME)) : RewriteFormulas(reader, writer, &lengths);

  const std::string oldName = NameText(reader.GetCursor(), lengths.length[NAME]);
  const uint16_t nameStart = out->GetUsed();
  if (status == 0) status = writer.Offer(reader, kDetailName, TEXT_PART_NAME, &lengths.length[NAME]);
  if (status == 0) RenameFieldItems(path, oldName, NameText(out->GetData() + nameStart, lengths.length[NAME]));

  if (status == 0 && nameOnly)
    status = writer.Copy(reader, lengths.length[DESCRIPTION] + lengths.length[TEXT_VALUES]);
  if (status == 0 && !nameOnly)
    status = writer.Offer(reader, kDetailDescription, TEXT_PART_TEXT, &lengths.length[DESCRIPTION]);
  if (status == 0 && !nameOnly && lengths.length[TEXT_VALUES] != 0)
    status = RewriteTextValues(reader, writer, &lengths.length[TEXT_VALUES]);
  if (status == 0) status = writer.Copy(reader, reader.GetRemaining());
  if (status) return status;
  lengths.StoreInto(&field);
  return WriteFixedPart(out, start, ODS_FIELD, &field);
}
