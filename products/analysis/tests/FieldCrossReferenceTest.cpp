// The field cross-reference over formulas compiled by the platform, written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QordFixture.h"
#include "design/itemvalues/ItemTextList.h"
#include "language/formularefs/FormulaRecords.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "xref/FieldCrossReference.h"

namespace qord_test {
namespace {

// Feeds compiled formulas, and byte strings damaged on purpose, into one FieldCrossReference and
// checks what it writes to a note. Formula text goes through Compile and the platform's compiler,
// and its bytes then reach ScanFormula through Scan. The fixture's reference_ gathers names and
// the date flag over all scans of a test, so a test scans first and calls WriteAndRead last.
// WriteAndRead hands back the name list, whether that list exists, and the date number.
std::vector<uint8_t> Compile(const std::string& text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  STATUS error = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, &error,
                           nullptr, nullptr),
            NOERROR)
      << text;
  const auto* data = static_cast<const uint8_t*>(MemLock(handle));
  std::vector<uint8_t> bytes(data, data + length);
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

class FieldCrossReferences : public AnalysisDatabase {
 protected:
  KRVSTATUS Scan(const std::vector<uint8_t>& formula) {
    return reference_.ScanFormula(formula.data(), static_cast<uint16_t>(formula.size()));
  }
  KRVSTATUS Scan(const std::string& text) { return Scan(Compile(text)); }
  // Writes the reference into a new document and reads its two items back.
  void WriteAndRead(std::vector<CKRVString>* names, bool* listed, double* hasDates) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    // An old list is put in place first, so that a reference without names has to remove it. On a
    // fresh note, its absence would prove nothing.
    ASSERT_EQ(WriteTextListFromList(note, "fspvFieldXRef", {CKRVString("stale")}), 0u);
    EXPECT_EQ(WriteFieldCrossReference(reference_, note), 0u);
    *listed = ReadTextListItem(note, "fspvFieldXRef", *names) == 0;
    *hasDates = -1;
    ItemGetNumber(note, "fspvHasDates", hasDates);
    NoteClose(note);
  }
  FieldCrossReference reference_;
};

std::vector<std::string> Texts(const std::vector<CKRVString>& list) {
  std::vector<std::string> texts;
  for (const CKRVString& text : list) texts.emplace_back(text.GetText());
  return texts;
}

TEST_F(FieldCrossReferences, FieldsAreListedOnceAndDatesRemembered) {
  ASSERT_EQ(Scan("Status = \"Open\""), 0u);
  EXPECT_FALSE(reference_.HasDates());
  // Status is known from the first formula, Due is new, and @Today is what turns the date flag on.
  ASSERT_EQ(Scan("@If(Status = \"\"; @Today; Due)"), 0u);
  EXPECT_TRUE(reference_.HasDates());
  // Once set, later formulas add their names and the flag stays.
  ASSERT_EQ(Scan("Owner + Status"), 0u);
  EXPECT_TRUE(reference_.HasDates());
  std::vector<CKRVString> names;
  bool listed = false;
  double hasDates = 0;
  WriteAndRead(&names, &listed, &hasDates);
  ASSERT_TRUE(listed);
  // Names stand in the order they were first met: Status from the first formula, Due from the
  // second, Owner from the third.
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"Status", "Due", "Owner"}));
  EXPECT_EQ(hasDates, 1);
}

TEST_F(FieldCrossReferences, NoFormulaRemovesTheListAndWritesNoDates) {
  std::vector<CKRVString> names;
  bool listed = true;
  double hasDates = -1;
  WriteAndRead(&names, &listed, &hasDates);
  EXPECT_FALSE(listed);
  EXPECT_EQ(hasDates, 0);
}

TEST_F(FieldCrossReferences, ADamagedFormulaGivesItsValidationStatusAndAddsNothing) {
  // Undamaged, this formula would set the date flag and list Status, so a scan that kept part of
  // it would show in the checks below.
  const std::vector<uint8_t> formula = Compile("@Today + Status");
  const std::vector<uint8_t> damages[] = {
      std::vector<uint8_t>(formula.begin(), formula.begin() + formula.size() / 2),  // cut short
      {0xFF, 0x7F, 0, 0},                                                           // total length past the bytes
  };
  for (const auto& damaged : damages) {
    const KRVSTATUS validation = ValidateCompiledFormula(damaged.data(), static_cast<uint16_t>(damaged.size()));
    // Without this check, a damaged formula that still validated would let the next line pass with
    // two zeros.
    ASSERT_NE(validation, 0u);
    EXPECT_EQ(Scan(damaged), validation);
    EXPECT_FALSE(reference_.HasDates());
  }
  std::vector<CKRVString> names;
  bool listed = true;
  double hasDates = -1;
  WriteAndRead(&names, &listed, &hasDates);
  EXPECT_FALSE(listed);
}

}  // namespace
}  // namespace qord_test
