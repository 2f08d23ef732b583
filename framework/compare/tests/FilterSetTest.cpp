// Compare filters: the built-in tables, "diffilter.ini" read from a test data directory
// with its edge cases, look-ups with their fallbacks, and saving then reading back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "compare/filters/BuiltinFilterTables.h"
#include "compare/filters/FilterSet.h"
#include "data_dir.h"
#include "rivov/types.h"

namespace {

// The filter file lives in the test's own data directory. A test writes it first and then calls
// Loaded(), because a set takes the file's content only at the time it is loaded.
class FilterSetTest : public rivov::testkit::PlatformTest {
 protected:
  std::string FilterPath() const { return data_dir_.File(FILTER_FILE_NAME); }
  // Binary mode writes "\r\n" exactly as given. The temporary stream closes at the end of the
  // statement, so the file is complete before anything loads it.
  void WriteFilterFile(const std::string& text) const { std::ofstream(FilterPath(), std::ios::binary) << text; }
  std::string ReadFilterFile() const {
    std::ostringstream text;
    text << std::ifstream(FilterPath()).rdbuf();
    return text.str();
  }
  // A set loaded as the process set is on its first use.
  static std::unique_ptr<FilterSet> Loaded() {
    // Each call makes a new set, so changes a test makes to one set cannot be seen in another.
    auto set = std::make_unique<FilterSet>();
    LoadFilterSet(*set);
    return set;
  }
};

// The bar after each label puts names, order and number of entries into one string to compare.
std::string Labels(const RecordFilterList& list) {
  std::string labels;
  for (const auto& entry : list) labels += std::string(entry->GetName().GetText()) + "|";
  return labels;
}

int CountExcluded(const RecordFilterList& list) {
  int excluded = 0;
  // The flag adds 0 or 1 for each entry.
  for (const auto& entry : list) excluded += entry->IsExcluded();
  return excluded;
}

TEST_F(FilterSetTest, WithoutFileTheSetIsTheBuiltInTables) {
  const auto set = Loaded();
  // These numbers pin the built-in tables: an entry added there, or a changed default, has to be
  // entered here and in the later tests that count from 141 and 23.
  EXPECT_EQ(set->m_richText.size(), 141u);
  EXPECT_EQ(CountExcluded(set->m_richText), 15);
  EXPECT_EQ(set->m_action.size(), 19u);
  EXPECT_EQ(CountExcluded(set->m_action), 1);
  EXPECT_EQ(set->m_query.size(), 10u);
  EXPECT_EQ(CountExcluded(set->m_query), 0);
  EXPECT_EQ(set->m_viewMap.size(), 18u);
  EXPECT_EQ(CountExcluded(set->m_viewMap), 1);
  // Must stop the test on failure, since front() and back() are used below.
  ASSERT_EQ(set->m_items.size(), 23u);
  for (const auto& item : set->m_items) EXPECT_TRUE(item->IsExcluded()) << item->GetName().GetText();
  EXPECT_STREQ(set->m_items.front()->GetName(), "$NOLVA*");
  EXPECT_STREQ(set->m_items.back()->GetName(), "BINDEVENTS");
  // Sorted by label in English: "Formula" first and "Uses Form" last.
  EXPECT_EQ(Labels(set->m_query),
            "Formula|Query Header|Search by Author|Search by Date (on modified or created date)|Search by Field|"
            "Search by Folder|Search by Form|Text Term|Topic|Uses Form|");
}

TEST_F(FilterSetTest, LookUpsAndTheirFallbacks) {
  const auto set = Loaded();
  const struct {
    uint16_t dataType;
    uint16_t signature;
    const char* label;  // null: no entry
  } cases[] = {
      {TYPE_ACTION, 0x0081, "Action Header"},
      {TYPE_ACTION, 0xFF84, "Formula"},
      {TYPE_QUERY, 0xFF86, "Formula"},
      {TYPE_ACTION, 0xFFB1, "Script Object Code"},  // from the rich-text list
      {TYPE_VIEWMAP_LAYOUT, 0xFF57, "Viewmap Dataset"},
      {TYPE_COMPOSITE, 0x0081, "Paragraph"},
      {TYPE_COMPOSITE, 0x1234, nullptr},
      {TYPE_LSOBJECT, 0x0081, nullptr},
  };
  for (const auto& c : cases) {
    const CDIFFCDFilterNode* entry = FindFilterEntry(*set, c.dataType, c.signature);
    // Cases that expect no entry end here, before the pointer is used.
    if (!c.label) {
      EXPECT_EQ(entry, nullptr) << c.dataType << "," << c.signature;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.dataType << "," << c.signature;
    EXPECT_STREQ(entry->GetName(), c.label);
  }
  // The two "Formula" entries share a label but belong to different lists, so switching one leaves
  // the other as it is.
  EXPECT_NE(FindFilterEntry(*set, TYPE_ACTION, 0xFF84), FindFilterEntry(*set, TYPE_QUERY, 0xFF86));
}

TEST_F(FilterSetTest, ItemFiltersMatchWithoutLetterCase) {
  const auto set = Loaded();
  const struct {
    const char* name;
    const char* filter;  // null: no filter matches
  } cases[] = {
      {"$scriptObj_Form", "$SCRIPTOBJ*"}, {"$SCRIPTOBJ", "$SCRIPTOBJ*"}, {"$NOLVAOwner", "$NOLVA*"},
      {"$ref", "$REF"},                    {"$REFS", nullptr},            {"Subject", nullptr},
  };
  for (const auto& c : cases) {
    const CDIFFFilterNode* filter = set->FindItemFilter(CKRVString(c.name));
    if (!c.filter) {
      EXPECT_EQ(filter, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(filter, nullptr) << c.name;
    EXPECT_STREQ(filter->GetName(), c.filter) << c.name;
  }
}

TEST_F(FilterSetTest, FileEntriesChangeAndExtendTheTables) {
  // A record line has four numbers, starting with data type, signature and excluded flag. An item
  // line is a name, a blank and 0 or 1. Text before the first header is skipped, and the header
  // may end in "\r\n".
  WriteFilterFile(
      "ignored before the section\n"
      "[CDFILTER]\r\n"
      "1,129,0,1\n"
      "1,4660,1,1\n"
      "19,175,1,1\n"
      "16,65409,0,0\n"
      "\n"
      "1,130\n"
      "[ITEMS]\n"
      "$NOLVAOwner 0\n"
      "MyField 1\n"
      "My* 0\n"
      "NoFlag\n"
      "BadFlag 2\n");
  const auto set = Loaded();
  // 129 is 0x0081, which the table already has, so the line changes that entry. Only its current
  // flag moves; the default stays, and ResetToDefaults goes back to it below.
  const CDIFFCDFilterNode* paragraph = FindFilterEntry(*set, TYPE_COMPOSITE, 0x0081);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_FALSE(paragraph->IsExcluded());
  EXPECT_TRUE(paragraph->IsDefaultExcluded());
  // 4660 is 0x1234, unknown to the table, so it is appended at the end with a name made from its
  // number. It accounts for the one entry above the 141 built-in ones.
  const auto& added = set->m_richText.back();
  EXPECT_EQ(added->GetSignature(), 4660);
  EXPECT_STREQ(added->GetName(), "Unrecognized (4660)");
  EXPECT_TRUE(added->IsExcluded());
  EXPECT_EQ(set->m_richText.size(), 142u);
  EXPECT_FALSE(FindFilterEntry(*set, TYPE_VIEWMAP_LAYOUT, 0x00AF)->IsExcluded());  // type 19 lines are ignored
  // 65409 is 0xFF81 and needs all 16 bits; read as a signed number it would not be found under
  // this signature.
  EXPECT_FALSE(FindFilterEntry(*set, TYPE_ACTION, 0xFF81) == nullptr);             // 65409 appended unsigned
  EXPECT_EQ(FindFilterEntry(*set, TYPE_COMPOSITE, 0x0082), nullptr);                // fewer than four numbers
  // 23 built-in filters and two new ones, "MyField" and "My*". The lines without a flag, or with
  // the flag 2, add nothing.
  ASSERT_EQ(set->m_items.size(), 25u);
  // "$NOLVAOwner 0" is matched against the filters in the set first; it hits the prefix filter and
  // switches that one.
  EXPECT_FALSE(set->m_items[0]->IsExcluded());  // "$NOLVA*" switched off, no entry added
  EXPECT_STREQ(set->m_items[23]->GetName(), "MyField");
  EXPECT_TRUE(set->m_items[23]->IsExcluded());
  EXPECT_STREQ(set->m_items[24]->GetName(), "My*");
  // "myother" can only be caught by the prefix filter, and without regard to letter case.
  EXPECT_TRUE(set->FindItemFilter(CKRVString("myother")) == set->m_items[24].get());

  // A reset restores the flags and also drops the entries that came from the file.
  set->ResetToDefaults();
  EXPECT_TRUE(FindFilterEntry(*set, TYPE_COMPOSITE, 0x0081)->IsExcluded());
  EXPECT_EQ(set->m_richText.size(), 141u);
  EXPECT_EQ(set->m_items.size(), 23u);
}

TEST_F(FilterSetTest, HeadersMustMatchExactly) {
  // The first text has its header in small letters, the second has none. In both, the item line
  // under a correct [ITEMS] is ignored as well, so nothing counts until [CDFILTER] has been found.
  for (const char* text : {"[cdfilter]\n1,129,0,1\n[ITEMS]\nMyField 1\n", "[ITEMS]\nMyField 1\n"}) {
    WriteFilterFile(text);
    const auto set = Loaded();
    EXPECT_TRUE(FindFilterEntry(*set, TYPE_COMPOSITE, 0x0081)->IsExcluded()) << text;
    EXPECT_EQ(set->m_items.size(), 23u) << text;
  }
}

TEST_F(FilterSetTest, ALineTooLongEndsTheReading) {
  WriteFilterFile("[CDFILTER]\n[ITEMS]\n" + std::string(300, 'L') + " 1\nAfter 1\n");
  const auto set = Loaded();
  ASSERT_EQ(set->m_items.size(), 23u);  // the cut line has no flag left; nothing after it is read
}

TEST_F(FilterSetTest, SavedSetReadsBackTheSame) {
  // Covers a changed entry, entries unknown to the table in two lists (65410 is 0xFF82), a
  // switched prefix filter and a new one.
  WriteFilterFile("[CDFILTER]\n1,129,0,1\n1,4660,1,0\n15,65410,1,0\n[ITEMS]\n$NOLVAOwner 0\nMyField* 1\n");
  const auto set = Loaded();
  ASSERT_TRUE(SaveFilterSet(*set));
  const std::string text = ReadFilterFile();
  EXPECT_EQ(text.rfind("[CDFILTER]\n1,", 0), 0u);
  EXPECT_NE(text.find("\n1,129,0,1\n"), std::string::npos);
  EXPECT_NE(text.find("\n1,4660,1,0\n"), std::string::npos);
  // The switched filter is saved under its own name, "$NOLVA*", not under the item name used in
  // the file that was read.
  EXPECT_NE(text.find("\n[ITEMS]\n$NOLVA* 0\n$SCRIPTOBJ* 1\n"), std::string::npos);
  // The lists are written in a fixed order that does not follow the type numbers: 16, 18, then 15.
  EXPECT_LT(text.find("\n16,"), text.find("\n18,"));
  EXPECT_LT(text.find("\n18,"), text.find("\n15,"));
  // Loading the saved file and formatting it again must give the same text, which covers every
  // entry and its order.
  EXPECT_EQ(FilterFileText(*Loaded()), FilterFileText(*set));
  // Nothing is left beside the file.
  int files = 0;
  // Counts the names that start with "dif". The filter file is one of them, so a total of 1 means
  // no temporary file of that prefix remains.
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_.path()))
    files += entry.path().filename().string().rfind("dif", 0) == 0;
  EXPECT_EQ(files, 1);
}

TEST_F(FilterSetTest, AFailedSaveAnswersFalseAndLeavesNoTemporaryFile) {
  std::filesystem::create_directory(FilterPath());  // the rename over it fails
  // Loading still works with a directory in the file's place, so the false answer comes from the
  // save.
  EXPECT_FALSE(SaveFilterSet(*Loaded()));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_.path()))
    files += entry.path().filename().string().rfind("dif", 0) == 0;
  // The one match is the directory created above.
  EXPECT_EQ(files, 1);
}

TEST_F(FilterSetTest, CopiesShareNoEntries) {
  const auto set = Loaded();
  FilterSet copy(*set);
  // The flag is inverted rather than set, so the check below holds whatever the entry's default
  // is.
  copy.m_richText.front()->SetExcluded(!set->m_richText.front()->IsExcluded());
  copy.m_items.front()->SetExcluded(false);
  EXPECT_NE(copy.m_richText.front()->IsExcluded(), set->m_richText.front()->IsExcluded());
  EXPECT_TRUE(set->m_items.front()->IsExcluded());
  // The copy has to keep the entry's real class; as a plain filter node it would no longer match
  // by prefix.
  EXPECT_NE(dynamic_cast<CDIFFPrefixFilterNode*>(copy.m_items.front().get()), nullptr);
  FilterSet edited(*set);
  edited.m_query.front()->SetExcluded(true);
  // The items are emptied to show that AssignRecordFilters takes over the record lists only: the
  // set still has its 23 at the end.
  edited.m_items.clear();
  set->AssignRecordFilters(edited);
  EXPECT_TRUE(set->m_query.front()->IsExcluded());
  // Compares the pointers: the entries are copied, so later edits to `edited` do not reach the
  // set.
  EXPECT_NE(set->m_query.front(), edited.m_query.front());
  EXPECT_EQ(set->m_items.size(), 23u);
}

}  // namespace
