// The top of a chain of analysis documents linked by their parent texts: no parent, a
// chain of three, a chain that loops, an ancestor that is gone.
#include <gtest/gtest.h>

#include "QordFixture.h"
#include "model/RootAnalysisDocument.h"

namespace qord_test {
namespace {

class RootAnalysisDocument : public AnalysisDatabase {
 protected:
  // A document whose parent text is `parent` (none when empty).
  NOTEID Document(const std::string& parent) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    WriteTextItem(note, "fspvUNIDParent_WB", CKRVString(parent.c_str()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  void SetParent(NOTEID id, const std::string& parent) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(analysisDb_, id, 0, &note), NOERROR);
    WriteTextItem(note, "fspvUNIDParent_WB", CKRVString(parent.c_str()));
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  // The status of the look-up from `id`, and the text of the universal id found.
  KRVSTATUS Find(NOTEID id, std::string* found) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, id, 0, &note), NOERROR);
    UNID unid{};
    const KRVSTATUS status = FindRootAnalysisUnid(analysisDb_, note, &unid);
    NoteClose(note);
    CKRVString text;
    FormatUnid(text, unid);
    *found = text.GetText();
    return status;
  }
};

TEST_F(RootAnalysisDocument, ChainsEndAtTheTopOrWithAStatus) {
  const NOTEID top = Document("");
  const NOTEID middle = Document(UnidText(top));
  const NOTEID bottom = Document(UnidText(middle));
  const NOTEID selfNamed = Document("");
  SetParent(selfNamed, UnidText(selfNamed));  // as the database's document names itself
  const NOTEID loopA = Document("");
  const NOTEID loopB = Document(UnidText(loopA));
  SetParent(loopA, UnidText(loopB));
  const NOTEID orphan = Document("00000000000000000000000000ABCDEF");
  const struct {
    NOTEID from;
    KRVSTATUS status;
    std::string found;
  } cases[] = {
      {top, 0, UnidText(top)},
      {bottom, 0, UnidText(top)},
      {selfNamed, 0, UnidText(selfNamed)},
      {loopB, ROOT_ANALYSIS_LOOP, ""},
      {orphan, STATUS_NOT_FOUND, ""},
  };
  for (const auto& c : cases) {
    std::string found;
    EXPECT_EQ(Find(c.from, &found), c.status) << c.from;
    if (!c.status) {
      EXPECT_EQ(found, c.found) << c.from;
    }
  }
  // The top opened: the caller gets its handle.
  NOTEHANDLE note = NULLHANDLE, rootNote = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, bottom, 0, &note), NOERROR);
  ASSERT_EQ(OpenRootAnalysisDocument(analysisDb_, note, &rootNote), 0u);
  NOTEID rootId = 0;
  NoteHeaderGet(rootNote, NOTE_FIELD_ID, &rootId);
  EXPECT_EQ(rootId, top);
  NoteClose(rootNote);
  EXPECT_EQ(OpenRootAnalysisDocument(analysisDb_, note, &rootNote), 0u);
  NoteClose(rootNote);
  NoteClose(note);
}

}  // namespace
}  // namespace qord_test
