// Event, blob-part and action-extension records stored in rich text and read back: the
// events' keys and code by its kind, the blob parts' pieces and their comparison as text.
#include <gtest/gtest.h>

#include "CompiledFormula.h"
#include "RecordNoteFixture.h"
#include "compare/options/CompareOptions.h"

namespace {

// Each test builds a record byte by byte, has the base fixture make the node for it, and checks
// the node's key, printed lines or comparison states. Nothing is read from a database.
class EventBlobLinesTest : public RecordNodeTest {
 protected:
  // The white-space setting is written through GetCompareOptions() and would outlast the test that
  // sets it, so it goes back to 0 here before the base class tears down.
  void TearDown() override {
    GetCompareOptions().m_whitespace = 0;
    RecordNodeTest::TearDown();
  }
  // An event of `type` whose code of `actionType` is `action`, signed by `signature`.
  static std::vector<uint8_t> Event(uint16_t signature, uint16_t type, uint16_t actionType, const std::string& action,
                                    const std::string& signed_ = "") {
    RecordBody body;
    // After the 4-byte record header the event type sits at byte 8, the code's kind at 10 and the
    // code's length at 12. The signature's length follows at 16, then 14 zeros, and the code
    // itself starts at 32.
    body.Dword(0).Word(type).Word(actionType).Dword(static_cast<uint32_t>(action.size()));
    body.Word(static_cast<uint16_t>(signed_.size())).Zeros(14).Text(action).Text(signed_);
    return WordRecord(signature, body);
  }
  static std::vector<uint8_t> Blob(const std::string& data, uint16_t signature = 0xFFDC) {
    // The data's length is a 16-bit word, so `data` must stay below 65536 bytes. The block size
    // 512 lies at bytes 8 and 9 of the record, low byte first.
    return WordRecord(signature,
                      RecordBody().Word(0xFFF9).Word(static_cast<uint16_t>(data.size())).Word(512).Zeros(8).Text(data));
  }
  // The text is copied into the returned string before the temporary node is destroyed, so the
  // result stays valid.
  std::string Key(const std::vector<uint8_t>& record) { return Node(record)->GetKey().GetText(); }
};

TEST_F(EventBlobLinesTest, EventsAreKeyedByTheirEvent) {
  EXPECT_EQ(Key(Event(0xFFF9, 1, 3, "")), "Event - On click");
  EXPECT_EQ(Key(Event(0xFF66, 1, 3, "")), "Client Event - On click");
  // An event number without a name still needs a key of its own: the prefix stays and the number
  // appears in it. The rfind from position 0 tests for "starts with".
  const std::string unknown = Key(Event(0xFFF9, 999, 3, ""));
  EXPECT_EQ(unknown.rfind("Event - ", 0), 0u);
  EXPECT_NE(unknown.find("999"), std::string::npos);
  // The first word picks the platform and the second the event: 2 gives Web and 1 gives On click.
  // The record below changes only the platform, to 5, which has no name.
  const std::vector<uint8_t> entry = WordRecord(0xFF5F, RecordBody().Word(2).Word(1).Word(4).Zeros(6));
  EXPECT_EQ(Key(entry), "Event Language Entry - On click");
  EXPECT_TRUE(HasRun(Lines(entry), {"Platform Type=Web", "Event type=On click"}));
  EXPECT_TRUE(HasRun(Lines(WordRecord(0xFF5F, RecordBody().Word(5).Word(1).Word(4).Zeros(6))),
                     {"Platform Type=Unknown Platform Type"}));
}

TEST_F(EventBlobLinesTest, EventCodeByItsKind) {
  const std::vector<uint8_t> formula = CompiledFormula("\"Go\"");
  // The compiled formula is passed by iterators, so zero bytes inside it are kept. Kind 1 must
  // print it as source text again, and the one-byte signature "s" shows as hex 73.
  const std::vector<std::string> byFormula =
      Lines(Event(0xFFF9, 1, 1, std::string(formula.begin(), formula.end()), "s"));
  EXPECT_TRUE(HasRun(byFormula, {"Action=", "  \"Go\"", "Signature=", "  0000  73 "}));

  // Kind 3 is plain script: it prints one line for each line of text, and a signature length of 0
  // prints as <Empty>.
  const std::vector<std::string> script = Lines(Event(0xFFF9, 1, 3, "Sub Click\nEnd Sub"));
  EXPECT_TRUE(HasRun(script, {"Action=", "  Sub Click", "  End Sub", "Signature=<Empty>"}));

  // JavaScript is neither shown nor stepped over: the signature dump starts at its code.
  const std::vector<std::string> javaScript = Lines(Event(0xFFF9, 1, 4, "ab", "cd"));
  EXPECT_EQ(std::count_if(javaScript.begin(), javaScript.end(),
                          [](const std::string& l) { return l.rfind("Action=", 0) == 0; }),
            0);
  EXPECT_TRUE(HasRun(javaScript, {"Signature=", "  0000  61 62 "}));

  // A kind the node has no reader for, here 9, falls back to a hex dump of the code's bytes.
  const std::vector<std::string> other = Lines(Event(0xFFF9, 1, 9, "ab"));
  EXPECT_TRUE(HasRun(other, {"Action=", "  0000  61 62 "}));
  // The record is 36 bytes long: 32 before the code and 4 of code. Byte 12 is the low byte of the
  // code's length, so 40 claims more than is there and the output has to end in an error line.
  std::vector<uint8_t> cut = Event(0xFFF9, 1, 3, "abcd");
  cut[12] = 40;  // the action runs past the record
  EXPECT_NE(Lines(cut).back().find("ERROR"), std::string::npos);
}

TEST_F(EventBlobLinesTest, BlobPiecesAndTheirComparison) {
  // The explicit length 12 keeps the zero bytes that end both pieces (6 + 6); without it the
  // string would stop after the first piece.
  const std::vector<std::string> lines = Lines(Blob(std::string("x = 1\0y = 2\0", 12)));
  EXPECT_TRUE(HasRun(lines, {"Owner signature=65529", "Length=12", "Block size=512"}));
  EXPECT_TRUE(HasRun(lines, {"Action=", "  x = 1", "  y = 2"}));
  EXPECT_EQ(lines.back(), "  y = 2") << "two pieces, two lines";

  // With this setting the two states of a comparison can differ: the white-space case below
  // expects DIFFERENT first and SAME second.
  GetCompareOptions().m_whitespace = WHITESPACE_SETTING_ALL;
  const std::string script("If a Then\0  b\0", 14);
  struct Case {
    const char* what;
    std::vector<uint8_t> right;
    std::pair<int32_t, int32_t> states;
  };
  // All cases are compared with the same left record. Letter case counts in both states, white
  // space only in the first, and the block size in neither: setting byte 8 to 1 turns 512 into 513
  // and the records still compare as the same.
  const Case cases[] = {
      {"equal bytes", Blob(script), {COMPARE_STATE_SAME, COMPARE_STATE_SAME}},
      {"letter case", Blob(std::string("IF a Then\0  b\0", 14)), {COMPARE_STATE_DIFFERENT, COMPARE_STATE_DIFFERENT}},
      {"white space", Blob(std::string("If a Then\0 b\0", 13)), {COMPARE_STATE_DIFFERENT, COMPARE_STATE_SAME}},
      {"another block size", [&] { std::vector<uint8_t> b = Blob(script); b[8] = 1; return b; }(),
       {COMPARE_STATE_SAME, COMPARE_STATE_SAME}},
  };
  for (const Case& c : cases) EXPECT_EQ(States(Blob(script), c.right), c.states) << c.what;

  // Texts too long for their buffer keep the bytes' result: a difference after the cut counts.
  std::string big(65000, 'a');
  // Zeros at 0, 100, up to 49900 split the text into many pieces, and the last one runs on for
  // some 15000 bytes. The changed byte is the very last, at 64999, far behind the point where the
  // text is cut.
  for (size_t k = 0; k < 500; ++k) big[k * 100] = '\0';
  std::string changed = big;
  changed.back() = 'b';
  EXPECT_EQ(States(Blob(big), Blob(changed)),
            (std::pair<int32_t, int32_t>{COMPARE_STATE_DIFFERENT, COMPARE_STATE_DIFFERENT}));
  EXPECT_NE(Lines(Blob(big)).back().find("ERROR"), std::string::npos);
}

TEST_F(EventBlobLinesTest, ActionExtension) {
  RecordBody body;
  // The word 1 is the action type, the three zeros are the lengths of the formulas, which
  // therefore print as <Empty>, and 3 is the length of "btn", the only piece after the fixed part.
  body.Dword(0).Word(1).Word(0).Word(0).Word(0).Word(3).Zeros(10).Text("btn");
  const std::vector<std::string> lines = Lines(WordRecord(0xFF5E, body));
  EXPECT_TRUE(HasRun(lines, {"Action Type=Checkbox", "Control Formula=<Empty>", "Label Formula=<Empty>",
                             "Parent Label Formula=<Empty>", "Composite Action ID Name=", "  \"btn\""}));
}

}  // namespace
