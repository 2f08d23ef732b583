// The field consistency check on a form with a subform and a shared field: type and flag
// differences, items without field and fields without item, the field filter, the form
// cache of a run, and the filter file.
#include <filesystem>
#include <fstream>

#include "FieldCheckFixture.h"
#include "fields/FieldFilter.h"
#include "rivov/environment.h"

namespace {

using namespace field_fixture;

// The four lists of a field result: fields missing on the document, items without field,
// differences, stored computed-for-display fields.
typedef std::vector<std::vector<std::string>> FieldLists;

// Copies into standard strings, so that the lists compare by value with the literals of the tests.
std::vector<std::string> Texts(const std::vector<CKRVString>& list) {
  std::vector<std::string> texts;
  for (const CKRVString& text : list) texts.emplace_back(text.GetText());
  return texts;
}

// No result gives an empty outer list, which differs from four empty lists. A case expecting {}
// therefore demands that the check reported nothing at all. The form name is fixed, so this helper
// serves only documents made with "Order".
FieldLists Lists(const LinkCheckResultList& results) {
  if (results.empty()) return {};
  EXPECT_EQ(results.size(), 1u);
  const LinkCheckResult& result = results.front();
  EXPECT_EQ(result.code, LINK_RESULT_FIELDS_INCONSISTENT);
  EXPECT_EQ(result.detailKind, DETAIL_KIND_FIELD);
  EXPECT_EQ(result.fields.filled, 1);
  EXPECT_STREQ(result.fields.formName.GetText(), "Order");
  return {Texts(result.fields.designFields), Texts(result.fields.documentFields), Texts(result.fields.differences),
          Texts(result.fields.storedDisplayFields)};
}

// Builds the check's whole sentence, including its trailing space, since the lists are compared
// exactly.
std::string Difference(const std::string& name, const std::string& design, const std::string& document) {
  return "The type of the field '" + name + "' is '" + design + "' on design, but '" + document + "' on document. ";
}

class FieldConsistencyTest : public FieldCheckFixture {
 protected:
  // The design notes are saved before LoadDesign; a test that adds another form calls LoadDesign
  // again.
  void SetUp() override {
    FieldCheckFixture::SetUp();
    order_ = AddDesign("Order", "", OrderBody());
    // "Note" is a number here but text on the form itself. The text item of Document matches,
    // which shows that the form's own field wins over the subform's.
    AddDesign("Extra", "U", {FieldRecord({"Note", TYPE_NUMBER}), FieldRecord({"Extra1"})});
    // The shared field is a number, while its place on the form says text. Document stores a
    // number and matches, so the type compared is the one from this note.
    AddDesign("Shared", "", {FieldRecord({"Shared", TYPE_NUMBER})}, NOTE_CLASS_FIELD);
    LoadDesign();
  }
  // "Shown", "OriginalModTime" and "$Internal" have no item in Document, yet the fully matched
  // case expects no result: a field of these kinds is not reported as missing.
  static std::vector<std::string> OrderBody() {
    return {FieldRecord({"Subject"}),
            FieldRecord({"Tags"}),
            FieldRecord({"Codes", TYPE_TEXT_LIST}),
            FieldRecord({"When", TYPE_TIME}),
            FieldRecord({"Owner", 1792}),
            FieldRecord({"Shown", TYPE_TEXT, 0x0100}),
            FieldRecord({"Total", TYPE_NUMBER}),
            FieldRecord({"OriginalModTime", TYPE_TIME}),
            FieldRecord({"$Internal"}),
            SubformHotspot("Extra"),
            FieldRecord({"Note"}),
            FieldRecord({"Shared", TYPE_TEXT, 0x0800})};
  }
  // Items matching every field, with `changes` replacing (or adding) items by name and
  // the names in `removed` left out.
  NOTEID Document(const std::vector<Item>& changes, const std::vector<std::string>& removed = {}) {
    Item owner = Text("Owner", "Ann");
    // Without these flags the item counts as plain text and differs from the authors field, as the
    // "Owner" case of the table shows.
    owner.flags |= ITEM_READWRITERS | ITEM_NAMES;
    std::vector<Item> items = {Text("Subject", "s"), Text("Tags", "t"),    List("Codes", {"a", "b"}),
                               Time("When"),         owner,                Number("Total"),
                               Text("Note", "n"),    Text("Extra1", "e"), Number("Shared")};
    for (const Item& change : changes) {
      // The old item goes first so that no name occurs twice. The comparison heeds letter case:
      // "total" does not replace "Total", which is why that case also names "Total" for removal.
      std::erase_if(items, [&](const Item& item) { return item.name == change.name; });
      items.push_back(change);
    }
    // Removal comes after the changes, so a name given in both ends up absent.
    for (const std::string& name : removed) std::erase_if(items, [&](const Item& item) { return item.name == name; });
    return AddDocument("Order", items);
  }

  NOTEID order_ = 0;
};

TEST_F(FieldConsistencyTest, ItemsAgainstTheFormAndItsParts) {
  // The number in brackets is the size of the item's value: "abc" gives "Shown (3)" and an
  // eight-byte number gives "total (8)". Two pairs of rows mark limits. A list in a text field is
  // a difference, but a single text in a list field is not. With CHECK_NO_EMPTY_FIELDS an empty
  // item of the wrong type is ignored, but an empty item without a field is still listed.
  const struct {
    const char* name;
    std::vector<Item> changes;
    std::vector<std::string> removed;
    uint32_t options;
    FieldLists lists;
  } cases[] = {
      {"every field matched, subform and shared field included", {}, {}, 0, {}},
      {"text list for a text field", {List("Tags", {"x", "y"})}, {}, 0,
       {{}, {}, {Difference("Tags", "Text", "Text (Muti-values)")}, {}}},
      {"text for a text-list field", {Text("Codes", "a")}, {}, 0, {}},
      {"number for a time field", {Number("When")}, {}, 0, {{}, {}, {Difference("When", "Time", "Number")}, {}}},
      {"authors field against plain text", {Text("Owner", "Ann")}, {}, 0,
       {{}, {}, {Difference("Owner", "Authors", "Text")}, {}}},
      {"computed for display stored", {Text("Shown", "abc")}, {}, 0, {{}, {}, {}, {"Shown (3)"}}},
      {"item without field", {Text("Stray", "abcd")}, {}, 0, {{}, {"Stray (4)"}, {}, {}}},
      {"empty item without field, NoEmptyFields", {Text("Stray", "")}, {}, CHECK_NO_EMPTY_FIELDS,
       {{}, {"Stray (0)"}, {}, {}}},
      {"empty item of the wrong type, NoEmptyFields", {Text("When", "")}, {}, CHECK_NO_EMPTY_FIELDS, {}},
      {"filtered item of any type", {Text("OriginalModTime", "x")}, {}, 0, {}},
      {"name in other letter case", {Number("total")}, {"Total"}, 0, {{"Total"}, {"total (8)"}, {}, {}}},
      {"field on subform and form: the form's", {Text("Note", "n")}, {}, 0, {}},
      {"subform and shared fields missing", {}, {"Extra1", "Shared"}, 0, {{"Extra1", "Shared"}, {}, {}, {}}},
  };
  // Every case saves a document of its own, so no row depends on an earlier one.
  for (const auto& c : cases)
    EXPECT_EQ(Lists(Run(Document(c.changes, c.removed), c.options, &NoteCheckContext::CheckFieldConsistency)), c.lists)
        << c.name;
}

TEST_F(FieldConsistencyTest, MissingFormOrSubformIsAMissingDependency) {
  // No subform "Gone" exists, and the document fills the form's only field, so the missing subform
  // is the one thing left to report.
  AddDesign("Broken", "", {SubformHotspot("Gone"), FieldRecord({"Subject"})});
  LoadDesign();
  const LinkCheckResultList broken =
      Run(AddDocument("Broken", {Text("Subject", "s")}), 0, &NoteCheckContext::CheckFieldConsistency);
  // Asserted, not just expected, because the next lines index the first result.
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].code, LINK_RESULT_MISSING_DEPENDENCY);
  EXPECT_STREQ(broken[0].statusText.GetText(),
               "Could not find Subform: Gone in database. ( Missing dependency used by Broken)");

  const LinkCheckResultList noForm =
      Run(AddDocument("Nowhere", {Text("Subject", "s")}), 0, &NoteCheckContext::CheckFieldConsistency);
  ASSERT_EQ(noForm.size(), 1u);
  EXPECT_EQ(noForm[0].code, LINK_RESULT_MISSING_DEPENDENCY);
  // Only the start of the message is pinned here, unlike the subform's full text above.
  EXPECT_NE(std::string(noForm[0].statusText.GetText()).find("Could not find Form: Nowhere in database."),
            std::string::npos);
}

TEST_F(FieldConsistencyTest, NotesWithoutFormGiveNothing) {
  // The form note stands for a note that is not a document; the other note is a document without a
  // "Form" item.
  const NOTEID design = order_;
  const NOTEID formless = AddDocument("", {Text("Stray", "x")});
  for (uint32_t options : {0u, uint32_t{CHECK_REPORT_ALL}}) {
    EXPECT_TRUE(Run(design, options, &NoteCheckContext::CheckFieldConsistency).empty()) << options;
    EXPECT_TRUE(Run(formless, options, &NoteCheckContext::CheckFieldConsistency).empty()) << options;
  }
  // Under the same option a matching document does give a passed result, so the empty answers
  // above mean that those notes were not checked at all.
  const LinkCheckResultList confirmed = Run(Document({}), CHECK_REPORT_ALL, &NoteCheckContext::CheckFieldConsistency);
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0].passed, 1);
}

TEST_F(FieldConsistencyTest, FormIsReadOncePerRun) {
  // Both documents are saved before the form changes and hold the same items, so only the form's
  // content can make their results differ.
  const NOTEID first = Document({}), second = Document({});
  LinkCheckRun run(1);
  EXPECT_TRUE(Run(first, 0, &NoteCheckContext::CheckFieldConsistency, &run).empty());
  std::vector<std::string> body = OrderBody();
  // No document has an item "Later", so a fresh reading of the form must report it as missing.
  body.push_back(FieldRecord({"Later"}));
  ReplaceBody(order_, body);
  EXPECT_TRUE(Run(second, 0, &NoteCheckContext::CheckFieldConsistency, &run).empty()) << "cached within the run";
  // The design set is not reloaded in between; the new run object alone is enough to have the
  // changed body read.
  LinkCheckRun next(1);
  EXPECT_EQ(Lists(Run(second, 0, &NoteCheckContext::CheckFieldConsistency, &next)),
            (FieldLists{{"Later"}, {}, {}, {}}))
      << "read anew by the next run";
}

class FieldFilterTest : public rivov::testkit::PlatformTest {
 protected:
  static std::filesystem::path FilterPath() {
    char dataDir[DB_PATH_SIZE] = {};
    DataDirGet(dataDir, sizeof dataDir);
    return std::filesystem::path(dataDir) / FIELD_FILTER_FILE;
  }
  static std::vector<std::string> Load() {
    FieldFilterList filter;
    LoadFieldFilter(&filter);
    return Texts(filter);
  }
};

TEST_F(FieldFilterTest, MissingFileIsMadeWithTheDefault) {
  // Removing a file that does not exist is no error here, so the test starts the same way in
  // either case.
  std::filesystem::remove(FilterPath());
  EXPECT_EQ(Load(), std::vector<std::string>{"OriginalModTime"});
  std::ifstream file(FilterPath());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[FIELDFILTER]\nOriginalModTime\n");
}

TEST_F(FieldFilterTest, EntriesAfterTheSectionAreTrimmed) {
  // The temporary stream closes at the end of the statement, so the loader finds the full text.
  // "Before" precedes the section and is dropped, as is the blank line, but "[OTHER]" does not end
  // the section and becomes an entry.
  std::ofstream(FilterPath()) << "Before\n[FIELDFILTER]\n  Alpha  \n\n[OTHER]\n\tBeta\n";
  EXPECT_EQ(Load(), (std::vector<std::string>{"Alpha", "[OTHER]", "Beta"}));
  FieldFilterList filter;
  LoadFieldFilter(&filter);
  // Lookup ignores letter case, unlike the matching of item names to fields.
  EXPECT_TRUE(FieldFilterContains(filter, CKRVString("alpha")));
  EXPECT_FALSE(FieldFilterContains(filter, CKRVString("Gamma")));
}

TEST_F(FieldFilterTest, UnreadableFileKeepsTheDefault) {
  std::filesystem::remove(FilterPath());
  std::filesystem::create_directory(FilterPath());  // can be neither read nor made
  EXPECT_EQ(Load(), std::vector<std::string>{"OriginalModTime"});
  // Clears the directory away so that later tests can write a file under this name.
  std::filesystem::remove(FilterPath());
}

}  // namespace
