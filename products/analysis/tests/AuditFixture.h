// The audit tests' fixture: an analysis database of documents made in code (codes, parents
// through "fspvUNIDParent_WB", text, list and rich-text items), rules made from a formula,
// and one audit evaluating them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audit/QORDAudit.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace audit_test {

// One row of a table of formulas: what it gives on a document.
struct FormulaCase {
  const char* formula;
  uint8_t fired;
  KRVSTATUS status;
};

class AuditFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("analysis.nsf", "Analysis");
    // The audit works on the handle opened just before, so the database has to stay open for as
    // long as the audit exists.
    audit_ = std::make_unique<CQORDAudit>(db_);
    top_ = AddDocument("CDBP00", 0);
    SetText(top_, "fdbpTitle", "Sales");
  }
  void TearDown() override {
    // The audit goes before its database is closed, and also before rules_, which is destroyed
    // later with the fixture.
    audit_.reset();
    DbClose(db_);
  }

  // A document of the code below `parent`; with parent 0 the top, which names itself.
  NOTEID AddDocument(const std::string& form, NOTEID parent) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size())), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    // Written in a second step because a top document names itself, and its universal id is looked
    // up through the note id, which is read after the first save.
    SetText(id, "fspvUNIDParent_WB", UnidText(parent ? parent : id));
    return id;
  }
  std::string UnidText(NOTEID id) const {
    CKRVString text;
    FormatUnid(text, Unid(id));
    return text.GetText();
  }
  UNID Unid(NOTEID id) const {
    ORIGINATORID oid{};
    NoteInfoById(db_, id, &oid, nullptr, nullptr);
    UNID unid;
    // Relies on ORIGINATORID beginning with the universal id; the sequence data behind it is left
    // out.
    std::memcpy(&unid, &oid, sizeof unid);
    return unid;
  }

  // Changing a saved document.
  template <class Write>
  void Change(NOTEID id, Write write) {
    // If the document does not open, ASSERT leaves only this helper: `write` is not called, but
    // the test goes on. The note stays owned here, so `write` must not close it.
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    write(note);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  void SetText(NOTEID id, const char* item, const std::string& text) {
    Change(id, [&](NOTEHANDLE note) {
      // The length is passed as 16 bits, so a text must stay below 65536 bytes.
      EXPECT_EQ(ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size())), NOERROR);
    });
  }
  void SetList(NOTEID id, const char* item, const std::vector<std::string>& entries) {
    Change(id, [&](NOTEHANDLE note) {
      std::vector<CKRVString> list;
      for (const std::string& entry : entries) list.emplace_back(entry.c_str());
      EXPECT_EQ(WriteTextListFromList(note, item, list), 0u);
    });
  }
  // A rich-text item of one paragraph (LMBCS text).
  void SetRichText(NOTEID id, const char* item, const std::string& paragraph) {
    Change(id, [&](NOTEHANDLE note) {
      const auto body = rivov::testkit::StartRichTextBody(note, item, "Normal", "Arial", 0x21);
      EXPECT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, paragraph.data(),
                                         static_cast<uint32_t>(paragraph.size()), nullptr),
                NOERROR);
      // Has to come before Change saves the note, so that the finished text is part of what is
      // saved.
      EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
    });
  }

  // Rules: universal id `number`, filed under `code`.
  AuditRule& AddRule(uint32_t number, const std::string& formula, const char* code = "CFRM00",
                     const char* applyTo = "Forms") {
    // Each rule is allocated on its own, so the returned reference stays valid when later calls
    // make the vector grow.
    rules_.push_back(std::make_unique<AuditRule>(MakeRule(number, formula, code, applyTo)));
    audit_->AddRule(*rules_.back());
    return *rules_.back();
  }
  static AuditRule MakeRule(uint32_t number, const std::string& formula, const char* code = "CFRM00",
                            const char* applyTo = "Forms") {
    AuditRule rule;
    rule.formula = CKRVString(formula.c_str());
    rule.applyToType = CKRVString(code);
    rule.applyTo = CKRVString(applyTo);
    rule.enabled = true;
    // RuleId builds its text from the same first number with the rest zero, so a test can name a
    // rule by the number it was added under.
    rule.unid.Note.Innards[0] = number;
    return rule;
  }
  static std::string RuleId(uint32_t number) {
    UNID unid{};
    unid.Note.Innards[0] = number;
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }

  RuleOutcome Evaluate(const std::string& formula, NOTEID on, const char* applyTo = "Forms") {
    // The rule is evaluated without being added to the audit. Its number 0xFFFF keeps it apart
    // from added rules as long as tests use other numbers.
    return Evaluate(MakeRule(0xFFFF, formula, "CFRM00", applyTo), on);
  }
  RuleOutcome Evaluate(const AuditRule& rule, NOTEID on) {
    RuleOutcome outcome;
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, on, 0, &note), NOERROR);
    // Checks on every evaluation that the returned status and the one in the outcome agree.
    // EXPECT_EQ takes both by reference, so outcome.status is compared after the call has filled
    // it.
    EXPECT_EQ(audit_->EvaluateRule(note, rule, &outcome), outcome.status);
    NoteClose(note);
    return outcome;
  }

  // Each formula of the table evaluated on the document.
  void ExpectFormulas(std::span<const FormulaCase> cases, NOTEID on) {
    for (const FormulaCase& c : cases) {
      const RuleOutcome outcome = Evaluate(c.formula, on);
      // EXPECT with the formula as message lets the remaining rows run after a mismatch and names
      // the row that failed.
      EXPECT_EQ(outcome.fired, c.fired) << c.formula;
      EXPECT_EQ(outcome.status, c.status) << c.formula;
    }
  }

  // Declared first and so destroyed last, after everything that uses files in the directory.
  rivov::testkit::ScopedDataDir dataDir_;
  DBHANDLE db_ = NULLHANDLE;
  std::unique_ptr<CQORDAudit> audit_;
  std::vector<std::unique_ptr<AuditRule>> rules_;
  NOTEID top_ = 0;
};

}  // namespace audit_test
