// The dependency collection over a note set of real design notes, and the analyzer helpers:
// numbers from texts, names ignoring case, UTF-8 texts and the formats of decoded images.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "deps/DesignDependencies.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "helpers/AnalyzerText.h"
#include "helpers/ImageLoading.h"
#include "model/AnalysisRunContext.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/rivov.h"
#include "fixture_notes.h"
#include "scoped_data_dir.h"

namespace {

// Each test states a dependency graph as short script texts, saved as libraries in a fresh
// database. NameLibraries stands in for the installed script collector and turns those texts into
// references, which CollectDesignDependencies follows through the note set. What it logs reaches
// RecordLine and lands in this process-wide list of level and text pairs. SetUp installs both
// hooks and empties the list, and TearDown takes the hooks out again. The helper tests at the end
// use neither the fixture nor a database.
std::vector<std::pair<int, std::string>>& Lines() {
  static std::vector<std::pair<int, std::string>> lines;
  return lines;
}
// For a log call, a carries the level and b a pointer to the text, which is copied into the list.
// Other kinds are ignored and answered with 0.
HUIVALUE RecordLine(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind == HUI_LOG) Lines().emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b));
  return 0;
}

// Script text names libraries: `Use "X"` one of this database, `Far "X"` one of another
// database (by replica id).
KRVSTATUS NameLibraries(const char* text, uint16_t length, ReferenceCollector* collector) {
  static const uint32_t kOtherReplica[2] = {0x01020304, 0x05060708};
  // The text comes with its length, so the copy is bounded by that and needs no terminator.
  std::istringstream lines(std::string(text, length));
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find('"');
    if (open == std::string::npos) continue;
    // The name lies between the first and the last quote: in `Use "Beta"` these are at 4 and 9, so
    // 4 characters are taken from 5. With a single quote the length wraps to npos and the rest of
    // the line is the name.
    const std::string name = line.substr(open + 1, line.rfind('"') - open - 1);
    std::unique_ptr<DesignReference> reference;
    // Matches at position 0 only; a quoted name on a line that starts otherwise counts as one of
    // this database.
    if (line.rfind("Far", 0) == 0) {
      CreateDesignReferenceEx(NULLHANDLE, DESIGN_KIND_SCRIPT_LIBRARY, kOtherReplica, name.c_str(), collector->path,
                              &reference);
    } else {
      CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, name.c_str(), collector->path, &reference);
    }
    // Repeated names are handed over as often as they occur, so dropping duplicates is left to the
    // collection under test.
    AddDesignReference(collector->references, std::move(reference));
  }
  return 0;
}

class DesignDependencies : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetLanguageServices();
    // Starting from a copy of the installed services keeps all the others working while one is
    // replaced.
    LanguageServices services = saved_;
    services.collectScriptReferences = NameLibraries;
    InstallLanguageServices(services);
    InstallHostUICallback(RecordLine);
    Lines().clear();
    db_ = rivov::testkit::CreateDatabase("source.nsf", "Source");
  }
  void TearDown() override {
    // The set was created over db_, so it goes before the database is closed.
    set_.reset();
    ClearHostUICallback();
    InstallLanguageServices(saved_);
    DbClose(db_);
  }

  NOTEID Library(const char* title, const char* script) {
    const NOTEID id = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FILTER, title, ".");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    ItemSetText(note, "$ScriptLib", script, static_cast<uint16_t>(std::strlen(script)));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  std::vector<std::string> Collect(NOTEID id, uint16_t options) {
    // One set serves all calls of a test and is made at the first, so the tests add their
    // libraries before collecting.
    if (!set_) {
      EXPECT_EQ(CKRVNoteSet::Create(db_, NOTESET_BY_SEARCH, &set_), 0u);
    }
    std::vector<CKRVString> list;
    EXPECT_EQ(CollectDesignDependencies(*set_, id, options, &list), 0u);
    std::vector<std::string> texts;
    for (const CKRVString& text : list) texts.emplace_back(text.GetText());
    return texts;
  }
  int LinesAt(int level) const {
    int count = 0;
    for (const auto& line : Lines()) count += line.first == level;
    return count;
  }

  rivov::testkit::ScopedDataDir dataDir_;
  LanguageServices saved_;
  DBHANDLE db_ = NULLHANDLE;
  std::unique_ptr<CKRVNoteSet> set_;
};

// Two libraries using each other list each other once and never themselves; a third one
// reaches both, breadth-first; another database's library only logs an information line.
TEST_F(DesignDependencies, MutualAndTransitiveReferences) {
  // Alpha names Beta before Beta exists, which works because the script is only read when
  // dependencies are collected.
  const NOTEID a = Library("Alpha", "Use \"Beta\"");
  const NOTEID b = Library("Beta", "Use \"Alpha\"\nFar \"Remote\"\nUse \"Alpha\"");
  const NOTEID c = Library("Gamma", "Use \"Beta\"");
  const auto ofA = Collect(a, 0);
  ASSERT_EQ(ofA.size(), 1u);
  EXPECT_NE(ofA[0].find("Beta"), std::string::npos);
  const auto ofB = Collect(b, 0);
  ASSERT_EQ(ofB.size(), 1u);
  EXPECT_NE(ofB[0].find("Alpha"), std::string::npos);
  const auto ofC = Collect(c, 0);
  // Beta is one step away and Alpha two; Alpha's way back to Beta adds no third entry.
  ASSERT_EQ(ofC.size(), 2u);
  EXPECT_NE(ofC[0].find("Beta"), std::string::npos);
  EXPECT_NE(ofC[1].find("Alpha"), std::string::npos);
  EXPECT_EQ(LinesAt(2), 0);
  ASSERT_GE(LinesAt(1), 1);
  EXPECT_NE(Lines()[0].second.find("Info: External dependency: '"), std::string::npos);
  EXPECT_NE(Lines()[0].second.find("Remote"), std::string::npos);
  EXPECT_EQ(set_->FindById(b)->entry->OpenCount, 0);  // every note closed again
}

// A missing element never enters the list; it is said at level 2 only in a full run.
TEST_F(DesignDependencies, MissingElementsReportedOnlyInFullRuns) {
  const NOTEID a = Library("Alpha", "Use \"Nowhere\"");
  EXPECT_TRUE(Collect(a, 0).empty());
  EXPECT_EQ(LinesAt(2), 0);
  EXPECT_TRUE(Collect(a, QORD_OPTION_FULL_ANALYSIS).empty());
  // The list isn't cleared between the runs, so exactly one line also shows that the first run
  // added none.
  ASSERT_EQ(LinesAt(2), 1);
  EXPECT_NE(Lines().back().second.find("missing '"), std::string::npos);
}

TEST(AnalyzerText, NumbersNamesAndUtf8) {
  // Leading blanks are skipped and reading stops at the first character that can't continue the
  // number: "-3.5e2xyz" gives -3.5 times 100. Text without a number gives 0, just as "0" would.
  const struct {
    const char* text;
    double number;
  } numbers[] = {{"42", 42}, {"  -3.5e2xyz", -350}, {"\t7.25 kg", 7.25}, {"abc", 0}, {"", 0}, {".5", 0.5}};
  for (const auto& c : numbers) EXPECT_DOUBLE_EQ(ParseDouble(CKRVString(c.text)), c.number) << c.text;
  // Zero means equal, as with strcmp, despite the name.
  EXPECT_EQ(NameEqualsIgnoreCase(CKRVString("$Body"), "$BODY"), 0);
  EXPECT_NE(NameEqualsIgnoreCase(CKRVString("$Body"), "$Bod"), 0);
  EXPECT_EQ(ToUtf8String(CKRVString("plain <x/>")), "plain <x/>");
}

// GIF, JPEG and PNG bytes name their formats; a BMP, though decoded, gives 0.
TEST(ImageLoading, FormatsOfRealImages) {
  // GDI+ has to be running before the first image is made and until the last one is destroyed.
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  // Qt has no GIF writer, so these bytes are given by hand while the other formats are encoded
  // below.
  const std::vector<uint8_t> gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                    0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  auto encoded = [](const char* format) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // one.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t format;
  } cases[] = {
      {"GIF", gif, QORD_IMAGE_GIF},
      {"JPEG", encoded("JPEG"), QORD_IMAGE_JPEG},
      {"PNG", encoded("PNG"), QORD_IMAGE_PNG},
      {"BMP", encoded("BMP"), QORD_IMAGE_OTHER},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Gdiplus::Image> image;
    ASSERT_EQ(LoadImageFromMemory(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &image), 0u) << c.name;
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok) << c.name;
    // Starting at -1 tells a format that was never set from the 0 expected for the BMP.
    int32_t format = -1;
    EXPECT_EQ(GetImageFormat(*image, &format), 0u);
    EXPECT_EQ(format, c.format) << c.name;
  }
  // Bytes that are no image still give an image object, whose status says so.
  const uint8_t junk[] = {1, 2, 3, 4};
  std::unique_ptr<Gdiplus::Image> image;
  ASSERT_EQ(LoadImageFromMemory(junk, sizeof junk, &image), 0u);
  ASSERT_TRUE(image);
  EXPECT_NE(image->GetLastStatus(), Gdiplus::Ok);
  // This image would otherwise live to the end of the test, past the shutdown; those in the loop
  // end with their pass.
  image.reset();
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
