// Damaged forms: the field records of a form's body (with their compiled default,
// translation and validation formulas), cut at every length and with bytes changed, saved
// back into the form, then a document computed with it. Computing answers a status; the
// field records handed to the callback lie inside the form's body.
#include <gtest/gtest.h>

#include <vector>

#include "damage_mutator.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "form_field_builder.h"
#include "rivov/rivov.h"

namespace {

using damage::Bytes;
using form_fixture::Field;

uint16_t TouchFailure(const void* record, uint16_t, STATUS, DHANDLE text, uint16_t length, void*) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  damage::Touch(bytes, static_cast<size_t>(bytes[2] | bytes[3] << 8));  // the record, header first
  damage::Touch(MemLock(text), length);
  MemUnlock(text);
  return COMPUTE_CONTINUE;
}

class FormDamageTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("forms.nsf");
    for (const Field& field : {Field{"Status", "\"new\"", "@UpperCase(Status)", ""},
                               Field{"Amount", "0", "", "@If(Amount > 0; @Success; @Failure(\"Must be positive\"))"},
                               Field{"Tags", "\"a\" : \"b\"", "@Trim(Tags)", "@Success"}}) {
      const Bytes record = form_fixture::FieldRecord(field);
      body_.insert(body_.end(), record.begin(), record.end());
    }
    NOTEHANDLE form = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &form), NOERROR);
    const uint16_t form_class = NOTE_CLASS_FORM;
    ASSERT_EQ(NoteHeaderSet(form, NOTE_FIELD_CLASS, &form_class), NOERROR);
    ItemSetText(form, "$TITLE", "Order", 5);
    ASSERT_EQ(NoteSave(form, 0), NOERROR);
    NoteHeaderGet(form, NOTE_FIELD_ID, &form_);
    NoteClose(form);
  }
  void TearDown() override { DbClose(db_); }

  void StoreBody(const Bytes& body) {
    NOTEHANDLE form = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, form_, 0, &form), NOERROR);
    ItemDelete(form, "$Body", 5);
    ASSERT_EQ(ItemAppend(form, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(form, 0), NOERROR);
    NoteClose(form);
  }

  STATUS Compute() {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    ItemSetText(note, "Form", "Order", 5);
    ItemSetNumber(note, "Amount", -1);
    const STATUS status = NoteComputeWithForm(note, COMPUTE_DEFAULTS, TouchFailure, nullptr);
    NoteClose(note);
    return status;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEID form_ = 0;
  Bytes body_;
};

TEST_F(FormDamageTest, DamagedFieldRecordsComputeOrAnswerAStatus) {
  StoreBody(body_);
  ASSERT_EQ(Compute(), STATUS_FORMULA_VALIDATION);  // the whole form reaches the validation
  damage::ForEachDamage(body_, [&](const Bytes& body) {
    StoreBody(body);
    Compute();
  }, 600);
}

}  // namespace
