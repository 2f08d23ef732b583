// Lookup mode: @DbLookup and @DbColumn read a real view of a fixture database through the
// platform's collections, and the values they read name design elements.
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/ods.h"

namespace {

using Names = std::vector<std::string>;

class FormulaLookup : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("apps/lookup.nsf");
    // "k2" is saved before "k1", so the order of creation differs from the order of the sorted
    // view; a column read that starts with FormOne shows that the view's order was used.
    AddDocument("k2", "FormTwo");
    AddDocument("k1", "FormOne");
    AddView("Targets");
  }
  void TearDown() override { DbClose(db_); }

  // A failed ASSERT leaves this helper but not the test that called it, so a later lookup may fail
  // as a consequence.
  void AddDocument(const std::string& key, const std::string& target) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    ItemSetText(note, "Form", "Doc", 3);
    ItemSetText(note, "Key", key.data(), static_cast<uint16_t>(key.size()));
    ItemSetText(note, "Target", target.data(), static_cast<uint16_t>(target.size()));
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // A view of every "Doc" document: a sorted column of Key, then a column of Target.
  void AddView(const std::string& title) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    uint16_t noteClass = NOTE_CLASS_VIEW;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    ItemSetText(note, "$TITLE", title.data(), static_cast<uint16_t>(title.size()));
    const Bytes selection = CompileFormula("SELECT Form = \"Doc\"");
    ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, selection.data(), static_cast<uint32_t>(selection.size()));
    // The order of these columns matters to the tests: number 2 and the name "Target" must lead to
    // the same column.
    const Bytes format = ViewFormat({{"Key", 0x0001}, {"Target", 0}});
    ItemAppend(note, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(), static_cast<uint32_t>(format.size()));
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // Lays out a fixed table head, then one fixed-size entry for each column, then the names back to
  // back without separators. For Key and Target the last part reads "KeyTarget", and the lengths 3
  // and 6 in the entries divide it.
  static Bytes ViewFormat(const std::vector<std::pair<std::string, uint16_t>>& columns) {
    // The sizes come from the platform's stored format and not from sizeof, since padding in
    // memory could shift the entries.
    const size_t table = OdsLength(ODS_VIEW_TABLE_FORMAT), column = OdsLength(ODS_VIEW_COLUMN_FORMAT);
    Bytes out(table + columns.size() * column, 0);
    PutWordAt(out, 2, static_cast<uint16_t>(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
      PutWordAt(out, table + i * column + 2, columns[i].second);
      PutWordAt(out, table + i * column + 4, static_cast<uint16_t>(columns[i].first.size()));
      // Names are appended behind the space reserved for all entries, so the entry offsets stay
      // right while the buffer grows.
      out.insert(out.end(), columns[i].first.begin(), columns[i].first.end());
    }
    return out;
  }

  // A fresh collector for each call keeps settings from carrying over between formulas.
  Names Collect(const char* formula, uint8_t lookupMode = 1) {
    ReferenceCollector collector;
    collector.database = db_;
    collector.lookupMode = lookupMode;
    return CollectReferences(formula, collector);
  }

  DBHANDLE db_ = NULLHANDLE;
};

}  // namespace

TEST_F(FormulaLookup, ALookupReadsTheViewAndItsValueNamesTheElement) {
  EXPECT_EQ(Collect("@Command([FormOpen]; @DbLookup(\"\"; \"\"; \"Targets\"; \"k1\"; \"Target\"))"),
            (Names{"23:FormOne"}));
  EXPECT_EQ(Collect("@Command([FormOpen]; @DbLookup(\"\"; \"\"; \"Targets\"; \"k2\"; 2))"), (Names{"23:FormTwo"}));
  // The column yields FormOne and FormTwo, but a command takes the first entry of a list as its
  // name.
  EXPECT_EQ(Collect("@Command([FormOpen]; @DbColumn(\"\"; \"\"; \"Targets\"; 2))"), (Names{"23:FormOne"}));
  // Naming the examined database by its path leads to the same view as leaving the argument empty.
  EXPECT_EQ(Collect("@Command([FormOpen]; @DbLookup(\"\"; \"apps/lookup.nsf\"; \"Targets\"; \"k2\"; \"Target\"))"),
            (Names{"23:FormTwo"}));
}

TEST_F(FormulaLookup, LookupsThatFindNothingNameNothing) {
  // The failures in turn: a key without a document, a view that does not exist, a database that
  // does not exist, and a first argument other than the empty one. None may fall back to naming
  // the view or stop collection with a stray reference.
  for (const char* formula : {"@Command([FormOpen]; @DbLookup(\"\"; \"\"; \"Targets\"; \"none\"; \"Target\"))",
                              "@Command([FormOpen]; @DbLookup(\"\"; \"\"; \"Missing\"; \"k1\"; \"Target\"))",
                              "@Command([FormOpen]; @DbLookup(\"\"; \"missing.nsf\"; \"Targets\"; \"k1\"; \"Target\"))",
                              "@Command([FormOpen]; @DbLookup(\"Other\"; \"\"; \"Targets\"; \"k1\"; \"Target\"))"})
    EXPECT_EQ(Collect(formula), Names{}) << formula;
}

TEST_F(FormulaLookup, OutsideLookupModeTheViewIsNamed) {
  // Without lookup mode the lookup is not run, so the view it would read is the reference and
  // FormOpen gets no name to add.
  EXPECT_EQ(Collect("@Command([FormOpen]; @DbLookup(\"\"; \"\"; \"Targets\"; \"k1\"; \"Target\"))", 0),
            (Names{"3:Targets"}));
  // The same formula gives a reference in one mode and nothing in the other, so the mode decides
  // whether a document name is recorded.
  EXPECT_EQ(Collect("@Command([DocumentOpen]; 1; \"Doc\")", 0), Names{});
  EXPECT_EQ(Collect("@Command([DocumentOpen]; 1; \"Doc\")", 1), (Names{"15:Doc"}));
  EXPECT_EQ(Collect("@DocumentUrl(\"Link\")", 1), (Names{"29:Link"}));
}
