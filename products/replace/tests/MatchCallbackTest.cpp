// The match callback on single parts: the decision function's answers, the item filter,
// lines joined across NULs, and the writers' refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DaxrFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "match/MatchSegments.h"
#include "replace/PartWriter.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/formula.h"

namespace {

// What the test's decision function does: mark every match or none, then answer; an answer
// other than 0 and the two skips writes nothing.
struct Answer {
  // Returned to the callback as the decision, unless writing the part fails first.
  KRVSTATUS result;
  // Marks every match of the part, or none; the text between matches is not marked either way.
  bool replace;
  // Handed to WriteResult; the log then says "Manually edited" under another detail kind instead
  // of giving the replaced count.
  bool handEdited;
};

// Installed as the run's decision function, it finds its Answer through `decisionData`, so that
// Answer must outlive the call that offers the part.
KRVSTATUS AnswerAsTold(int32_t kind, const CKRVString&, MatchSegmentList& segments, SearchRun* run, uint32_t flags,
                       CKRVGrowBuffer* out, CKRVLocationPath* path) {
  const Answer& answer = *static_cast<const Answer*>(run->decisionData);
  for (MatchSegment& segment : segments.segments) segment.marked = answer.replace && segment.isMatch;
  // A skip writes too, even one that abandons the changes: with no match marked, the part goes out
  // as it came, "old and old".
  const bool writes = answer.result == 0 || answer.result == MSG_DAXR_SKIPPED_SAVED ||
                      answer.result == MSG_DAXR_SKIPPED_NOT_SAVED;
  if (writes) {
    const ReplacePart part{kind, flags, &segments, run, out, path};
    const KRVSTATUS written = WriteResult(part, answer.handEdited).result;
    // A failed write wins over the told answer, so a case cannot pass as a success when its part
    // was not written.
    if (written) return written;
  }
  return answer.result;
}

// Looks the expected wording up in the message table, so the log checks don't depend on how the
// text of a status reads.
std::string StatusText(KRVSTATUS status) {
  CKRVString text;
  LoadMessageString(status, &text);
  return text.GetText();
}

// Feeds single parts to MatchAndReplaceCallback without a note: Search prepares `m_run`, Offer
// builds the location path and the output buffer, and the tests then read the counters in `m_run`
// and the lines in `m_log`.
class MatchCallback : public DaxrFixture {
 protected:
  // One level of the location path, outermost first. The item filter judges a part by these
  // levels, and the log indents its lines by their number.
  struct Entry {
    int32_t code;
    const char* name;
  };
  // Offers one part under the entries (an item entry names the item rewritten); `written`
  // gets what the callback wrote.
  KRVSTATUS Offer(int32_t kind, const std::string& text, uint32_t flags, const std::vector<Entry>& entries,
                  std::string* written = nullptr) {
    while (m_path->GetDepth()) CKRVLocationPath::Pop(m_path);
    // The path is shared by all offers of a test. Without clearing the name, a case that has no
    // item entry would be filtered by the item of the case before it.
    m_path->SetItemName("");
    for (const Entry& entry : entries) {
      m_path->Push(entry.code, entry.name);
      if (entry.code == kItemLocation) m_path->SetItemName(entry.name);
    }
    CKRVGrowBuffer out;
    EXPECT_EQ(out.InitFixed(), 0u);
    // The length is passed in 16 bits, so a test text must stay below 65536 bytes.
    const KRVSTATUS status = MatchAndReplaceCallback(kind, text.data(), static_cast<uint16_t>(text.size()), flags,
                                                     &out, m_path, &m_run);
    // Copied whatever the status, so a caller can also check that a refused part left the buffer
    // empty.
    if (written) written->assign(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
    return status;
  }
  KRVSTATUS OfferSubject(const std::string& text, std::string* written = nullptr) {
    return Offer(TEXT_PART_TEXT, text, REWRITE_OFFER_TEXT, {{kElementLocation, "Element"}, {kItemLocation, "Subject"}},
                 written);
  }
  // The log without its location and detail-kind lines.
  std::vector<std::string> ChunkLines() const {
    std::vector<std::string> lines;
    // A log line is its detail kind, a bar and the text; `rfind` from position 0 is a prefix test.
    // Counts, errors and skip messages have other kinds and stay.
    for (const std::string& line : m_log)
      if (line.rfind("131072|", 0) != 0 && line.rfind("65536|", 0) != 0) lines.push_back(line);
    return lines;
  }
};

TEST_F(MatchCallback, TheDecisionFunctionsAnswersSetFlagsCountersAndLog) {
  const std::string found = "    Found 2.  Replaced 2.";
  struct Case {
    Answer answer;
    KRVSTATUS status;
    int32_t noteChanged;
    int32_t skipRest;
    int32_t replacedOnNote;
    std::string written;
    std::vector<std::string> log;
  };
  // A decision's error is logged and comes back with STATUS_REPORTED_BIT added. Running out of
  // memory is turned into the item size message, which takes the name "Subject" from the path.
  // Both skips answer 0 and set `skipRestOfNote`, but only the saved one counts as a change of the
  // note.
  const Case cases[] = {
      {{0, true, false}, 0, 1, 0, 2, "new and new", {"0|" + found}},
      {{0, true, true}, 0, 1, 0, 2, "new and new", {"196608|    Found 2.  Manually edited."}},
      {{MSG_DAXR_SKIPPED_SAVED, true, false}, 0, 1, 1, 2, "new and new",
       {"0|" + found, "2097152|    Rest of note was skipped."}},
      {{MSG_DAXR_SKIPPED_NOT_SAVED, false, false}, 0, 0, 1, 0, "old and old",
       {"2097152|    Rest of note was skipped. *Changes abandoned*"}},
      {{413, false, false}, 413 | STATUS_REPORTED_BIT, 0, 0, 0, "", {"0|    " + StatusText(413)}},
      {{MSG_OUT_OF_MEMORY, false, false}, MSG_DAXR_ITEM_TOO_LARGE | STATUS_REPORTED_BIT, 0, 0, 0, "",
       {"0|    The item 'Subject' would pass its size limit of 64 KB with the replacement; the note was not changed."}},
  };
  for (const Case& c : cases) {
    Search("old", "new", SEARCH_MODE_FIND);
    m_run.decision = AnswerAsTold;
    // The cast only fits the pointer's type; AnswerAsTold reads the case as const.
    m_run.decisionData = const_cast<Answer*>(&c.answer);
    m_run.noteChanged = m_run.skipRestOfNote = m_run.foundOnNote = 0;
    m_run.replacedOnNote = 5;  // what earlier parts replaced
    m_log.clear();
    std::string written;
    EXPECT_EQ(OfferSubject("old and old", &written), c.status) << c.answer.result;
    EXPECT_EQ(m_run.noteChanged, c.noteChanged) << c.answer.result;
    EXPECT_EQ(m_run.skipRestOfNote, c.skipRest) << c.answer.result;
    EXPECT_EQ(m_run.foundOnNote, 2) << c.answer.result;
    // Two replacements join the earlier five, giving 7. After an error or an abandoned skip the
    // count drops to 0, the earlier five included, since none of the note's replacements are kept.
    // The found count stays 2 in every case.
    EXPECT_EQ(m_run.replacedOnNote, c.status || c.answer.result == MSG_DAXR_SKIPPED_NOT_SAVED ? 0 : 5 + 2)
        << c.answer.result;
    // The counters of the single part and the hand-edited mark are back at zero when the callback
    // returns, so the next part doesn't inherit them.
    EXPECT_EQ(m_run.foundInChunk + m_run.replacedInChunk + m_run.handEdited, 0);
    if (c.status == 0) {
      EXPECT_EQ(written, c.written) << c.answer.result;
    }
    EXPECT_EQ(ChunkLines(), c.log) << c.answer.result;
  }
}

// After a skip the note's later parts are counted and written back as they are.
TEST_F(MatchCallback, PartsAfterASkipAreCountedAndKeptAsTheyAre) {
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  // Set by hand, as an earlier part's skip would leave it.
  m_run.skipRestOfNote = 1;
  std::string written;
  EXPECT_EQ(OfferSubject("old and old", &written), 0u);
  // Replace All is on, yet the text is unchanged. It must still be written, because the buffer is
  // what the callback gives back for the part.
  EXPECT_EQ(written, "old and old");
  EXPECT_EQ(m_run.foundOnNote, 2);
  EXPECT_EQ(m_run.replacedOnNote, 0);
  EXPECT_TRUE(ChunkLines().empty());
}

// The user break is asked before anything else and stops the rewrite.
TEST_F(MatchCallback, TheUserBreakStopsBeforeThePartIsTouched) {
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  m_run.userBreakCheck = [] { return static_cast<uint16_t>(413); };
  std::string written = "unset";
  // The break's status comes back bare, while the same 413 from a decision function carries the
  // reported bit.
  EXPECT_EQ(OfferSubject("old", &written), 413u);
  // The preset "unset" is gone, so the buffer was read back and was empty: the callback wrote
  // nothing.
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(m_run.foundOnNote, 0);
}

TEST_F(MatchCallback, TheItemFilterKeepsOtherItemsOutOfTheSearch) {
  struct Case {
    std::vector<Entry> entries;
    bool searched;
  };
  // With the filter on "Subject", another item, an item without a name and a part of the element
  // outside any item are left alone. The database header and the access control list have no item
  // either, yet they are searched.
  const Case cases[] = {
      {{{kElementLocation, "Element"}, {kItemLocation, "Subject"}}, true},
      {{{kElementLocation, "Element"}, {kItemLocation, "Body"}}, false},
      {{{kElementLocation, "Element"}, {kItemLocation, ""}}, false},
      {{{kElementLocation, "Element"}, {4, ""}}, false},
      {{{kElementLocation, "Database header"}}, true},
      {{{kElementLocation, "Access Control List"}, {94, "Old Entry"}}, true},
  };
  for (const Case& c : cases) {
    Search("old", "new", SEARCH_MODE_REPLACE_ALL);
    m_run.itemFilter = {CKRVString("Subject")};
    m_run.foundOnNote = 0;
    std::string written;
    EXPECT_EQ(Offer(TEXT_PART_TEXT, "old", REWRITE_OFFER_TEXT, c.entries, &written), 0u);
    // A part kept out by the filter is still written, with its old text, and adds nothing to the
    // found count.
    EXPECT_EQ(written, c.searched ? "new" : "old") << c.entries.back().name;
    EXPECT_EQ(m_run.foundOnNote, c.searched ? 1 : 0) << c.entries.back().name;
  }
}

// The same filter during the rewrite of a stored note, where the item names come from the note and
// not from a path built by the test.
TEST_F(MatchCallback, TheItemFilterOnADocument) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
  EXPECT_EQ(ItemSetText(note, "Subject", "old subject", 11), NOERROR);
  EXPECT_EQ(ItemSetText(note, "Body", "old body", 8), NOERROR);
  const NOTEID document = SaveAndClose(note);
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  m_run.itemFilter = {CKRVString("Subject")};
  EXPECT_EQ(RewriteNote(document), 0u);
  // Both items hold "old"; one match means that Body was not even counted.
  EXPECT_EQ(m_run.foundOnNote, 1);
  // Opened again from the database, so the texts checked are the saved ones.
  ASSERT_EQ(NoteOpenById(m_db, document, 0, &note), NOERROR);
  char text[32];
  ItemGetText(note, "Subject", text, sizeof text);
  EXPECT_STREQ(text, "new subject");
  ItemGetText(note, "Body", text, sizeof text);
  EXPECT_STREQ(text, "old body");
  NoteClose(note);
}

// Lines stored NUL-separated are searched joined by CR LF and go back NUL-separated; a part
// ending in 0 keeps its 0.
TEST_F(MatchCallback, PartsAreSearchedAsTheirWorkingText) {
  struct Case {
    int32_t kind;
    uint32_t flags;
    std::string find;
    int32_t options;
    std::string text;
    std::string written;
  };
  // The lengths are explicit because a string built from the bare literal would end at its first
  // NUL. In the first row the 13 bytes are searched as "one", CR LF, "two", CR LF, "three"; the
  // match takes the first break with it, and "x", one NUL and "three" make 7 bytes.
  const Case cases[] = {
      {TEXT_PART_TEXT, REWRITE_TEXT_RECORD, "one\\r\\ntwo", MATCH_EXPRESSION, std::string("one\0two\0three", 13),
       std::string("x\0three", 7)},
      {TEXT_PART_TEXT, 0, "one", 0, std::string("one two\0", 8), std::string("x two\0", 6)},
      {TEXT_PART_TEXT, 0, "zzz", 0, std::string("one two\0", 8), std::string("one two\0", 8)},
      {TEXT_PART_NAME, 0, "one", 0, "one", "x"},
  };
  for (const Case& c : cases) {
    Search(c.find.c_str(), "x", SEARCH_MODE_REPLACE_ALL, c.options);
    std::string written;
    EXPECT_EQ(Offer(c.kind, c.text, c.flags, {{kElementLocation, "Element"}}, &written), 0u) << c.find;
    EXPECT_EQ(written, c.written) << c.find;
  }
}

// A formula or list that cannot be read as text is logged and kept as it was.
TEST_F(MatchCallback, UnreadablePartsAreLoggedAndKept) {
  struct Case {
    int32_t kind;
    std::string bytes;
  };
  // Read as little-endian words, the list announces two entries of 3 and 9 bytes, but only the 3
  // bytes "old" follow.
  const Case cases[] = {
      {TEXT_PART_FORMULA, std::string("\x40\0old", 5)},  // its length word says 64 bytes
      {TEXT_PART_TEXT_LIST, std::string("\x02\0\x03\0\x09\0old", 9)},
  };
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  for (const Case& c : cases) {
    m_log.clear();
    std::string written;
    // An unreadable part answers 0, so it does not stop the rewrite of the rest of the note.
    EXPECT_EQ(Offer(c.kind, c.bytes, 0, {{kElementLocation, "Element"}}, &written), 0u) << c.kind;
    EXPECT_EQ(written, c.bytes) << c.kind;
    EXPECT_EQ(ChunkLines().size(), 1u) << c.kind;
    // The bytes do contain "old", but a part that has no working text is not searched.
    EXPECT_EQ(m_run.foundOnNote, 0) << c.kind;
  }
}

// A part that cannot be written answers the writer's status, reported; the note's
// replacements are forgotten.
TEST_F(MatchCallback, AFieldNameReplacedByNothingIsRefused) {
  // The match is the whole name, so replacing it leaves an empty name, which the writer refuses.
  Search("name", "", SEARCH_MODE_REPLACE_ALL);
  m_run.replacedOnNote = 3;
  EXPECT_EQ(Offer(TEXT_PART_NAME, "name", 0, {{kElementLocation, "Element"}}),
            MSG_NOT_A_FIELD_NAME | STATUS_REPORTED_BIT);
  EXPECT_EQ(m_run.replacedOnNote, 0);
  // Indented by two spaces, not four as for Subject, because the path has a single level here.
  EXPECT_EQ(ChunkLines(), (std::vector<std::string>{"0|  Not a valid field or variable name"}));
}

// Calls WriteResult directly on segments made by hand, so its outcome is seen before the callback
// logs it or changes the status. The replacement text still comes from the Search call before it.
class PartWriter : public DaxrFixture {
 protected:
  // A part of `before`, the match and `after`, the match marked.
  PartWriteOutcome Write(int32_t kind, uint32_t flags, const std::string& before, const std::string& match,
                         const std::string& after, std::string* written) {
    MatchSegmentList segments;
    for (const std::string* text : {&before, &match, &after}) {
      MatchSegment segment;
      // The segment only points into the caller's string, which must live until WriteResult
      // returns.
      segment.text = text->data();
      segment.length = static_cast<uint16_t>(text->size());
      // Compares addresses, not contents: only the `match` argument is a match, even if the text
      // around it reads the same.
      segment.isMatch = segment.marked = text == &match;
      segments.segments.push_back(segment);
    }
    CKRVGrowBuffer out;
    EXPECT_EQ(out.InitFixed(), 0u);
    const PartWriteOutcome outcome = WriteResult(ReplacePart{kind, flags, &segments, &m_run, &out, nullptr}, false);
    written->assign(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
    return outcome;
  }
};

TEST_F(PartWriter, AFormulaThatDoesNotCompileGivesTheErrorAsEditorPositions) {
  std::vector<uint8_t> euro;
  // The quoted euro sign, the plus and the blanks are 8 bytes in UTF-8. The part is given in
  // LMBCS, so positions in it need not equal positions in the UTF-8 text.
  TranslateText("\"\xE2\x82\xAC\" + ", 8, TRANSLATE_UTF8_TO_LMBCS, euro);
  Search("old", "@Bogus(1)", SEARCH_MODE_REPLACE_ALL);
  std::string written;
  const PartWriteOutcome outcome =
      Write(TEXT_PART_FORMULA, 0, std::string(euro.begin(), euro.end()), "old", "", &written);
  // The result says only that the formula has a syntax error; `errorCode` names the actual cause.
  EXPECT_EQ(outcome.result, static_cast<KRVSTATUS>(STATUS_FORMULA_SYNTAX));
  EXPECT_EQ(outcome.errorCode, static_cast<KRVSTATUS>(STATUS_FORMULA_UNKNOWN_FUNCTION));
  const std::string utf8 = "\"\xE2\x82\xAC\" + @Bogus(1)";
  // The error range counts UTF-8 bytes: "@Bogus" starts at 8 and is 6 long. Offsets left in LMBCS
  // could cut out the wrong text here.
  EXPECT_EQ(utf8.substr(outcome.errorStart, outcome.errorLength), "@Bogus");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(m_run.replacedInChunk, 0);
}

TEST_F(PartWriter, RefusalsWriteNothingAndCountNothing) {
  struct Case {
    int32_t kind;
    uint32_t flags;
    std::string before;
    KRVSTATUS result;
  };
  // Find-only is no error: it answers 0 and merely writes nothing. In the other two rows the text
  // before the match alone is as long as the scratch space, so the part cannot fit; the callback
  // reports this status as an item that is too large.
  const Case cases[] = {
      {TEXT_PART_TEXT, REWRITE_FIND_ONLY, "a ", 0},
      {TEXT_PART_TEXT_LIST, 0, std::string(PART_SCRATCH_SIZE, 'a'), MSG_OUT_OF_MEMORY},
      {TEXT_PART_TEXT, REWRITE_TEXT_RECORD, std::string(PART_SCRATCH_SIZE, 'a'), MSG_OUT_OF_MEMORY},
  };
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  for (const Case& c : cases) {
    std::string written;
    EXPECT_EQ(Write(c.kind, c.flags, c.before, "old", "", &written).result, c.result) << c.kind;
    EXPECT_TRUE(written.empty()) << c.kind;
    // Replacements are counted only for a part that was written, so a refusal leaves no count to
    // take back.
    EXPECT_EQ(m_run.replacedInChunk, 0) << c.kind;
  }
}

}  // namespace
