// Writing the code of $AssistAction: one action record tells its kind by its signature,
// several are simple actions described together in one rich-text item.
#include "agents/AssistCode.h"

#include <cstring>
#include <map>
#include <memory>
#include <span>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "descriptions/QueryTerm.h"
#include "descriptions/SimpleAction.h"
#include "design/archives/JarSources.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/FormFamilyItems.h"
#include "model/QORDObject.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "writers/CodeProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Turns the action records of a design note into code items of the analysis note.
// WriteScheduleAndCode writes the schedule first, because that step decides whether a formula is
// read as a selection, and then passes its settings to WriteAssistCode, which steps over a leading
// header record and goes by the number of records left. The kinds found collect in the caller's
// AssistCode, which also tells the caller when the script's source has to come from its own item.
// DeleteCodeItems has to run before these writers, as it removes the same items they write.
constexpr char kActionItem[] = "$AssistAction";
constexpr char kScriptItem[] = "$AgentHScript";
constexpr char kQueryItem[] = "$AssistQuery";

// Action record signatures (the platform's): the list's header, and the kinds that are code.
enum : uint16_t { ACTION_HEADER = 0x0081, ACTION_FORMULA = 0xFF84, ACTION_SCRIPT = 0xFF85, ACTION_JAVA = 0xFF93 };
// The formula action's formula length, in the memory form of its fixed part.
enum : uint16_t { FORMULA_LENGTH_OFFSET = 8 };
// The initial size of the simple actions' rich-text builder.
enum : uint16_t { ACTION_BUFFER = 2000 };

// Has to name the code and search items written here: one left out would survive from an earlier
// analysis when the code changes its kind, say from a formula to a script.
constexpr const char* kCodeItems[] = {"fccdType",          "fccdAction",           "fccdFormula",  "fccdFormula_2",
                                      "fccdScript",        "fccdJava",             "fccdJavaFiles", "fccdJavaCodePath",
                                      "fccdJavaClassName", "fccdJavaLibraryFiles", "fageSearch",   "fageSearch_2"};

// Narrowed to 16 bits so that it compares with the signatures above: a sign-extended 0xFFFFFF85,
// for instance, becomes 0xFF85.
uint16_t Kind(const CKRVCDRecord& record) { return static_cast<uint16_t>(record.GetKind()); }

// Every action described into one new instance of "fccdAction".
void DescribeActions(NOTEHANDLE note, const CompositeRecordList& records, CompositeRecordList::const_iterator first) {
  std::unique_ptr<CKRVRichTextField> builder;
  if (CKRVRichTextField::Create(ACTION_BUFFER, note, "fccdAction", &builder) != 0) return;
  for (auto at = first; at != records.end(); ++at) {
    std::unique_ptr<CQORDSimpleAction> action;
    CreateSimpleAction(at->get(), &action);
    // A record that yields no action is left out; the others are still described.
    if (action) action->Describe(builder.get());
  }
  // Appended once, after the loop, so that all descriptions share one instance of the item.
  builder->AppendToNote(0);
}

// The formula of a formula action as "fccdFormula"; its field names join the list.
void WriteFormulaAction(NOTEHANDLE note, const CKRVCDRecord& record, bool selection, FieldCrossReference* xref) {
  RecordFixedPart part(RecordSpan(record), ODS_ACTION_FORMULA);
  const uint16_t length = part.Word(FORMULA_LENGTH_OFFSET);
  const uint8_t* formula = nullptr;
  CKRVString text;
  // The text stays empty when the fixed part can't be read, the length is 0 or the record ends
  // before that many bytes. The item is written all the same, with an empty text.
  if (part.IsRead() && length > 0 && part.Cursor().Take(length, &formula)) {
    xref->ScanFormula(formula, length);
    DecompileFormula(formula, length, &text, selection);
  }
  CreateCodeCompoundText(note, "fccdFormula", text, CODE_FORMULA);
}

// The source after a RivovScript action's fixed part, up to a NUL or the record's end.
CKRVString ActionSource(const CKRVCDRecord& record) {
  RecordFixedPart part(RecordSpan(record), ODS_ACTION_SCRIPT);
  const uint16_t length = part.GetVariableLength();
  const uint8_t* source = nullptr;
  if (!part.IsRead() || length == 0 || !part.Cursor().Take(length, &source)) return CKRVString();
  const auto* text = reinterpret_cast<const char*>(source);
  // The length bounds the search for the NUL: of 10 bytes with a NUL at index 6 the first 6 are
  // kept, and without a NUL all 10.
  return CKRVString(text, strnlen(text, length));
}

// Source files in file-name order: names equal but for case stay apart, ordered exactly.
struct FileNameLess {
  bool operator()(const CKRVString& left, const CKRVString& right) const {
    // The exact comparison decides only between names the first order holds equal: "A.java" and
    // "a.java" then sort by their bytes, 65 before 97. Without it the map would take both for one
    // key and drop the second file.
    if (SourceNameLess()(left, right)) return true;
    return !SourceNameLess()(right, left) && std::strcmp(left.GetText(), right.GetText()) < 0;
  }
};

// The Java program's properties and, when its source is stored with it, its source files.
void WriteJavaAction(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, const CKRVCDRecord& record,
                     bool javaStored) {
  WriteJavaProperties(note, RecordSpan(record));
  // Without the stored-source setting the properties are all that is written.
  if (javaStored) WriteJavaSources(element, note, designNote, CODE_JAVA);
}

void WriteSingleAction(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, const CKRVCDRecord& record,
                       const CodeSettings& settings, FieldCrossReference* xref, AssistCode* code) {
  // The four cases fill the code types and the code items for a lone record; the signature alone
  // decides which.
  switch (Kind(record)) {
    case ACTION_FORMULA:
      WriteFormulaAction(note, record, settings.selection, xref);
      code->types.emplace_back("Formula");
      break;
    case ACTION_SCRIPT: {
      const CKRVString source = ActionSource(record);
      // An empty source is not an error here. The flag tells the caller to fetch the text from the
      // script item, which is what WriteScriptItemCode does.
      code->scriptInItem = source.IsEmpty();
      if (source.IsEmpty()) break;
      CreateCodeCompoundText(note, "fccdScript", source, CODE_RIVOVSCRIPT);
      code->types.emplace_back("Script");
      element->AddScriptChunks(source, nullptr, true);
      break;
    }
    case ACTION_JAVA:
      code->types.emplace_back("Java");
      WriteJavaAction(element, note, designNote, record, settings.javaStored);
      break;
    default:
      // Any signature that is not one of the three code kinds is taken for a simple action.
      code->types.emplace_back("Simple_Action");
      DescribeSimpleAction(&record, note, "fccdAction");
  }
}

}  // namespace

void WriteJavaSources(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, uint32_t javaKind) {
  // Files are gathered before anything is written, because the archives deliver them in their own
  // order and the map sorts them. Of two files with exactly the same name, emplace keeps the
  // first.
  std::map<CKRVString, CKRVString, FileNameLess> files;
  ReadJarSources(designNote, [&files](const CKRVString& name, const CKRVString& text) { files.emplace(name, text); });
  for (const auto& [name, text] : files) {
    // Each file is added to the same item, so text from an earlier analysis has to be deleted
    // beforehand or the new sources would follow the old ones.
    CreateCodeCompoundText(note, "fccdJava", text, javaKind | CODE_APPEND);
    element->AddJavaClasses(name.GetText(), text.GetText());
  }
}

void DeleteCodeItems(NOTEHANDLE note) {
  for (const char* item : kCodeItems) DeleteItemAll(note, item);
}

KRVSTATUS WriteAssistCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, const CodeSettings& settings,
                          FieldCrossReference* xref, AssistCode* code) {
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(designNote, kActionItem, &status);
  if (status != 0) return status;
  const CompositeRecordList& records = actions.GetRecords();
  auto first = records.begin();
  // The end is tested before the record is looked at, so an empty list is fine. The header is
  // optional and does not count as an action.
  if (first != records.end() && Kind(**first) == ACTION_HEADER) ++first;
  // A header and two actions leave 2, described together; a header and one action leave 1, handled
  // by its signature; a header alone leaves 0, so no type is added and the status is still 0.
  const auto left = std::distance(first, records.end());
  if (left > 1) {
    code->types.emplace_back("Simple_Action");
    DescribeActions(note, records, first);
  } else if (left == 1) {
    WriteSingleAction(element, note, designNote, **first, settings, xref, code);
  }
  return 0;
}

KRVSTATUS WriteScheduleAndCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote,
                               const ScheduleStyle& style, FieldCrossReference* xref, AssistCode* code,
                               bool* complete) {
  *complete = false;
  AssistInfo info;
  bool sized = false;
  // A value of the wrong length returns status 0 as well, so callers have to test `complete` and
  // not the status to know whether to go on.
  if (const KRVSTATUS status = LoadAssistInfo(designNote, &info, &sized); status || !sized) return status;
  // The selection starts as true because WriteSchedule only ever clears it.
  CodeSettings settings = {true, TextHolds(designNote, "$Flags", 'j')};
  WriteSchedule(note, info, style, &settings.selection);
  if (const KRVSTATUS status = WriteAssistCode(element, note, designNote, settings, xref, code)) return status;
  *complete = true;
  return 0;
}

bool WriteScriptItemCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote) {
  // Tested first so that a note without the item gets neither a script item nor chunks.
  if (!HasItem(designNote, kScriptItem)) return false;
  LoadScriptItemSource(designNote, note, kScriptItem, "fccdScript");
  element->AddScriptFromItem(designNote, kScriptItem);
  return true;
}

void WriteAssistSearch(NOTEHANDLE note, NOTEHANDLE designNote) {
  // Written whether or not the design note has a query.
  WriteTextItem(note, "fageSearch_2", CKRVString("Search"));
  DescribeQueryTerms(designNote, kQueryItem, note, "fageSearch");
}
