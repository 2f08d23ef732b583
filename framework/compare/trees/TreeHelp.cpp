// Help in the twin trees: the help database's documents found by an item's help key, tool
// tips made of a document's first words (cached per key for the session), and a document
// shown in the help viewer for "What's this?".
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "compare/maindialog/DIFFNHelpDialog.h"
#include "compare/session/CompareEntryPoints.h"
#include "compare/trees/DIFFChildTree.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/walks/ViewWalk.h"
#include "render/editors/DesignEditorFactory.h"
#include "rivov/collection.h"
#include "rivov/compound_text.h"
#include "rivov/note.h"
#include "rivov/view.h"

namespace {

// The help database's index view, its documents' rich-text item, and the longest help key.
constexpr char HELP_INDEX_VIEW[] = "KRVHelpIndex";
constexpr char HELP_DETAILS_ITEM[] = "Details";
constexpr char HELP_BODY_ITEM[] = "$Body";
constexpr size_t HELP_KEY_MAX_BYTES = 1024;
// A tip holds at most this many characters; a longer one is cut to leave room for "...".
constexpr size_t TIP_MAX_CHARACTERS = 127;
constexpr size_t TIP_CUT_CHARACTERS = 125;

// The help key of a payload: its type path, upper-cased, cut at a whole character.
std::string HelpKeyOf(const CDIFFNodeData& payload) {
  CKRVString path;
  payload.GetTypePath(path);
  const CKRVString upper = path.ToUpper();
  return CKRVString(upper.GetText(), std::min(upper.GetLength(), HELP_KEY_MAX_BYTES)).GetText();
}

STATUS FindHelpView(DBHANDLE help, NOTEID* view) {
  if (DesignNoteFind(help, HELP_INDEX_VIEW, NOTE_CLASS_VIEW, view) == NOERROR) return NOERROR;
  return DesignNoteFindExt(help, HELP_INDEX_VIEW, NOTE_CLASS_VIEW, view);
}

struct HelpWalk {
  HelpDocumentCallback callback;
  void* context;
};

KRVSTATUS SeeHelpEntry(DBHANDLE help, uint32_t, const void* entry, void* userData) {
  const auto* walk = static_cast<const HelpWalk*>(userData);
  NOTEID document = 0;
  std::memcpy(&document, entry, sizeof document);
  walk->callback(help, document, walk->context);
  return 0;
}

// The tip of a help document's details: its text runs in order, cut after 125 characters
// with "..." when the whole would pass 127.
std::u16string TipOf(const CompositeRecordList& records) {
  std::u16string tip;
  for (const auto& record : records) {
    const uint8_t* text = nullptr;
    uint16_t length = 0;
    if (!ReadTextRun(*record, &text, &length)) continue;
    const std::u16string run = TextToWideString(reinterpret_cast<const char*>(text), length);
    if (tip.size() + run.size() <= TIP_MAX_CHARACTERS) {
      tip += run;
      continue;
    }
    if (tip.size() < TIP_CUT_CHARACTERS) tip += run.substr(0, TIP_CUT_CHARACTERS - tip.size());
    tip += u"...";
    break;
  }
  return tip;
}

// Tip callback: the first document with a tip gives it.
KRVSTATUS CollectTip(DBHANDLE help, NOTEID document, void* context) {
  auto* tip = static_cast<std::u16string*>(context);
  NOTEHANDLE note = NULLHANDLE;
  if (!tip->empty() || NoteOpenById(help, document, 0, &note) != NOERROR) return 0;
  KRVSTATUS status = 0;
  const CKRVItemComposite details(note, HELP_DETAILS_ITEM, &status);
  if (status == 0) *tip = TipOf(details.GetRecords());
  NoteClose(note);
  return 0;
}

// A form note (never saved) in the help database whose body is the document's details.
KRVSTATUS CopyDetailsIntoForm(DBHANDLE help, NOTEHANDLE document, NOTEHANDLE* form) {
  if (const STATUS status = NoteCreate(help, form)) return status;
  const uint16_t formClass = NOTE_CLASS_FORM;
  NoteHeaderSet(*form, NOTE_FIELD_CLASS, &formClass);
  DHANDLE builder = NULLHANDLE;
  STATUS status = CompoundTextCreate(*form, HELP_BODY_ITEM, &builder);
  if (status == NOERROR) {
    status = CompoundTextAddRichText(builder, document, HELP_DETAILS_ITEM);
    if (status == NOERROR)
      status = CompoundTextClose(builder);
    else
      CompoundTextDiscard(builder);
  }
  return status;
}

// Show-help callback: the document's details drawn in the help viewer; nothing when they
// cannot be read or drawn.
KRVSTATUS ShowHelpDocument(DBHANDLE help, NOTEID document, void*) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(help, document, 0, &note) != NOERROR) return 0;
  NOTEHANDLE form = NULLHANDLE;
  DesignElementKind kind = DESIGN_KIND_NONE;
  std::unique_ptr<CKRVEditor> editor;
  if (CopyDetailsIntoForm(help, note, &form) == 0 && GetDesignElementKind(form, &kind) == 0 &&
      CreateDesignEditor(kind, &editor) == 0 && editor->Load(form, nullptr, 0) == 0) {
    CDIFFNHelpDialog dialog(editor.get());
    dialog.DoModal();
  }
  if (form) NoteClose(form);
  NoteClose(note);
  return 0;
}

}  // namespace

void CDIFFChildTree::LookupHelp(HTREEITEM item, HelpDocumentCallback callback, void* context) {
  const CDIFFNode* pair = PairOf(item);
  if (m_session->m_helpOpenStatus != 0 || !pair) return;
  const DBHANDLE help = m_session->m_helpOpenHandle;
  const std::string key = HelpKeyOf(OwnSide(pair));
  HelpWalk walk{callback, context};
  std::string level = key;
  KRVSTATUS status = 0;
  for (;;) {
    NOTEID view = 0;
    status = FindHelpView(help, &view);
    if (status == 0)
      status = WalkViewEntries(help, view, level.c_str(), NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, SeeHelpEntry, &walk);
    if (status == 0) return;
    const size_t slash = level.rfind('/');
    if (slash == std::string::npos) break;
    level.resize(slash);
  }
  char text[MESSAGE_TEXT_BUFFER] = {};
  LoadMessageText(status, text, sizeof text);
  ReportMessage(HUI_LEVEL_ERROR, MSG_HELP_TOPIC_FAILED, text, key.c_str(), HELP_DATABASE_DEFAULT);
}

void CDIFFChildTree::OnGetInfoTip(NMHDR* header, LRESULT* result) {
  auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(header);
  *result = 0;
  if (!tip->pszText || tip->cchTextMax <= 0) return;
  tip->pszText[0] = 0;
  const CDIFFNode* pair = PairOf(tip->hItem);
  if (!pair) return;
  const CKRVString key(HelpKeyOf(OwnSide(pair)).c_str());
  if (key.GetLength() == 0) return;
  auto cached = m_session->m_toolTips.find(key);
  if (cached == m_session->m_toolTips.end()) {
    std::u16string text;
    LookupHelp(tip->hItem, CollectTip, &text);
    cached = m_session->m_toolTips.emplace(key, FromWideString(text)).first;
  }
  const std::u16string text = ToWideString(cached->second);
  const size_t shown = std::min(text.size(), static_cast<size_t>(tip->cchTextMax - 1));
  std::copy_n(text.begin(), shown, tip->pszText);
  tip->pszText[shown] = 0;
}

void CDIFFChildTree::OnWhatsThis() {
  if (const HTREEITEM caret = GetSelectedItem()) LookupHelp(caret, ShowHelpDocument, nullptr);
}
