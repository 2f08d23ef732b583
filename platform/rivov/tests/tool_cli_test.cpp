// The rivov tool end to end: create, add, list, dump, set, delete, the conversions between
// the terminal's UTF-8 and stored LMBCS, its limits, its usage and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "data_dir.h"
#include "rivov/rivov.h"
#include "tool_run.h"

using rivov::testkit::PlatformTest;

namespace {

// A title in Latin, Greek, Cyrillic and CJK script with an emoji, as the terminal gives it.
const std::string kWorldTitle = "Gr\u00fc\u00dfe \u03a9 \u043c\u0438\u0440 \u65e5\u672c \U0001F600";

// Each test works on databases in the data directory it gets from PlatformTest. Commands go
// through the tool, while StoredText and some tests open the same database through the platform to
// see or place what the tool cannot.
class ToolCliTest : public PlatformTest {
 protected:
  // Runs the tool from the build's bin folder with `arguments` (shell words) and the
  // data directory in RIVOV_DATA, unless `environment` sets it otherwise.
  ToolRun Run(const std::string& arguments, const std::string& environment = "") {
    return RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("tool.err"), environment);
  }

  // The note id `add` printed.
  std::string Add(const std::string& arguments) {
    // The database d.nsf must exist already. The id is the first line of the output; with no line
    // break in it, the whole output is returned.
    const ToolRun run = Run("add d.nsf " + arguments);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out.substr(0, run.out.find('\n'));
  }

  // The stored (LMBCS) text of an item, read through the platform.
  std::string StoredText(const std::string& note_id, const char* item) {
    DBHANDLE db = NULLHANDLE;
    NOTEHANDLE note = NULLHANDLE;
    char text[1024] = {};
    uint16_t length = 0;
    // Skips the two letters in front and reads the rest as hex, so NT0000210A gives 0x210A.
    const NOTEID id = static_cast<NOTEID>(std::stoul(note_id.substr(2), nullptr, 16));
    // The note is opened only after the database has opened. If either fails, the length stays 0
    // and the caller gets an empty text.
    if (DbOpenByPath("d.nsf", &db) == NOERROR && NoteOpenById(db, id, 0, &note) == NOERROR) {
      length = ItemGetText(note, item, text, sizeof text);
      NoteClose(note);
    }
    DbClose(db);
    return std::string(text, length);
  }

  // Goes through the platform's own translation. The result can be 1024 bytes at most, which is
  // ample for the titles used here.
  static std::string ToUtf8(const std::string& lmbcs) {
    char text[1024] = {};
    const uint32_t length = TextTranslate(TRANSLATE_LMBCS_TO_UTF8, lmbcs.data(), static_cast<uint32_t>(lmbcs.size()),
                                          text, sizeof text);
    return std::string(text, length);
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // The text with every run of blanks made one: listings align their columns.
  static std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
      // A blank is dropped when the last character kept is a blank too, so "a   b" becomes "a b".
      // Line breaks stay, and a blank after one is kept, which lets the tests match up to the end
      // of a line.
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    }
    return out;
  }
};

TEST_F(ToolCliTest, BuildsListsDumpsAndEdits) {
  ASSERT_EQ(Run("create d.nsf 'Design Sample'").code, 0);
  const std::string form = Add("form 'Main Form'");
  // The id is NT followed by eight hex digits, 10 characters in all. The rfind at position 0 on
  // the next line is a test for the prefix.
  EXPECT_EQ(form.size(), 10u) << form;
  EXPECT_EQ(form.rfind("NT", 0), 0u) << form;
  // The last word changes the kind: the view added with F is listed as a folder, and the form
  // added with U further down as a subform, just like the note added as one.
  Add("view 'By Date' F");
  Add("agent Nightly");
  Add("form Header U");
  Add("subform Footer");
  ASSERT_EQ(Run("set d.nsf " + form + " Comment 'first form'").code, 0);

  ToolRun run = Run("list d.nsf");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("NOTE ID (hex)  KIND     TITLE\n", 0), 0u) << run.out;
  const std::string list = Squeezed(run.out);
  // The line break in the searched text makes sure that the title ends the line and nothing
  // follows it.
  EXPECT_TRUE(Has(list, form + " form Main Form\n")) << run.out;
  EXPECT_TRUE(Has(list, " folder By Date\n")) << run.out;
  EXPECT_TRUE(Has(list, " agent Nightly\n")) << run.out;
  EXPECT_TRUE(Has(list, " subform Header\n")) << run.out;
  EXPECT_TRUE(Has(list, " subform Footer\n")) << run.out;

  run = Run("dump d.nsf " + form);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(Squeezed(run.out), "ITEM TYPE FLAGS VALUE\n")) << run.out;
  EXPECT_TRUE(Has(Squeezed(run.out), "Comment text summary first form\n")) << run.out;

  // Every form of a note id names the same note.
  const std::string hex = form.substr(2);
  // The plain digits, the 0x form and the lower-case prefix must each give the same dump, byte for
  // byte, as the id that add printed.
  for (const std::string& id : {hex, "0x" + hex, "nt" + hex}) EXPECT_EQ(Run("dump d.nsf " + id).out, run.out) << id;

  ASSERT_EQ(Run("delete d.nsf " + form).code, 0);
  run = Run("list d.nsf");
  EXPECT_FALSE(Has(run.out, "Main Form")) << run.out;
}

TEST_F(ToolCliTest, TextIsStoredAsLmbcsAndShownAsUtf8) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string note = Add("form '" + kWorldTitle + "'");
  // The item name has letters outside ASCII as well, so names are converted on the way in and out,
  // not just values.
  ASSERT_EQ(Run("set d.nsf " + note + " 'Gr\u00fc\u00df' '" + kWorldTitle + "'").code, 0);

  const std::string stored = StoredText(note, FIELD_TITLE);
  // Without this check a tool that stored the terminal's bytes unchanged could go unnoticed; the
  // next line shows that the conversion lost nothing.
  EXPECT_NE(stored, kWorldTitle);  // not the terminal's bytes
  EXPECT_EQ(ToUtf8(stored), kWorldTitle);

  ToolRun run = Run("list d.nsf");
  EXPECT_TRUE(Has(Squeezed(run.out), " form " + kWorldTitle + "\n")) << run.out;
  run = Run("dump d.nsf " + note);
  EXPECT_TRUE(Has(Squeezed(run.out), "Gr\u00fc\u00df text summary " + kWorldTitle + "\n")) << run.out;
}

TEST_F(ToolCliTest, InvalidUtf8IsRefusedWritingNothing) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string kept = Add("form Kept");
  // A stray continuation, a cut sequence, an overlong slash, a surrogate, past U+10FFFF.
  for (const std::string bad : {"\x80", "ab\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    // The damaged bytes follow a good letter, so the check has to read past the start of the word.
    // Arguments are counted from the verb, which makes the title number 4.
    ToolRun run = Run("add d.nsf form 'T" + bad + "'");
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_TRUE(Has(run.err, "argument 4 is not valid UTF-8")) << run.err;
    run = Run("set d.nsf " + kept + " Comment '" + bad + "'");
    EXPECT_EQ(run.code, 2) << run.err;
    run = Run("create 'e" + bad + ".nsf'");
    EXPECT_EQ(run.code, 2) << run.err;
  }
  const ToolRun list = Run("list d.nsf");
  // Two line breaks mean the heading and the one note kept, so none of the refused add commands
  // left a note behind.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
  EXPECT_TRUE(Run("dump d.nsf " + kept).out.find("Comment") == std::string::npos);
  // The refused create commands all used names beginning with e, so an entry that begins with e
  // would be a database one of them had left.
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_.path()))
    EXPECT_NE(entry.path().filename().string()[0], 'e') << entry.path();
}

TEST_F(ToolCliTest, LimitsRefuseInsteadOfCutting) {
  // The longest text that fits is one byte below DB_INFO_SIZE, which is 515. One more letter makes
  // the 516 bytes named in the message.
  const std::string info_max(DB_INFO_SIZE - 1, 'i');
  EXPECT_EQ(Run("create full.nsf " + info_max).code, 0);
  ToolRun run = Run("create over.nsf " + info_max + "i");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "rivov: over.nsf: the information text is 516 bytes; a database holds at most 515")) << run.err;
  // The refusal must come before the file is made, or leave none behind.
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("over.nsf")));

  ASSERT_EQ(Run("create d.nsf").code, 0);
  run = Run("add d.nsf form " + std::string(70000, 'T'));
  EXPECT_EQ(run.code, 1);
  // The failure output is cut to 200 bytes so that a message repeating the long title does not
  // flood the log.
  EXPECT_TRUE(Has(run.err, "(status 4208)")) << run.err.substr(0, 200);
  EXPECT_FALSE(Has(Run("list d.nsf").out, "TTTT"));

  // A title past the listing's width is cut with an ellipsis.
  Add("form " + std::string(100, 'L'));
  // The column shows 59 letters and the ellipsis, 60 characters together. The line break right
  // after it shows that the other letters were dropped.
  EXPECT_TRUE(Has(Run("list d.nsf").out, "  " + std::string(59, 'L') + "\u2026\n"));
}

TEST_F(ToolCliTest, HelpAndWrongCommandLines) {
  for (const char* help : {"help", "-h", "--help"}) {
    const ToolRun run = Run(help);
    EXPECT_EQ(run.code, 0) << help;
    EXPECT_EQ(run.out.rfind("usage: rivov", 0), 0u) << run.out;
    // Help that was asked for goes to standard output with code 0. A wrong command line does the
    // opposite: code 2, nothing on standard output and one line on the error stream.
    EXPECT_EQ(run.err, "");
  }
  // One line naming the mistake and where the usage is.
  struct Case {
    const char* arguments;
    const char* mistake;
  };
  const Case cases[] = {
      {"frobnicate d.nsf", "unknown verb 'frobnicate'"},
      {"", "no verb given"},
      {"list", "wrong number of arguments for 'list': rivov list DB"},
      {"dump d.nsf zz", "'zz' is not a note id (NT0000210A, 0x210A or 210A)"},
      {"dump d.nsf 210A --hex", "dump takes \"--raw\" or nothing after the note id"},
      {"add d.nsf gadget Title", "'gadget' is not a kind of note (form, subform, view, agent, ...)"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Run(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    // Compares the whole error output, so a second line or the full usage text would fail the
    // test.
    EXPECT_EQ(run.err, std::string("rivov: ") + c.mistake + "; see 'rivov help'\n");
  }
}

// Whatever a name holds, the tool prints it so that its bytes cannot act on the terminal:
// control characters as "\xHH" or "\u00HH", stray bytes as "\xHH". A database name holding
// one is refused by the platform, an empty one is a wrong command line; titles and values
// already stored are shown escaped, a value's own line breaks kept.
TEST_F(ToolCliTest, NamesArePrintedSoTheirBytesCannotActOnTheTerminal) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string note = Add("form 'evil\x1B]0;TITLE\x07 \xC2\x9B" "2J'");
  ASSERT_EQ(Run("set d.nsf " + note + " Comment 'one\ntwo\x1B[2J'").code, 0);
  struct Case {
    std::string arguments;
    int code;
    std::string printed;
  };
  const Case cases[] = {
      {"create 'ctl\x01\x1B]0;TITLE\x07.nsf'", 1,
       "rivov: ctl\\x01\\x1B]0;TITLE\\x07.nsf: A file name cannot contain control characters (status 4253)\n"},
      {"list 'two\nlines.nsf'", 1,
       "rivov: two\\x0Alines.nsf: A file name cannot contain control characters (status 4253)\n"},
      {"list ''", 2, "rivov: argument 2 is empty: rivov list DB; see 'rivov help'\n"},
      {"set d.nsf " + note + " '' text", 2, "rivov: argument 4 is empty: rivov set DB NOTEID ITEM TEXT; see 'rivov help'\n"},
      {"'x\x1B\x9B'", 2, "rivov: unknown verb 'x\\x1B\\x9B'; see 'rivov help'\n"},
      {"dump d.nsf '\x1B[2J'", 2, "rivov: '\\x1B[2J' is not a note id (NT0000210A, 0x210A or 210A); see 'rivov help'\n"},
      {"list d.nsf", 0, " evil\\x1B]0;TITLE\\x07 \\u009B2J\n"},
      {"dump d.nsf " + note, 0, "one\n"},
      {"dump d.nsf " + note, 0, "two\\x1B[2J\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Run(c.arguments);
    EXPECT_EQ(run.code, c.code) << c.arguments;
    EXPECT_TRUE(Has(run.Printed(), c.printed)) << run.Printed();
    for (char byte : run.Printed()) {
      // A plain char may be signed, and bytes from 0x80 up would then be negative and fail the
      // comparison with 0x20.
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_TRUE((code >= 0x20 && code != 0x7F) || byte == '\n' || byte == '\t') << c.arguments << ": " << int(code);
    }
    // The loop above lets bytes from 0x80 up pass, as UTF-8 text needs them, so the encoded
    // control character is looked for separately.
    EXPECT_FALSE(Has(run.Printed(), "\xC2\x9B")) << c.arguments;
  }
  // The listing shows d.nsf alone, so the refused names created no database. Its title is empty
  // because none was given.
  EXPECT_EQ(Run("databases").out, "PATH   TITLE\nd.nsf  \n");
}

TEST_F(ToolCliTest, ErrorsNameTheirDatabaseAndNote) {
  ToolRun run = Run("list missing.nsf");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "rivov: missing.nsf: File does not exist (status 259)\n");
  ASSERT_EQ(Run("create d.nsf").code, 0);
  run = Run("create d.nsf");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "rivov: d.nsf: ") && Has(run.err, "(status 4204)")) << run.err;
  // The id typed as 4 is printed in full in the message, padded to eight digits.
  run = Run("dump d.nsf 4");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "rivov: d.nsf: note NT00000004: ") && Has(run.err, "(status 4206)")) << run.err;
}

TEST_F(ToolCliTest, AChosenDataDirectoryMustExist) {
  const std::string missing = data_dir_.File("not/there");
  const ToolRun run = Run("create d.nsf", "RIVOV_DATA='" + missing + "'");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "rivov: the data directory " + missing + " (RIVOV_DATA) does not exist\n");
  // Two levels are missing, and not even the upper one may be created.
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("not")));

  // Without RIVOV_DATA the default directory is made on first use.
  const std::string home = data_dir_.File("home");
  // The home directory itself is made by the test; the levels below it are left to the tool.
  std::filesystem::create_directory(home);
  EXPECT_EQ(Run("create d.nsf", "RIVOV_DATA= HOME='" + home + "'").code, 0);
  EXPECT_TRUE(std::filesystem::exists(home + "/rivov/data/d.nsf"));
}

TEST_F(ToolCliTest, CompileWritesObjectCodeOfOneNoteOrAll) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string library = Add("script-library Helpers");
  const std::string plain = Add("form Plain");
  // The script holds real line breaks inside the shell quotes, so it reaches the tool as a single
  // argument of several lines.
  ASSERT_EQ(Run("set d.nsf " + library + " '$ScriptLib' 'Sub Greet\n  Print 1\nEnd Sub\n'").code, 0);
  ToolRun run = Run("compile d.nsf " + library);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "compiled " + library + "\n");
  // The object code is stored in the same note, in an item named after the source item with _O
  // added.
  EXPECT_TRUE(Has(Run("dump d.nsf " + library).out, "$ScriptLib_O"));
  // Compiling again changes nothing, and a note without script is left unsaved.
  run = Run("compile d.nsf");
  // Without a note id the command goes over the database. The library is already compiled and the
  // form has no script, so no line is printed.
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "") << run.out;
  EXPECT_FALSE(Has(Run("dump d.nsf " + plain).out, "_O"));
}

TEST_F(ToolCliTest, CompileErrorsNameTheirLineAndTheFrontEndsText) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  // The temporary stream is closed at the end of this statement, so the setting is on disk before
  // the tool runs.
  std::ofstream(data_dir_.File("rivov.ini")) << "[Rivov]\nLSCOMPILER_FRONTEND=nlsfrontfix\n";
  const std::string library = Add("script-library Broken");
  ASSERT_EQ(Run("set d.nsf " + library + " '$ScriptLib' 'Sub Greet\n  Syntax!\nEnd Sub\n'").code, 0);
  const ToolRun run = Run("compile d.nsf " + library);
  EXPECT_EQ(run.code, 1);
  // The line number counts within the item's source, where Syntax! stands on the second line. The
  // text after "syntax error:" is the front end's own.
  EXPECT_EQ(run.err, "rivov: d.nsf: note " + library + ": line 2: syntax error: Unexpected: Syntax!\n");
}

// A rich-text value built record by record: each record's header (a byte header for
// 0x00nn signatures, a word header for 0xFFnn), its fields and text, padded to even length.
class RichTextValue {
 public:
  RichTextValue& Paragraph() { return Record(RECSIG_PARAGRAPH, ""); }
  // The text follows a four-byte font id inside the record, so "tip" takes 4 + 4 + 3 = 11 bytes
  // with its word header.
  RichTextValue& Text(const std::string& text) { return Record(RECSIG_TEXT, Le(FONT_ID_DEFAULT, 4) + text); }
  RichTextValue& Link(const std::string& title) {
    return Record(RECSIG_LINK, Le(0, 2) + title + std::string(3, '\0'));
  }
  // The fields are the type, four zero bytes, the length of the data and the data itself. A
  // hotspot stays open until HotspotEnd, and the records between the two are its content.
  RichTextValue& Hotspot(uint16_t type, const std::string& data = "") {
    return Record(RECSIG_HOTSPOT_BEGIN, Le(type, 2) + Le(0, 4) + Le(data.size(), 2) + data);
  }
  RichTextValue& HotspotEnd() { return Record(RECSIG_HOTSPOT_END, ""); }
  RichTextValue& SectionBar(const std::string& title) {
    return Record(RECSIG_SECTION_BAR, Le(0x04000000, 4) + Le(0, 4) + "  " + title + '\0');
  }
  // A record whose length runs past the value.
  RichTextValue& Damaged() {
    // The header claims 200 bytes but nothing follows it. The call has to come last in a chain,
    // because records added later would lie inside the claimed length.
    bytes_ += Le(RECSIG_TEXT, 2) + Le(200, 2);
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  // Writes the lowest byte first, so Le(200, 2) gives C8 00. Bytes of the value above the given
  // size are dropped.
  static std::string Le(size_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
  }
  RichTextValue& Record(uint16_t signature, const std::string& body) {
    const bool word = signature & 0xFF00;
    // The length counts the header and the body but not the padding byte. A byte header has a
    // single byte for it, so such a record must stay below 256 bytes.
    const size_t length = (word ? 4 : 2) + body.size();
    bytes_ += word ? Le(signature, 2) + Le(length, 2) : Le(signature, 1) + Le(length, 1);
    bytes_ += body;
    // The next record must begin at an even offset: the 11 bytes of the "tip" record get one zero
    // byte after them, while the length field still says 11.
    if (length & 1) bytes_ += '\0';
    return *this;
  }
  std::string bytes_;
};

TEST_F(ToolCliTest, DumpShowsRichTextAsItsTextOrRaw) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string form = Add("form Body");
  // The chain covers plain text with a tab and a zero byte, a bare link, three types of hotspot
  // and a damaged end. The explicit 12 keeps the zero byte in the string, which would otherwise
  // end after "first".
  const std::string body = RichTextValue()
                               .Paragraph().Text("Name:\tOrders")
                               .Paragraph().Text(std::string("first\0second", 12))
                               .Paragraph().Link("Orders db").Text(" and ")
                               .Hotspot(11).Link("Target").Text("see this").HotspotEnd()
                               .Paragraph().Hotspot(13).SectionBar("Forms")
                               .Paragraph().Text("inside").HotspotEnd()
                               .Paragraph().Hotspot(1, "more help").Text("tip").HotspotEnd()
                               .Damaged()
                               .bytes();
  DBHANDLE db = NULLHANDLE;
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("d.nsf", &db), NOERROR);
  ASSERT_EQ(NoteOpenById(db, static_cast<NOTEID>(std::stoul(form.substr(2), nullptr, 16)), 0, &note), NOERROR);
  // The value is added through the platform as TYPE_COMPOSITE, since the test needs its exact
  // bytes. The note is saved and both handles are closed before the tool opens the database.
  ASSERT_EQ(ItemAppend(note, 0, "Body", 4, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DbClose(db);

  ToolRun run = Run("dump d.nsf " + form);
  ASSERT_EQ(run.code, 0) << run.err;
  // Every line of the value begins in the value column.
  const std::string indent(run.out.find("VALUE"), ' ');
  // A zero byte in a text record starts a new line. The bare link shows its own title, but the
  // link inside a hotspot shows the hotspot's text. The section gets a mark at its end, the pop-up
  // shows its data after its text, and the damaged record is reported after all the text before
  // it.
  const std::string text = "Name:\tOrders\n" + indent + "first\n" + indent + "second\n" + indent +
                           "[link: Orders db] and [link: see this]\n" + indent + "[section: Forms]\n" + indent +
                           "inside[end of section]\n" + indent +
                           "[tip (pop-up: more help)][damaged: A rich-text record runs past the end of its item "
                           "value]\n";
  EXPECT_TRUE(Has(Squeezed(run.out), "Body rich text - Name:\tOrders\n")) << run.out;
  EXPECT_TRUE(Has(run.out, text)) << run.out;

  run = Run("dump d.nsf " + form + " --raw");
  ASSERT_EQ(run.code, 0) << run.err;
  // The value starts with the paragraph record, signature 81 and length 2, followed by 85 FF, the
  // text signature FF85 with its low byte first.
  EXPECT_TRUE(Has(Squeezed(run.out), " rich text - 810285FF")) << run.out;
}

TEST_F(ToolCliTest, RunAgentPrintsTheRunLog) {
  ASSERT_EQ(Run("create d.nsf").code, 0);
  const std::string agent = Add("agent Nightly");
  ASSERT_EQ(Run("set d.nsf " + agent + " '$AgentHScript' 'Sub Initialize\n  x = 1\nEnd Sub\n'").code, 0);
  // The agent is compiled before it is run, so that its object code is stored in the note.
  ASSERT_EQ(Run("compile d.nsf " + agent).code, 0);
  ToolRun run = Run("run-agent d.nsf " + agent);
  EXPECT_EQ(run.code, 0) << run.err;
  // The whole log is compared: a start line and an end line with the agent's name and the exit
  // code, and nothing between them for this script.
  EXPECT_EQ(run.out, "Started running agent 'Nightly'\nDone running agent 'Nightly' (exit code 0)\n");
  // With web as the third word the log also remarks that there is no Terminate procedure; the
  // plain run above does not mention it.
  run = Run("run-agent d.nsf " + agent + " web");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "The agent has no Terminate procedure")) << run.out;
  // An unknown word in that place is a wrong command line and ends with 2. A note that is not an
  // agent passes the command line and fails with 1 and a status.
  EXPECT_EQ(Run("run-agent d.nsf " + agent + " fast").code, 2);
  const std::string form = Add("form Plain");
  run = Run("run-agent d.nsf " + form);
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "(status 4426)")) << run.err;
}

}  // namespace
