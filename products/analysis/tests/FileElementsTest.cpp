// The analyzers of the design elements kept as files: kind, document code, icon and option
// list of each class, titles and aliases from a list or from "|" text, and the file's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemTextList.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;

// A file's text with characters outside ASCII, as UTF-8.
constexpr char kUtf8Text[] = "body { content: \"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\" }";

class FileElements : public AnalysisDatabase {
 protected:
  // A design note with the given items; file data when `file` is set.
  NOTEHANDLE Design(const std::vector<std::pair<const char*, std::string>>& texts, const Texts& titles, bool file) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    for (const auto& [name, text] : texts) ItemSetText(note, name, text.c_str(), static_cast<uint16_t>(text.size()));
    std::vector<CKRVString> list;
    for (const std::string& title : titles) list.emplace_back(title.c_str());
    if (!list.empty()) WriteTextListFromList(note, "$TITLE", list);
    if (file) {
      EXPECT_EQ(WriteFileData(note, std::vector<uint8_t>(kUtf8Text, kUtf8Text + sizeof kUtf8Text - 1)), 0u);
      TIMEDATE now{};
      TimeNow(&now);
      ItemSetTime(note, "$FileModDT", &now);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    notes_.push_back(note);
    return note;
  }
  void TearDown() override {
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  // Analyzes the design note with `element` into a new analysis note; the note's id.
  NOTEID Analyzed(CQORDObject& element, NOTEHANDLE design, KRVSTATUS* status) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    *status = element.Analyze(note, design);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The bytes of every "ffirContents" item joined, or "<absent>".
  std::string Contents(NOTEID id) const {
    std::string bytes;
    for (const auto& item : Items(id))
      if (item.name == "ffirContents") bytes.append(item.value.begin(), item.value.end());
    return bytes.empty() ? "<absent>" : bytes;
  }
  // The file's text as the platform stores text.
  std::string StoredText(NOTEHANDLE design) const {
    std::string text;
    EXPECT_EQ(ReadUtf8ItemAsText(design, &text), 0u);
    return text;
  }

  std::vector<NOTEHANDLE> notes_;
};

template <class Element>
std::unique_ptr<CQORDObject> Make(AnalysisRunContext* context) {
  return std::make_unique<Element>(context);
}

TEST_F(FileElements, KindsCodesIconsOptionsAndContents) {
  const NOTEHANDLE design = Design({{"$Flags", "g$&Prwn"}, {"$PublicAccess", "0"}, {"$FileNames", "blue.css"}},
                                   {"Blue", "Azure"}, true);
  const Texts allOptions = {"Refresh", "ReadOnly", "Preserve", "NoChange", "HideFromWeb", "HideFromRivov",
                            "PublicAccess"};
  const struct {
    std::function<std::unique_ptr<CQORDObject>(AnalysisRunContext*)> make;
    int32_t kind;
    const char* form;
    double icon;
    const char* options;
    const char* title;  // of the $TITLE list
    bool contents;
  } cases[] = {
      {Make<CQORDFileResource>, 45, "CFIR00", 1, "ffirOptions", "ffirTitle", false},
      {Make<CQORDStyleSheet>, 46, "CSTY00", 138, "fstyOptions", "fstyTitle", true},
      {Make<CQORDCompositeApp>, 62, "CMPA00", 210, "ffirOptions", "ffirTitle", true},
      {Make<CQORDWiringProp>, 63, "CWPR00", 76, "ffirOptions", "ffirTitle", true},
      {Make<CQORDCAComponent>, 64, "COMP00", 78, "ffirOptions", "ffirTitle", true},
      {Make<CQORDTheme>, 65, "CTHM00", 136, "ffirOptions", "ffirTitle", true},
      {Make<CQORDJavaFile>, 67, "CJF00", 54, "fjfOptions", "fjfTitle", true},
      {Make<CQORDPropertiesFile>, 69, "CFIR00", 1, "ffirOptions", "ffirTitle", false},
  };
  for (const auto& c : cases) {
    auto element = c.make(&context_);
    KRVSTATUS status = 1;
    const NOTEID id = Analyzed(*element, design, &status);
    EXPECT_EQ(status, 0u) << c.kind;
    EXPECT_EQ(element->GetKind(), c.kind);
    EXPECT_EQ(Number(id, "$QORDType"), c.kind);
    EXPECT_EQ(Text(id, "Form"), c.form) << c.kind;
    EXPECT_EQ(Number(id, "fspvIcon_WB"), c.icon) << c.kind;
    EXPECT_EQ(List(id, c.options), allOptions) << c.kind;
    EXPECT_EQ(Text(id, c.title), "Blue") << c.kind;
    if (c.contents)
      EXPECT_NE(Contents(id).find(StoredText(design)), std::string::npos) << c.kind;
    else
      EXPECT_EQ(Contents(id), "<absent>") << c.kind;
  }
}

// Group A: title and aliases from the list, the file items, the composite application's
// comment without a designer version; without $TITLE neither title item.
TEST_F(FileElements, ThemeAndCompositeApplicationItems) {
  const NOTEHANDLE titled = Design({{"$FileNames", "blue.theme"}}, {"Blue", "Azure"}, true);
  const NOTEHANDLE untitled = Design({}, {}, false);
  CQORDTheme theme(&context_);
  CQORDCompositeApp app(&context_);
  KRVSTATUS status = 1;
  const NOTEID themeId = Analyzed(theme, titled, &status);
  EXPECT_EQ(List(themeId, "ffirTitle"), Texts{"Blue"});
  EXPECT_EQ(List(themeId, "ffirAlias"), Texts{"Azure"});
  EXPECT_EQ(List(themeId, "ffirOptions"), Texts{""});
  EXPECT_EQ(Text(themeId, "ffirFileName"), "blue.theme");
  EXPECT_EQ(Number(themeId, "ffirFileSize"), sizeof kUtf8Text - 1);
  EXPECT_NE(Item(Items(themeId), "ffirLastMod"), nullptr);
  const NOTEID appId = Analyzed(app, untitled, &status);
  EXPECT_EQ(status, 0u);
  for (const char* name : {"ffirTitle", "ffirAlias", "fobjDesignerVersion", "ffirFileName", "ffirFileSize"})
    EXPECT_EQ(List(appId, name), Texts{"<absent>"}) << name;
  EXPECT_EQ(List(appId, "ffirComment"), Texts{""});
  EXPECT_NE(Contents(appId), "<absent>");
}

// Group J: the title and aliases of "|" text, or an empty title and one empty alias.
TEST_F(FileElements, JavaFileTitleAndAliases) {
  const NOTEHANDLE named = Design({{"$TITLE", "Main.java | Starter|Boot "}}, {}, true);
  const NOTEHANDLE unnamed = Design({}, {}, true);
  CQORDJavaFile javaFile(&context_);
  KRVSTATUS status = 1;
  const NOTEID namedId = Analyzed(javaFile, named, &status);
  EXPECT_EQ(List(namedId, "fjfTitle"), Texts{"Main.java"});
  EXPECT_EQ(List(namedId, "fjfAlias"), (Texts{"Starter", "Boot"}));
  const std::string stored = StoredText(named);
  EXPECT_NE(stored, kUtf8Text);  // not ASCII: stored otherwise than as UTF-8
  EXPECT_NE(Contents(namedId).find(stored), std::string::npos);
  const NOTEID unnamedId = Analyzed(javaFile, unnamed, &status);
  EXPECT_EQ(List(unnamedId, "fjfTitle"), Texts{""});
  EXPECT_EQ(List(unnamedId, "fjfAlias"), Texts{""});
}

// A file larger than one rich-text item holds lands in several items of the name.
TEST_F(FileElements, LargeFileSpreadsOverSeveralItems) {
  NOTEHANDLE design = Design({}, {}, false);
  std::string text;
  while (text.size() < 150000) text += "p { margin: 0; } /* line of a large style sheet */\n";
  ASSERT_EQ(WriteFileData(design, std::vector<uint8_t>(text.begin(), text.end())), 0u);
  CQORDStyleSheet sheet(&context_);
  KRVSTATUS status = 1;
  const NOTEID id = Analyzed(sheet, design, &status);
  EXPECT_EQ(status, 0u);
  size_t items = 0, bytes = 0;
  for (const auto& item : Items(id)) {
    if (item.name != "ffirContents") continue;
    ++items;
    bytes += item.value.size();
  }
  EXPECT_GE(items, 2u);
  EXPECT_GT(bytes, text.size());
}

}  // namespace
}  // namespace qord_test
