// The element side of synchronisation. A replacement is saved over the element with the
// template's universal id, so the element is replaced in place; only when the saved copy is
// another note is the old one deleted, after the save.
#include "engine/sync/SyncFromTemplate.h"

#include <cstring>

#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "engine/copy/CopyElement.h"
#include "engine/copy/CopyIdentity.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Kinds synchronisation never copies: the icon and the help documents stay the database's.
constexpr DesignElementKind SKIPPED_KINDS[] = {DESIGN_KIND_DATABASE_ICON, DESIGN_KIND_HELP_ABOUT,
                                               DESIGN_KIND_HELP_USING};

bool IsSkipped(DesignElementKind kind, const CopyOptions& options) {
  for (DesignElementKind skipped : SKIPPED_KINDS)
    if (kind == skipped) return true;
  return kind == DESIGN_KIND_REPLICATION_FORMULA && (options.word & COPY_SKIP_REPLICATION);
}

// The element's twin in another collection: same names, kind and universal id.
KRVSTATUS FindTwin(const CKRVNoteSet& collection, const CKRVNoteSetNode& element, CKRVNoteSetNode** twin) {
  CKRVString names;
  GetEntryKindLabel(element, 0, &names);
  return collection.FindByName(names, element.entry->Kind, element.entry->UniversalId, twin);
}

// Whether the template's element was saved since the revision the target's element stands
// for (the one it was copied from): 0 with the answer, or the status of reading either.
KRVSTATUS ChangedInTemplate(const CKRVNoteSet& templateSet, const CKRVNoteSetNode& source, const CKRVNoteSet& target,
                            CKRVNoteSetNode& element, bool* changed) {
  ORIGINATORID current{};
  if (KRVSTATUS status = NoteInfoById(templateSet.GetDatabase(), source.entry->NoteId, &current, nullptr, nullptr))
    return status;
  TIMEDATE copiedFrom{};
  if (KRVSTATUS status = RevisionTimeOf(target.GetDatabase(), *element.entry, &copiedFrom)) return status;
  *changed = TimeCompare(&current.SequenceTime, &copiedFrom) != 0;
  return NOERROR;
}

// The template's element saved over the target's; the old note is deleted only when the
// copy was saved as another note.
KRVSTATUS ReplaceElement(CKRVNoteSet& templateSet, CKRVNoteSetNode& source, CKRVNoteSet& target,
                         CKRVNoteSetNode& element, CopyOptions& options) {
  CKRVNoteSetNode* copied = nullptr;
  if (KRVSTATUS status = CopyElement(templateSet, source, target, options, &copied, &element)) return status;
  if (!copied || copied == &element) return NOERROR;
  if (KRVSTATUS status = NoteDelete(target.GetDatabase(), element.entry->NoteId, 0)) return status;
  element.entry->SelectionBits |= HOLB_ENTRY_DELETED | HOLB_ENTRY_COPIED;
  return NOERROR;
}

// A failed refresh of an element linked to the template `name`, logged; the status marked.
KRVSTATUS LogSyncFailure(const CKRVNoteSetNode& element, const CKRVString& name, KRVSTATUS status) {
  CKRVString label;
  GetEntryKindLabel(element, ENTRY_LABEL_WITH_KIND | ENTRY_LABEL_FIRST_NAME, &label);
  if (status == MSG_ENTRY_NOT_FOUND)
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_NOT_IN_LIBRARY, label.GetText(), name.GetText());
  else
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_SYNC_FAILED, label.GetText());
  return status | STATUS_REPORTED_BIT;
}

// An element of the target that inherits from another template, refreshed from it when
// the map holds it. 0 or the logged failure.
KRVSTATUS SyncLinkedElement(CKRVNoteSet& target, CKRVNoteSetNode& element, CopyOptions& options,
                            const CHolbTemplateMap& templates) {
  const CKRVString& name = element.entry->InheritFrom;
  CKRVNoteSet* linked = templates.Find(name);
  if (!linked) return NOERROR;
  const KRVSTATUS status = CopyElementTo(target, *linked, element, options);
  return status == NOERROR ? NOERROR : LogSyncFailure(element, name, status);
}

void SyncElement(CKRVNoteSet& templateSet, CKRVNoteSetNode& source, CKRVNoteSet& target,
                 const CKRVString& templateName, CopyOptions& options, const CHolbTemplateMap& templates) {
  CKRVNoteSetNode* element = nullptr;
  if (FindTwin(target, source, &element) != NOERROR) {
    if (KRVSTATUS status = CopyElement(templateSet, source, target, options)) ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  CKRVDIEntry& entry = *element->entry;
  if (entry.RefreshProtected) {
    entry.SelectionBits |= HOLB_ENTRY_LEFT_ALONE;
    return;
  }
  if (entry.InheritsDesign && std::strcmp(entry.InheritFrom, templateName) != 0) {
    SyncLinkedElement(target, *element, options, templates);
    return;
  }
  bool changed = false;
  KRVSTATUS status = ChangedInTemplate(templateSet, source, target, *element, &changed);
  if (status == NOERROR && changed) status = ReplaceElement(templateSet, source, target, *element, options);
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
}

}  // namespace

void SyncFromTemplate(CKRVNoteSet& templateSet, CKRVNoteSet& target, const CKRVString& templateName,
                      CopyOptions& options, const CHolbTemplateMap& templates) {
  for (CKRVNoteSetNode& node : target.GetEntries()) node.entry->SelectionBits &= ~HOLB_ENTRY_LEFT_ALONE;
  for (CKRVNoteSetNode& source : templateSet.GetEntries())
    if (!IsSkipped(source.entry->Kind, options))
      SyncElement(templateSet, source, target, templateName, options, templates);
  SyncMatchingElements(target, options, templates);
}

KRVSTATUS SyncMatchingElements(CKRVNoteSet& target, CopyOptions& options, const CHolbTemplateMap& templates) {
  KRVSTATUS last = NOERROR;
  constexpr uint32_t DONE = HOLB_ENTRY_COPIED | HOLB_ENTRY_LEFT_ALONE | HOLB_ENTRY_DELETED;
  for (CKRVNoteSetNode& node : target.GetEntries()) {
    if ((node.entry->SelectionBits & DONE) || !node.entry->InheritsDesign) continue;
    if (KRVSTATUS status = SyncLinkedElement(target, node, options, templates)) last = status;
  }
  return last;
}

KRVSTATUS CopyElementTo(CKRVNoteSet& target, CKRVNoteSet& templateSet, CKRVNoteSetNode& element,
                        const CopyOptions& options) {
  CopyOptions inheriting = options;
  inheriting.word |= COPY_INHERIT;
  CKRVNoteSetNode* twin = nullptr;
  if (KRVSTATUS status = FindTwin(templateSet, element, &twin)) return status;
  bool changed = false;
  if (KRVSTATUS status = ChangedInTemplate(templateSet, *twin, target, element, &changed)) return status;
  return changed ? ReplaceElement(templateSet, *twin, target, element, inheriting) : NOERROR;
}
