// Field extensions, embedded elements and action extensions: every part offered in order
// under its label, lengths after longer and shorter replacements, find-only output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "RecordRewriteSupport.h"
#include "data_dir.h"
#include "richtext/records/RecordClasses.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

namespace {

// A part: where its length stands in the fixed part, its bytes, and how it is offered.
struct Part {
  uint16_t lengthAt;
  std::string bytes;
  int32_t kind;       // as the callback sees it (with flags 0x0003)
  std::string label;  // the path's last word
};

struct Case {
  const char* name;
  uint16_t signature;
  // Size of the fixed part in bytes. The offsets in `words` and in the parts' lengthAt count from
  // its start and must lie inside it.
  size_t fixedLength;
  std::vector<std::pair<uint16_t, uint16_t>> words;  // other words of the fixed part
  std::string leading;                               // data before the parts
  std::vector<Part> parts;
};

// The part bytes come in separately from the case, so one layout yields both the input and the
// expected output. For the field hint, "Type here" gives 9 at offset 4 and 23 at offset 2;
// replaced by "x" these become 1 and 15. `partBytes` needs an entry for each part of the case.
std::string Build(const Case& c, const std::vector<std::string>& partBytes) {
  std::string fixed(c.fixedLength, '\0');
  PutWord(fixed, 0, c.signature);
  for (const auto& [offset, value] : c.words) PutWord(fixed, offset, value);
  std::string body = c.leading;
  // Data follows the order of the parts, not that of their length words: the second extension has
  // its lengths at 76, 78, 43 and 45, and its texts in that same sequence.
  for (size_t i = 0; i < c.parts.size(); ++i) {
    PutWord(fixed, c.parts[i].lengthAt, static_cast<uint16_t>(partBytes[i].size()));
    body += partBytes[i];
  }
  std::string record = fixed + body;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

std::vector<std::string> Original(const Case& c) {
  std::vector<std::string> bytes;
  for (const Part& part : c.parts) bytes.push_back(part.bytes);
  return bytes;
}

// The order matters to the tests below: the dialog list is fetched as index 7 and the group
// schedule as the last entry, so a new case must not shift either of them.
std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"calendar", 0xFF5D, 62, {}, "", {{8, "_top", 2, "Target frame"}}},
      {"edit control", 0xFFFF, 64, {}, "", {{8, "Editor1", 2, "Name"}}},
      {"action extension", 0xFF5E, 28, {}, "", {{8, "@True", 1, "Control Formula"}, {10, "\"Go\"", 1, "Label Formula"},
                                                 {12, "@False", 1, "Parent Formula"},
                                                 {14, "act1", 2, "Composite Action ID Name"}}},
      {"field hint", 0xFFE9, 14, {}, "", {{4, "Type here", 2, "Field Hint Text"}}},
      {"light help", 0xFFE9, 14, {{6, 1}}, "", {{4, "Type here", 2, "Richtext Light Help Text"}}},
      {"data connection", 0xFF6D, 28, {}, "", {{6, "EXT", 2, "External Field Name"}, {8, "META", 2, "Metadata Object Name"},
                                               {10, "DCR", 2, "Data Connection Resource Name"}}},
      // The decimal symbol (3 bytes) and the first date separator (1 byte) come first.
      {"second extension", 0xFFFE, 80, {{6, 3}, {60, 1}}, "abcd", {{76, "@On", 1, "Input Enabled Formula"},
                                                                   {78, "@Group", 1, "Contact List Group Label"},
                                                                   {43, "txt", 2, ""},
                                                                   {45, "@F", 1, ""}}},
      {"dialog list", 0xFFB0, 20, {}, "", {{14, "names.nsf", 2, "View dialog: Database"},
                                           {16, "People", 2, "View dialog: View"}}},
  };
  // The group schedule: title flags 5 make the top and bottom titles formulas.
  Case schedule{"group schedule", 0xFF69, 158, {{34, 5}}, "", {}};
  const char* labels[] = {"Optional People Items", "Required Rooms Items", "Optional Rooms Items",
                          "Required Resources Items", "Optional Resources Items", "Interval Start Time",
                          "Interval End Time", "Schedule Name", "Top Title", "Middle Title", "Bottom Title",
                          "OnIntervalChange()", "Detail Items", "Display Detail Form", "Suggestions Available"};
  // The length words run from offset 4 for i = 0 to offset 32 for i = 14, ending right before the
  // title flags at 34. The bound must match the number of labels.
  for (uint16_t i = 0; i < 15; ++i) {
    // Index 7, the schedule name, and index 9, the middle title, are plain text; the top and
    // bottom titles at 8 and 10 count as formulas because of the title flags.
    const int32_t kind = (i == 7 || i == 9) ? 2 : 1;
    schedule.parts.push_back({static_cast<uint16_t>(4 + 2 * i), "P" + std::to_string(i), kind, labels[i]});
  }
  cases.push_back(schedule);
  return cases;
}

class ExtensionRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  CKRVGrowBuffer out_;
};

// "Body\Name" gives "Name"; a place without a backslash gives an empty string.
std::string LastWord(const std::string& place) {
  const size_t slash = place.rfind('\\');
  return slash == std::string::npos ? "" : place.substr(slash + 1);
}

TEST_F(ExtensionRecords, PartsAreOfferedInOrderAndLengthsFollow) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string input = Build(c, Original(c));
    // The record is made once and rewritten with both replacements, so a rewrite must not change
    // the bytes the record holds: the second pass still expects the original texts to be offered.
    auto record = MakeRecord(1, input);
    for (const std::string& replacement : {std::string("x"), std::string("a much longer replacement")}) {
      CKRVLocationPath path;
      path.Push(7, "Body");
      PartRecorder recorder{replacement, {}};
      out_.SetUsed(0);
      ASSERT_EQ(record->Rewrite(0x0003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
      ASSERT_EQ(recorder.parts.size(), c.parts.size());
      for (size_t i = 0; i < c.parts.size(); ++i) {
        EXPECT_EQ(recorder.parts[i].text, c.parts[i].bytes);
        EXPECT_EQ(recorder.parts[i].kind, c.parts[i].kind);
        // An empty label in a case means that the place is not checked; two parts of the second
        // extension use this.
        if (!c.parts[i].label.empty()) {
          EXPECT_EQ(LastWord(recorder.parts[i].place), c.parts[i].label);
        }
      }
      // The expected record is built afresh, so the part lengths and the total are checked
      // together. The dialog list starts at 20 + 9 + 6 = 35 bytes, shrinks to 22 with two one-byte
      // parts and grows to 70 with two of 25 bytes.
      EXPECT_EQ(Bytes(out_), Build(c, std::vector<std::string>(c.parts.size(), replacement)));
    }
  }
}

TEST_F(ExtensionRecords, FindOnlyGivesTheInput) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string input = Build(c, Original(c));
    auto record = MakeRecord(1, input);
    PartRecorder recorder{"changed", {}};
    out_.SetUsed(0);
    // 0x8000 on top of the kinds makes the pass find-only: the callback supplies "changed", yet
    // the output must equal the input. The null path shows that a location is optional.
    ASSERT_EQ(record->Rewrite(0x8003, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
  }
}

TEST_F(ExtensionRecords, LengthsPastTheRecordAreCopiedUnchanged) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::string input = Build(c, Original(c));
    // 500 exceeds the size of every case; the group schedule, the largest, has 193 bytes. It is
    // the last part that is damaged, so the parts before it still fit.
    PutWord(input, c.parts.back().lengthAt, 500);
    // The capture starts before the record is made, so it also catches a line logged while the
    // record is being set up.
    LogCapture log;
    auto record = MakeRecord(1, input);
    PartRecorder recorder{"changed", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0003, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    // Not even the intact parts in front are offered, so the lengths have to be checked together
    // before the first callback.
    EXPECT_TRUE(recorder.parts.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(ExtensionRecords, GroupScheduleKeepsOnlyItsOwnEntry) {
  Case schedule = Cases().back();
  auto record = MakeRecord(1, Build(schedule, Original(schedule)));
  for (int32_t code : {31, 2}) {
    CKRVLocationPath path;
    path.Push(7, "Body");
    path.Push(code, "");
    path.MarkTopTransient();
    PartRecorder recorder;
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    // An entry with code 31 belongs to the schedule and stays, giving depth 2; one with code 2 is
    // dropped, leaving "Body". The labels pushed for the parts must be gone in both cases.
    EXPECT_EQ(path.GetDepth(), code == 31 ? 2u : 1u);
  }
}

std::string Compiled(const char* text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text, static_cast<uint16_t>(std::strlen(text)), nullptr, 0, &handle, &length, nullptr,
                           nullptr, nullptr),
            NOERROR);
  // The length is passed along because compiled code may contain zero bytes, and the copy has to
  // be taken before the block is unlocked and freed.
  std::string bytes(static_cast<const char*>(MemLock(handle)), length);
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

TEST_F(ExtensionRecords, DialogListHtmlAttributesAreOfferedWhenTheyAreAFormula) {
  Case dialog = Cases()[7];
  // Word 8 is set for this test alone, whose records carry an attribute block behind the two view
  // names.
  dialog.words.push_back({8, 0x0002});
  const std::string formula = Compiled("\"class\"");
  const struct {
    const char* name;
    uint16_t type;
    std::string bytes;
    bool offered;
  } cases[] = {{"formula", 0, formula, true}, {"damaged formula", 0, "\xFF\xFF\xFF\xFF", false},
               {"not a formula", 1, formula, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The block begins with its own four-byte header, the byte count at 0 and the type at 2,
    // followed by the bytes themselves.
    std::string attributes(4, '\0');
    PutWord(attributes, 0, static_cast<uint16_t>(c.bytes.size()));
    PutWord(attributes, 2, c.type);
    std::string input = Build(dialog, Original(dialog)) + attributes + c.bytes;
    // Build() has already stored a total without the attributes, so it is written again once they
    // are appended.
    PutWord(input, 2, static_cast<uint16_t>(input.size()));
    auto record = MakeRecord(1, input);
    PartRecorder recorder{"cls", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0001, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    // Flag 0x0001 asks for formulas, so the database and view names are not offered and the count
    // reflects the attributes alone. Damaged code and a type other than 0 give no offer and leave
    // the record as it was.
    EXPECT_EQ(recorder.parts.size(), c.offered ? 1u : 0u);
    std::string expected = input;
    if (c.offered) {
      // The explicit length of 4 keeps the zero bytes of the literal. The header now says 3 bytes
      // for "cls" with type still 0, and the whole record has 35 + 4 + 3 = 42 bytes.
      expected = Build(dialog, Original(dialog)) + std::string("\x03\x00\x00\x00", 4) + "cls";
      PutWord(expected, 2, static_cast<uint16_t>(expected.size()));
    }
    EXPECT_EQ(Bytes(out_), expected);
  }
}

// A text-property record with its two fields.
std::string TextProperty(const std::string& name, const std::string& code) {
  // The name has 128 bytes from offset 4 and the code 8 bytes from offset 132. replace()
  // overwrites as many bytes as it inserts, so the record stays at 156 bytes and the rest of a
  // field stays zero.
  std::string record(156, '\0');
  PutWord(record, 0, 0xFF80);
  PutWord(record, 2, 156);
  record.replace(4, name.size(), name);
  record.replace(132, code.size(), code);
  return record;
}

TEST_F(ExtensionRecords, TextPropertyKeepsItsLengthAndItsNuls) {
  const std::string input = TextProperty("Arial", "en");
  const std::string cutLong = std::string(126, 'a') + "\x01\x82" + "more";  // a two-byte character at 126
  // A field keeps one byte for its closing NUL, so 200 letters are cut to 127 in the name and to 7
  // in the code. In cutLong the two-byte character takes bytes 126 and 127; a cut at 127 would
  // split it, so the name ends after 126 letters.
  const struct {
    const char* name;
    std::string replacement;
    uint32_t flags;
    std::string name128;
    std::string code8;
  } cases[] = {
      {"shorter", "X", 0x0002, "X", "X"},
      {"too long", std::string(200, 'b'), 0x0002, std::string(127, 'b'), std::string(7, 'b')},
      {"cut before a character", cutLong, 0x0002, std::string(126, 'a'), std::string(7, 'a')},
      {"find only", "X", 0x8002, "Arial", "en"},
      {"not offered", "X", 0x0000, "Arial", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(1, input);
    PartRecorder recorder{c.replacement, {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(c.flags, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), TextProperty(c.name128, c.code8));
  }
}

TEST_F(ExtensionRecords, TextPropertyFieldsInTrailingNulMode) {
  auto record = MakeRecord(1, TextProperty("Arial", "en"));
  PartRecorder recorder;
  ASSERT_EQ(record->Rewrite(0x0202, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  ASSERT_EQ(recorder.parts.size(), 2u);
  // With 0x0200 a field is offered with its trailing NULs, up to the byte before the closing one:
  // 127 bytes instead of the 5 of "Arial", and 7 instead of the 2 of "en".
  EXPECT_EQ(recorder.parts[0].text.size(), 127u);
  EXPECT_EQ(recorder.parts[1].text.size(), 7u);
  EXPECT_EQ(Bytes(out_), TextProperty("Arial", "en"));
}

}  // namespace
