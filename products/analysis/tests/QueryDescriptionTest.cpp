// Search queries described as sections: text terms with their join words, field, date and
// author terms, by-form, by-folder and uses-form terms, a missing source item, and term
// records cut at every length.
#include <memory>

#include "DescriptionFixture.h"
#include "core/string/WideText.h"
#include "descriptions/QueryTerm.h"
#include "render/writer/RichTextField.h"
#include "richtext/records/CDRecord.h"

namespace {

using description_test::Condition;
using description_test::DescriptionTest;
using description_test::Instance;
using description_test::RecordList;
using description_test::Section;
using description_test::TextList;

// Builds binary search-term records by hand, stores them as a query item in a design note, and
// compares the sections that the describing code writes into a second note with expected titles
// and lines. The builder functions lay out one record kind apiece, and Describe in the fixture
// carries a list of such records through item, description and read-back. The cut test goes round
// the source item: it hands a shortened record straight to the term factory and describes the term
// into a scratch item.
constexpr char kSource[] = "$AssistQuery";
constexpr char kTarget[] = "fageSearch";

std::string TextTerm(uint32_t flags, const std::vector<std::string>& words) {
  RecordBody body;
  body.Dword(flags);
  for (size_t k = 0; k < 10; ++k) body.Dword(k < words.size() ? static_cast<uint32_t>(words[k].size()) : 0);
  for (const std::string& word : words) body.Text(word);
  return WordRecord(0xFF82, body.AsText());
}
// A field, date or author term: flags, operator, no dates, the days, name and value.
std::string FieldTerm(uint16_t kind, uint32_t flags, uint16_t op, double days, const std::string& name,
                      const std::string& value) {
  // The double is copied bit for bit and written as two 32-bit halves, low half first. A plain
  // cast to an integer would store the rounded day count instead of the floating-point pattern.
  uint64_t bits;
  std::memcpy(&bits, &days, sizeof bits);
  RecordBody body;
  body.Dword(flags).Word(1280).Word(op).Zeros(16).Dword(static_cast<uint32_t>(bits)).Dword(static_cast<uint32_t>(bits >> 32));
  body.Zeros(8).Word(static_cast<uint16_t>(name.size())).Word(static_cast<uint16_t>(value.size()));
  return WordRecord(kind, body.Text(name).Text(value).AsText());
}
// The length of the form name stands before the conditions but the name itself comes after them,
// so a reader has to get past the conditions before it reaches the name.
std::string ByForm(const std::vector<std::string>& conditions, const std::string& form) {
  RecordBody body;
  body.Dword(0).Word(static_cast<uint16_t>(conditions.size())).Word(static_cast<uint16_t>(form.size()));
  for (const std::string& condition : conditions) body.Text(condition);
  return WordRecord(0xFF87, body.Text(form).AsText());
}
std::string ByFolder(const std::string& folder) {
  return WordRecord(0xFF88, RecordBody().Dword(0).Word(static_cast<uint16_t>(folder.size())).Text(folder).AsText());
}
// No count or size is written here besides the flags; the list brings its own layout from
// TextList.
std::string UsesForm(const std::vector<std::string>& forms) {
  return WordRecord(0xFF89, RecordBody().Dword(0).Text(TextList(forms)).AsText());
}
// A leading record that is expected to add no section of its own. The cut test describes its
// records without it and still requires one section.
const std::string kHeader = ByteRecord(0x81, LongBytes(0));

// Holds a second note, design_, for the query, so that source and description lie in different
// notes: the query is read from design_ and the sections go to note_ of the base fixture.
class QueryDescription : public DescriptionTest {
 protected:
  // The base set-up has to come first, because it provides the db_ in which the note is created.
  // TearDown runs in the opposite order and closes the note before the base cleans up.
  void SetUp() override {
    DescriptionTest::SetUp();
    ASSERT_EQ(NoteCreate(db_, &design_), NOERROR);
  }
  void TearDown() override {
    NoteClose(design_);
    DescriptionTest::TearDown();
  }
  // The sections of the query's one described instance.
  Instance Describe(const std::vector<std::string>& records) {
    // Takes away the query of an earlier call, since ItemAppend adds an item and does not replace
    // one. On the first call there is nothing to delete, so the status is not checked.
    ItemDelete(design_, kSource, sizeof kSource - 1);
    // RecordList puts a two-byte type in front of the records. ItemAppend gets the type as its own
    // argument, hence the + 2 on the data and the - 2 on the size.
    const std::string value = RecordList(TYPE_QUERY, records);
    EXPECT_EQ(ItemAppend(design_, 0, kSource, sizeof kSource - 1, TYPE_QUERY, value.data() + 2,
                         static_cast<uint32_t>(value.size() - 2)),
              NOERROR);
    EXPECT_EQ(DescribeQueryTerms(design_, kSource, note_, kTarget), 0u);
    const std::vector<Instance> instances = Instances(kTarget);
    // Both no instance and several instances come back as an empty one, so a leftover target item
    // from an earlier call makes the caller's comparison fail.
    return instances.size() == 1 ? instances[0] : Instance{};
  }

  NOTEHANDLE design_ = NULLHANDLE;
};

TEST_F(QueryDescription, EachTermWritesItsTitleAndLines) {
  // Longer than the 20 bytes a title keeps of a word, so the case can show that the title is
  // shortened while the numbered line still has all 30.
  const std::string word30(30, 'w');
  const std::string first20(20, 'w');
  // A three-byte character across byte 20: the cut keeps the 18 bytes before it.
  const std::string straddling = std::string(18, 'w') + FromWideString(u"\u65e5x").GetText();
  struct Case {
    const char* what;
    std::string record;
    Section expected;
  };
  // Several cases differ in one input to show what decides the wording. Operator 7 means
  // "contains" for a field but is unknown for a date; flag 0x1 turns a field record into a date
  // term; the revision date's name, in whatever capitals, changes "created" to "modified";
  // conditions with an empty value give no line.
  const Case cases[] = {
      {"all words", TextTerm(0x4, {"alpha", "beta"}),
       {"alphaANDbeta", {"All of the words below", "1 alpha", "2 beta"}}},
      {"any word, a long first and a third word", TextTerm(0x8, {word30, "", "gamma"}),
       {first20 + "... ...", {"Any of the words below", "1 " + word30, "3 gamma"}}},
      {"a character across the cut", TextTerm(0x4, {straddling}),
       {std::string(18, 'w') + "...", {"All of the words below", "1 " + straddling}}},
      {"neither flag takes the words of any", TextTerm(0, {"a", "b"}), {"a b", {"Any of the words below", "1 a", "2 b"}}},
      {"words copied as they are", TextTerm(0x20, {"a phrase longer than twenty bytes"}),
       {"a phrase longer than twenty bytes", {"<no additional information>"}}},
      {"a field term flagged as a date", FieldTerm(0xFF83, 0x1, 8, 3, "Created", ""),
       {"Query by date created", {"Date is in the last 3 days"}}},
      {"the revision date in capitals", FieldTerm(0xFF84, 0, 8, 5, "_REVISIONDATE", ""),
       {"Query by date modified", {"Date is in the last 5 days"}}},
      {"date operator 7", FieldTerm(0xFF84, 0, 7, 0, "Due", ""), {"Query by date created", {"<unknown operator>"}}},
      {"by field", FieldTerm(0xFF83, 0, 7, 0, "Subject", "x"), {"Query by field 'Subject'", {"Field 'Subject' contains 'x'"}}},
      {"by author", FieldTerm(0xFF85, 0, 12, 0, "From", "Ann"), {"Query by author 'Ann'", {"Author does not contain 'Ann'"}}},
      {"uses two forms", UsesForm({"Memo", "Reply"}), {"Uses 'Memo,...' form", {"Memo", "Reply"}}},
      {"by form with empty values", ByForm({Condition(1, "A", 1280, ""), Condition(7, "B", 768, "")}, "Memo"),
       {"Query by Form", {"Form 'Memo'"}}},
      {"by form with a value", ByForm({Condition(12, "A", 1280, "x")}, "Memo"),
       {"Query by Form", {"Field 'A' contains 'x'", "Form 'Memo'"}}},
      {"by folder", ByFolder("Done"), {"In folder 'Done'", {"In folder 'Done'"}}},
  };
  // The cases share the fixture's two notes, so each comparison also relies on Describe having
  // replaced the result of the case before.
  for (const Case& c : cases) EXPECT_EQ(Describe({kHeader, c.record}), Instance{c.expected}) << c.what;
}

TEST_F(QueryDescription, TermsFollowOneAnotherInOneItemThatReplacesTheOldOne) {
  // Run just to leave a target item behind; its result does not matter.
  Describe({kHeader, ByFolder("Old")});
  // The 0xFF86 record between the two folders is expected to give no section and not to stop the
  // reading, so B still follows A.
  EXPECT_EQ(Describe({kHeader, ByFolder("A"), WordRecord(0xFF86, RecordBody().Dword(0).AsText()), ByFolder("B")}),
            (Instance{{"In folder 'A'", {"In folder 'A'"}}, {"In folder 'B'", {"In folder 'B'"}}}));
}

TEST_F(QueryDescription, AMissingSourceRemovesTheTarget) {
  // Fills the target first; without it the final check for an empty target would hold even if
  // nothing were removed.
  Describe({kHeader, ByFolder("Old")});
  ItemDelete(design_, kSource, sizeof kSource - 1);
  // The call reports the missing item with a nonzero status, yet the old description must be gone
  // all the same.
  EXPECT_EQ(DescribeQueryTerms(design_, kSource, note_, kTarget), 546u);
  EXPECT_TRUE(Instances(kTarget).empty());
}

// Cut short anywhere, a term is read no further than its end and keeps the lines before the
// cut, in order (a form list cut at its start reads as an empty list).
TEST_F(QueryDescription, ACutTermKeepsTheLinesItCouldRead) {
  const std::string records[] = {
      TextTerm(0x4, {"alpha", "", "gamma"}),
      TextTerm(0x20, {"phrase"}),
      FieldTerm(0xFF83, 0, 7, 0, "Subject", "x"),
      FieldTerm(0xFF85, 0, 7, 0, "From", "Ann"),
      FieldTerm(0xFF84, 0, 8, 2, "_RevisionDate", ""),
      ByForm({Condition(1, "A", 1280, "x"), Condition(1, "N", 768, std::string(8, '\0'))}, "Memo"),
      ByFolder("Done"),
      UsesForm({"Memo", "Reply"}),
  };
  for (const std::string& record : records) {
    // The uncut record gives the reference lines. The loop below stops one byte short of the full
    // size, so it covers cuts from 0 bytes up to size - 1.
    const Instance whole = Describe({record});
    ASSERT_EQ(whole.size(), 1u);
    for (size_t length = 0; length < record.size(); ++length) {
      // Read from the whole record, because a cut of 0 or 1 bytes no longer holds the two-byte
      // kind.
      const int16_t kind = static_cast<int16_t>(GetWord(record, 0));
      // The length word inside the record still states the full size, so the shortened length
      // passed here is what has to limit the reading.
      const CKRVCDRecord cut(kind, record.data(), static_cast<uint16_t>(length));
      std::unique_ptr<CQORDQuery> term;
      ASSERT_EQ(CreateQueryTerm(&cut, &term), 0u);
      std::unique_ptr<CKRVRichTextField> builder;
      ASSERT_EQ(CKRVRichTextField::Create(2000, note_, "Cut", &builder), 0u);
      term->Describe(builder.get());
      ASSERT_EQ(builder->AppendToNote(0), 0u);
      const std::vector<Instance> instances = Instances("Cut");
      // Clears the scratch item before the assertions, so the next length finds one instance and
      // not those of earlier passes as well.
      ItemDelete(note_, "Cut", 3);
      ASSERT_EQ(instances.size(), 1u);
      ASSERT_EQ(instances[0].size(), 1u);
      const std::vector<std::string>& lines = instances[0][0].lines;
      // This text stands in for a section without lines. It would not match the start of the whole
      // record's lines, so such a cut counts as having kept none.
      if (lines == std::vector<std::string>{"<no additional information>"}) continue;
      // Also guards the next check: std::equal takes its length from the first range and would run
      // past the end of the whole lines if the cut gave more.
      ASSERT_LE(lines.size(), whole[0].lines.size()) << whole[0].title << " cut at " << length;
      EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole[0].lines.begin()))
          << whole[0].title << " cut at " << length;
    }
  }
}

}  // namespace
