// The compile run over a database's design notes, and its background job.
#include "nolva/designbuild/CompileJob.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"
#include "core/settings/CommaList.h"
#include "design/compile/CompileNoteScript.h"
#include "design/notes/DesignNote.h"
#include "design/notes/SignNote.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "nolva/designbuild/BuildJob.h"
#include "nolva/designbuild/CompiledScript.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Kinds never compiled: database icon, document, outline, frameset, image resource.
constexpr DesignElementKind kSkippedKinds[] = {DESIGN_KIND_DATABASE_ICON, DESIGN_KIND_DOCUMENT, DESIGN_KIND_OUTLINE,
                                               DESIGN_KIND_FRAMESET, DESIGN_KIND_IMAGE_RESOURCE};
// Kinds whose $AssistVersion is renewed when compiled: agents and web services.
constexpr DesignElementKind kAssistKinds[] = {DESIGN_KIND_AGENT, DESIGN_KIND_WEB_SERVICE};
// The reference kind of a script library, and how much of a referenced name is compared.
constexpr int32_t kLibraryReference = DESIGN_KIND_SCRIPT_LIBRARY;
constexpr size_t kReferenceNameBytes = 130;
// The STARTTIME text, and the title read for the records.
constexpr size_t kStartTimeBytes = 80;
constexpr uint16_t kTitleBytes = 255;
constexpr char kAssistVersionItem[] = "$AssistVersion";

template <typename List>
bool Contains(const List& list, DesignElementKind kind) {
  return std::find(std::begin(list), std::end(list), kind) != std::end(list);
}

// Compile results that count as success: nothing to compile, a notice.
bool CountsAsSuccess(KRVSTATUS status) {
  return IsStatus(status, STATUS_ITEM_NOT_FOUND) || IsStatus(status, STATUS_COMPILE_NOTICE);
}

class CDesignCompile {
 public:
  CDesignCompile(DBHANDLE db, const TIMEDATE& since, const char* exclusions, uint32_t options, CBuildQueue& queue)
      : m_db(db), m_since(since), m_options(options), m_queue(queue) {
    if (exclusions && *exclusions) SplitCommaList(exclusions, m_exclusions);
    for (CKRVString& name : m_exclusions) name = name.TrimLeft().TrimRight();
  }

  KRVSTATUS Run() {
    std::unique_ptr<CKRVNoteSet> set;
    if (const KRVSTATUS status = CKRVNoteSet::Create(m_db, NOTESET_ORDER_LIBRARIES, &set)) return status;
    CKRVString since;
    FormatTimeDateText(m_since, since);
    m_queue.Send(BuildRecord::kStartTime, CKRVString(since, kStartTimeBytes).GetText());
    for (const CKRVNoteSetNode& node : set->GetEntries()) {
      if (const KRVSTATUS status = CompileEntry(node)) return status;
    }
    return 0;
  }

 private:
  KRVSTATUS CompileEntry(const CKRVNoteSetNode& node) {
    const CKRVDIEntry& entry = *node.entry;
    if (!entry.NoteId || Contains(kSkippedKinds, entry.Kind) || IsExcluded(node) || !IsChosen(entry)) return 0;
    KRVSTATUS status = (m_options & COMPILE_STRIP_OBJECT_CODE) ? StripCompiledScript(m_db, entry.NoteId)
                                                                : CompileNote(entry.NoteId, entry.Kind);
    if (!status && entry.Kind == DESIGN_KIND_SCRIPT_LIBRARY && !entry.Names.empty())
      m_libraries.emplace_back(entry.Names.front().ToLower().GetText());
    if (status && (m_options & COMPILE_GO_ON)) status = 0;
    return status;
  }

  bool IsExcluded(const CKRVNoteSetNode& node) const {
    if (m_exclusions.empty()) return false;
    CKRVString label;
    GetEntryKindLabel(node, ENTRY_LABEL_FIRST_NAME, &label);
    return std::any_of(m_exclusions.begin(), m_exclusions.end(),
                       [&label](const CKRVString& name) { return std::string(name) == label.GetText(); });
  }

  // Changed since the time, or using a library compiled earlier in this run.
  bool IsChosen(const CKRVDIEntry& entry) const {
    TIMEDATE modified{};
    if (NoteInfoById(m_db, entry.NoteId, nullptr, nullptr, &modified) == NOERROR &&
        TimeCompare(&modified, &m_since) > 0)
      return true;
    return !m_libraries.empty() && UsesCompiledLibrary(entry.NoteId);
  }

  bool UsesCompiledLibrary(NOTEID noteId) const {
    CINAPNoteHandle note;
    if (NoteOpenById(m_db, noteId, 0, &note.handle) != NOERROR) return false;
    note.owns = true;
    std::unique_ptr<CKRVDesignNote> designNote;
    DesignReferenceList references;
    if (CreateDesignNote(note.handle, &designNote) || !designNote ||
        designNote->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, m_db, &references))
      return false;
    for (size_t i = 0; i < references.GetCount(); ++i) {
      const DesignReference& reference = references.GetReference(i);
      if (reference.Kind != kLibraryReference) continue;
      const std::string name(CKRVString(reference.Name, kReferenceNameBytes).ToLower().GetText());
      if (std::find(m_libraries.begin(), m_libraries.end(), name) != m_libraries.end()) return true;
    }
    return false;
  }

  KRVSTATUS CompileNote(NOTEID noteId, DesignElementKind kind) {
    CINAPNoteHandle note;
    const STATUS opened = NoteOpenById(m_db, noteId, 0, &note.handle);
    note.owns = opened == NOERROR;
    char title[kTitleBytes] = {};
    if (note.owns) ItemGetText(note.handle, FIELD_TITLE, title, sizeof title);
    if (m_options & COMPILE_REPORT_EACH) m_queue.Send(BuildRecord::kCompiling, title, noteId);
    if (opened) return IsStatus(opened, STATUS_COMPILE_NOTICE) ? 0 : opened;
    if (m_options & COMPILE_CHECK_ACTIONS) {
      CheckActionsCompiled(note.handle, title);
      return 0;
    }
    return CompileOpenNote(note, noteId, kind, title);
  }

  KRVSTATUS CompileOpenNote(CINAPNoteHandle& note, NOTEID noteId, DesignElementKind kind, const char* title) {
    uint8_t restoreFailed = 0;
    CKRVString error;
    KRVSTATUS status = CompileNoteScript(m_db, &note.handle, &restoreFailed, &error);
    if (restoreFailed) note.owns = false;  // nothing left to close
    if (!status) status = SaveCompiled(note.handle, kind);
    if (!status || CountsAsSuccess(status)) return 0;
    const CStatusText statusText(status);
    const char* message = error.IsEmpty() ? statusText.Get() : error.GetText();
    m_queue.Send(BuildRecord::kErrorCompiling, status & STATUS_CODE_BITS, message, title, noteId);
    return STATUS_SCRIPT_SYNTAX;
  }

  static KRVSTATUS SaveCompiled(NOTEHANDLE note, DesignElementKind kind) {
    if (Contains(kAssistKinds, kind)) {
      TIMEDATE now;
      TimeNow(&now);
      ItemSetTime(note, kAssistVersionItem, &now);
    }
    if (const KRVSTATUS status = SignNote(note, true)) return status;
    return NoteSave(note, 0);
  }

  DBHANDLE m_db;
  TIMEDATE m_since;
  uint32_t m_options;
  CBuildQueue& m_queue;
  std::vector<CKRVString> m_exclusions;
  std::vector<std::string> m_libraries;  // lower-case names of the libraries compiled so far
};

KRVSTATUS CompileWithRecords(DBHANDLE db, const TIMEDATE& since, const char* exclusions, uint32_t options,
                             CBuildQueue& queue) {
  const KRVSTATUS status = CDesignCompile(db, since, exclusions, options, queue).Run();
  // A failing note has sent its ERRORCOMPILING; any other failure is sent here.
  if (status && status != STATUS_SCRIPT_SYNTAX) queue.SendError(status);
  return status;
}

class CCompileJob : public CBuildJob {
 public:
  CCompileJob(DBHANDLE db, const TIMEDATE& since, const char* exclusions, const char* queueName, uint32_t options)
      : CBuildJob(db, queueName), m_since(since), m_exclusions(exclusions ? exclusions : ""), m_options(options) {}

 protected:
  void Run(DBHANDLE db, CBuildQueue& queue) override {
    CompileWithRecords(db, m_since, m_exclusions.c_str(), m_options, queue);
  }
  const char* QuitText() const override { return BuildQuitText::kCompile; }
  void ReportStartFailure(KRVSTATUS status) const override {
    std::printf("\nError: %s", CStatusText(status).Get());
    std::fflush(stdout);
  }

 private:
  TIMEDATE m_since;
  std::string m_exclusions;
  uint32_t m_options;
};

}  // namespace

KRVSTATUS CompileDesign(DBHANDLE db, const TIMEDATE& since, const char* exclusions, const char* queueName,
                        uint32_t options) {
  CBuildQueue queue;
  if (const KRVSTATUS status = queue.Open(queueName)) return status;
  const KRVSTATUS status = CompileWithRecords(db, since, exclusions, options, queue);
  queue.Send(BuildRecord::kQuit, BuildQuitText::kCompile);
  return status;
}

KRVSTATUS StartCompileJob(DBHANDLE db, const TIMEDATE& since, const char* exclusions, const char* queueName,
                          uint32_t options) {
  return StartBuildWorker(std::make_unique<CCompileJob>(db, since, exclusions, queueName, options));
}
