// The column property writer on columns handed over as the view format holds them: keys,
// field and formula columns, the shared columns' prefix, hide options, the view a header
// click opens, header words and the R5 extensions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewFormatValue.h"
#include "WriterNote.h"
#include "core/items/LittleEndianWords.h"
#include "model/ColumnProperties.h"

namespace qord_test {
namespace {

// One column's parts: its format words, texts and format 2 (when `format2` is not empty).
struct ColumnInput {
  // The order of the members matters: the tests fill them by position, so {0, 0, "Subject",
  // "Topic"} sets both flag words, the item and the title. Members left out stay empty.
  uint16_t flags1 = 0;
  uint16_t flags2 = 0;
  std::string item;
  std::string title;
  std::string formula;
  std::string format2;
  std::string hideFormula;
  std::string extension6;
};

// Fixture that turns a ColumnInput into the parts a view format would supply and writes them into
// the open note. A test may call Write several times, and the later calls then meet the items of
// the earlier ones.
class ColumnProperties : public WriterNote {
 protected:
  // Writes the column under the prefix; its key.
  std::string Write(const ColumnInput& input, const char* prefix = "fcol", int32_t column = 0) {
    uint8_t format[VIEW_COLUMN_FORMAT_BYTES] = {};
    // The two flag words sit at offsets 2 and 18 of the stored column format, low byte first; the
    // rest of the buffer stays zero.
    WriteLittleWord(format + 2, input.flags1);
    WriteLittleWord(format + 18, input.flags2);
    ViewColumnParts parts;
    parts.format = format;
    parts.itemName = Span(input.item);
    parts.title = Span(input.title);
    parts.formula = Span(input.formula);
    // An empty string leaves the pointer null, which stands for a column without format 2. The
    // pointer and the spans refer to the input's own strings, valid for the length of the call.
    if (!input.format2.empty()) parts.format2 = reinterpret_cast<const uint8_t*>(input.format2.data());
    parts.hideFormula = Span(input.hideFormula);
    // first() requires at least VIEW_EXT6_BYTES bytes, so a shorter extension string must not be
    // passed.
    if (!input.extension6.empty()) parts.extension6.record = Span(input.extension6).first(VIEW_EXT6_BYTES);
    CKRVString key;
    EXPECT_EQ(WriteColumnProperties(note_, element_, prefix, column, parts, &key), 0u);
    return key.GetText();
  }
  void SetUp() override {
    WriterNote::SetUp();
    element_ = AddElement(root_.get(), "Orders");
  }
  static std::span<const uint8_t> Span(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  }
  CQORDNode* element_ = nullptr;
};

std::string Format2(uint16_t flags, std::initializer_list<ViewField> more = {}) {
  // Each field is offset, width and value. `more` is applied last, so it can also overwrite the
  // signature or the flags.
  std::string part = OdsPart(ODS_VIEW_COLUMN_FORMAT2, {{0, 2, 0x4357}, {24, 2, flags}});
  SetFields(part, more);
  return part;
}

// Column numbers count from 0 and keys from 1. The title comes before the formula as the name, and
// 30 characters are cut to 25 plus "...". An item name alone does not name the column, hence "4.
// Column". The type is "Field" when there is no formula.
TEST_F(ColumnProperties, KeysNameTheColumnByTitleFormulaOrNumber) {
  const std::string thirty(30, 'T'), twentyFive(25, 'F');
  const struct {
    const char* label;
    ColumnInput input;
    int32_t column;
    std::string key;
    std::string type;
  } cases[] = {
      {"field column without title or formula", {0, 0, "Subject"}, 3, "4. Column", "Field"},
      {"field column with a title", {0, 0, "Subject", "Topic"}, 0, "1. Column ( Topic )", "Field"},
      {"title of 30 characters", {0, 0, "", thirty, CompiledFormula("@Now")}, 1,
       "2. Column ( " + std::string(25, 'T') + "... )", "Formula"},
      {"title of 25 characters", {0, 0, "", twentyFive}, 0, "1. Column ( " + twentyFive + " )", "Field"},
      {"formula names an untitled column", {0, 0, "", "", CompiledFormula("Total")}, 0, "1. Column ( Total )",
       "Formula"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Write(c.input, "fcol", c.column), c.key);
    EXPECT_EQ(TextOf("fcolType"), c.type);
  }
  // A field column has no formula of its own, so its item name is stored as the formula and listed
  // as the field read.
  Write({0, 0, "Subject"});
  EXPECT_EQ(Code("fcolFormula"), "Subject");
  EXPECT_EQ(List("fspvFieldXRef"), Texts{"Subject"});
}

TEST_F(ColumnProperties, SharedColumnsWriteTheirOwnPrefix) {
  Write({0, 0x0014, "Amount", "Sum"}, "fsco");
  EXPECT_EQ(TextOf("fscoTotal"), "AvgDoc");
  EXPECT_EQ(TextOf("fscoColTitle"), "Sum");
  EXPECT_FALSE(Has("fscoTitle"));
  EXPECT_FALSE(Has("fcolTotal"));
  EXPECT_EQ(List("fcolSort"), (Texts{"None", "Standard"}));  // fixed names whatever the prefix

  // The first write left "AvgDoc" in the same note, so this also proves that an unknown total code
  // removes the old item.
  Write({0, 0x0018, "Amount"}, "fsco");
  EXPECT_FALSE(Has("fscoTotal"));  // a total code past the table
}

// A hidden column drops the hide-formula options even when format 2 and a formula supply them.
// 0x0300 joins the ascending bit 0x0100 with a second sort bit and gives "Both"; no sort bit gives
// an empty text, not a missing item.
TEST_F(ColumnProperties, OptionsHeaderAndViewWords) {
  const std::string hide = CompiledFormula("Status = 1");
  const NOTEID view = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_VIEW, "By Date|date");
  UNID unid;
  const std::string unidText = UnidText(view, sourceDb_);
  ParseUnidText(unidText.c_str(), &unid);
  std::string toView = Format2(0);
  // The target view's id lies at offset 6 of format 2. It is taken from a view really added to the
  // source database, so its title can be looked up.
  std::memcpy(toView.data() + 6, &unid, sizeof unid);
  // Sets only the first four bytes of the id. The text form prints the second half of each pair
  // first, so 12345678 appears as digits 9 to 16. The id is still stored when no view is found.
  const std::string gone = Format2(0, {{6, 4, 0x12345678}});
  const struct {
    const char* label;
    ColumnInput input;
    std::vector<std::pair<const char*, Texts>> expected;
  } cases[] = {
      {"hidden column: no hide-formula options", {0x0008, 0, "A", "", "", Format2(0x0008 | 0x0400), hide},
       {{"fcolOptions", {"Hidden", "Resizable"}}}},
      {"shown column with a hide formula", {0, 0, "A", "", "", Format2(0x0008 | 0x0400 | 0x1000), hide},
       {{"fcolOptions", {"Resizable", "Hide_Formula", "Hide_InR5", "Hide_Title"}}}},
      {"both header sorts", {0x0300, 0, "A"}, {{"fcolHeader", {"Both"}}, {"fcolSort", {"None", "Standard", "Header"}}}},
      {"ascending header sort", {0x0100, 0, "A"}, {{"fcolHeader", {"Ascending"}}}},
      {"no header sort", {0, 0, "A"}, {{"fcolHeader", {""}}}},
      {"header click opens a view", {0x0800, 0, "A", "", "", toView},
       {{"fcolHeader", {"View"}}, {"fcolView", {"By Date|date"}}, {"fcolViewUNID", {unidText}}}},
      {"header click opens a view that is gone", {0x0800, 0, "A", "", "", gone},
       {{"fcolView", {"<missing>"}}, {"fcolViewUNID", {"00000000123456780000000000000000"}}}},
      {"colour, editable and sorts of format 2", {0x0001 | 0x0004, 0x0100, "A", "", "", Format2(0x0020 | 0x0200 | 0x0100 | 0x0003)},
       {{"fcolOptions", {"Resizable", "Editable", "Color", "UserDefined_Color"}},
        {"fcolSort", {"Descending", "Standard", "Permute", "FlatInV5", "Case"}}}},
      {"sixth extension", {0, 0, "A", "", "", "", "", Extension6(0x04 | 0x08, 3)},
       {{"fcolOptions", {"Resizable", "ExtAvailWindowWidth"}},
        {"fcolSort", {"None", "Standard", "CollOnDemand"}},
        {"fcolSequNum", {"3"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.input);
    // Each row checks only the items it lists; the item name in the message tells which of them
    // differed.
    for (const auto& [name, expected] : c.expected) EXPECT_EQ(List(name), expected) << name;
  }
}

}  // namespace
}  // namespace qord_test
