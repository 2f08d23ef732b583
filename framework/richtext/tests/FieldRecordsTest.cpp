// The field record's rewrite: which parts are offered under which labels, lengths after
// replacements, keyword values as formula or list, the path test, and the renaming of the
// field's items in the note on the path.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "richtext/records/RecordClasses.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// Parts left empty get a length of 0 and add no data. The name has a default because the tests
// look for "Total".
struct FieldParts {
  uint16_t flags = 0;
  std::string defaultValue, translation, validation, name = "Total", description, textValues;
};

// A field record of the current layout holding `parts`.
std::string FieldRecord(const FieldParts& p) {
  // Offsets here count from behind the four-byte header that WordRecord adds. In the finished
  // record they are 4 higher, so the description's length at 28 is found at 32, and that of the
  // text values at 34.
  std::string fixed(32, '\0');
  PutWord(fixed, 0, p.flags);
  PutWord(fixed, 14, 0x0A01);  // font id
  const std::pair<size_t, const std::string*> lengths[] = {{18, &p.defaultValue}, {20, &p.translation},
                                                           {24, &p.validation},   {26, &p.name},
                                                           {28, &p.description},  {30, &p.textValues}};
  for (const auto& [offset, part] : lengths) PutWord(fixed, offset, static_cast<uint16_t>(part->size()));
  return WordRecord(0xFF8A, fixed + p.defaultValue + p.translation + p.validation + p.name + p.description +
                                p.textValues);
}

// The count comes first, then a length for each entry, then the texts without separators. {"One",
// "Two"} gives the words 2, 3 and 3 and then "OneTwo", 12 bytes in all.
std::string TextList(const std::vector<std::string>& entries) {
  std::string list(2 + 2 * entries.size(), '\0');
  PutWord(list, 0, static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) PutWord(list, 2 + 2 * i, static_cast<uint16_t>(entries[i].size()));
  for (const std::string& entry : entries) list += entry;
  return list;
}

// Replaces the parts named in `replacements`, keeps the others, and notes every offer.
struct Replacer {
  std::map<std::string, std::string> replacements;
  std::vector<OfferedPart> parts;

  static KRVSTATUS Callback(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, void* userData) {
    auto* self = static_cast<Replacer*>(userData);
    self->parts.push_back(DescribePart(kind, text, length, flags, path));
    // The lookup goes by the offered text, not by the label, so two parts with equal text get the
    // same replacement. A part without an entry is written back as it came, which is why an empty
    // map reproduces the input.
    const auto found = self->replacements.find(self->parts.back().text);
    const std::string& bytes = found == self->replacements.end() ? self->parts.back().text : found->second;
    return out->AppendBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
};

class FieldRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }

  // The output is returned whatever the status, and the status is checked here against `expected`,
  // so callers state a failure they want instead of testing for it themselves.
  std::string Rewrite(const std::string& input, uint32_t flags, Replacer* replacer, CKRVLocationPath* path = nullptr,
                      KRVSTATUS expected = 0) {
    auto record = MakeRecord(1, input);
    out_.SetUsed(0);
    EXPECT_EQ(record->Rewrite(flags, &out_, path, Replacer::Callback, replacer), expected);
    return Bytes(out_);
  }

  CKRVGrowBuffer out_;
};

FieldParts FullField() {
  FieldParts p;
  p.flags = 0x0002;
  p.defaultValue = "@Sum(0)";
  p.translation = "@Trim";
  p.validation = "@True";
  p.description = "The total";
  p.textValues = TextList({"One", "Two"});
  return p;
}

TEST_F(FieldRecords, PartsAreOfferedInOrderUnderTheirLabels) {
  Replacer replacer;
  CKRVLocationPath path;
  path.Push(7, "Body");
  const std::string input = FieldRecord(FullField());
  // 0x0007 combines the three kinds: 1 for formulas, 2 for text and 4 for names. Nothing is
  // replaced, so the output has to equal the input.
  EXPECT_EQ(Rewrite(input, 0x0007, &replacer, &path), input);
  // Every place sits directly under "Body", so a part's label must be off the path before the next
  // part is offered. The two keywords are offered singly but share one label.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"@Sum(0)", "Body\\Default Value"}, {"@Trim", "Body\\Input Translation"},
      {"@True", "Body\\Input Validation"}, {"Total", "Body\\Name"},
      {"The total", "Body\\Help description"}, {"One", "Body\\Keyword Values"},
      {"Two", "Body\\Keyword Values"}};
  ASSERT_EQ(replacer.parts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(replacer.parts[i].text, expected[i].first);
    EXPECT_EQ(replacer.parts[i].place, expected[i].second);
  }
  EXPECT_EQ(replacer.parts[3].kind, TEXT_PART_NAME);
}

TEST_F(FieldRecords, LengthsFollowLongerAndShorterReplacements) {
  for (const std::string& replacement : {std::string("S"), std::string("A far longer replacement text")}) {
    SCOPED_TRACE(replacement);
    Replacer replacer{{{"@Trim", replacement}, {"Total", replacement}, {"The total", replacement},
                       {"Two", replacement}}, {}};
    FieldParts expected = FullField();
    expected.translation = expected.name = expected.description = replacement;
    // Replacing one keyword changes three lengths: the entry's, the list's and the record's. With
    // "S" the list shrinks from 12 to 10 bytes and its entry lengths become 3 and 1.
    expected.textValues = TextList({"One", replacement});
    EXPECT_EQ(Rewrite(FieldRecord(FullField()), 0x0007, &replacer), FieldRecord(expected));
  }
}

TEST_F(FieldRecords, FindOnlyAndNameOnlyFields) {
  Replacer replacer{{{"@Trim", "x"}, {"Total", "Sum"}, {"The total", "y"}, {"One", "z"}}, {}};
  const std::string input = FieldRecord(FullField());
  EXPECT_EQ(Rewrite(input, 0x8007, &replacer), input);
  // Find-only still makes all seven offers; it is the replacements that are ignored.
  EXPECT_EQ(replacer.parts.size(), 7u);

  FieldParts nameOnly = FullField();
  nameOnly.flags |= FIELD_NAME_ONLY;
  replacer.parts.clear();
  FieldParts expected = nameOnly;
  expected.name = "Sum";
  // Of the parts in the map, the name alone is offered and replaced for this field, so the
  // translation, description and keywords are carried over unchanged. "Sum" for "Total" makes the
  // record two bytes shorter.
  EXPECT_EQ(Rewrite(FieldRecord(nameOnly), 0x0807, &replacer), FieldRecord(expected));
  ASSERT_EQ(replacer.parts.size(), 1u);
  EXPECT_EQ(replacer.parts[0].text, "Total");
}

TEST_F(FieldRecords, KeywordValuesAsFormulaOrList) {
  FieldParts computed = FullField();
  // Two zero bytes, a list count of 0, stand in front of the formula and tell it from a real list.
  // They are kept on output, so the values grow from 2 + 9 to 2 + 12 bytes.
  computed.textValues = std::string(2, '\0') + "@DbColumn";
  Replacer replacer{{{"@DbColumn", "@DbLookup(1)"}}, {}};
  FieldParts expected = computed;
  expected.textValues = std::string(2, '\0') + "@DbLookup(1)";
  EXPECT_EQ(Rewrite(FieldRecord(computed), 0x0001, &replacer), FieldRecord(expected));
  // The default value, translation and validation come first, then the keyword formula at index 3.
  // Flag 0x0001 leaves out the name and the description.
  ASSERT_EQ(replacer.parts.size(), 4u);
  EXPECT_EQ(replacer.parts[3].kind, TEXT_PART_FORMULA);

  replacer.parts.clear();
  // With 0x0800 the list is offered as one part, count and lengths included, where 0x0007 above
  // offers its entries one by one.
  Rewrite(FieldRecord(FullField()), 0x0802, &replacer);
  ASSERT_EQ(replacer.parts.size(), 2u);  // the description, then the whole list
  EXPECT_EQ(replacer.parts[1].kind, TEXT_PART_TEXT_LIST);
  EXPECT_EQ(replacer.parts[1].text, TextList({"One", "Two"}));
}

TEST_F(FieldRecords, PathKeepsTheEntryThatNamesTheField) {
  // Depth 2 means that the entry stayed, 1 that it was dropped. An entry with code 4 is compared
  // with the field's name without regard to case, so "TOTAL" matches "Total". For a section, an
  // entry with code 9 is compared with the description, so the field's own name does not match
  // there.
  const struct {
    const char* name;
    uint16_t flags;
    const char* entryName;
    int32_t entryCode;
    size_t depth;
  } cases[] = {
      {"its own field", 0, "TOTAL", 4, 2},
      {"another field", 0, "Other", 4, 1},
      {"its own section", FIELD_SECTION, "The total", 9, 2},
      {"a section of another description", FIELD_SECTION, "Total", 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldParts field = FullField();
    // The flags are assigned, not added, so FullField's 0x0002 does not take part.
    field.flags = c.flags;
    CKRVLocationPath path;
    path.Push(7, "Body");
    path.Push(c.entryCode, c.entryName);
    path.MarkTopTransient();
    Replacer replacer;
    Rewrite(FieldRecord(field), 0x0004, &replacer, &path);
    EXPECT_EQ(path.GetDepth(), c.depth);
  }
}

TEST_F(FieldRecords, PartsPastTheRecordAreRefused) {
  std::string input = FieldRecord(FullField());
  // The record has 79 bytes, so 400 cannot fit. Unlike the extension records, which are copied
  // unchanged in this case, the field record fails with MSG_BAD_FORMULA, and it does so before
  // offering the parts that do fit.
  PutWord(input, 32, 400);  // the description runs past the record
  Replacer replacer;
  Rewrite(input, 0x0007, &replacer, nullptr, MSG_BAD_FORMULA);
  EXPECT_TRUE(replacer.parts.empty());
}

TEST_F(FieldRecords, OlderLayoutIsRewrittenInTheCurrentOne) {
  const std::string current = FieldRecord(FullField());
  FieldParts noValues = FullField();
  noValues.textValues.clear();
  std::string older = FieldRecord(noValues);
  // The older fixed part ends before the length of the text values. Cutting the word at 34 gives
  // that layout, with 65 bytes instead of 67, and the signature and total are then set to match.
  // No text values are used because the older form has no length for them.
  older.erase(34, 2);
  PutWord(older, 0, 0xFF84);
  PutWord(older, 2, static_cast<uint16_t>(older.size()));
  Replacer replacer;
  // The output carries the current signature and has the missing length word back, with the value
  // 0.
  EXPECT_EQ(Rewrite(older, 0x0007, &replacer), FieldRecord(noValues));
}

bool HasItem(NOTEHANDLE note, const char* name) {
  BLOCKID item;
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), &item, nullptr, nullptr, nullptr) == NOERROR;
}

TEST_F(FieldRecords, RenamedFieldTakesItsItemsAlong) {
  const DBHANDLE db = rivov::testkit::CreateDatabase("fields.nsf");
  ASSERT_NE(db, NULLHANDLE);
  // A new name takes the place of the old one inside both item names: "$$Total" becomes "$$Sum"
  // and "$Total_O" becomes "$Sum_O". "TOTAL" differs in case alone, which does not count as a
  // rename.
  const struct {
    const char* newName;
    const char* renamed;  // null: nothing renamed
    const char* renamedOld;
  } cases[] = {{"Sum", "$$Sum", "$Sum_O"}, {"TOTAL", nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName);
    NOTEHANDLE note = NULLHANDLE;
    // Each case needs a new note, since the first one renames the items the second one looks for.
    ASSERT_EQ(NoteCreate(db, &note), NOERROR);
    ASSERT_EQ(ItemSetText(note, "$$Total", "x", 1), NOERROR);
    ASSERT_EQ(ItemSetText(note, "$Total_O", "y", 1), NOERROR);
    CKRVLocationPath path;
    // The record gets no note of its own; it reaches the items through the note on the path.
    path.SetNote(note);
    Replacer replacer{{{"Total", c.newName}}, {}};
    Rewrite(FieldRecord(FullField()), 0x0004, &replacer, &path);
    EXPECT_EQ(HasItem(note, "$$Total"), c.renamed == nullptr);
    EXPECT_EQ(HasItem(note, "$Total_O"), c.renamed == nullptr);
    if (c.renamed) {
      EXPECT_TRUE(HasItem(note, c.renamed));
      EXPECT_TRUE(HasItem(note, c.renamedOld));
    }
    // The note is closed before its database, which stays open for the next case.
    NoteClose(note);
  }
  DbClose(db);
}

}  // namespace
