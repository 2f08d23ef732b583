// The failures of evaluating a document with its form, phase by phase, and the conflict
// check on notes with and without their main document.
#include <cstring>

#include "LinkReportFixture.h"
#include "check/FormEvaluationCheck.h"
#include "form_field_builder.h"
#include "records/NoteCheckContext.h"
#include "rivov/memory.h"

namespace {

// The parts of a load failure that the tests compare, flattened to plain strings so that expected
// rows can be written as literals.
struct LoadRow {
  std::string phase, field, formula, error;
  int32_t code, status;
};

std::vector<LoadRow> Rows(const LinkCheckResultList& results) {
  std::vector<LoadRow> rows;
  for (const LinkCheckResult& r : results)
    rows.push_back({r.load.phase.GetText(), r.load.field.GetText(), r.load.formula.GetText(), r.load.errorText.GetText(),
                    r.code, r.status});
  return rows;
}

// Comparing two vectors of rows needs this operator.
bool operator==(const LoadRow& a, const LoadRow& b) {
  return a.phase == b.phase && a.field == b.field && a.formula == b.formula && a.error == b.error && a.code == b.code &&
         a.status == b.status;
}
// Lets a failed comparison print its rows readably.
std::ostream& operator<<(std::ostream& out, const LoadRow& r) {
  return out << r.phase << "|" << r.field << "|" << r.formula << "|" << r.error << "|" << r.code << "|" << r.status;
}

class FormEvaluationCheckTest : public rivov::testkit::PlatformTest {
 protected:
  // Reports one failure of `phase` for the field, with the text "bad".
  LinkCheckResultList Report(const form_fixture::Field& field, uint16_t phase) {
    const std::vector<uint8_t> record = form_fixture::FieldRecord(field);
    DHANDLE text = 0;
    // Three bytes without a terminating NUL: the callback has to go by the length it is given.
    EXPECT_EQ(MemAlloc(0, 3, &text), 0u);
    std::memcpy(MemLock(text), "bad", 3);
    MemUnlock(text);
    FormEvaluationFailures failures;
    // The status 1234 is an arbitrary marker that must come back in each row. A reported failure
    // must still let the evaluation continue, so that later fields are evaluated too.
    EXPECT_EQ(FormEvaluationErrorCallback(record.data(), phase, 1234, text, 3, &failures), COMPUTE_CONTINUE);
    // Freed before the results are read, so they need their own copy of the text.
    MemFree(text);
    // A member of a local is not moved on return by itself; without the move the list would be
    // copied.
    return std::move(failures.results);
  }
};

TEST_F(FormEvaluationCheckTest, EachPhaseReportsItsFormula) {
  // One field has a translation and a validation but no default value, the other only a default,
  // so a phase that picks the wrong formula shows up in the row.
  const form_fixture::Field both{"Total", "", "Total + 1", "@Success"};
  const form_fixture::Field defaulted{"Status", "\"new\"", "", ""};
  // The formula-save phase gives one row for each formula the field has, here two. Default load
  // gives none when the field has no default, and data conversion names the field with an empty
  // formula. The phase names are compared letter by letter, so they must stay as the check writes
  // them.
  const struct {
    const char* name;
    form_fixture::Field field;
    uint16_t phase;
    std::vector<LoadRow> rows;
  } cases[] = {
      {"default value", defaulted, COMPUTE_PHASE_DEFAULT_VALUE, {{"DefaultValue", "Status", "\"new\"", "bad", 12, 1234}}},
      {"translation", both, COMPUTE_PHASE_INPUT_TRANSLATION, {{"InputTranslation", "Total", "Total + 1", "bad", 12, 1234}}},
      {"validation", both, COMPUTE_PHASE_INPUT_VALIDATION, {{"InputValidation", "Total", "@Success", "bad", 12, 1234}}},
      {"default load", defaulted, COMPUTE_PHASE_DEFAULT_LOAD, {{"DVFormulaLoad", "Status", "\"new\"", "bad", 12, 1234}}},
      {"default load without default", both, COMPUTE_PHASE_DEFAULT_LOAD, {}},
      {"data conversion", both, COMPUTE_PHASE_DATA_CONVERSION, {{"DataConverstion", "Total", "", "bad", 12, 1234}}},
      {"formula save",
       both,
       COMPUTE_PHASE_FORMULA_SAVE,
       {{"ITFormulaSave", "Total", "Total + 1", "bad", 12, 1234}, {"IVFormulaSave", "Total", "@Success", "bad", 12, 1234}}},
      {"unknown phase", both, 9, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(Report(c.field, c.phase)), c.rows) << c.name;
}

TEST_F(FormEvaluationCheckTest, RecordShorterThanItsPartsGivesNothing) {
  std::vector<uint8_t> record = form_fixture::FieldRecord({"Total", "", "Total + 1", ""});
  // The name "Total" has 5 bytes but now claims 200. The callback receives no size, so it must
  // find the mismatch from the record's own length.
  record[30] = 200;  // the name would run past the record
  FormEvaluationFailures failures;
  EXPECT_EQ(FormEvaluationErrorCallback(record.data(), COMPUTE_PHASE_INPUT_TRANSLATION, 1, 0, 0, &failures),
            COMPUTE_CONTINUE);
  EXPECT_TRUE(failures.results.empty());
}

class ConflictCheckTest : public LinkReportFixture {
 protected:
  // A null `main` leaves out "$REF", which makes a conflict note that names no main document.
  NOTEID AddConflict(const UNID* main) {
    NOTEHANDLE note = 0;
    EXPECT_EQ(NoteCreate(checked_, &note), 0u);
    // The value is empty: the presence of the item is what marks the note.
    WriteTextItem(note, "$Conflict", CKRVString(""));
    WriteTextListFromList(note, "$UpdatedBy", {CKRVString("CN=First/O=Org"), CKRVString("CN=Last/O=Org")});
    if (main) {
      // A list of note references starts with a 16-bit count, here 1 with the low byte first,
      // followed by one 16-byte UNID.
      uint8_t ref[2 + 16] = {1, 0};
      std::memcpy(ref + 2, main, 16);
      ItemAppend(note, 0, "$REF", 4, TYPE_NOTEREF_LIST, ref, sizeof ref);
    }
    EXPECT_EQ(NoteSave(note, 0), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  LinkCheckResultList Check(NOTEID id) {
    // No design set and no run are given; the conflict check needs only the database and the note
    // id.
    NoteCheckContext context;
    context.database = checked_;
    context.noteId = id;
    LinkCheckResultList results;
    context.CheckConflict(results);
    context.CloseNote();
    return results;
  }
};

TEST_F(ConflictCheckTest, ConflictsWithAndWithoutTheirMainDocument) {
  const NOTEID main = AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Main"}});
  ORIGINATORID oid{};
  NoteInfoById(checked_, main, &oid, nullptr, nullptr);
  UNID mainUnid, goneUnid;
  // The UNID is the leading 16 bytes of the originator id.
  std::memcpy(&mainUnid, &oid, sizeof mainUnid);
  // A filler value that no note of the test database carries, so the lookup of the main document
  // fails.
  std::memset(&goneUnid, 0x5A, sizeof goneUnid);

  const NOTEID conflict = AddConflict(&mainUnid);
  LinkCheckResultList found = Check(conflict);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].code, LINK_RESULT_CONFLICT);
  EXPECT_EQ(found[0].detailKind, DETAIL_KIND_CONFLICT);
  // Both ids are compared, so a result with main and conflict swapped would fail.
  EXPECT_EQ(found[0].conflict.mainNoteId, main);
  EXPECT_EQ(found[0].conflict.conflictNoteId, conflict);
  // The last of "$UpdatedBy": the save added its user after the two written here.
  EXPECT_STRNE(found[0].conflict.conflictUpdatedBy.GetText(), "CN=First/O=Org");
  EXPECT_FALSE(found[0].conflict.conflictUpdatedBy.IsEmpty());
  EXPECT_EQ(std::memcmp(found[0].conflict.mainUnid, &mainUnid, 16), 0);

  // With the main document gone the finding changes its kind: a failed lookup instead of a
  // conflict.
  LinkCheckResultList gone = Check(AddConflict(&goneUnid));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].code, LINK_RESULT_NOTE_NOT_FOUND);
  EXPECT_EQ(gone[0].statusKind, STATUS_KIND_LOOKUP);

  EXPECT_TRUE(Check(AddConflict(nullptr)).empty());  // "$Conflict" without "$REF"
  // The main document has no "$Conflict" item, so being referred to by a conflict does not make it
  // one.
  EXPECT_TRUE(Check(main).empty());
}

}  // namespace
