/*
 * Copies one element and then, if the run asks, what it refers to. CopyElement saves a stamped
 * copy into the target and updates the target's collection, CopyDependencies gathers the
 * references of that saved copy, and CopyReference looks each one up and calls CopyElement again.
 * The recursion ends because a reference the target already holds is dropped and a saved element
 * carries HOLB_ENTRY_COPIED. Marks live in the collections, counts and template names in
 * CopyOptions, so a run starts with PrepareCopyOptions.
 */
#include "engine/copy/CopyElement.h"

#include "core/databases/DbDisplayPath.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/notes/DesignNote.h"
#include "design/notes/DesignRefreshFlag.h"
#include "design/references/DesignReference.h"
#include "design/walks/SourceControlItems.h"
#include "engine/copy/CopyIdentity.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "rivov/rivov.h"

namespace {

// Bytes of a reference's name in the dependency lines.
constexpr size_t REFERENCE_NAME_BYTES = 542;

CKRVString TitleOf(DBHANDLE database) {
  CKRVString title;
  GetDbDisplayPath(database, DB_DISPLAY_NO_SERVER, &title);
  return title;
}

// The library's template name, read once per run.
KRVSTATUS LibraryTemplateName(CKRVNoteSet& source, CopyOptions& options, CKRVString* name) {
  // An empty name is cached too, but a failed read is not, so the next element tries again.
  const auto known = options.templateNames.find(&source);
  if (known != options.templateNames.end()) {
    *name = known->second;
    return NOERROR;
  }
  if (KRVSTATUS status = ReadDbInfoField(source.GetDatabase(), INFOFIELD_CLASS, name)) return status;
  options.templateNames.emplace(&source, *name);
  return NOERROR;
}

// Stamps the copy with the library's template name as the run asks; a class it already
// has stays. 0 or the failing status.
KRVSTATUS StampClass(NOTEHANDLE copy, const CKRVDIEntry& entry, CKRVNoteSet& source, const CKRVString& title,
                     CopyOptions& options) {
  CKRVString current;
  ReadTextItem(copy, HOLB_ITEM_CLASS, current);
  // A copy that already names a template keeps it, even in a run without COPY_INHERIT; it is only
  // warned about and still saved.
  if (!current.IsEmpty()) {
    ReportMessage(HUI_LEVEL_WARNING, MSG_LINKED_TO_TEMPLATE, title.GetText(), current.GetText());
    return NOERROR;
  }
  if (!(options.word & COPY_INHERIT) || entry.Kind == DESIGN_KIND_PROFILE_DOCUMENT) return NOERROR;
  CKRVString templateName;
  if (KRVSTATUS status = LibraryTemplateName(source, options, &templateName)) return status;
  // A library without a template name leaves the copy without a class; returning 0 lets
  // CopyElement save it all the same.
  if (templateName.IsEmpty()) {
    ReportMessage(HUI_LEVEL_WARNING, MSG_LIBRARY_NOT_TEMPLATE, TitleOf(source.GetDatabase()).GetText(),
                  title.GetText());
    return NOERROR;
  }
  KRVSTATUS status = WriteTextItem(copy, HOLB_ITEM_CLASS, templateName);
  if (status == NOERROR && entry.RefreshProtected)
    status = SetDesignRefreshFlag(copy, false, IsRefreshedOnlyWhenAllowed(entry.Kind));
  return status;
}

// The copy of the element's note, pointed at the target as a second element unless it
// replaces the note `replacing`; its source-control state dropped, its source's revision
// stamped.
KRVSTATUS CopyNote(CKRVNoteSet& source, CKRVDIEntry& entry, CKRVNoteSet& target, NOTEID replacing,
                   const CopyOptions& options, CINAPNoteHandle* copy, CKRVString* title) {
  CKRVEntryNote note(source.GetDatabase(), &entry);
  if (KRVSTATUS status = note.GetStatus()) return status;
  GetDesignElementTitle(note.GetNote(), DESIGN_TITLE_WITH_LABEL | DESIGN_TITLE_NO_ALIASES, title);
  if (options.word & COPY_REPORT) SendHostUI(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>(title->GetText()), 0);
  if (KRVSTATUS status = NoteCopy(note.GetNote(), &copy->handle)) return status;
  copy->owns = true;
  RemoveSourceControlItems(copy->handle);
  // The time is read from the source note, not the copy, because KeepCopyApart may next give the
  // copy a new originator id.
  if (KRVSTATUS status = StampSourceTime(copy->handle, note.GetNote())) return status;
  if (KRVSTATUS status = KeepCopyApart(copy->handle, target.GetDatabase(), replacing)) return status;
  const NOTEID addOrReplace = NOTEID_ADD_OR_REPLACE;
  const DBHANDLE database = target.GetDatabase();
  // With this id the save matches by universal id, so KeepCopyApart must have settled that id
  // before.
  NoteHeaderSet(copy->handle, NOTE_FIELD_ID, &addOrReplace);
  return NoteHeaderSet(copy->handle, NOTE_FIELD_DB, &database);
}

// The reported and ignored bits are masked off first, so MSG_ELEMENTS_COUNTED with
// STATUS_REPORTED_BIT set still matches.
bool IsCountedOnly(KRVSTATUS status) {
  return (status & ~static_cast<KRVSTATUS>(STATUS_REPORTED_BIT | STATUS_IGNORED_BIT)) == MSG_ELEMENTS_COUNTED;
}

// The collection that has the referenced element: the source first, then the libraries.
CKRVNoteSet* FindProvider(const DesignReference& reference, CKRVNoteSet* source, const CopyOptions& options,
                          CKRVNoteSetNode** found) {
  // The element's own library wins over the others, which are tried in list order until one
  // matches. The loop skips source, since it has already been searched.
  if (source && source->FindEntry(reference, found) == NOERROR) return source;
  for (CKRVNoteSet* library : options.libraries)
    if (library != source && library->FindEntry(reference, found) == NOERROR) return library;
  return nullptr;
}

void CopyReference(CKRVNoteSet& target, DesignReference& reference, const CKRVString& title, CKRVNoteSet* source,
                   CopyOptions& options) {
  const CKRVString name(reference.Name, REFERENCE_NAME_BYTES);
  bool isInto = false;
  IsReferenceToDatabase(reference, NULLHANDLE, &isInto);
  // References that lead out of the database and profile documents are only logged, before any
  // lookup, so neither raises notFoundCount.
  if (!isInto) {
    CKRVString text;
    FormatDesignReference(&reference, &text);
    ReportMessage(HUI_LEVEL_INFO, MSG_EXTERNAL_DEPENDENCY, CKRVString(text, REFERENCE_NAME_BYTES).GetText(),
                  title.GetText());
    return;
  }
  if (reference.Kind == DESIGN_KIND_PROFILE_DOCUMENT) {
    ReportMessage(HUI_LEVEL_INFO, MSG_PROFILE_REFERENCED, name.GetText(), title.GetText());
    return;
  }
  CKRVNoteSetNode* found = nullptr;
  if (target.FindEntry(reference, &found) == NOERROR) return;
  CKRVNoteSet* provider = FindProvider(reference, source, options, &found);
  if (!provider) {
    if (options.word & (COPY_REPORT | COPY_COUNT_ONLY)) {
      ReportMessage(HUI_LEVEL_WARNING, MSG_DEPENDENCY_NOT_FOUND, title.GetText(), name.GetText());
      ++options.notFoundCount;
    }
    return;
  }
  const KRVSTATUS status = CopyElement(*provider, *found, target, options);
  // In a count-only run this is the expected answer, not an error: the dependency is logged with
  // the title of the library that has it.
  if (IsCountedOnly(status))
    ReportMessage(HUI_LEVEL_WARNING, MSG_DEPENDENCY_FOUND_ELSEWHERE, title.GetText(), name.GetText(),
                  TitleOf(provider->GetDatabase()).GetText());
  else if (status != NOERROR)
    ReportStatus(HUI_LEVEL_ERROR, status);
}

}  // namespace

KRVSTATUS CopyElement(CKRVNoteSet& source, CKRVNoteSetNode& node, CKRVNoteSet& target, CopyOptions& options,
                      CKRVNoteSetNode** copied, const CKRVNoteSetNode* replacing) {
  CKRVDIEntry& entry = *node.entry;
  if (entry.SelectionBits & HOLB_ENTRY_COPIED) return NOERROR;
  // Counted before the profile check and the save, so copiedCount includes elements whose copy
  // then fails. A count-only run sets no mark, so two calls for one element count 2.
  ++options.copiedCount;
  if (options.word & COPY_COUNT_ONLY) return MSG_ELEMENTS_COUNTED;
  CKRVNoteSetNode* existing = nullptr;
  if (entry.Kind == DESIGN_KIND_PROFILE_DOCUMENT &&
      target.FindByName(entry.ProfileName, DESIGN_KIND_PROFILE_DOCUMENT, nullptr, &existing) == NOERROR)
    return MSG_PROFILE_EXISTS;
  CINAPNoteHandle copy(NULLHANDLE, false);
  CKRVString title;
  const NOTEID replaced = replacing ? replacing->entry->NoteId : 0;
  if (KRVSTATUS status = CopyNote(source, entry, target, replaced, options, &copy, &title)) return status;
  if (KRVSTATUS status = StampClass(copy.handle, entry, source, title, options)) return status;
  if (KRVSTATUS status = NoteSave(copy.handle, 0)) {
    ReportNoteError(status, copy.handle);
    return status | STATUS_REPORTED_BIT;
  }
  // Marked only after the save worked, so a failed element can be tried again in the same run, and
  // before the dependencies, so a reference back to it returns at once.
  entry.SelectionBits |= HOLB_ENTRY_COPIED;
  NOTEID saved = 0;
  NoteHeaderGet(copy.handle, NOTE_FIELD_ID, &saved);
  // A copy saved over an existing note keeps that note's id, so its entry is found and read again;
  // a new id gets a new entry.
  CKRVNoteSetNode* added = target.FindById(saved);
  if (KRVSTATUS status = added ? target.ReloadEntry(added) : target.AddNote(copy.handle, &added)) return status;
  added->entry->SelectionBits |= HOLB_ENTRY_COPIED;
  if (copied) *copied = added;
  if (options.word & COPY_DEPENDENCIES) {
    // The saved copy is lent to its entry, so that the walk does not read it again.
    CKRVDIEntry& copied = *added->entry;
    copied.NoteHandle.handle = copy.handle;
    copied.OpenCount = 1;
    const KRVSTATUS status = CopyDependencies(target, *added, &source, options);
    // The local handle closes the note on return, so the entry gives it up here; otherwise it
    // would point to a closed note.
    copied.OpenCount = 0;
    copied.NoteHandle.handle = NULLHANDLE;
    // The element itself is saved by now, so trouble with its dependencies is logged and does not
    // become the result.
    if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  }
  return NOERROR;
}

KRVSTATUS CopyDependencies(CKRVNoteSet& target, CKRVNoteSetNode& node, CKRVNoteSet* source, CopyOptions& options) {
  DesignReferenceList references;
  CKRVString title;
  {
    // The references are gathered in full before the first one is copied, since copying adds
    // entries to the target's collection.
    CKRVEntryNote note(target.GetDatabase(), node.entry.get());
    if (KRVSTATUS status = note.GetStatus()) return status;
    GetDesignElementTitle(note.GetNote(), DESIGN_TITLE_WITH_LABEL, &title);
    std::unique_ptr<CKRVDesignNote> designNote;
    KRVSTATUS status = CreateDesignNote(note.GetNote(), &designNote);
    if (status == NOERROR && designNote)
      status = designNote->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, target.GetDatabase(), &references);
    if (status != NOERROR) return status;
  }
  for (size_t index = 0; index < references.GetCount(); ++index) {
    DesignReference reference = references.GetReference(index);
    CopyReference(target, reference, title, source, options);
  }
  return NOERROR;
}
