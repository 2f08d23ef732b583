// Compile and sign over a database's design: which notes each flag chooses, one save per
// chosen note, and a failing note ending the call with the stored note as it was.
#include <gtest/gtest.h>

#include <map>

#include "ScriptHookFixture.h"
#include "scripted/CompileAndSign.h"

namespace {

class CompileAndSign : public ScriptHookFixture {
 protected:
  // A form signed and stored so that its signature verifies, an agent without a script, and
  // a script library (whose later saves the hook refuses when asked), in the fixture's
  // database.
  void AddDesign(bool refuseLibrary = false) {
    NOTEHANDLE form = NewForm("Signed form");
    ASSERT_EQ(NoteSign(form), NOERROR);
    m_notes["form"] = SaveAndClose(form);
    NOTEHANDLE agent = NewNote(NOTE_CLASS_FILTER, "f");
    ASSERT_EQ(ItemSetText(agent, "$TITLE", "Agent", 5), NOERROR);
    m_notes["agent"] = SaveAndClose(agent);
    NOTEHANDLE library = NewNote(NOTE_CLASS_FILTER, "sh.");
    constexpr char kScript[] = "Option Public\nSub Run\nEnd Sub\n";
    ASSERT_EQ(ItemSetText(library, "$TITLE", "Library", 7), NOERROR);
    ASSERT_EQ(ItemSetText(library, "$ScriptLib", kScript, sizeof kScript - 1), NOERROR);
    if (refuseLibrary) {
      ASSERT_EQ(ItemSetText(library, "RefuseSave", "1", 1), NOERROR);
    }
    m_notes["library"] = SaveAndClose(library);
  }
  // The notes whose sequence number moved, each with how far.
  std::map<std::string, uint32_t> Saved(const std::map<std::string, uint32_t>& before) const {
    std::map<std::string, uint32_t> saved;
    for (const auto& [name, id] : m_notes)
      if (const uint32_t moved = Sequence(m_db, id) - before.at(name)) saved[name] = moved;
    return saved;
  }
  std::map<std::string, uint32_t> Sequences() const {
    std::map<std::string, uint32_t> sequences;
    for (const auto& [name, id] : m_notes) sequences[name] = Sequence(m_db, id);
    return sequences;
  }

  std::map<std::string, NOTEID> m_notes;
};

TEST_F(CompileAndSign, FlagsChooseTheNotesAndEachIsSavedOnce) {
  AddDesign();
  const struct {
    uint32_t flags;
    std::map<std::string, uint32_t> saved;
  } cases[] = {
      {0, {}},
      {COMPILE_SIGN_AGENTS, {{"agent", 1}}},
      {COMPILE_SIGN_OTHER_NOTES | COMPILE_SIGN_SKIP_VERIFIED, {{"library", 1}}},
      {COMPILE_SIGN_OTHER_NOTES, {{"form", 1}, {"library", 1}}},
  };
  for (const auto& c : cases) {
    const auto before = Sequences();
    EXPECT_EQ(CompileAndSignDatabase("search.nsf", c.flags), 0u) << c.flags;
    EXPECT_EQ(Saved(before), c.saved) << c.flags;
  }
  // The library was compiled and is signed now, so that it verifies.
  NOTEHANDLE library = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, m_notes["library"], 0, &library), NOERROR);
  EXPECT_EQ(ItemInfo(library, "$ScriptLib_O", 12, nullptr, nullptr, nullptr, nullptr), NOERROR);
  char signer[256] = {}, certifier[256] = {};
  EXPECT_EQ(NoteSignatureVerify(library, signer, certifier, sizeof signer, nullptr), NOERROR);
  NoteClose(library);
}

TEST_F(CompileAndSign, PathsAreCheckedAndFlagsZeroOpensNothing) {
  const struct {
    const char* path;
    uint32_t flags;
    KRVSTATUS status;
  } cases[] = {
      {"!search.nsf", 1, MSG_DAXR_BAD_SOURCE_DATABASE},
      {"", 1, MSG_DAXR_BAD_SOURCE_DATABASE},
      {nullptr, 1, MSG_DAXR_BAD_SOURCE_DATABASE},
      {"missing.nsf", 0, 0},
      {"missing.nsf", 1, STATUS_FILE_NOT_FOUND | STATUS_REPORTED_BIT},
      {"  search.nsf", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CompileAndSignDatabase(c.path, c.flags), c.status) << (c.path ? c.path : "null");
}

TEST_F(CompileAndSign, AFailingNoteStopsTheCallAndStaysAsStored) {
  AddDesign(true);
  const auto stored = rivov::testkit::DumpItems(m_db, m_notes["library"]);
  const auto before = Sequences();

  EXPECT_EQ(CompileAndSignDatabase("search.nsf", COMPILE_SIGN_OTHER_NOTES | COMPILE_SIGN_AGENTS), kNotAuthorized);
  EXPECT_EQ(rivov::testkit::DumpItems(m_db, m_notes["library"]), stored);
  EXPECT_EQ(Saved(before).count("library"), 0u);
}

}  // namespace
