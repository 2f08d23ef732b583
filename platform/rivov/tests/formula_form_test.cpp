// Computing documents with their forms: default values, input translations and input
// validations from the field records of the form's body, with the failure callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "form_field_builder.h"
#include "formula_test_support.h"
#include "rivov/ods.h"
#include "rivov/rivov.h"

using namespace formula_test;
using rivov::testkit::PlatformTest;

namespace {

using form_fixture::Field;
using form_fixture::FieldRecord;

// One callback call, held as copies, so the tests can still read it once NoteComputeWithForm has
// returned.
struct Report {
  uint16_t phase;
  STATUS status;
  std::string text;
  std::string field;
};

struct Reports {
  std::vector<Report> list;
  // What Collect returns after each report. The default carries on past failures; a test sets 0 to
  // stop at the first one.
  uint16_t answer = COMPUTE_CONTINUE;
};

// The callback given to NoteComputeWithForm. The context must point to a Reports, and the record
// must begin with an ODS_FIELD structure, because the field name is read from the bytes behind it.
uint16_t Collect(const void* record, uint16_t phase, STATUS status, DHANDLE text, uint16_t length, void* context) {
  auto* reports = static_cast<Reports*>(context);
  const auto* bytes = static_cast<const uint8_t*>(record);
  const size_t fixed = OdsLength(ODS_FIELD);
  auto word = [&](size_t at) { return static_cast<size_t>(bytes[at] | (bytes[at + 1] << 8)); };
  // The name lies behind the fixed part and three variable parts, whose lengths are the words at
  // 22, 24 and 28. The word at 30 is the name's own length, so no terminator is needed.
  const std::string field(reinterpret_cast<const char*>(bytes) + fixed + word(22) + word(24) + word(28), word(30));
  reports->list.push_back({phase, status, std::string(static_cast<const char*>(MemLock(text)), length), field});
  MemUnlock(text);
  return reports->answer;
}

class FormulaFormTest : public PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("apps/forms.nsf");
    NOTEHANDLE form = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &form), NOERROR);
    uint16_t form_class = NOTE_CLASS_FORM;
    NoteHeaderSet(form, NOTE_FIELD_CLASS, &form_class);
    ItemSetText(form, "$TITLE", "Order|order", 11);
    std::vector<uint8_t> body;
    // Status has a default and a translation, Amount a validation that 0 fails and 5 passes, and
    // Broken a translation that adds text to a number and so fails in each run that reaches it.
    for (const Field& field : {Field{"Status", "\"new\"", "@UpperCase(Status)", ""},
                               Field{"Amount", "0", "", "@If(Amount > 0; @Success; @Failure(\"Amount must be positive\"))"},
                               Field{"Broken", "", "Amount + \"x\"", ""}}) {
      const auto record = FieldRecord(field);
      body.insert(body.end(), record.begin(), record.end());
    }
    // The field records sit back to back in a single composite item, so their order here is the
    // order in which the form lists its fields.
    ASSERT_EQ(ItemAppend(form, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
    ASSERT_EQ(NoteSave(form, 0), NOERROR);
    NoteClose(form);
  }
  void TearDown() override { DbClose(db_); }

  // Returns an open, unsaved note that the caller must close. Status and Broken are left out on
  // purpose, so that defaults have something to fill.
  NOTEHANDLE Document(const std::string& form, double amount) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size()));
    ItemSetNumber(note, "Amount", amount);
    return note;
  }

  DBHANDLE db_ = NULLHANDLE;
};

TEST_F(FormulaFormTest, DefaultsTranslationsAndValidations) {
  NOTEHANDLE note = Document("Order", 0);
  Reports reports;
  // Both Amount and Broken fail here, and the status returned is that of the first failure, not of
  // the last one reported.
  EXPECT_EQ(NoteComputeWithForm(note, COMPUTE_DEFAULTS, Collect, &reports), STATUS_FORMULA_VALIDATION);
  char status[32] = "";
  ItemGetText(note, "Status", status, sizeof status);
  EXPECT_STREQ(status, "NEW");  // default value, then translated
  ASSERT_EQ(reports.list.size(), 2u);
  EXPECT_EQ(reports.list[0].phase, COMPUTE_PHASE_INPUT_VALIDATION);
  EXPECT_EQ(reports.list[0].status, STATUS_FORMULA_VALIDATION);
  EXPECT_EQ(reports.list[0].text, "Amount must be positive");
  EXPECT_EQ(reports.list[0].field, "Amount");
  // Amount's validation is reported before Broken's translation, so each field is translated and
  // validated before the next one is reached, in body order.
  EXPECT_EQ(reports.list[1].phase, COMPUTE_PHASE_INPUT_TRANSLATION);
  EXPECT_EQ(reports.list[1].status, STATUS_FORMULA_WRONG_TYPE);
  EXPECT_EQ(reports.list[1].field, "Broken");
  NoteClose(note);

  // Without defaults an absent field stays absent; a valid amount passes; a stop answer
  // ends the run at the first failure.
  note = Document("order", 5);
  // The reset also puts the answer back to COMPUTE_CONTINUE, so the stop answer has to be set
  // after it.
  reports = {};
  reports.answer = 0;
  EXPECT_EQ(NoteComputeWithForm(note, 0, Collect, &reports), STATUS_FORMULA_WRONG_TYPE);
  // The length is checked rather than the text, since the buffer was already filled by the first
  // run.
  EXPECT_EQ(ItemGetText(note, "Status", status, sizeof status), 0);
  ASSERT_EQ(reports.list.size(), 1u);
  EXPECT_EQ(reports.list[0].field, "Broken");
  NoteClose(note);
}

TEST_F(FormulaFormTest, MissingFormAndNoCallback) {
  NOTEHANDLE note = Document("Invoice", 1);
  EXPECT_EQ(NoteComputeWithForm(note, COMPUTE_DEFAULTS, nullptr, nullptr), STATUS_FORMULA_NO_FORM);
  NoteClose(note);
  note = Document("Order", 1);
  // Amount 1 passes its validation, so the failure left to return is Broken's wrong type, which
  // must come back even with nobody to report it to.
  EXPECT_EQ(NoteComputeWithForm(note, COMPUTE_DEFAULTS, nullptr, nullptr), STATUS_FORMULA_WRONG_TYPE);
  NoteClose(note);
  EXPECT_EQ(NoteComputeWithForm(note, 0, nullptr, nullptr), STATUS_INVALID_HANDLE);
}

}  // namespace
