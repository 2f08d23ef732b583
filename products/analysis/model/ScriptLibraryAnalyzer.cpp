// The script library and web-service consumer analyzers: the "CSCL00" document with the
// title, comment and kind of the library, then its code by kind: RivovScript (source and
// chunks), Java (the program's properties for a library, its source files and their class
// documents) or JavaScript (the library event).
#include <cstring>
#include <iterator>
#include <span>

#include "agents/AssistCode.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"

namespace {

// The documents of a script library and of a web-service consumer.
constexpr ElementIdentity kScriptLibrary = {11, "CSCL00", 40};
constexpr ElementIdentity kServiceConsumer = {61, "CSCL00", 110};

// The code items of every kind, removed first so that no kind keeps another kind's code.
constexpr const char* kCodeItems[] = {"fccdType",          "fccdScript",           "fccdJava",
                                      "fccdJavaFiles",     "fccdJavaCodePath",     "fccdJavaClassName",
                                      "fccdJavaLibraryFiles", "fevjEvent_Library"};

// The Java program's record (the platform's signature), first in $AssistAction.
constexpr int16_t kJavaRecord = static_cast<int16_t>(0xFF93);

class LibraryWriter {
 public:
  // A consumer's Java writes no program properties (`javaProperties` false).
  LibraryWriter(CQORDObject* library, NOTEHANDLE note, NOTEHANDLE designNote, bool javaProperties)
      : m_library(library), m_note(note), m_designNote(designNote), m_javaProperties(javaProperties) {}

  void RivovScript() const {
    WriteTextListItem(m_note, "fccdType", CKRVString("Script"));
    LoadScriptItemSource(m_designNote, m_note, "$ScriptLib", "fccdScript");
    m_library->AddScriptFromItem(m_designNote, "$ScriptLib");
  }
  void Java() const {
    WriteTextListItem(m_note, "fccdType", CKRVString("Java"));
    KRVSTATUS status = 0;
    const CKRVItemComposite program(m_designNote, "$AssistAction", &status);
    if (status != 0 || program.GetRecords().empty()) return;
    const CKRVCDRecord& record = *program.GetRecords().front();
    if (record.GetKind() != kJavaRecord) return;
    if (m_javaProperties) WriteJavaProperties(m_note, RecordSpan(record));
    WriteJavaSources(m_library, m_note, m_designNote, CODE_JAVA_DEFAULT_FONT);
  }
  // The library's code, stored as the event "Library", as "fevjEvent_Library".
  void JavaScript(const char* item) const {
    KRVSTATUS status = 0;
    CKRVItemComposite code(m_designNote, item, &status);
    if (status != 0) return;
    CompositeRecordList& records = code.GetRecords();
    CompositeRecordList::iterator position = records.end();
    WriteEventProperties(m_note, records, &position, nullptr, nullptr);
    DeleteItemAll(m_note, "fevjEvents");
  }

 private:
  CQORDObject* m_library;
  NOTEHANDLE m_note;
  NOTEHANDLE m_designNote;
  bool m_javaProperties;
};

// The kinds of library by the letters of $Flags: the first row whose letters are all there.
enum class LibraryKind { RIVOVSCRIPT, JAVA, JAVASCRIPT, SERVER_JAVASCRIPT, UNKNOWN };
struct KindRule {
  const char* letters;
  LibraryKind kind;
  const char* type;
};
constexpr KindRule kKindRules[] = {
    {"sj", LibraryKind::JAVA, "java"},
    {"s", LibraryKind::RIVOVSCRIPT, "ls"},
    {"h", LibraryKind::JAVASCRIPT, "js"},
    {".", LibraryKind::SERVER_JAVASCRIPT, "svjs"},
};
// A consumer has no server JavaScript.
constexpr std::span<const KindRule> kConsumerKindRules(kKindRules, 3);
constexpr KindRule kUnknownKind = {"", LibraryKind::UNKNOWN, "unknown"};

const KindRule& KindOf(const CKRVString& flags, std::span<const KindRule> rules) {
  for (const KindRule& rule : rules) {
    const char* letter = rule.letters;
    while (*letter && std::strchr(flags.GetText(), *letter)) ++letter;
    if (!*letter) return rule;
  }
  return kUnknownKind;
}

// What tells a script library from a web-service consumer.
struct LibraryStyle {
  const ElementIdentity& identity;
  std::span<const KindRule> rules;
  bool javaProperties;
};

KRVSTATUS AnalyzeLibrary(CQORDObject* library, const LibraryStyle& style, NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, style.identity);
  CKRVString title, comment, flags;
  ReadTextItem(designNote, "$TITLE", title);
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextListItem(note, "fsclTitle", title);
  WriteTextListItem(note, "fsclComment", comment);
  for (const char* item : kCodeItems) DeleteItemAll(note, item);
  ReadTextItem(designNote, "$Flags", flags);
  const KindRule& kind = KindOf(flags, style.rules);
  WriteTextListItem(note, "fsclType", CKRVString(kind.type));
  const LibraryWriter writer(library, note, designNote, style.javaProperties);
  switch (kind.kind) {
    case LibraryKind::RIVOVSCRIPT: writer.RivovScript(); break;
    case LibraryKind::JAVA: writer.Java(); break;
    case LibraryKind::JAVASCRIPT: writer.JavaScript("$JavaScriptLibrary"); break;
    case LibraryKind::SERVER_JAVASCRIPT: writer.JavaScript("$ServerJavaScriptLibrary"); break;
    case LibraryKind::UNKNOWN: break;
  }
  return 0;
}

}  // namespace

int32_t CQORDScriptLibrary::GetKind() const { return kScriptLibrary.kind; }

KRVSTATUS CQORDScriptLibrary::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  return AnalyzeLibrary(this, {kScriptLibrary, kKindRules, true}, note, designNote);
}

int32_t CQORDWebServiceConsumer::GetKind() const { return kServiceConsumer.kind; }

KRVSTATUS CQORDWebServiceConsumer::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  return AnalyzeLibrary(this, {kServiceConsumer, kConsumerKindRules, false}, note, designNote);
}
