// The note pass: open, choose, name, rewrite, then settle what the rewrite left.
#include "pass/SearchNote.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/design/DesignElementKind.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/compile/CompileNoteScript.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/notes/DesignNote.h"
#include "design/notes/DocumentWindowTitle.h"
#include "design/notes/SignNote.h"
#include "design/notesets/NoteSet.h"
#include "match/MatchAndReplaceCallback.h"
#include "messages/DaxrMessageIds.h"
#include "pass/PassTotals.h"
#include "render/document/HtmlHighlight.h"
#include "render/editors/DesignEditorFactory.h"
#include "render/editors/Editor.h"
#include "richtext/location/LocationPath.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "run/HostQuestion.h"
#include "run/LocationLog.h"
#include "run/SaveBatch.h"
#include "run/SearchRun.h"

namespace {

// The platform's refusal of a save by a hook or the access list (a refused update, 582,
// with the reported bit).
constexpr KRVSTATUS kNotAuthorized = 33350;
constexpr char kAssistVersion[] = "$AssistVersion";
constexpr char kHideInfo[] = "$HideInfo";

// One pass over one note.
struct NotePass {
  SearchRun* run;
  NOTEID id;
  NOTEHANDLE note = NULLHANDLE;
  DesignElementKind kind = DESIGN_KIND_NONE;
  CKRVString name;
  int32_t noteErrors = 0;
  bool restart = false;
  size_t depth = 0;  // of the note's entry on the location path
};

bool KindIn(DesignElementKind kind, std::initializer_list<DesignElementKind> kinds) {
  for (DesignElementKind k : kinds)
    if (k == kind) return true;
  return false;
}

void Log(const NotePass& pass, int level, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  LogAtLocation(pass.run->location, static_cast<uint32_t>(level), text);
}

HUIVALUE Ask(const NotePass& pass, KRVSTATUS id, uint32_t style) { return AskHost(id, style, pass.name.GetText()); }

void CountError(NotePass* pass) {
  ++pass->run->errors;
  ++pass->noteErrors;
}

// A data document: "Document", its window title in quotes when the run has a note set,
// and its note id.
void NameDocument(NotePass* pass) {
  CKRVString word;
  LoadMessageString(MSG_DAXR_DOCUMENT, &word);
  std::string name = word.GetText();
  if (pass->run->noteSet) {
    CKRVString title;
    GetDocumentWindowTitle(pass->run->database, *pass->run->noteSet, pass->note, pass->id, &title);
    name += " '" + std::string(title.GetText()) + "'";
  }
  char id[16];
  std::snprintf(id, sizeof id, " (0x%.8x)", static_cast<unsigned>(pass->id));
  pass->name.AssignCString((name + id).c_str());
}

// Whether the selection takes the design note; names it when it does.
bool ChooseDesignNote(NotePass* pass, bool kindRead) {
  const DesignTypeSelection* selection = pass->run->designSelection;
  ORIGINATORID oid{};
  NoteHeaderGet(pass->note, NOTE_FIELD_OID, &oid);
  UNID unid{};
  std::memcpy(&unid, &oid, sizeof unid);
  if (!kindRead || !selection || !selection->Selects(pass->kind, unid)) return false;
  GetDesignElementTitle(pass->note, DESIGN_TITLE_WITH_LABEL, &pass->name);
  return true;
}

// The preview editor of the note's kind, loaded; 0 also when the kind has none, and when the
// note has nothing for it to show (an empty or missing body): the note is then searched
// without a preview.
KRVSTATUS PrepareEditor(NotePass* pass, std::unique_ptr<CKRVEditor>* editor) {
  if (KindIn(pass->kind, {DESIGN_KIND_AGENT, DESIGN_KIND_SCRIPT_LIBRARY, DESIGN_KIND_DOCUMENT,
                          DESIGN_KIND_PROFILE_DOCUMENT}))
    return 0;
  SetHighlightSwitch(false);
  KRVSTATUS status = CreateDesignEditor(pass->kind, editor);
  if (!status) status = (*editor)->Load(pass->note, pass->run->noteSet, SEARCH_EDITOR_LOAD_FLAGS);
  if (!status) return 0;
  editor->reset();
  return IsStatus(status, MSG_ENTRY_NOT_FOUND) || IsStatus(status, STATUS_ITEM_NOT_FOUND) ? 0 : status;
}

KRVSTATUS RewriteNote(NotePass* pass) {
  SearchRun* run = pass->run;
  std::unique_ptr<CKRVDesignNote> object;
  if (const KRVSTATUS status = CreateDesignNote(pass->note, &object)) return status;
  run->currentNote = pass->note;
  std::unique_ptr<CKRVEditor> editor;
  if (const KRVSTATUS status = PrepareEditor(pass, &editor)) return status;
  run->designEditor = editor.get();
  run->location->SetEditor(editor.get());
  run->dropNextObjectCode = ItemInfo(pass->note, kHideInfo, sizeof kHideInfo - 1, nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
  run->objectCodePending = 0;
  const KRVSTATUS status = object->Rewrite(run->rewriteFlags, run->location, MatchAndReplaceCallback, run);
  run->location->SetEditor(nullptr);
  run->designEditor = nullptr;
  // The note's own lines go under its entry.
  while (run->location->GetDepth() > pass->depth) CKRVLocationPath::Pop(run->location);
  run->location->SetDetailKind(0);
  return status;
}

void Restart(NotePass* pass, bool logNotSaved) {
  pass->run->foundOnNote = pass->run->replacedOnNote = 0;
  Log(*pass, HUI_LEVEL_WARNING, MSG_DAXR_RESTARTING);
  if (logNotSaved) Log(*pass, HUI_LEVEL_WARNING, MSG_DAXR_NOT_SAVED);
  pass->restart = true;
}

void Discard(NotePass* pass) {
  Log(*pass, HUI_LEVEL_WARNING, MSG_DAXR_NOT_SAVED);
  pass->run->replacedOnNote = 0;
}

// Two fields with one name after replacing: never saved; asked about outside Replace All.
void SettleDuplicateFields(NotePass* pass) {
  SearchRun* run = pass->run;
  Log(*pass, HUI_LEVEL_WARNING, MSG_DAXR_DUPLICATE_FIELDS);
  HUIVALUE answer = HUI_RESULT_NO;
  if (run->mode != SEARCH_MODE_REPLACE_ALL && !run->skipRestOfNote) {
    answer = Ask(*pass, MSG_DAXR_DUPLICATE_QUESTION, HUI_BOX_YES_NO);
  }
  if (answer == HUI_RESULT_YES) {
    Restart(pass, false);
  } else if (answer == HUI_RESULT_NO) {
    ++run->errors;
    pass->noteErrors = 1;
    Discard(pass);
  }
}

// The changed note saved once: "$AssistVersion" stamped for agents and web services, the
// note re-signed in memory unless it keeps its signature, then one save, so that the stored
// note is either the old one or the new one under a valid signature.
KRVSTATUS SaveNote(NotePass* pass) {
  SearchRun* run = pass->run;
  if (KindIn(pass->kind, {DESIGN_KIND_AGENT, DESIGN_KIND_WEB_SERVICE})) {
    TIMEDATE now;
    TimeNow(&now);
    ItemDelete(pass->note, kAssistVersion, sizeof kAssistVersion - 1);
    if (const STATUS status = ItemSetTime(pass->note, kAssistVersion, &now)) return status;
  }
  if (pass->kind != DESIGN_KIND_PROFILE_DOCUMENT && !(run->options & SEARCH_OPTION_KEEP_SIGNATURES)) {
    if (const KRVSTATUS status = SignNote(pass->note, false)) return status;
  }
  if (const STATUS status = NoteSave(pass->note, 0)) return status;
  if (run->saveBatch) run->saveBatch->Saved(pass->name, run->replacedOnNote);
  if (run->currentEntry && !run->silent && run->noteSet) run->noteSet->ReloadEntry(run->currentEntry);
  return 0;
}

// The compiler's verdict and the question it leads to: the answer, and the status the note
// keeps without a save.
KRVSTATUS Compile(NotePass* pass, HUIVALUE* answer) {
  SearchRun* run = pass->run;
  const bool replaceAll = run->mode == SEARCH_MODE_REPLACE_ALL || run->skipRestOfNote;
  const bool compile = (run->options & SEARCH_OPTION_COMPILE) || pass->kind == DESIGN_KIND_WEB_SERVICE;
  KRVSTATUS status = 0;
  if (compile) {
    uint8_t restoreFailed = 0;
    CKRVString errorText;
    status = CompileNoteScript(run->database, &pass->note, &restoreFailed, &errorText);
    if (restoreFailed) pass->note = NULLHANDLE;
    if (IsStatus(status, STATUS_SCRIPT_SYNTAX)) {
      CountError(pass);
      Log(*pass, HUI_LEVEL_INFO, MSG_DAXR_NOT_COMPILED, pass->name.GetText());
      if (!errorText.IsEmpty()) LogAtLocation(run->location, HUI_LEVEL_INFO, errorText.GetText());
      if (replaceAll) {
        Log(*pass, HUI_LEVEL_ERROR, MSG_DAXR_SYNTAX_ERROR_IN, pass->name.GetText());
        *answer = HUI_RESULT_NO;
      } else {
        *answer = Ask(*pass, MSG_DAXR_SAVE_WITH_ERRORS, HUI_BOX_YES_NO_CANCEL);
      }
      return status;
    }
    if (status == 0) {
      Log(*pass, HUI_LEVEL_INFO, MSG_DAXR_COMPILED, pass->name.GetText());
    } else if (IsStatus(status, MSG_UNSUPPORTED_DATATYPE) || IsStatus(status, MSG_DESIGN_HIDDEN)) {
      CountError(pass);
      Log(*pass, HUI_LEVEL_INFO, IsStatus(status, MSG_DESIGN_HIDDEN) ? MSG_DAXR_SCRIPT_HIDDEN : MSG_DAXR_UNRECOGNIZED);
    } else if (!IsStatus(status, STATUS_ITEM_NOT_FOUND)) {
      CountError(pass);
      char text[256] = {};
      LoadMessageText(status, text, sizeof text);
      Log(*pass, HUI_LEVEL_INFO, MSG_DAXR_UNRECOGNIZED);
      Log(*pass, HUI_LEVEL_INFO, MSG_DAXR_COMPILE_ERROR_IN, pass->name.GetText());
      Log(*pass, HUI_LEVEL_INFO, MSG_DAXR_ERROR_STATUS, static_cast<int>(status), text);
      *answer = HUI_RESULT_NO;
      return status | STATUS_REPORTED_BIT;
    }
  }
  *answer = replaceAll ? HUI_RESULT_YES : Ask(*pass, MSG_DAXR_SAVE_CHANGES, HUI_BOX_YES_NO_CANCEL);
  return 0;
}

// A changed note: compiled when asked, then saved or searched again. Any other way (No, a
// save that failed, a note lost to a failed compilation, an answer that is none of the
// three) leaves it unsaved, which the log says, and its replacements are not counted.
KRVSTATUS SettleChanged(NotePass* pass) {
  HUIVALUE answer = 0;
  KRVSTATUS status = Compile(pass, &answer);
  if (answer == HUI_RESULT_CANCEL) {
    Restart(pass, true);
    return status;
  }
  if (answer == HUI_RESULT_YES && pass->note) {
    status = SaveNote(pass);
    if (status == 0) return 0;
  }
  Discard(pass);
  return status;
}

// A failed note is counted and logged (a refused save with its own two lines, without the
// location's indent); only the user break stops the run.
KRVSTATUS SettleFailure(NotePass* pass, KRVSTATUS status) {
  CountError(pass);
  CKRVLocationPath* path = pass->run->location;
  if (status == kNotAuthorized) {
    path->SetIndentText("");
    Log(*pass, HUI_LEVEL_ERROR, MSG_DAXR_NOT_UPDATED);
    Log(*pass, HUI_LEVEL_ERROR, MSG_DAXR_NOT_AUTHORIZED);
    path->SetIndentText("  ");
  } else if (!(status & STATUS_REPORTED_BIT)) {
    char text[MESSAGE_TEXT_BUFFER] = {};
    if (LoadMessageText(status, text, sizeof text) == 0) LogAtLocation(path, HUI_LEVEL_ERROR, text);
  }
  pass->run->replacedOnNote = 0;
  return IsStatus(status, STATUS_STOPPED) ? status : 0;
}

KRVSTATUS Settle(NotePass* pass, KRVSTATUS status) {
  SearchRun* run = pass->run;
  if (IsStatus(status, MSG_DUPLICATE_FIELD_NAME)) {
    if (run->noteChanged) {
      SettleDuplicateFields(pass);
      return 0;
    }
    status = 0;
  }
  if (status == 0 && run->noteChanged) status = SettleChanged(pass);
  return status ? SettleFailure(pass, status) : 0;
}

// The note searched once. `turnedAway` tells a note the selection does not take.
KRVSTATUS SearchOnce(NotePass* pass) {
  SearchRun* run = pass->run;
  if (const STATUS status = NoteOpenById(run->database, pass->id, 0, &pass->note)) return status;
  const bool kindRead = GetDesignElementKind(pass->note, &pass->kind) == 0;
  if (kindRead && pass->kind == DESIGN_KIND_DOCUMENT) {
    NameDocument(pass);
  } else if (!ChooseDesignNote(pass, kindRead)) {
    --run->notesSearched;
    NoteClose(pass->note);
    return 0;
  }
  run->currentDesignKind = pass->kind;
  EnterElementLocation(run->location, pass->name.GetText());
  pass->depth = run->location->GetDepth();
  if (run->progressWindow) SendHostUI(HUI_PROGRESS_TEXT1, run->progressWindow, reinterpret_cast<HUIVALUE>(pass->name.GetText()));
  run->noteChanged = run->skipRestOfNote = 0;
  pass->noteErrors = 0;
  if (run->reportEnabled) run->report.BeginElement(pass->name.GetText());

  const KRVSTATUS result = Settle(pass, RewriteNote(pass));
  LogNoteTotals(run);
  if (run->reportEnabled) run->report.EndElement(run->foundOnNote, run->replacedOnNote, pass->noteErrors);
  run->foundOnNote = run->replacedOnNote = 0;
  run->currentNote = NULLHANDLE;
  if (pass->note) NoteClose(pass->note);
  return result;
}

}  // namespace

KRVSTATUS SearchNote(DBHANDLE, uint32_t, const void* noteId, void* userData) {
  NotePass pass{static_cast<SearchRun*>(userData), 0};
  std::memcpy(&pass.id, noteId, sizeof pass.id);
  if (static_cast<int32_t>(pass.id) < 0) return 0;
  if (pass.run->progressWindow) SendHostUI(HUI_PROGRESS_STEP, pass.run->progressWindow, 0);
  KRVSTATUS status = 0;
  do {
    pass.restart = false;
    status = SearchOnce(&pass);
  } while (pass.restart && !status);
  if (pass.run->saveBatch) pass.run->saveBatch->CommitWhenFull();
  return status;
}
