// The database script, script library, web-service consumer and help document analyzers on design notes made
// through the platform: the script's events, the library kinds with their code (Java archives
// made by the JDK's jar tool), a library analysed again as another kind, and help documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "WriterNote.h"
#include "design/itemvalues/ItemLSText.h"
#include "rivov/attach.h"
#include "rivov/environment.h"
#include "rivov/script.h"
#include "formula_item.h"

namespace qord_test {
namespace {

// A one-entry list that List gives for an item the document does not have, so that absence is
// checked with the same EXPECT_EQ as a list of texts.
const Texts kAbsent = {"<absent>"};
// Starts with the section marker because the chunker makes no chunks of a text without it; the Sub
// that follows is what the Script cases look for.
const std::string kScript = std::string(LSTEXT_SECTION_MARKER) + "\nSub Initialize\nEnd Sub\n";

// What a design note holds: text lists, typed values (the type word apart), formulas.
struct Design {
  // Tests fill the three members by position: `{{}, {{"$DBScript", TYPE_TEXT, kScript}}}` means no
  // texts, one typed value and no formulas.
  std::map<std::string, Texts> texts = {};
  // A vector, so values are appended in the order given and a test can add one later, as the help
  // test does with $Body.
  std::vector<std::tuple<std::string, uint16_t, std::string>> values = {};
  std::map<std::string, std::string> formulas = {};
};

// A document record (byte signature 0x86): colour word, flags word and extended colour.
std::string DocumentRecord(uint16_t color, uint16_t flags, uint16_t extended) {
  // The offsets count within the body, not the whole record. Bytes that are not set below stay
  // zero.
  std::string body(22, '\0');
  PutWord(body, 0, color);
  PutWord(body, 2, flags);
  PutWord(body, 10, extended);
  return ByteRecord(0x86, body);
}
// A JavaScript event header of `type` and the code record after it.
std::string Event(uint16_t type) { return WordRecord(0xFFF9, RecordBody().Zeros(4).Word(type).Zeros(22).AsText()); }
// The length word counts the text alone: 16 for "function go() {}". Its cast limits a text to
// 65535 bytes.
std::string Code(const std::string& text) {
  return WordRecord(0xFFDC, RecordBody().Word(0).Word(static_cast<uint16_t>(text.size())).Zeros(10).Text(text).AsText());
}
// Appends one zero byte to a record of odd size and nothing to an even one, so that a record
// joined behind it starts at an even offset.
std::string Padded(const std::string& record) { return record + std::string(record.size() % 2, '\0'); }

// Each test builds a design note with Make, runs an element's analyzer over it with AnalyzeInto,
// then reads the items back from the analysis database by the element's note id.
class ScriptAndHelpAnalyzers : public ScriptAnalysisDatabase {
 protected:

  // `extra` runs after the items are appended and before the note is saved, which is how a test
  // gets a file attached. The handle comes back open and is also kept in notes_; callers do not
  // close it.
  NOTEHANDLE Make(const Design& design, const std::function<void(NOTEHANDLE)>& extra = {}) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    for (const auto& [name, values] : design.texts) {
      std::vector<CKRVString> list;
      for (const std::string& value : values) list.emplace_back(value.c_str());
      WriteTextListFromList(note, name.c_str(), list);
    }
    // The bytes go in unchanged under the given type, so a test can store composite records or
    // text under a name that usually holds a formula.
    for (const auto& [name, type, bytes] : design.values)
      EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), type, bytes.data(),
                           static_cast<uint32_t>(bytes.size())),
                NOERROR);
    for (const auto& [name, text] : design.formulas) rivov::testkit::AppendFormula(note, name.c_str(), text);
    if (extra) extra(note);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    notes_.push_back(note);
    return note;
  }
  template <class Element>
  Element* NewElement() {
    // The counter is raised before use, so the names run Element1, Element2 and so on, and
    // elements below the same root never share one within a test.
    return AddElement<Element>(root_.get(), ("Element" + std::to_string(++elements_)).c_str());
  }
  // Analyzes the design note into the element's document, after `before` wrote into it.
  KRVSTATUS AnalyzeInto(CQORDObject* element, NOTEHANDLE design, const std::function<void(NOTEHANDLE)>& before = {}) {
    // The element already has its document at this point; the analyzer writes into that note and
    // does not create one.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, element->GetNoteId(), 0, &note), NOERROR);
    if (before) before(note);
    const KRVSTATUS status = element->Analyze(note, design);
    // Saved and closed whatever status the analyzer returned, so a test can also check what a
    // failed analysis left behind, as the help case without $Body does.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return status;
  }
  std::string CodeOf(NOTEID id, const char* name) const { return CodeText(analysisDb_, id, name); }
  void ExpectIdentity(NOTEID id, const char* form, double kind, double icon) const {
    EXPECT_EQ(Text(id, "Form"), form);
    EXPECT_EQ(Number(id, "$QORDType"), kind);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), icon);
  }

  int elements_ = 0;
};

TEST_F(ScriptAndHelpAnalyzers, DatabaseScriptEvents) {
  auto* script = NewElement<CQORDDbScript>();
  // $DBAction3 looks like a formula but is stored as TYPE_TEXT. It must not count as an event,
  // which leaves 2 and 5 as the expected ones.
  const Design design{{{"$TITLE", {"Database Script"}}},
                      {{"$DBAction3", TYPE_TEXT, "@Prompt([Ok]; \"a\"; \"b\")"}},
                      {{"$DBAction2", "Status"}, {"$DBAction5", "Total + 1"}}};
  // Every event item of an earlier analysis, and its script items.
  const auto earlier = [](NOTEHANDLE note) {
    // All nine items are filled beforehand. The checks for absence below therefore show that the
    // analyzer removes old items, and 2 and 5 show that it replaces them.
    for (int i = 1; i <= 9; ++i) WriteTextItem(note, ("fevdEvent_" + std::to_string(i)).c_str(), CKRVString("old"));
    WriteTextItem(note, "fccdType", CKRVString("Script"));
    WriteTextItem(note, "fccdScript", CKRVString("old"));
  };
  EXPECT_EQ(AnalyzeInto(script, Make(design), earlier), 0u);
  const NOTEID id = script->GetNoteId();
  ExpectIdentity(id, "CDBS00", 12, 40);
  EXPECT_EQ(List(id, "fdbsTitle"), Texts{"Database Script"});
  EXPECT_EQ(List(id, "fevfEvents"), (Texts{"Event_2", "Event_5"}));
  EXPECT_EQ(CodeOf(id, "fevdEvent_2"), "Status");
  EXPECT_EQ(CodeOf(id, "fevdEvent_5"), "Total + 1");
  for (int i : {1, 3, 4, 6, 7, 8, 9})
    EXPECT_EQ(List(id, ("fevdEvent_" + std::to_string(i)).c_str()), kAbsent) << i;
  // The names come from the two event formulas: Status from event 2 and Total from event 5, whose
  // constant 1 adds nothing.
  EXPECT_EQ(List(id, "fspvFieldXRef"), (Texts{"Status", "Total"}));
  // No $DBScript: no script items, no chunks.
  EXPECT_EQ(List(id, "fccdType"), kAbsent);
  EXPECT_EQ(List(id, "fccdScript"), kAbsent);
  // Has to stay ahead of the second script, whose chunks go into the same list.
  EXPECT_TRUE(WrittenChunks().empty());

  auto* withScript = NewElement<CQORDDbScript>();
  AnalyzeInto(withScript, Make({{}, {{"$DBScript", TYPE_TEXT, kScript}}}));
  EXPECT_EQ(List(withScript->GetNoteId(), "fccdType"), Texts{"Script"});
  // With no event formula the list item is not written at all, rather than written empty.
  EXPECT_EQ(List(withScript->GetNoteId(), "fevfEvents"), kAbsent);
  EXPECT_FALSE(WrittenChunks().empty());
}

// Script libraries and web-service consumers share their kinds but for server JavaScript.
struct LibraryClass {
  const char* name;
  // A function and not an element, so that each case below gets a new one without items from the
  // case before.
  std::function<CQORDObject*()> make;
  double kind, icon;
  // The expected fsclType for the flag ".", the one result in which the two classes differ.
  Texts serverType;
};

TEST_F(ScriptAndHelpAnalyzers, LibraryKindsFromFlags) {
  // An event header and the code record that belongs to it, each padded by itself so that the
  // second one starts at an even offset.
  const std::string javaScript = Padded(Event(22)) + Padded(Code("function go() {}"));
  const LibraryClass classes[] = {
      {"library", [this]() -> CQORDObject* { return NewElement<CQORDScriptLibrary>(); }, 11, 40,
       {"svjs"}},
      {"consumer",
       [this]() -> CQORDObject* { return NewElement<CQORDWebServiceConsumer>(); }, 61, 110,
       {"unknown"}},
  };
  for (const LibraryClass& kind : classes) {
    // The paired flags fix which letter decides: "sh" is ls although it has an h, "h." is js
    // although it has a dot, and a j beside the s turns ls into java. A null codeItem means that
    // fevjEvent_Library must be absent.
    const struct {
      const char* flags;
      Texts type, codeType;
      const char* codeItem;
      const char* code;
    } cases[] = {
        {"sh", {"ls"}, {"Script"}, "fccdScript", "Sub Initialize"},
        {"h.", {"js"}, kAbsent, "fevjEvent_Library", "function go() {}"},
        {".", kind.serverType, kAbsent, kind.serverType[0] == "svjs" ? "fevjEvent_Library" : nullptr,
         "function go() {}"},
        {"sj", {"java"}, {"Java"}, nullptr, nullptr},
        {"", {"unknown"}, kAbsent, nullptr, nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + " " + c.flags);
      CQORDObject* library = kind.make();
      // The list collects across cases, so without this the Script case would make the later
      // checks for no chunks fail.
      WrittenChunks().clear();
      // All three code items are present in every case. The flags alone choose the one to read,
      // and code from the others must not turn up.
      const Design design{{{"$TITLE", {"Tools"}}, {"$Comment", {"Shared"}}, {"$Flags", {c.flags}}},
                          {{"$ScriptLib", TYPE_TEXT, kScript},
                           {"$JavaScriptLibrary", TYPE_COMPOSITE, javaScript},
                           {"$ServerJavaScriptLibrary", TYPE_COMPOSITE, javaScript}}};
      EXPECT_EQ(AnalyzeInto(library, Make(design)), 0u);
      const NOTEID id = library->GetNoteId();
      ExpectIdentity(id, "CSCL00", kind.kind, kind.icon);
      EXPECT_EQ(List(id, "fsclTitle"), Texts{"Tools"});
      EXPECT_EQ(List(id, "fsclComment"), Texts{"Shared"});
      EXPECT_EQ(List(id, "fsclType"), c.type);
      EXPECT_EQ(List(id, "fccdType"), c.codeType);
      // Although the code follows an event header, a library gets no list of events; its code goes
      // to fevjEvent_Library alone.
      EXPECT_EQ(List(id, "fevjEvents"), kAbsent);
      // Compares two truth values: chunks are expected exactly when the code type is Script.
      EXPECT_EQ(WrittenChunks().empty(), c.codeType != Texts{"Script"});
      if (c.codeItem) {
        EXPECT_NE(CodeOf(id, c.codeItem).find(c.code), std::string::npos) << CodeOf(id, c.codeItem);
      } else {
        EXPECT_EQ(List(id, "fevjEvent_Library"), kAbsent);
      }
    }
  }
}

TEST_F(ScriptAndHelpAnalyzers, ALibraryAnalysedAgainAsAnotherKindKeepsNoCodeOfTheFirst) {
  auto* library = NewElement<CQORDScriptLibrary>();
  AnalyzeInto(library, Make({{{"$Flags", {"s"}}}, {{"$ScriptLib", TYPE_TEXT, kScript}}}));
  // Stops the test if the first analysis wrote no script, since the checks for absence further
  // down would then prove nothing.
  ASSERT_EQ(List(library->GetNoteId(), "fccdType"), Texts{"Script"});
  // The same $ScriptLib is still there, but the flag x names no kind. The second analysis has to
  // leave the script unread and also remove the items that the first one wrote.
  AnalyzeInto(library, Make({{{"$TITLE", {"Tools"}}, {"$Flags", {"x"}}}, {{"$ScriptLib", TYPE_TEXT, kScript}}}));
  const NOTEID id = library->GetNoteId();
  EXPECT_EQ(List(id, "fsclType"), Texts{"unknown"});
  for (const char* item : {"fccdType", "fccdScript", "fccdJava", "fccdJavaClassName", "fevjEvent_Library"})
    EXPECT_EQ(List(id, item), kAbsent) << item;
}

TEST_F(ScriptAndHelpAnalyzers, JavaLibraryFilesInNameOrder) {
  const std::string folder = dataDir_.File("java.d");
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before the jar tool runs.
  std::ofstream(folder + "/B.java", std::ios::binary) << "class B {}";
  std::ofstream(folder + "/A.java", std::ios::binary) << "class A {}";
  const std::string jar = dataDir_.File("java.jar");
  // B.java is put in before A.java, so the expected order can only come from sorting by name. The
  // M leaves out the manifest, and the archive holds just the two sources.
  ASSERT_EQ(std::system(("jar cfM '" + jar + "' -C '" + folder + "' B.java -C '" + folder + "' A.java").c_str()), 0);
  const auto attach = [&jar](NOTEHANDLE note) {
    EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, jar.c_str(), "%%source%%.jar", 0), NOERROR);
  };
  RecordBody java;
  // The zero is added as a character because the string built from the literal ends before its
  // terminator. The list is 8 bytes long with it.
  const std::string files = std::string("A.class") + '\0';
  // The first three words are the lengths of the texts that follow in the same order: 1 for "A", 4
  // for "bin/" and 8 for the file list.
  java.Word(1).Word(4).Word(static_cast<uint16_t>(files.size())).Word(0).Word(0).Dword(0);
  const std::string record = WordRecord(0xFF93, java.Text("A").Text("bin/").Text(files).AsText());

  // A consumer writes no program properties.
  const struct {
    CQORDObject* element;
    Texts className;
  } cases[] = {{NewElement<CQORDScriptLibrary>(), {"A"}}, {NewElement<CQORDWebServiceConsumer>(), kAbsent}};
  for (const auto& c : cases) {
    CQORDObject* library = c.element;
    AnalyzeInto(library, Make({{{"$Flags", {"sj"}}}, {{"$AssistAction", TYPE_ACTION, Padded(record)}}}, attach));
    const NOTEID id = library->GetNoteId();
    EXPECT_EQ(List(id, "fccdJavaClassName"), c.className);
    const std::string code = CodeOf(id, "fccdJava");
    // This check has to come first. If "class B" were not found, its position would be npos, the
    // largest value, and the comparison below would pass. If "class A" were not found, that
    // comparison fails by itself.
    ASSERT_NE(code.find("class B"), std::string::npos) << code;
    EXPECT_LT(code.find("class A"), code.find("class B"));
    // The library gets one heading, with one child below it for each of the two source files.
    ASSERT_EQ(library->GetChildCount(), 1u);
    EXPECT_EQ(library->GetChildren().front()->GetChildCount(), 2u);
  }

  // Without a Java record first nothing but the kind is written.
  for (CQORDObject* bare : {static_cast<CQORDObject*>(NewElement<CQORDScriptLibrary>()),
                            static_cast<CQORDObject*>(NewElement<CQORDWebServiceConsumer>())}) {
    // The jar is attached here as well, so it is the lack of $AssistAction that keeps its code
    // out.
    AnalyzeInto(bare, Make({{{"$Flags", {"sj"}}}}, attach));
    EXPECT_EQ(List(bare->GetNoteId(), "fccdType"), Texts{"Java"});
    EXPECT_EQ(List(bare->GetNoteId(), "fccdJava"), kAbsent);
    EXPECT_EQ(bare->GetChildCount(), 0u);
  }
}

TEST_F(ScriptAndHelpAnalyzers, HelpDocuments) {
  const std::string body = ByteRecord(0x81, "") + Padded(WordRecord(0xFF01, ""));
  // Traced for the colour: (3, 0x0080, 9) gives 9, (3, 0x0080, 0) falls back to 3, and (4, 0, 9)
  // gives 4 because the flag is not set. Without $Body the status is an error and no colour is
  // written, but the options are.
  const struct {
    const char* label;
    const char* flags;
    bool hasBody;
    std::string info;
    KRVSTATUS status;
    Texts options, color;
  } cases[] = {
      {"R: no options; the extended colour when valid", "R", true, DocumentRecord(3, 0x0080, 9), 0, kAbsent, {"9"}},
      {"valid flag with an extended colour of 0", "", true, DocumentRecord(3, 0x0080, 0), 0, {"NoDesignRefresh"}, {"3"}},
      {"extended colour without the flag", "", true, DocumentRecord(4, 0, 9), 0, {"NoDesignRefresh"}, {"4"}},
      {"first $Info record of another kind", "", true, ByteRecord(0x81, ""), 0, {"NoDesignRefresh"}, kAbsent},
      {"no $Body", "", false, DocumentRecord(3, 0, 0), STATUS_ITEM_NOT_FOUND, {"NoDesignRefresh"}, kAbsent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto* help = NewElement<CQORDHelpUsing>();
    Design design{{{"$Flags", {c.flags}}}, {{"$Info", TYPE_COMPOSITE, c.info}}};
    if (c.hasBody) design.values.emplace_back("$Body", TYPE_COMPOSITE, body);
    // ERR reduces the status to its error code before the comparison.
    EXPECT_EQ(ERR(AnalyzeInto(help, Make(design))), c.status);
    const NOTEID id = help->GetNoteId();
    ExpectIdentity(id, "CHLP00", 10, 162);
    EXPECT_EQ(List(id, "fhlpOptions"), c.options);
    EXPECT_EQ(List(id, "fhlpColor"), c.color);
    const auto items = Items(id);
    // Kept in a variable because the pointer that Item returns is still used in the statements
    // below.
    const auto* copy = Item(items, "fhlpBody");
    ASSERT_EQ(copy != nullptr, c.hasBody);
    // The stored value begins with its two-byte type word, so the comparison with the body starts
    // behind it.
    if (copy) EXPECT_EQ(std::string(copy->value.begin() + 2, copy->value.end()), body);
  }
  auto* about = NewElement<CQORDHelpAbout>();
  // A body alone is enough here: the note has neither flags nor $Info, and the kind is 9 where the
  // other help document has 10.
  AnalyzeInto(about, Make({{}, {{"$Body", TYPE_COMPOSITE, body}}}));
  EXPECT_EQ(Number(about->GetNoteId(), "$QORDType"), 9);
  EXPECT_EQ(about->GetKind(), 9);
}

}  // namespace
}  // namespace qord_test
