// The record factory: the class made for every (item type, signature) pair, fallbacks,
// the older field layout, empty records and records built from parts.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "TestSupport.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/records/RecordFactory.h"

namespace {

// Checks which class CreateCDRecord picks for an item type and signature, and what bytes the
// resulting object holds. A table of pairs drives the main test, which compares each object's
// dynamic type with the expected one. The other tests build single records by hand to follow
// conversion of the older field layout, empty input, ownership of the bytes and assembly from
// parts. Make reports a failing status as a test failure but still returns the pointer, so callers
// that may get null have to check it before use.
std::unique_ptr<CKRVCDRecord> Make(uint16_t family, uint16_t signature, const std::string& bytes = "") {
  std::unique_ptr<CKRVCDRecord> record;
  EXPECT_EQ(CreateCDRecord(family, signature, bytes.data(), static_cast<uint16_t>(bytes.size()), &record), 0u);
  return record;
}

struct Expected {
  uint16_t family;
  uint16_t signature;
  // A type_index can be copied, compared and kept in a set, which a type_info object cannot.
  std::type_index type;
};

// A macro because typeid needs the class name itself, which a function argument cannot carry.
#define CASE(family, signature, name) {family, signature, typeid(name)}

// The signature alone does not decide the class: 0xFF82 is a text term under type 15, a
// modify-field action under 16 and a PAB definition under 1. Rows therefore need both numbers.
const Expected kCases[] = {
    // Queries.
    CASE(15, 0xFF82, CKRVCDQueryTextTerm), CASE(15, 0xFF83, CKRVCDQueryByField),
    CASE(15, 0xFF85, CKRVCDQueryByField), CASE(15, 0xFF87, CKRVCDQueryByForm),
    CASE(15, 0xFF88, CKRVCDQueryByFolder), CASE(15, 0xFF89, CKRVCDQueryUsesForm),
    // Actions.
    CASE(16, 0xFF82, CKRVCDSimpleActionModifyField), CASE(16, 0xFF83, CKRVCDSimpleActionReply),
    CASE(16, 0xFF84, CKRVCDActionFormula), CASE(16, 0xFF85, CKRVCDActionRivovScript),
    CASE(16, 0xFF86, CKRVCDSimpleActionSendMail), CASE(16, 0xFF87, CKRVCDSimpleActionDBCopy),
    CASE(16, 0xFF89, CKRVCDSimpleActionByForm), CASE(16, 0xFF8C, CKRVCDSimpleActionFolder),
    CASE(16, 0xFF8D, CKRVCDSimpleActionFolder), CASE(16, 0xFF8E, CKRVCDSimpleActionFolder),
    CASE(16, 0xFF8F, CKRVCDSimpleActionNewsLetter), CASE(16, 0xFF90, CKRVCDSimpleActionRunAgent),
    CASE(16, 0xFF93, CKRVCDActionJavaAgent), CASE(16, 0xFF94, CKRVCDSimpleActionJava),
    // View maps.
    CASE(18, 0xFF57, CKRVCDVMDataset), CASE(19, 0x00B0, CKRVCDVMBitmap), CASE(19, 0x00B1, CKRVCDVMRect),
    CASE(19, 0x00B6, CKRVCDVMRect), CASE(19, 0x00B8, CKRVCDVMRect), CASE(19, 0x00B9, CKRVCDVMRect),
    CASE(19, 0x00B2, CKRVCDVMPolygonBYTE), CASE(19, 0x00C0, CKRVCDVMPolygonBYTE),
    CASE(19, 0x00B3, CKRVCDVMPolylineBYTE), CASE(19, 0x00B4, CKRVCDVMRegion), CASE(19, 0x00BF, CKRVCDVMRegion),
    CASE(19, 0x00B5, CKRVCDVMAction), CASE(19, 0xFFBA, CKRVCDVMAction), CASE(19, 0xFFBB, CKRVCDVMText),
    CASE(19, 0xFFBC, CKRVCDVMPolygon), CASE(19, 0xFFBE, CKRVCDVMPolygon), CASE(19, 0xFFBD, CKRVCDVMPolyline),
    // Outlines.
    CASE(26, 0x0050, CKRVCDOutlineHeader), CASE(26, 0x0051, CKRVCDOutlineEntry),
    // Rich text.
    CASE(1, 0x0083, CKRVCDPABReference), CASE(1, 0x00A6, CKRVCDStyleName), CASE(1, 0x00BC, CKRVCDPABFormulaRef),
    CASE(1, 0xFF5A, CKRVCDHRef), CASE(1, 0xFF5B, CKRVCDHRef), CASE(1, 0xFF71, CKRVCDHRef),
    CASE(1, 0xFF78, CKRVCDHRef), CASE(1, 0xFFF6, CKRVCDHRef), CASE(1, 0xFF5D, CKRVCDEmbeddedCalender),
    CASE(1, 0xFF5E, CKRVCDActionExt), CASE(1, 0xFF64, CKRVCDEmbeddedExtraInfo), CASE(1, 0xFF65, CKRVCDBlobPart),
    CASE(1, 0xFFDC, CKRVCDBlobPart), CASE(1, 0xFF66, CKRVCDEvent), CASE(1, 0xFFF9, CKRVCDEvent),
    CASE(1, 0xFF69, CKRVCDEmbeddedSchedExt), CASE(1, 0xFF6D, CKRVCDDECSField),
    CASE(1, 0xFF74, CKRVCDHotspotBegin), CASE(1, 0xFF7E, CKRVCDHotspotBegin), CASE(1, 0xFFA9, CKRVCDHotspotBegin),
    CASE(1, 0xFFAD, CKRVCDHotspotBegin), CASE(1, 0xFF75, CKRVCDTarget), CASE(1, 0xFFF2, CKRVCDTarget),
    CASE(1, 0xFF76, CKRVCDCaption), CASE(1, 0xFF7A, CKRVCDIDName), CASE(1, 0xFF7B, CKRVCDIDName),
    CASE(1, 0xFF80, CKRVCDTextProperty), CASE(1, 0xFF82, CKRVCDPABDefinition), CASE(1, 0xFF84, CKRVCDField),
    CASE(1, 0xFF8A, CKRVCDField), CASE(1, 0xFF85, CKRVCDText), CASE(1, 0xFF8B, CKRVCDFontTable),
    CASE(1, 0xFF8E, CKRVCDHeader), CASE(1, 0xFF8F, CKRVCDKeyword), CASE(1, 0xFFAB, CKRVCDButton),
    CASE(1, 0xFFAC, CKRVCDBar), CASE(1, 0xFFB0, CKRVCDExtField), CASE(1, 0xFFB1, CKRVCDLSObject),
    CASE(1, 0xFFBB, CKRVCDPABHide), CASE(1, 0xFFBE, CKRVCDAction), CASE(1, 0xFFC3, CKRVCDTextEffect),
    CASE(1, 0xFFCA, CKRVCDAltText), CASE(1, 0xFFCE, CKRVCDHTMLFormula), CASE(1, 0xFFE3, CKRVCDTableLabel),
    CASE(1, 0xFFE9, CKRVCDFieldHint), CASE(1, 0xFFEC, CKRVCDEmbeddedOutline), CASE(1, 0xFFED, CKRVCDEmbeddedView),
    CASE(1, 0xFFF0, CKRVCDFrameset), CASE(1, 0xFFF1, CKRVCDFrame), CASE(1, 0xFFF4, CKRVCDMapElement),
    CASE(1, 0xFFFB, CKRVCDPreTableBegin), CASE(1, 0xFFFD, CKRVCDEmbeddedSchedule), CASE(1, 0xFFFE, CKRVCDExt2Field),
    CASE(1, 0xFFFF, CKRVCDEmbeddedEdit),
    // Fallbacks: rich text for other types and for view maps and outlines; none for queries
    // and actions.
    CASE(16, 0xFF8A, CKRVCDRecord), CASE(15, 0xFF8A, CKRVCDRecord), CASE(19, 0xFF8A, CKRVCDField),
    CASE(18, 0xFF85, CKRVCDText), CASE(26, 0x0052, CKRVCDRecord), CASE(26, 0xFFAB, CKRVCDButton),
    CASE(1, 0xFF57, CKRVCDRecord), CASE(1, 0x0050, CKRVCDRecord), CASE(5, 0xFF85, CKRVCDText),
    CASE(1280, 0xFFAB, CKRVCDButton), CASE(1, 0x1234, CKRVCDRecord),
};

TEST(RecordFactory, MakesTheClassOfEveryPair) {
  std::set<std::type_index> classes;
  for (const Expected& c : kCases) {
    // The bytes hold no valid header, so the kind checked below has to come from the signature
    // argument. Eight bytes are also too few for the older field layout; a complete 0xFF84 record
    // would be converted and report 0xFF8A instead.
    const std::string bytes(8, '\x01');
    auto record = Make(c.family, c.signature, bytes);
    // Must stop the test here, since typeid on a dereferenced null pointer throws.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::type_index(typeid(*record)), c.type) << c.family << " " << std::hex << c.signature;
    EXPECT_EQ(static_cast<uint16_t>(record->GetKind()), c.signature);
    EXPECT_EQ(record->GetMark(), 0);
    // The base class is what unknown pairs fall back to, so it is not counted as a class of its
    // own.
    if (c.type != typeid(CKRVCDRecord)) classes.insert(c.type);
  }
  // Counts distinct classes, not rows: the five signatures of CKRVCDHRef add one. A row for a
  // class not yet in the table means raising this number.
  EXPECT_EQ(classes.size(), 71u);
}

TEST(RecordFactory, CompositeTypesAreTheRecordFamilies) {
  for (uint16_t type : {TYPE_COMPOSITE, TYPE_QUERY, TYPE_ACTION, TYPE_VIEWMAP_DATASET, TYPE_VIEWMAP_LAYOUT, TYPE_OUTLINE})
    EXPECT_TRUE(IsCompositeType(type)) << type;
  // The counterexamples: without them a check that accepted every type would pass.
  for (int type : {TYPE_TEXT, TYPE_TEXT_LIST, TYPE_NUMBER, TYPE_FORMULA, 0})
    EXPECT_FALSE(IsCompositeType(static_cast<uint16_t>(type))) << type;
}

// A visitor that counts the fields handed to it.
class FieldCounter : public IKRVCDRecordVisitor {
 public:
  // Returns the count after adding, so the first visit gives 1. That lets the test see that Accept
  // hands back the visitor's result, as distinct from the 0 of records that do not call it.
  int VisitField(CKRVCDField*) override { return ++fields; }
  int fields = 0;
};

TEST(RecordFactory, OnlyFieldsAcceptTheVisitor) {
  FieldCounter counter;
  // 36 bytes is exactly the fixed part of the current field layout, with no name behind it.
  EXPECT_EQ(Make(1, 0xFF8A, std::string(36, '\0'))->Accept(&counter), 1);
  EXPECT_EQ(Make(1, 0xFF85, std::string(8, '\0'))->Accept(&counter), 0);
  // The same signature as the field above, but type 16 gives it the plain base class, so the
  // visitor is not called.
  EXPECT_EQ(Make(16, 0xFF8A, std::string(8, '\0'))->Accept(&counter), 0);
  EXPECT_EQ(counter.fields, 1);
}

// An older field: fixed part of 34 bytes, then a 4-byte name.
std::string OlderField() {
  // Nonzero values are spread over offsets 4 to 33 so that the conversion test notices if that
  // range is shifted or cleared. The stored length is 34 + 4 = 38.
  std::string bytes(34, '\0');
  PutWord(bytes, 0, 0xFF84);
  PutWord(bytes, 2, 38);
  PutWord(bytes, 4, 0x0002);              // flags
  PutWord(bytes, 6, 1280);                // data type
  bytes[16] = 'F';                        // font id
  PutWord(bytes, 30, 4);                  // name length
  return bytes + "Name";
}

TEST(RecordFactory, OlderFieldIsConvertedToTheCurrentLayout) {
  const std::string older = OlderField();
  auto field = Make(1, 0xFF84, older);
  ASSERT_EQ(std::type_index(typeid(*field)), std::type_index(typeid(CKRVCDField)));
  EXPECT_EQ(static_cast<uint16_t>(field->GetKind()), 0xFF8A);
  // The current layout has one more word, at offset 34, between the old fixed part and the name.
  // The record grows from 38 to 40 bytes and the name moves from 34 to 36.
  ASSERT_EQ(field->GetLength(), older.size() + 2);
  const std::string converted(reinterpret_cast<const char*>(field->GetData()), field->GetLength());
  EXPECT_EQ(GetWord(converted, 0), 0xFF8A);
  EXPECT_EQ(GetWord(converted, 2), 40);
  // Everything between the header and the new word is carried over unchanged.
  EXPECT_EQ(converted.substr(4, 30), older.substr(4, 30));
  EXPECT_EQ(GetWord(converted, 34), 0);  // no text values
  EXPECT_EQ(converted.substr(36), "Name");

  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  EXPECT_EQ(field->AppendTo(&out), 0u);
  // The object holds only the converted form, so appending it writes the new layout and not the
  // bytes it was made from.
  EXPECT_EQ(Bytes(out), converted);
}

TEST(RecordFactory, OlderFieldTooShortToConvertKeepsItsBytes) {
  // 20 bytes end inside the 34-byte fixed part, although the length word still says 38. The record
  // must keep both its bytes and its old signature, with no half-converted result.
  const std::string shortField = OlderField().substr(0, 20);
  auto field = Make(1, 0xFF84, shortField);
  EXPECT_EQ(static_cast<uint16_t>(field->GetKind()), 0xFF84);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(field->GetData()), field->GetLength()), shortField);
}

TEST(RecordFactory, EmptyRecordAppendsNothing) {
  auto record = Make(1, 0xFF85);
  EXPECT_EQ(record->GetLength(), 0);
  // The factory was given a valid pointer with length 0, yet an empty record reports null data, so
  // callers have to go by the length.
  EXPECT_EQ(record->GetData(), nullptr);
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  // With no bytes to work on, Rewrite succeeds even without a path or callback and leaves the
  // buffer empty.
  EXPECT_EQ(record->Rewrite(0x0002, &out, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(out.GetUsed(), 0);
}

TEST(RecordFactory, RecordsOwnTheirBytes) {
  std::string bytes = std::string(8, '\x07');
  auto record = Make(1, 0xFF85, bytes);
  // Overwrites the source after the record is made; a record that only pointed at it would now
  // show zeros.
  bytes.assign(8, '\0');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetData()), 8), std::string(8, '\x07'));
}

TEST(RecordFactory, BuildsRecordsFromParts) {
  // The caller supplies the total length: 8 bytes of fixed part and 5 of text make 13. The font id
  // is stored low byte first, as 01 00 00 0A.
  ODS_TEXT_RECORD text{{0xFF85, 13}, 0x0A000001};
  std::unique_ptr<CKRVCDRecord> record;
  ASSERT_EQ(CreateCDRecordFromParts(1, 0xFF85, ODS_TEXT, &text, &record, 5, "Hello"), 0u);
  ASSERT_EQ(std::type_index(typeid(*record)), std::type_index(typeid(CKRVCDText)));
  // The explicit 13 is needed because the literal contains zero bytes, where the string would
  // otherwise end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetData()), record->GetLength()),
            std::string("\x85\xFF\x0D\x00\x01\x00\x00\x0AHello", 13));
}

}  // namespace

namespace {

// Holds only while the structures have no padding and the same fields as the stored layout.
// Changing a structure or its length entry alone breaks the match.
TEST(RecordFactory, MemoryFormsMatchTheStoredLengths) {
  EXPECT_EQ(sizeof(ODS_BUTTON_RECORD), OdsLength(ODS_BUTTON));
  EXPECT_EQ(sizeof(ODS_FIELD_RECORD), OdsLength(ODS_FIELD));
  EXPECT_EQ(sizeof(ODS_OLD_FIELD_RECORD), OdsLength(ODS_OLD_FIELD));
}

}  // namespace
