// The document of a group-schedule control embedded in a body ("CEMS00"): its target,
// options, formulas, colours, font and sizes, and, when the schedule carries its extension
// record, the extension's colours, formulas, name and titles, its panes' sizes and border.
#include <span>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/EmbeddedDocumentFrame.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEmbeddedRecords.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/FormulaCode.h"
#include "writers/LayoutProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kScheduleDocument{31, "CEMS00", 64};

// Where the schedule record holds what the writer reads (stored records depend on these).
enum : uint16_t {
  SCHEDULE_FLAGS = 4,  // 32-bit
  TARGET_LENGTH = 8,   // then the start, duration and group formulas' lengths
  LEFT_WIDTH = 46,
  TOP_HEIGHT = 48,
  MIDDLE_HEIGHT = 50,
  BOTTOM_HEIGHT = 52,
};
enum : uint32_t {
  // Without this bit WritePanes writes no left-width items, whatever LEFT_WIDTH_FIXED says.
  LEFT_WIDTH_SET = 0x100,
  LEFT_WIDTH_FIXED = 0x200,
  TOP_NONE = 0x400,
  MIDDLE_SHOWN = 0x800,
  BOTTOM_SHOWN = 0x1000,
  TOP_FIXED = 0x2000,
  MIDDLE_FIXED = 0x4000,
  BOTTOM_FIXED = 0x8000,
};
// The embedded control: flags, size, fonts (schedule, name header, names), background.
enum : uint16_t { CONTROL_FLAGS = 6, CONTROL_WIDTH = 10, CONTROL_HEIGHT = 12, CONTROL_FONT = 14,
                  CONTROL_NAME_HEADER_FONT = 26, CONTROL_NAME_FONT = 30, CONTROL_BACKGROUND = 36,
                  CONTROL_FIXED = 42 };
enum : uint32_t { CONTROL_WIDTH_TO_WINDOW = 0x1, CONTROL_HEIGHT_TO_CONTENT = 0x8000 };
// The extension: its flags, and which titles are formulas; suggestion colours are shown.
enum : uint16_t { EXTENSION_FLAGS = 6 };
enum : uint32_t { EXTENSION_SUGGESTIONS = 0x8 };

// Options by flag: the word is written when the flag is set (or clear, for `whenClear`).
struct Option {
  uint32_t bit;
  bool whenClear;
  const char* word;
};
// Row order is the order of the words in "femsOptions"; the rows are not sorted by bit, so 0x80000
// comes before 0x80.
constexpr Option kOptions[] = {
    {0x2, true, "InitItem"},     {0x4, true, "RefreshItem"},   {0x8, false, "Filter"},
    {0x10, true, "Legend"},      {0x20, false, "Interval"},    {0x40, false, "Twisties"},
    {0x80000, false, "Checkboxes"}, {0x80, false, "EditInPlace"}, {0x40000, false, "NoLaunch"},
};
// The schedule's colours; the extension's, the last three only with its suggestions flag.
struct Colour {
  uint16_t at;
  const char* item;
};
constexpr Colour kColours[] = {{40, "femsColorForeground"}, {16, "femsColorBusy"},       {22, "femsColorFree"},
                               {34, "femsColorRestricted"}, {28, "femsColorUnavailable"}};
// Fifteen rows. The offsets run in steps of 6 from 10 to 70, and the gap from there to 100 holds
// length words listed in kExtensionParts. The three suggestion colours must stay last, because
// WriteExtensionItems leaves them out by ending its loop early.
constexpr Colour kExtensionColours[] = {
    {10, "femsColorHdrBackground"},      {16, "femsColorHdrFont"},           {22, "femsColorSchedBackground"},
    {28, "femsColorNameHdrBackground"},  {34, "femsColorNameHdrFont"},       {40, "femsColorNameBackground"},
    {46, "femsColorNameMouseBackground"}, {52, "femsColorNameSelBackground"}, {58, "femsColorNameFont"},
    {64, "femsColorNameMouseFont"},      {70, "femsColorNameSelFont"},       {100, "femsColorProfile"},
    {108, "femsColorSuggBackground"},    {114, "femsColorSuggMouseBackground"}, {120, "femsColorSuggSelBackground"},
};
// Number of rows at the end of kExtensionColours that need the suggestions flag; change it
// together with the table.
constexpr size_t kSuggestionColours = 3;

// The extension's parts in stored order: formulas with their feature word, its name, titles
// (text, or a formula under its flag), the change event and the detail formulas.
enum class PartKind { FORMULA, NAME, TITLE };
struct ExtensionPart {
  uint16_t lengthAt;
  PartKind kind;
  const char* item;
  const char* word;
  uint32_t formulaFlag;  // titles only
  const char* formulaItem;
};
constexpr uint16_t kChangeEventLength = 98;
// The variable parts lie one after another with no offsets of their own, so each is found by
// taking those before it. Row order must match stored order: a row moved or left out would make
// the later ones read the wrong bytes. An absent part has length 0 and takes nothing.
constexpr ExtensionPart kExtensionParts[] = {
    {76, PartKind::FORMULA, "femsOptPeople", "OptPeople", 0, nullptr},
    {78, PartKind::FORMULA, "femsReqRooms", "ReqRooms", 0, nullptr},
    {80, PartKind::FORMULA, "femsOptRooms", "OptRooms", 0, nullptr},
    {82, PartKind::FORMULA, "femsReqRsrcs", "ReqRsrcs", 0, nullptr},
    {84, PartKind::FORMULA, "femsOptRsrcs", "OptRsrcs", 0, nullptr},
    {86, PartKind::FORMULA, "femsStartDT", "StartDT", 0, nullptr},
    {88, PartKind::FORMULA, "femsEndDT", "EndDT", 0, nullptr},
    {90, PartKind::NAME, "femsName", nullptr, 0, nullptr},
    {92, PartKind::TITLE, "femsPeopleTitle", "PeopleTitle", 0x1, "femsPeopleTitleFormula"},
    {94, PartKind::TITLE, "femsRoomsTitle", "RoomsTitle", 0x2, "femsRoomsTitleFormula"},
    {96, PartKind::TITLE, "femsRsrcsTitle", "RsrcsTitle", 0x4, "femsRsrcsTitleFormula"},
    {kChangeEventLength, PartKind::FORMULA, "femsChangeEvent", "ChangeEvent", 0, nullptr},
    {106, PartKind::FORMULA, "femsSchedDetail", "SchedDetail", 0, nullptr},
    {126, PartKind::FORMULA, "femsDetailDisplay", "DetailDisplay", 0, nullptr},
    {128, PartKind::FORMULA, "femsSuggestionsAvailable", "SuggestionsAvailable", 0, nullptr},
};

void WriteText(NOTEHANDLE note, const std::string& item, const char* text) {
  WriteTextItem(note, item.c_str(), CKRVString(text));
}
void WriteColour(NOTEHANDLE note, const char* item, const uint8_t* at) {
  WriteColourProperty(note, item, std::span(at, COLOUR_VALUE_BYTES));
}
void WriteTwips(NOTEHANDLE note, const char* item, uint16_t twips) {
  WriteTwipsLength(note, item, (std::string(item) + "1").c_str(), twips);
}
void WriteUnchanged(NOTEHANDLE note, const char* item, uint16_t value) { ItemSetNumber(note, item, value); }

// What one schedule's writing carries from step to step.
struct ScheduleWriting {
  CQORDNode* node;
  NOTEHANDLE note;
  const EmbeddedParts& parts;
  FieldCrossReference* xref;
  const CKRVFontList& fonts;
  std::vector<CKRVString> words;  // "femsFlags"
  // Set when the script went into "femsChangeEvent"; WriteDocument uses it to decide on the script
  // chunks.
  bool scriptWritten = false;

  // The next `length` bytes of `part` as a formula under `item`, with its feature word.
  void TakeFormula(RecordFixedPart& part, uint16_t length, const char* item, const char* word,
                   FieldCrossReference* formulaXref) {
    const uint8_t* bytes = nullptr;
    // Length 0 means the formula is absent. Too few bytes left also ends here, so the word is
    // added only for a formula that was written.
    if (length == 0 || !part.Cursor().Take(length, &bytes)) return;
    WriteFormulaCode(note, item, std::span(bytes, length), formulaXref);
    words.emplace_back(word);
  }
  void WriteFont(const char* prefix, uint32_t fontId, bool withColour) {
    WriteFontProperties(note, prefix, fontId, fonts);
    // Only the schedule's main font keeps its colour items. The name fonts have their colours in
    // the extension's colour table, so the colour items under their prefixes are removed.
    if (withColour) return;
    DeleteItemAll(note, (std::string(prefix) + "Color").c_str());
    DeleteItemAll(note, (std::string(prefix) + "ColorName").c_str());
  }
};

void WriteOptions(NOTEHANDLE note, uint32_t flags) {
  std::vector<CKRVString> options;
  // An option is written when the state of its bit differs from `whenClear`. Flags 0 give
  // InitItem, RefreshItem and Legend; 0x18 gives InitItem, RefreshItem and Filter, since 0x10
  // turns Legend off.
  for (const Option& option : kOptions)
    if (((flags & option.bit) != 0) != option.whenClear) options.emplace_back(option.word);
  // The item is written even with no option, as a list of one empty string. Flags of 0x16 give
  // that case.
  WriteTextListFromList(note, "femsOptions", options.empty() ? std::vector<CKRVString>{CKRVString()} : options);
}

void WriteSize(NOTEHANDLE note, const RecordFixedPart& control) {
  const uint32_t flags = control.Dword(CONTROL_FLAGS);
  const uint16_t width = control.Word(CONTROL_WIDTH);
  // For a window-wide schedule the stored number goes unchanged into both width items; a fixed
  // width goes through WriteTwips, which names the same pair.
  if (flags & CONTROL_WIDTH_TO_WINDOW) {
    WriteText(note, "femsWidthOptions", "ToWindow");
    WriteUnchanged(note, "femsWidth", width);
    WriteUnchanged(note, "femsWidth1", width);
  } else {
    WriteText(note, "femsWidthOptions", "Fixed");
    WriteTwips(note, "femsWidth", width);
  }
  if (flags & CONTROL_HEIGHT_TO_CONTENT) {
    WriteText(note, "femsHeightOptions", "ToContent");
  } else {
    WriteText(note, "femsHeightOptions", "Fixed");
    WriteTwips(note, "femsHeight", control.Word(CONTROL_HEIGHT));
  }
}

// A pane's height: "none" when hidden, else fixed (unchanged) or fitted to its content.
void WritePaneHeight(NOTEHANDLE note, const char* prefix, bool hidden, bool fixed, uint16_t height) {
  const std::string options = std::string(prefix) + "Options";
  // Hidden wins over fixed, and a pane fitted to its content gets no number either.
  if (hidden) return WriteText(note, options, "none");
  WriteText(note, options, fixed ? "Fixed" : "ToContent");
  if (fixed) WriteUnchanged(note, prefix, height);
}

void WritePanes(NOTEHANDLE note, const RecordFixedPart& part, uint32_t flags) {
  if (flags & LEFT_WIDTH_SET) {
    const uint16_t width = part.Word(LEFT_WIDTH);
    if (flags & LEFT_WIDTH_FIXED) {
      WriteText(note, "femsLeftWidthOptions", "Fixed");
      WriteTwips(note, "femsLeftWidth", width);
    } else {
      WriteText(note, "femsLeftWidthOptions", "ToElem");
      WriteUnchanged(note, "femsLeftWidth", width);
      WriteUnchanged(note, "femsLeftWidth1", width);
    }
  }
  // The top pane is shown unless its bit is set, while the other two are hidden unless theirs are,
  // hence the negations. Flags 0x2800 give a fixed top, a middle fitted to its content and no
  // bottom.
  WritePaneHeight(note, "femsTopHeight", flags & TOP_NONE, flags & TOP_FIXED, part.Word(TOP_HEIGHT));
  WritePaneHeight(note, "femsMiddleHeight", !(flags & MIDDLE_SHOWN), flags & MIDDLE_FIXED, part.Word(MIDDLE_HEIGHT));
  WritePaneHeight(note, "femsBottomHeight", !(flags & BOTTOM_SHOWN), flags & BOTTOM_FIXED, part.Word(BOTTOM_HEIGHT));
}

// The extension's own items; answers whether it holds a change-event formula. Its formulas'
// fields are not the schedule's.
bool WriteExtensionItems(ScheduleWriting& writing, RecordFixedPart& extension) {
  NOTEHANDLE note = writing.note;
  const uint32_t flags = extension.Dword(EXTENSION_FLAGS);
  const size_t colours = std::size(kExtensionColours) - (flags & EXTENSION_SUGGESTIONS ? 0 : kSuggestionColours);
  for (size_t at = 0; at < colours; ++at)
    WriteColour(note, kExtensionColours[at].item, extension.GetBytes() + kExtensionColours[at].at);
  FieldCrossReference discarded;
  for (const ExtensionPart& part : kExtensionParts) {
    const uint16_t length = extension.Word(part.lengthAt);
    if (part.kind == PartKind::FORMULA) {
      writing.TakeFormula(extension, length, part.item, part.word, &discarded);
    } else if (part.kind == PartKind::TITLE && (flags & part.formulaFlag)) {
      writing.TakeFormula(extension, length, part.formulaItem, part.word, &discarded);
    } else {
      // Reached by the name and by titles whose formula flag is clear; taking the text moves the
      // cursor on to the next part.
      const std::string text = TakeEmbeddedText(extension, length);
      if (text.empty()) continue;
      WriteText(note, part.item, text.c_str());
      if (part.kind == PartKind::TITLE) {
        writing.words.emplace_back(part.word);
        continue;
      }
      // Only the name gets here. The document's name item and the node's key change together,
      // replacing the numbered default.
      WriteText(note, QORD_ITEM_NAME, text.c_str());
      writing.node->SetKey(text.c_str());
    }
  }
  // A nonzero stored length is enough for the answer, and it keeps WriteExtension from writing the
  // script over the formula.
  return extension.Word(kChangeEventLength) != 0;
}

// Runs after the plain schedule's items because it replaces some of them: version 0 becomes 43,
// the empty border becomes the collected one, and a stored name takes the place of the numbered
// one. An extension that cannot be read leaves those defaults untouched.
void WriteExtension(ScheduleWriting& writing, const RecordFixedPart& part, const RecordFixedPart& control) {
  NOTEHANDLE note = writing.note;
  const CKRVCDRecord& record = *writing.parts.scheduleExtension;
  RecordFixedPart extension(std::span(record.GetData(), record.GetLength()), ODS_EMBEDDED_SCHEDULE_EXT);
  if (!extension.IsRead()) return;
  WriteText(note, "femsVersion", "43");
  writing.WriteFont("femsNameHdr", control.Dword(CONTROL_NAME_HEADER_FONT), false);
  writing.WriteFont("femsName", control.Dword(CONTROL_NAME_FONT), false);
  // The pane sizes are in the schedule's own record, yet they are written only for a schedule with
  // an extension.
  WritePanes(note, part, part.Dword(SCHEDULE_FLAGS));
  const bool changeEvent = WriteExtensionItems(writing, extension);
  const CKRVString& script = writing.parts.changeEventScript;
  // Formula and script share the item "femsChangeEvent" and the word "ChangeEvent", so at most one
  // is written, and the formula goes first.
  if (!changeEvent && !script.IsEmpty()) {
    CreateCodeCompoundText(note, "femsChangeEvent", script, CODE_RIVOVSCRIPT);
    writing.words.emplace_back("ChangeEvent");
    writing.scriptWritten = true;
  }
  WriteEmbeddedBorder(note, writing.parts.border);
}

// Defaults go in first (numbered name, version 0, empty border), then the schedule record, the
// control and the extension. The words gathered on the way are written as "femsFlags" only after
// that, and the cross-reference last, once the formulas have added their fields.
void WriteScheduleItems(ScheduleWriting& writing, int32_t sequence) {
  NOTEHANDLE note = writing.note;
  CKRVString name;
  // `sequence` counts from 0 and the name from 1: sequence 0 is numbered 1.
  FormatMessageText(MSG_QORD_SCHEDULER, &name, static_cast<int>(sequence + 1));
  WriteTextItem(note, QORD_ITEM_NAME, name);
  writing.node->SetKey(name.GetText());
  WriteText(note, "femsVersion", "0");
  WriteEmbeddedBorder(note, {});
  const EmbeddedParts& parts = writing.parts;
  RecordFixedPart part(parts.record, ODS_EMBEDDED_SCHEDULE);
  // The target is the first variable part, so it has to be taken before the formulas that follow
  // it.
  const std::string target = TakeEmbeddedText(part, part.Word(TARGET_LENGTH));
  WriteText(note, "femsTarget", target.empty() ? "None" : target.c_str());
  if (part.IsRead()) {
    WriteOptions(note, part.Dword(SCHEDULE_FLAGS));
    // The length words are at 10, 12 and 14. Each call moves the cursor past its formula, so the
    // three must stay in this order.
    writing.TakeFormula(part, part.Word(TARGET_LENGTH + 2), "femsStart", "Start", writing.xref);
    writing.TakeFormula(part, part.Word(TARGET_LENGTH + 4), "femsDuration", "Duration", writing.xref);
    writing.TakeFormula(part, part.Word(TARGET_LENGTH + 6), "femsGroup", "Group", writing.xref);
    for (const Colour& colour : kColours) WriteColour(note, colour.item, part.GetBytes() + colour.at);
  }
  const RecordFixedPart control(parts.control, 0, CONTROL_FIXED);
  if (control.IsRead()) {
    WriteColour(note, "femsColorBackground", control.GetBytes() + CONTROL_BACKGROUND);
    writing.WriteFont("femsFont", control.Dword(CONTROL_FONT), true);
    WriteSize(note, control);
  }
  // Both records are needed: the extension's writer also takes the pane flags and sizes from the
  // schedule record.
  if (parts.scheduleExtension && part.IsRead()) WriteExtension(writing, part, control);
  WriteTextListFromList(note, "femsFlags", writing.words.empty() ? std::vector<CKRVString>{CKRVString()} : writing.words);
  WriteFieldCrossReference(*writing.xref, note);
}

}  // namespace

// The items are written by a callback that WriteEmbeddedMember is given and that receives the note
// and its cross-reference. Its result comes back through the captured `scriptWritten`, since the
// ScheduleWriting lives only inside the callback.
KRVSTATUS CQORDEmbeddedSchedule::WriteDocument(int32_t sequence, const EmbeddedParts& parts,
                                               ORIGINATORID* originator) {
  // Empty table for a body without one. It is declared out here because ScheduleWriting holds a
  // reference to it.
  const CKRVFontList none;
  bool scriptWritten = false;
  const KRVSTATUS status = WriteEmbeddedMember(this, kScheduleDocument, sequence, parts, originator,
                                               [&](NOTEHANDLE note, FieldCrossReference* xref) {
                                                 ScheduleWriting writing{this, note, parts, xref,
                                                                         parts.fonts ? *parts.fonts : none, {}};
                                                 WriteScheduleItems(writing, sequence);
                                                 scriptWritten = writing.scriptWritten;
                                               });
  // Chunks are added only after a successful write and only if the script was used; a script
  // passed over for a change-event formula adds none.
  if (status == 0 && scriptWritten) AddScriptChunks(parts.changeEventScript, nullptr, true);
  return status;
}
