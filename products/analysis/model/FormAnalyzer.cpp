// The form analyzer: the "CFRM00" document's options from the design note's items and its
// document record, the response and version settings, the inherit field, the header area,
// the frameset launch, readers and authors.
#include <cmath>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "model/AnalyzerServices.h"
#include "model/FormFamilyItems.h"
#include "model/FormHeaderArea.h"
#include "model/QORDNodeClasses.h"
#include "records/DocumentRecord.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/KeywordTables.h"

namespace {

// The document of a form.
constexpr ElementIdentity kForm = {1, "CFRM00", 29};

// Longest $KeepPrivate value counted; a longer one counts as empty.
constexpr size_t kKeepPrivateBuffer = 254;

// Items written only under a condition, deleted first: those of the items and of the
// document record, and those the auto-launch and background writers write.
constexpr const char* kConditionalItems[] = {"ffrmVersions", "ffrmVersions_1", "ffrmInherit", "ffraFrameset",
                                             "ffraFrame",    "ffrmType",       "fwebXPage"};
// These names are not in kConditionalItems, so Analyze does not clear them up front. They are
// deleted only where no launch applies: in WriteAutoLaunch when the launch bits are zero, and in
// WriteDocumentRecordItems when there is no document record.
constexpr const char* kAutoLaunchItems[] = {"ffrlType", "ffrlOLEOptions", "ffrlOLEField", "ffrlOLEHide",
                                            "ffrlOLEWhen"};
// Deleted here only when the document record is missing; otherwise they are left to
// WriteBackgroundProperties.
constexpr const char* kBackgroundItems[] = {"dfrmColor",     "dfrmColorName",   "fbckRGBColor",   "fbckImage",
                                            "fbckOptions",   "fbckImageType",   "fbckImageSource", "fbckImageName",
                                            "fbckHasImage",  "fbckImageClass",  "fbckImageValue", "fbckImageFormat"};

// Form flags (the document record's word at 4), second flags (8) and third flags (20),
// as the platform stores them.
enum : uint16_t {
  // The FORM_ bits are tested against the first flag word and the FORM2_ bits against the second.
  // Values repeat between the words (0x0080 is both FORM_HAS_FLAGS2 and FORM2_SIBLING), so a
  // constant tested on the wrong word still compiles but means something else.
  FORM_RESPONSE = 0x0008,
  FORM_RESPONSE_TO_RESPONSE = 0x0004,
  FORM_NEW_RESPONSE = 0x4000,
  FORM_PRIOR_RESPONSE = 0x8000,
  FORM_HAS_FLAGS2 = 0x0080,
  FORM_AUTO_LAUNCH_BITS = 0x0700,
  FORM2_SIBLING = 0x0080,
  FORM2_MANUAL_VERSIONS = 0x0040,
  FORM2_FX_DISABLED = 0x0800,
  FORM2_INHERIT = 0x0001,
  FORM2_INHERIT_AS_TEXT = 0x0002,
  FORM2_INHERIT_COLLAPSED = 0x0004,
};
constexpr BitKeyword kFormFlagOptions[] = {
    {0x0020, "Store_Form"}, {0x0010, "Auto_Refresh"}, {0x0001, "Inherit_Fields"}, {0x0002, "Mail_Enabled"}};
// Auto_Edit has two sources: bit 0x0008 here and the $AutoEditMode item read in AddItemOptions.
constexpr BitKeyword kSecondFlagOptions[] = {
    {0x0100, "Anonymous"}, {0x0008, "Auto_Edit"}, {0x0020, "Show_Parent"}, {0x0200, "Show_DocLink"}};
constexpr BitKeyword kThirdFlagOptions[] = {
    {0x01, "Resize_Header"}, {0x02, "NoFocus"},          {0x04, "Sign_WhenSaved"}, {0x08, "NoFocusF6"},
    {0x10, "Render_Passthru"}, {0x20, "NoAdd_FieldIndex"}, {0x40, "EnableAutoSave"}};

// $ConflictAction values and their options; a missing item creates conflicts.
struct ConflictOption {
  const char* value;
  const char* keyword;
};
constexpr ConflictOption kConflictOptions[] = {
    {"1", "Merge_Conflicts"}, {"2", "Create_No_Conflicts"}, {"3", "Merge_No_Conflicts"}};
constexpr FlagKeyword kWebFlagOptions[] = {{'H', "ContentIsHTML"}, {'F', "HTMLAllFields"}};

// The same type as the field name list, so the compiler will not notice if the two pointers passed
// to WriteDocumentRecordItems are swapped.
typedef std::vector<CKRVString> Options;

// The read status is dropped, so this suits only callers that need not tell a failed read from an
// empty value.
CKRVString TextOf(NOTEHANDLE designNote, const char* name) {
  CKRVString text;
  ReadTextItem(designNote, name, text);
  return text;
}

void AddIf(bool condition, const char* keyword, Options* options) {
  if (condition) options->emplace_back(keyword);
}

void AddKeepPrivate(NOTEHANDLE designNote, Options* options) {
  CKRVString text;
  if (ReadTextItem(designNote, "$KeepPrivate", text) != 0) return;
  // Only the exact values "1" and "2" add a keyword below; a value such as "10" adds nothing.
  const std::string value = text.GetLength() < kKeepPrivateBuffer ? text.GetText() : "";
  AddIf(value == "1", "Keep_Private", options);
  AddIf(value == "2", "Keep_Private_Resend", options);
}

void AddConflictOption(NOTEHANDLE designNote, Options* options) {
  CKRVString text;
  if (ReadTextItem(designNote, "$ConflictAction", text) != 0) {
    options->emplace_back("Create_Conflicts");
    return;
  }
  // The comparison yields 0 on a match. A value that is present but not in the table adds no
  // conflict option at all, unlike a missing item, which gives Create_Conflicts.
  for (const ConflictOption& option : kConflictOptions)
    if (NameEqualsIgnoreCase(text, option.value) == 0) options->emplace_back(option.keyword);
}

void AddMenuOptions(NOTEHANDLE designNote, Options* options) {
  // 'C' suppresses the menu keyword and takes precedence over 'H', which only selects which of the
  // two is added. 'D' is independent: flags "H" give IncludeMenu_OtherDlg and
  // IncludeMenu_SrchBuilder, while "CD" gives neither.
  if (!TextHolds(designNote, "$Flags", 'C'))
    options->emplace_back(TextHolds(designNote, "$Flags", 'H') ? "IncludeMenu_OtherDlg" : "IncludeMenu_Create");
  AddIf(!TextHolds(designNote, "$Flags", 'D'), "IncludeMenu_SrchBuilder", options);
}

void AddDefaultOption(NOTEHANDLE designNote, Options* options) {
  uint16_t noteClass = 0;
  NoteHeaderGet(designNote, NOTE_FIELD_CLASS, &noteClass);
  AddIf(noteClass & NOTE_CLASS_DEFAULT, "Default", options);
}

// The options a form takes from its items, in their order.
void AddItemOptions(NOTEHANDLE note, NOTEHANDLE designNote, Options* options) {
  AddFrameLaunch(note, designNote, options);
  AddIf(TextEquals(designNote, "$PublicAccess", "1"), "Public_Access", options);
  AddKeepPrivate(designNote, options);
  AddIf(TextEquals(designNote, "$HFFlags", "1"), "No_Page1_HF", options);
  AddConflictOption(designNote, options);
  AddIf(TextEquals(designNote, "$AutoEditMode", "1"), "Auto_Edit", options);
  AddMenuOptions(designNote, options);
  // The string returned by TextOf lives until the end of this statement, so its text is valid
  // during the call but must not be kept beyond it.
  AddFlagKeywords(TextOf(designNote, "$WebFlags").GetText(), kWebFlagOptions, options);
  AddIf(HasItem(designNote, "$NoBackgroundOverride"), "NoBckGrndOverride", options);
}

const char* DocumentType(uint16_t flags) {
  // The response bit is tested first, so a form with both bits set (0x000C) is "Resp".
  if (flags & FORM_RESPONSE) return "Resp";
  if (flags & FORM_RESPONSE_TO_RESPONSE) return "Resp2Resp";
  return "Doc";
}

// The version word, or null for none.
const char* Versions(uint16_t flags, uint16_t flags2) {
  // The first match wins: new response, then prior response, then sibling. The sibling bit is in
  // the second word and counts only when the first word has 0x0080.
  if (flags & FORM_NEW_RESPONSE) return "New_Response";
  if (flags & FORM_PRIOR_RESPONSE) return "Prior_Response";
  if ((flags & FORM_HAS_FLAGS2) && (flags2 & FORM2_SIBLING)) return "Sibling";
  return nullptr;
}

void WriteVersions(NOTEHANDLE note, const DocumentRecord& document, Options* options) {
  const char* versions = Versions(document.Flags(), document.Flags2());
  // Nothing needs deleting here, because Analyze has already removed both version items.
  if (!versions) return;
  options->emplace_back("Versions");
  WriteTextListItem(note, "ffrmVersions", CKRVString(versions));
  // Flags 0x4000 alone write "New_Response" and no ffrmVersions_1; flags 0x4080 with second flags
  // 0x0040 also write "Manual".
  if (document.Flags() & FORM_HAS_FLAGS2)
    WriteTextListItem(note, "ffrmVersions_1",
                      CKRVString(document.Flags2() & FORM2_MANUAL_VERSIONS ? "Manual" : "Auto"));
}

void WriteAutoLaunch(NOTEHANDLE note, NOTEHANDLE designNote, uint16_t flags, Options* options) {
  // Any nonzero value in the three-bit mask counts as a launch; which one it is does not matter
  // here.
  if (flags & FORM_AUTO_LAUNCH_BITS) {
    options->emplace_back("Auto_Launch");
    WriteAutoLaunchProperties(note, designNote);
    return;
  }
  for (const char* name : kAutoLaunchItems) DeleteItemAll(note, name);
}

const char* InheritWord(uint16_t flags2) {
  // The collapsed bit matters only together with the as-text bit. With the inherit bit set, 0x0001
  // and 0x0005 both give Inherit_Link, 0x0003 gives Inherit_Rich_Text and 0x0007 gives
  // Inherit_Collapsed.
  if (!(flags2 & FORM2_INHERIT_AS_TEXT)) return "Inherit_Link";
  return flags2 & FORM2_INHERIT_COLLAPSED ? "Inherit_Collapsed" : "Inherit_Rich_Text";
}

// The options of the second and third flags, which count only with form flag 0x0080.
void AddSecondFlagOptions(NOTEHANDLE note, const DocumentRecord& document, Options* options) {
  if (!(document.Flags() & FORM_HAS_FLAGS2)) return;
  const uint16_t flags2 = document.Flags2();
  AddIf(flags2 & FORM2_FX_DISABLED, "FX_Disabled", options);
  if (flags2 & FORM2_INHERIT) {
    options->emplace_back(InheritWord(flags2));
    WriteTextListItem(note, "ffrmInherit", document.InheritFieldName());
  }
  AddBitKeywords(flags2, kSecondFlagOptions, options);
  AddBitKeywords(document.Flags3(), kThirdFlagOptions, options);
}

// Everything the document record gives; without one, none of its items stays.
void WriteDocumentRecordItems(CQORDForm& form, NOTEHANDLE note, NOTEHANDLE designNote,
                              std::vector<CKRVString>* fieldNames, Options* options) {
  DocumentRecord document;
  // A failed load and a record that was not found are treated alike. Only the launch and
  // background items are deleted here, since Analyze has already cleared ffrmType, the version
  // items and ffrmInherit.
  if (document.Load(designNote) != 0 || !document.IsFound()) {
    for (const char* name : kAutoLaunchItems) DeleteItemAll(note, name);
    for (const char* name : kBackgroundItems) DeleteItemAll(note, name);
    return;
  }
  form.WriteBackgroundProperties(note, designNote, document.Part(), fieldNames);
  WriteTextListItem(note, "ffrmType", CKRVString(DocumentType(document.Flags())));
  // From here on the calls append to the shared option list, so their order sets the order of the
  // keywords in it.
  WriteVersions(note, document, options);
  AddBitKeywords(document.Flags(), kFormFlagOptions, options);
  WriteAutoLaunch(note, designNote, document.Flags(), options);
  AddSecondFlagOptions(note, document, options);
}

void WriteNameList(NOTEHANDLE note, NOTEHANDLE designNote, const char* source, const char* target) {
  std::vector<CKRVString> names;
  // The status is ignored, and the target is written even when nothing was read into the list.
  ReadTextListItem(designNote, source, names);
  WriteTextListFromList(note, target, names);
}

void WriteHeaderAreaNumber(CQORDForm& form, NOTEHANDLE note, NOTEHANDLE designNote) {
  double headerArea = 0;
  if (!ItemGetNumber(designNote, "$HeaderArea", &headerArea)) return;
  // The fraction is dropped toward zero, so 2.9 is stored as 2.
  ItemSetNumber(note, "ffrmHeaderArea", std::trunc(headerArea));
  form.WriteHeaderArea(note, designNote);
}

}  // namespace

// The kind comes from the same kForm row that Analyze passes to WriteElementIdentity, which keeps
// the two in agreement.
int32_t CQORDForm::GetKind() const { return kForm.kind; }

// Clears the conditional items, walks the body, then gathers options from the items and the
// document record before writing them. It returns 0 in every case, so a failed step is not
// reported to the caller.
KRVSTATUS CQORDForm::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::vector<CKRVString> fieldNames;
  // Must come before the writers: each of these is written only under a condition, and a later
  // delete would remove fresh values.
  for (const char* name : kConditionalItems) DeleteItemAll(note, name);
  Options options;
  // Runs before WriteDocumentRecordItems, which hands the same field name list on to the
  // background writer.
  AnalyzeBody(note, designNote, &fieldNames);
  AddDefaultOption(designNote, &options);
  DeleteHeaderAreaItems(note);
  WriteHeaderAreaNumber(*this, note, designNote);
  AddItemOptions(note, designNote, &options);
  WriteDocumentRecordItems(*this, note, designNote, &fieldNames, &options);
  // Written once, after the item options and the record options have both been added; a keyword
  // appended later would be lost.
  WriteTextListFromList(note, "ffrmOptions", options);
  WriteNameList(note, designNote, "$Readers", "ffrmReaders");
  WriteNameList(note, designNote, "$FormUsers", "ffrmAuthors");
  WriteElementIdentity(note, kForm);
  CKRVString xpage;
  // When the read fails, fwebXPage stays absent, having been deleted at the start.
  if (ReadTextItem(designNote, "$XPageAlt", xpage) == 0) WriteTextListItem(note, "fwebXPage", xpage);
  return 0;
}
