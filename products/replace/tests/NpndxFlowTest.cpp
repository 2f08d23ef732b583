// A user's replace as the launcher starts it: npndx in a process of its own on a database
// whose form holds the searched word in its static text, a hide-when formula, a field's
// formula and a button's script; a script library drives the windows (Replace in each of
// the four replace windows, then the save question answered) and the note is read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "DaxrFixture.h"
#include "RecordBuilder.h"
#include "formula_item.h"
#include "tool_run.h"

namespace {

// The replace windows, in the order of the body, by the location each shows.
constexpr char kWindows[] =
    "window: Hide Formula\nwindow: Text\nwindow: Field 'Product' \\ Default Value\nwindow: Button \\ Script\n";

std::string Padded(std::string record) {
  if (record.size() % 2) record.push_back('\0');
  return record;
}
std::string WordRec(uint16_t signature, const std::string& body) { return Padded(WordRecord(signature, body)); }
std::string ByteRec(uint8_t signature, const std::string& body = "") { return Padded(ByteRecord(signature, body)); }

// The form's body: a paragraph style hidden by a formula, a paragraph of static text, a
// field with a default value formula, and a button that runs a script.
std::string CatalogBody() {
  constexpr uint16_t kStyle = 1;
  const std::string definition = WordRec(0xFF82, WordBytes(kStyle) + std::string(64, '\0'));
  const std::string hide =
      WordRec(0xFFBB, WordBytes(kStyle) + std::string(8, '\0') + rivov::testkit::CompiledFormula("Status = \"Widget\""));
  const std::string text = WordRec(0xFF85, LongBytes(1) + "Static text about the Widget catalogue.");
  const std::string formula = rivov::testkit::CompiledFormula("\"Widget\"");
  std::string field(32, '\0');
  PutWord(field, 0, 0x0002);  // a default value formula
  PutWord(field, 18, static_cast<uint16_t>(formula.size()));
  PutWord(field, 26, 7);
  field += formula + "Product";
  const std::string script = "Sub Click(Source As Button)\n  Print \"Widget\"\nEnd Sub\n";
  const std::string button = WordBytes(3) + LongBytes(0x100) + WordBytes(static_cast<uint16_t>(script.size())) + script;
  return definition + hide + ByteRec(0x81) + ByteRec(0x83, WordBytes(kStyle)) + text + ByteRec(0x81) +
         WordRec(0xFF8A, field) + ByteRec(0x81) + WordRec(0xFFAD, button) + WordRec(0xFF85, LongBytes(1) + "Press") +
         ByteRec(0xAE);
}

class NpndxFlow : public DaxrFixture {
 protected:
  void SetUp() override {
    DaxrFixture::SetUp();
    DbClose(m_db);
    m_db = rivov::testkit::CreateDatabase("catalog.nsf", "Catalog");
    NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
    EXPECT_EQ(ItemSetText(note, "$TITLE", "Catalog", 7), NOERROR);
    const std::string body = CatalogBody();
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
    m_form = SaveAndClose(note);
  }

  // The launcher run on catalog.nsf with the save question answered `answer`; the script's
  // record of the windows and the log.
  std::string RunNpndx(const char* answer) {
    const std::string report = data_dir_.File("script.report"), log = data_dir_.File("script.log");
    const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" + TestProgramFolder() +
                                    "/libnpndxflowscript.so' PNDX_SCRIPT_ANSWER=" + answer + " PNDX_SCRIPT_REPORT='" +
                                    report + "' PNDX_SCRIPT_LOG='" + log + "'";
    const ToolRun run = RunTool("./npndx catalog.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
    EXPECT_EQ(run.code, 0) << run.err;
    std::ifstream problems(report);
    EXPECT_TRUE(problems.good()) << "the script did not run: " << run.Printed();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(problems), std::istreambuf_iterator<char>()), "");
    std::ifstream written(log);
    return {std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  }
  std::string Body() {
    std::string body;
    for (const rivov::testkit::ItemDump& item : rivov::testkit::DumpItems(m_db, m_form))
      if (item.name == "$Body") body.append(item.value.begin(), item.value.end());
    return body;
  }
  static size_t Count(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  }

  NOTEID m_form = 0;
};

TEST_F(NpndxFlow, FourReplaceWindowsAndYesSaveTheNote) {
  const std::string log = RunNpndx("yes");
  EXPECT_EQ(log.rfind(kWindows, 0), 0u) << log;
  EXPECT_NE(log.find("Grand total replaced: 4"), std::string::npos) << log;
  EXPECT_EQ(log.find("Changes to note were not saved."), std::string::npos) << log;
  const std::string body = Body();
  EXPECT_EQ(Count(body, "Widget"), 0u);
  EXPECT_EQ(Count(body, "Gadget"), 4u);
  EXPECT_NE(body.find("Static text about the Gadget catalogue."), std::string::npos);
}

TEST_F(NpndxFlow, NoLeavesTheNoteAsItWasAndTheLogSaysSo) {
  const std::string before = Body();
  const std::string log = RunNpndx("no");
  EXPECT_EQ(log.rfind(kWindows, 0), 0u) << log;
  EXPECT_NE(log.find("Changes to note were not saved."), std::string::npos) << log;
  EXPECT_NE(log.find("Grand total replaced: 0"), std::string::npos) << log;
  EXPECT_EQ(Body(), before);
}

}  // namespace
