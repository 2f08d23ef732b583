// The scratch note of the code previews, and the script-library, V3-macro, shared-column
// and data-document editors.
#include "render/editors/CodeEditors.h"

#include <cstring>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "design/archives/JarSources.h"
#include "design/itemvalues/ItemBinary.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/compound_text.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

// The view format header (stored type 42): the version a column formula can be read from,
// and the flag value from which on the format holds no column formula to show.
constexpr uint32_t kViewFormatVersionOffset = 0;
constexpr uint8_t kViewFormatVersion = 1;
constexpr uint32_t kViewFormatFlagsOffset = 1;
constexpr uint8_t kViewFormatFlagsWithoutFormula = 16;

// The names of the rich-text items of a note, each once (names are compared without regard
// to case, as the platform finds items), in note order.
STATUS CollectRichTextName(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                           void* context) {
  auto* names = static_cast<std::vector<CKRVString>*>(context);
  // The type word takes the first 2 bytes, so a shorter value is passed over before it is read.
  // Returning 0 instead of an error lets the scan go on with the next item.
  if (valueLength < 2 || ReadLittleWord(static_cast<const uint8_t*>(value)) != TYPE_COMPOSITE) return 0;
  CKRVString found(name, nameLength);
  // WriteCode adds rich text by name, so a name listed twice would be added twice. With items
  // Body, BODY and Notes, the list ends up as Body and Notes, in the spelling met first.
  for (const CKRVString& known : *names)
    if (CompareText(known.GetText(), static_cast<uint32_t>(known.GetLength()), found.GetText(), nameLength,
                    COMPARE_TEXT_NOCASE) == 0)
      return 0;
  names->push_back(std::move(found));
  return 0;
}

}  // namespace

KRVSTATUS CKRVCodeEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) {
  // The old document goes first, so a failure below, or a cleared show, leaves an empty editor
  // that reports 0 by 0 and draws nothing.
  m_document.reset();
  NOTEHANDLE scratch = NULLHANDLE;
  if (KRVSTATUS status = OpenScratch(note, &scratch)) return status;
  // Starts true, so an override that ignores the argument gets its note shown.
  bool show = true;
  const KRVSTATUS written = WriteCode(note, scratch, &show);
  const KRVSTATUS loaded = show ? CKRVFormEditor::Load(scratch, noteSet, flags) : 0;
  // Reached whatever the two steps above returned; an early return between OpenScratch and this
  // line would leave the scratch note open.
  NoteClose(scratch);
  // When show was cleared, loaded is 0 and the caller gets the status of WriteCode, which may be 0
  // as well: success with no document.
  return loaded ? loaded : written;
}

KRVSTATUS CKRVCodeEditor::OpenScratch(NOTEHANDLE note, NOTEHANDLE* scratch) { return NoteCopy(note, scratch); }

// The letter j may stand at any place in $Flags. A note whose $Flags cannot be read counts as not
// Java.
bool IsJavaDesignElement(NOTEHANDLE note) {
  CKRVString flags;
  return ReadTextItem(note, "$Flags", flags) == 0 && std::strchr(flags.GetText(), 'j') != nullptr;
}

KRVSTATUS AppendJavaSources(NOTEHANDLE note, NOTEHANDLE scratch) {
  SourceMap sources;
  ExtractJarFromNote(note, &sources);
  for (const auto& [name, text] : sources) {
    // CODE_APPEND puts each source behind the ones before it. A failure ends the loop, but the
    // sources already written stay in $Body, and Load still shows them.
    if (KRVSTATUS status = CreateCodeCompoundText(scratch, "$Body", text, CODE_JAVA_DEFAULT_FONT | CODE_APPEND))
      return status;
  }
  return 0;
}

KRVSTATUS CKRVLSEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool*) {
  if (IsJavaDesignElement(note)) return AppendJavaSources(note, scratch);
  // The scratch note is a copy and may bring along a $Body of its own, which must not be mixed
  // with the script written next.
  if (KRVSTATUS status = DeleteItemAll(scratch, "$Body")) return status;
  // The copy's own $ScriptLib is rewritten, so the element itself is never touched.
  ScriptPartTarget target{scratch, "$Body", true};
  // The rewrite serves here as a reader: it hands the script parts to the callback, which gets the
  // target as its context. The target lives on this stack frame, so it is valid only until the
  // call returns.
  return RewriteNoteItem(scratch, "$ScriptLib", REWRITE_OFFER_SCRIPT | REWRITE_TEXT_AS_SCRIPT, nullptr,
                         ScriptPartToRichTextCallback, &target);
}

KRVSTATUS CKRVV3MacroEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool*) {
  CKRVString text;
  if (KRVSTATUS status = DecompileFormulaItem(note, "$Formula", text)) return status;
  // Written without CODE_APPEND, while the second formula is written with it, so the order of the
  // calls is the order on screen. If $Formula2 cannot be read, the first formula is already in
  // place and is still shown.
  if (KRVSTATUS status = CreateCodeCompoundText(scratch, "$Body", text, CODE_FORMULA)) return status;
  if (KRVSTATUS status = DecompileFormulaItem(note, "$Formula2", text)) return status;
  return CreateCodeCompoundText(scratch, "$Body", text, CODE_FORMULA | CODE_APPEND);
}

KRVSTATUS CKRVSharedColumnEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) {
  std::unique_ptr<CKRVItemValue> value;
  KRVSTATUS status = ReadItemValue(note, "$ViewFormat", nullptr, &value);
  const auto* format = dynamic_cast<const CKRVItemBinary*>(value.get());
  if (status == 0 && (!format || format->GetItemType() != TYPE_VIEW_FORMAT)) status = MSG_UNEXPECTED_DATATYPE;
  const uint8_t* bytes = format ? format->GetData() : nullptr;
  const uint32_t length = format ? format->GetLength() : 0;
  // The order of the tests matters: a null format always comes with an error status, and the
  // length is checked before the version byte is read. A short value or another version leaves the
  // status at 0, so the preview is empty without an error.
  if (status || length < OdsLength(ODS_VIEW_FORMAT_HEADER) || bytes[kViewFormatVersionOffset] != kViewFormatVersion) {
    *show = false;
    return status;
  }
  // Since 16 is 0x10, any bit of the upper half of the byte leads here, while 0x0F goes on. show
  // stays set, so Load continues with the $Body the copy has.
  if (bytes[kViewFormatFlagsOffset] >= kViewFormatFlagsWithoutFormula) return 0;
  ViewFormatLayout layout;
  if (!ReadViewFormatLayout(bytes, length, &layout) || layout.columns.empty()) {
    *show = false;
    return STATUS_RECORD_PAST_END;
  }
  const ViewColumnLayout& column = layout.columns.front();
  CKRVString text;
  // The layout describes the formula by offset and length within the same bytes, so nothing is
  // copied out first.
  DecompileFormula(bytes + column.PartOffset(VIEW_PART_FORMULA), column.lengths[VIEW_PART_FORMULA], &text);
  return CreateCodeCompoundText(scratch, "$Body", text, CODE_FORMULA);
}

KRVSTATUS CKRVDocumentEditor::OpenScratch(NOTEHANDLE note, NOTEHANDLE* scratch) {
  DBHANDLE db = NULLHANDLE;
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_DB, &db)) return status;
  if (KRVSTATUS status = NoteCreate(db, scratch)) return status;
  const uint16_t noteClass = NOTE_CLASS_FORM;
  const KRVSTATUS status = NoteHeaderSet(*scratch, NOTE_FIELD_CLASS, &noteClass);
  if (status) {
    // Load returns at once when OpenScratch fails and does not close the note, so it has to be
    // closed and its handle cleared here.
    NoteClose(*scratch);
    *scratch = NULLHANDLE;
  }
  return status;
}

KRVSTATUS CKRVDocumentEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool*) {
  std::vector<CKRVString> names;
  // The names are gathered before the builder exists, so a failed scan has nothing to discard.
  if (KRVSTATUS status = ItemScan(note, CollectRichTextName, &names)) return status;
  DHANDLE builder = NULLHANDLE;
  if (KRVSTATUS status = CompoundTextCreate(scratch, "$Body", &builder)) return status;
  KRVSTATUS status = 0;
  for (const CKRVString& name : names)
    if ((status = CompoundTextAddRichText(builder, note, name.GetText()))) break;
  // The builder is ended once on either path: closed after the last name was added, or discarded
  // when one of them failed.
  if (status == 0) return CompoundTextClose(builder);
  CompoundTextDiscard(builder);
  return status;
}
