// The view analyzer: the "CVEW00" document of a view or folder, its type, names and options,
// the view format's items, index options, code, readers, columns, calendar settings and web
// events, and the fields its formulas read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "descriptions/QueryTerm.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemCursor.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/TitleAliases.h"
#include "items/AnalysisItemNames.h"
#include "model/ElementEvents.h"
#include "model/FormFamilyItems.h"
#include "model/QordMessageIds.h"
#include "model/ViewAnalysis.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/KeywordTables.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr int32_t kViewKind = 3;
constexpr char kViewCode[] = "CVEW00";

// $Flags characters of views and folders, and the type they give (first match wins).
struct ViewType {
  // Compared by Holds only for the three types TypeOf loops over. The plain view's 0 must stay out
  // of that loop: strchr finds the terminating zero in any string, so it would match every view.
  char flag;
  KRVSTATUS message;
  double icon;
};
constexpr ViewType kFolder = {'F', MSG_VIEW_STYLE_FOLDER, 2};
constexpr ViewType kCalendar = {'c', MSG_VIEW_STYLE_CALENDAR, 64};
constexpr ViewType kQueryView = {'<', MSG_VIEW_STYLE_QUERY, 8};
constexpr ViewType kPlainView = {0, MSG_VIEW_STYLE_VIEW, 8};
constexpr FlagKeyword kFlagOptions[] = {{'V', "Private"}, {'p', "Share_Private"}, {'d', "Design"}};
// View flags (table format) that say how unread marks show.
constexpr uint16_t kUnreadHierarchy = 0x0004, kUnreadDocuments = 0x0010;

typedef std::vector<CKRVString> Words;

// Case counts: 'c' marks a calendar here, while 'C' is a different letter.
bool Holds(const CKRVString& flags, char flag) { return std::strchr(flags.GetText(), flag) != nullptr; }

// Returns one of the four constants by reference, never a copy, because Analyze recognises a
// calendar by comparing addresses. The order of the loop settles mixed flags: "Fc" gives the
// folder type, "c<" the calendar.
const ViewType& TypeOf(const CKRVString& flags) {
  for (const ViewType* type : {&kFolder, &kCalendar, &kQueryView})
    if (Holds(flags, type->flag)) return *type;
  return kPlainView;
}

void WriteType(NOTEHANDLE note, const ViewType& type) {
  CKRVString name;
  LoadMessageString(type.message, &name);
  WriteTextItem(note, "fvewType", name);
  ItemSetNumber(note, QORD_ITEM_ICON, type.icon);
}

// These options test the letters on their own, apart from the type chosen by TypeOf, so a folder
// flagged "Fc" still gets "Calendar". "Menu" is the inverted case, added when 'Y' is absent, and
// "Default" comes from the note's class bits instead of $Flags.
void AddFirstOptions(NOTEHANDLE designNote, const CKRVString& flags, Words* options) {
  AddFlagKeywords(flags.GetText(), kFlagOptions, options);
  if (!Holds(flags, 'Y')) options->emplace_back("Menu");
  if (Holds(flags, 'c')) options->emplace_back("Calendar");
  uint16_t noteClass = 0;
  NoteHeaderGet(designNote, NOTE_FIELD_CLASS, &noteClass);
  if (noteClass & NOTE_CLASS_DEFAULT) options->emplace_back("Default");
}

void WriteNames(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteTitleAliasesAndComment(note, designNote, "fvew");
  // Removed before the early return, so a view that no longer has $Updaters doesn't keep the list
  // of an earlier analysis.
  DeleteItemAll(note, "fvewUpdaters");
  if (!HasItem(designNote, "$Updaters")) return;
  Words updaters;
  ReadTextListItem(designNote, "$Updaters", updaters);
  WriteTextListFromList(note, "fvewUpdaters", updaters);
}

// The compiled formula of a formula item as text, its fields joining `xref`; empty when the
// item is missing or of another type.
CKRVString FormulaItemText(NOTEHANDLE designNote, const char* name, bool selection, FieldCrossReference* xref) {
  DHANDLE value = NULLHANDLE;
  uint16_t type = 0;
  uint32_t length = 0;
  CKRVString text;
  // The length counts the two-byte type word in front of the value, so anything shorter than 2
  // can't be a formula item, and the formula itself starts at bytes + 2.
  if (ItemInfo(designNote, name, ItemNameLength(name), nullptr, &type, &value, &length) != 0 ||
      type != TYPE_FORMULA || length < 2)
    return text;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return text;
  // The readers take a 16-bit length, so the size is capped before the cast. An item of 70000
  // bytes leaves 69998, which becomes 65535; a bare cast would wrap it to 4462.
  const uint16_t formulaLength = static_cast<uint16_t>(std::min<uint32_t>(length - 2, UINT16_MAX));
  if (formulaLength > 1) xref->ScanFormula(bytes + 2, formulaLength);
  DecompileFormula(bytes + 2, formulaLength, &text, selection);
  MemUnlock(value);
  return text;
}

// An empty text writes no item and adds no word, so the list in "fvewCode" names just the code
// that was found.
void WriteFormulaCode(NOTEHANDLE note, const CKRVString& text, const char* item, const char* word, Words* code) {
  if (text.IsEmpty()) return;
  CreateCodeCompoundText(note, item, text, CODE_FORMULA);
  code->emplace_back(word);
}

// Form and selection formulas, the easy selection and the view's RivovScript.
void WriteCode(CQORDView* view, NOTEHANDLE note, NOTEHANDLE designNote, const CKRVString& flags,
               FieldCrossReference* xref) {
  Words code;
  WriteFormulaCode(note, FormulaItemText(designNote, "$FormFormula", false, xref), "fvewForm", "Form", &code);
  const CKRVString selection = Holds(flags, '<') ? FormulaItemText(designNote, "$ViewSQLQuery", false, xref)
                                                 : FormulaItemText(designNote, "$Formula", true, xref);
  WriteFormulaCode(note, selection, "fvewSelect", "Select", &code);
  if (DescribeQueryTerms(designNote, "$SelQuery", note, "fvewEasySelect") == 0) code.emplace_back("Easy_Select");
  WriteTextListFromList(note, "fvewCode", code);
  struct Script {
    const char* item;
    const char* target;
    KRVSTATUS heading;
    const char* word;
  };
  // The row order is also the order in which the script children are added below the view and
  // their words join the code list: globals first, then the view's own script.
  const Script scripts[] = {{"$ViewGlobalScript", "fvewGlobalScript", MSG_QORD_SCRIPT_GLOBALS, "Global_Script"},
                            {"$ViewScript", "fvewScript", MSG_QORD_SCRIPT, "Script"}};
  for (const Script& script : scripts) {
    if (!HasItem(designNote, script.item)) continue;
    LoadScriptItemSource(designNote, note, script.item, script.target);
    view->AddScriptChildren(designNote, script.item, script.heading);
    code.emplace_back(script.word);
  }
  WriteTextListFromList(note, "fvewCode", code);
}


void WriteWebEvents(NOTEHANDLE note, NOTEHANDLE designNote, FieldCrossReference* xref) {
  KRVSTATUS status = 0;
  CKRVItemComposite html(designNote, "$HTMLCode", &status);
  // A missing item and one without records are treated alike: the event items are removed, so
  // events of an earlier analysis don't survive.
  if (status != 0 || html.GetRecords().empty()) {
    DeleteEventItems(note);
    return;
  }
  CompositeRecordList::iterator position = html.GetRecords().end();
  WriteEventProperties(note, html.GetRecords(), &position, xref, "fevv");
}

}  // namespace

bool LoadViewFormat(NOTEHANDLE designNote, LoadedViewFormat* loaded) {
  if (loaded->cursor.Attach(designNote, "$ViewFormat", 0) != 0) return false;
  // The cast gives null when the item's value is of another class. `value` can also be set while
  // the result is false, when the tables can't be read, so callers must test the result and not
  // the pointer.
  loaded->value = dynamic_cast<const CKRVItemViewFormat*>(loaded->cursor.GetValue());
  return loaded->value && ReadViewFormatTables(*loaded->value, &loaded->tables);
}

void LoadFonts(NOTEHANDLE designNote, CKRVFontList* fonts) {
  CKRVItemCursor cursor;
  if (cursor.Attach(designNote, "$Fonts", 0) == 0 && cursor.GetValue()) fonts->Load(cursor.GetValue());
}

int32_t CQORDView::GetKind() const { return kViewKind; }

// Options and field references are gathered along the way and written once: "fvewOptions" after
// the view format has added its own, the cross-reference after code, web events and events have
// been scanned. A new step that adds to either must come before its write. The status returned is
// that of the design actions alone; a missing or unreadable view format just leads to the
// defaults.
KRVSTATUS CQORDView::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  FieldCrossReference xref;
  ItemSetNumber(note, QORD_ITEM_TYPE, kViewKind);
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kViewCode));
  CKRVString flags;
  ReadTextItem(designNote, "$Flags", flags);
  const ViewType& type = TypeOf(flags);
  WriteType(note, type);
  WriteNames(note, designNote);
  Words options;
  AddFirstOptions(designNote, flags, &options);

  LoadedViewFormat format;
  const bool hasFormat = LoadViewFormat(designNote, &format);
  // Done for both branches below, so a view that lost its format keeps nothing but the defaults
  // written for it.
  DeleteViewFormatItems(note);
  // Links of an earlier analysis go before any writer (the background image's, the preview's)
  // adds one, also when the view has lost its columns.
  DeleteItemAll(note, LINKS_ITEM_NAME);
  // Set before the branch so the item exists with 0 even when no view format is loaded.
  ItemSetNumber(note, "fHasBKImage", 0);
  if (hasFormat) {
    const ViewFormat reader(format.value->GetData(), format.value->GetLength());
    WriteViewFormatItems(this, note, designNote, reader, format.tables, &options);
  } else {
    WriteDefaultViewFormatItems(note);
  }
  if (HasItem(designNote, "$FormulaTV")) options.emplace_back("Time_Relative");
  if (TextHolds(designNote, "$WebFlags", 'B')) options.emplace_back("UseApplet");
  if (TextHolds(designNote, "$Index", 'C')) options.emplace_back("NoZeroCats");
  WriteTextListFromList(note, "fvewOptions", options);
  WriteIndexOptions(note, designNote);
  // Without a view format the hierarchy bit is assumed, giving "Hierarchy". That bit is tested
  // first: flags 0x0014 give "Hierarchy", 0x0010 "Documents" and 0 "None".
  const uint16_t viewFlags = hasFormat ? format.tables.flags : kUnreadHierarchy;
  WriteTextItem(note, "fvewUnread", CKRVString(viewFlags & kUnreadHierarchy    ? "Hierarchy"
                                               : viewFlags & kUnreadDocuments ? "Documents"
                                                                              : "None"));
  WriteCode(this, note, designNote, flags, &xref);
  Words readers;
  ReadTextListItem(designNote, "$Readers", readers);
  WriteTextListFromList(note, "fvewReaders", readers);

  CKRVFontList fonts;
  LoadFonts(designNote, &fonts);
  // The check of `hasFormat` also guards the dereference of `format.value`, which may be null
  // otherwise.
  if (hasFormat && format.tables.columns != 0)
    AnalyzeViewColumns(this, note, *format.value, format.tables.columns, fonts);
  // Compares addresses, so it holds only while `type` refers to the constant itself. The chosen
  // type decides here, not the letter: a folder flagged "Fc" gets no calendar items. A calendar
  // without a view format is still analysed, with both flag words as 0.
  if (&type == &kCalendar)
    AnalyzeCalendarFormat(note, designNote, hasFormat ? format.tables.flags : 0, hasFormat ? format.tables.flags2 : 0,
                          fonts);
  WriteWebEvents(note, designNote, &xref);
  AnalyzeEvents(designNote, note, false, &xref);
  WriteFieldCrossReference(xref, note);
  return AnalyzeDesignActions(designNote);
}
