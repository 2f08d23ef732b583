// The keyword value check: choices from static lists and formulas, aliases, subforms
// placed by name or by formula (and two that place each other), defaults a formula needs,
// and the stored document left as it was.
#include "FieldCheckFixture.h"
#include "fields/KeywordChoices.h"
#include "fixture_notes.h"

namespace {

using namespace field_fixture;

// Keyword flags of a field record, and the bits that let the user add choices.
constexpr uint16_t kKeywords = 0x0200;
// Two bits set together, so the Open field carries both and the tests say nothing about either one
// alone.
constexpr uint16_t kNewValues = 0xC000;

// The choices go into the record as a text list and the default formula stays empty. The cast is
// needed because | turns both flags into int, and a braced initializer refuses the narrowing back
// to uint16_t.
FieldSpec Keywords(const std::string& name, const std::vector<std::string>& choices, uint16_t flags = 0) {
  return {name, TYPE_TEXT, static_cast<uint16_t>(kKeywords | flags), "", TextList(choices)};
}
// Same record, but the value slot holds a formula, so the check has to compute the choices before
// it can compare anything.
FieldSpec KeywordFormula(const std::string& name, const std::string& formula) {
  return {name, TYPE_TEXT, kKeywords, "", FormulaValue(formula)};
}

// A keyword result as "field: wrong values", a confirmation as "passed".
std::vector<std::string> Lines(const LinkCheckResultList& results) {
  std::vector<std::string> lines;
  for (const LinkCheckResult& result : results) {
    if (result.passed) {
      lines.emplace_back("passed");
      continue;
    }
    // Not fatal: a result with another code fails the test and still adds its line, so the
    // comparison in the caller shows the whole list.
    EXPECT_EQ(result.code, LINK_RESULT_KEYWORD_VALUES);
    std::string line = std::string(result.keyword.fieldName.GetText()) + ":";
    // Each wrong value follows a blank, so Size with "XL" gives "Size: XL".
    for (const CKRVString& value : result.keyword.wrongValues) line += std::string(" ") + value.GetText();
    lines.push_back(line);
  }
  return lines;
}

class KeywordValueTest : public FieldCheckFixture {
 protected:
  void SetUp() override {
    FieldCheckFixture::SetUp();
    // Derived computes its choices from the default of Base: "b" + "1" gives "b1". The second
    // subform formula yields "More". No design element is called Nowhere, so every check against
    // Pick also has to get past a subform it cannot find.
    AddDesign("Pick", "",
              {FieldRecord(Keywords("Color", {"Red", "Green|g", "Blue |  b", "Plain|"})),
               FieldRecord(Keywords("Open", {"One"}, kNewValues)),
               SubformHotspot("Sizes"),
               SubformFormulaHotspot("\"Mo\" + \"re\""),
               SubformHotspot("Nowhere"),
               FieldRecord({"Base", TYPE_TEXT, 0, "\"b\""}),
               FieldRecord(KeywordFormula("Derived", "Base + \"1\"")),
               FieldRecord({"A", TYPE_TEXT, 0, "B + \"a\""}),
               FieldRecord({"B", TYPE_TEXT, 0, "A + \"b\""}),
               FieldRecord(KeywordFormula("Loop", "A")),
               SubformHotspot("Ping")});
    AddDesign("Sizes", "U", {FieldRecord(Keywords("Size", {"S", "M"}))});
    AddDesign("More", "U", {FieldRecord(Keywords("Shape", {"Round"}))});
    // Pick places only Ping, so PongF is reached through Ping alone. Pong places Ping again, and
    // the walk has to end there instead of going round.
    AddDesign("Ping", "U", {FieldRecord(Keywords("PingF", {"x"})), SubformHotspot("Pong")});
    AddDesign("Pong", "U", {FieldRecord(Keywords("PongF", {"y"})), SubformHotspot("Ping")});
    LoadDesign();
  }
};

// Each row stores a new document and checks it against Pick. An empty list means that the check
// reported nothing, which is what correct fields give unless CHECK_REPORT_ALL turns them into
// "passed" lines. An alias replaces its display text: "G" matches "Green|g" without regard to
// case, while "Green" is wrong. "Blue |  b" accepts "b" without its blanks, and "Plain|" has no
// alias, so "Plain" itself counts.
TEST_F(KeywordValueTest, StoredValuesAgainstTheChoices) {
  const struct {
    const char* name;
    std::vector<Item> items;
    uint32_t options;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain choice in other case", {Text("Color", "RED")}, 0, {}},
      {"alias in other case", {Text("Color", "G")}, 0, {}},
      {"display text of an alias", {Text("Color", "Green")}, 0, {"Color: Green"}},
      {"alias after blanks and bars", {Text("Color", "b")}, 0, {}},
      {"choice ending in a bar", {Text("Color", "Plain")}, 0, {}},
      {"one allowed and one wrong", {List("Color", {"red", "Purple"})}, 0, {"Color: Purple"}},
      {"empty item", {Text("Color", "")}, 0, {}},
      {"new values allowed", {Text("Open", "Anything")}, 0, {}},
      {"subform placed by name", {Text("Size", "XL")}, 0, {"Size: XL"}},
      {"subform placed by formula", {Text("Shape", "Square")}, 0, {"Shape: Square"}},
      {"choices from another field's default", {Text("Derived", "b1")}, 0, {}},
      {"value the computed choices lack", {Text("Derived", "b")}, 0, {"Derived: b"}},
      {"defaults referring to each other", {Text("Loop", "ba")}, 0, {}},
      {"subforms placing each other", {Text("PingF", "x"), Text("PongF", "z")}, 0, {"PongF: z"}},
      {"two correct fields, ReportAll", {Text("Color", "red"), Text("Size", "S")}, CHECK_REPORT_ALL,
       {"passed", "passed"}},
  };
  // For Loop, A needs B and B needs A. If the inner A counts as empty, B is "" + "b" = "b" and A
  // is "b" + "a" = "ba", the one choice the row expects to be accepted.
  for (const auto& c : cases)
    EXPECT_EQ(Lines(Run(AddDocument("Pick", c.items), c.options, &NoteCheckContext::CheckKeywordValues)), c.lines)
        << c.name;
}

// The result carries the choices as the design holds them, with aliases, bars and blanks, although
// the comparison itself works on the trimmed alias.
TEST_F(KeywordValueTest, ChoicesKeepTheirOrderAndTheFormName) {
  const LinkCheckResultList results =
      Run(AddDocument("Pick", {Text("Color", "Teal")}), 0, &NoteCheckContext::CheckKeywordValues);
  // Fatal on purpose: the lines below index results[0].
  ASSERT_EQ(results.size(), 1u);
  EXPECT_STREQ(results[0].keyword.formName.GetText(), "Pick");
  std::vector<std::string> allowed;
  for (const CKRVString& choice : results[0].keyword.allowedValues) allowed.emplace_back(choice.GetText());
  EXPECT_EQ(allowed, (std::vector<std::string>{"Red", "Green|g", "Blue |  b", "Plain|"}));
}

// A missing form ends the check; the field check, which runs whenever this one does,
// reports it, so that a document's missing form is reported once.
TEST_F(KeywordValueTest, MissingFormEndsTheCheckAndIsReportedByTheFieldCheckAlone) {
  const NOTEID id = AddDocument("Absent", {Text("Color", "x")});
  EXPECT_TRUE(Run(id, 0, &NoteCheckContext::CheckKeywordValues).empty());
  const LinkCheckResultList results = Run(id, 0, &NoteCheckContext::CheckFieldConsistency);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].code, LINK_RESULT_MISSING_DEPENDENCY);
}

// Derived and Loop make the check work out defaults the document does not store (Base, A and B),
// and the form has no field for Stray. None of this may add, change or remove an item of the
// stored note.
TEST_F(KeywordValueTest, StoredDocumentIsLeftAsItWas) {
  const NOTEID id = AddDocument("Pick", {Text("Derived", "b1"), Text("Loop", "q"), Text("Stray", "s")});
  const auto before = rivov::testkit::DumpItems(checked_, id);
  // Only Loop is reported: "b1" is the computed choice of Derived, while "q" is not the "ba" that
  // Loop allows.
  EXPECT_EQ(Lines(Run(id, 0, &NoteCheckContext::CheckKeywordValues)), std::vector<std::string>{"Loop: q"});
  // The results do not matter here; the call is made for any trace it might leave in the note.
  Run(id, 0, &NoteCheckContext::CheckFieldConsistency);
  EXPECT_EQ(rivov::testkit::DumpItems(checked_, id), before);
}

// Calls the comparison directly, without a design. In "No|  |0" the blank part between the bars is
// passed over and "0" is the value. An empty value is refused in spite of that blank part.
TEST(KeywordChoiceTest, AllowedValues) {
  const std::vector<CKRVString> choices = {CKRVString("Yes|1"), CKRVString("No|  |0"), CKRVString("Maybe")};
  const struct {
    const char* value;
    bool allowed;
  } cases[] = {{"1", true}, {"Yes", false}, {"0", true}, {"No", false}, {"maybe", true}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsAllowedKeywordValue(choices, CKRVString(c.value)), c.allowed) << c.value;
  // With no choices at all, no value is allowed.
  EXPECT_FALSE(IsAllowedKeywordValue({}, CKRVString("x")));
}

}  // namespace
