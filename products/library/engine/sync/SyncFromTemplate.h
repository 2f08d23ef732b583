// Bringing a database's design elements up to date with the templates they inherit from:
// from the database's own template, and each element linked to another template from that
// one. Prohibited elements are left alone; an element is replaced only when its template's
// element was saved since the revision it was copied from (CopyIdentity.h), and never lost
// when the replacement fails. A run's options inherit (COPY_INHERIT): every element it adds
// or replaces is stamped with its template's name.
#pragma once
#include "engine/copy/CopyOptions.h"
#include "engine/sync/TemplateMap.h"

// Entry mark of an element the run leaves alone (the note set's visited bit, free here).
constexpr uint32_t HOLB_ENTRY_LEFT_ALONE = DIENTRY_VISITED;

// The target's elements against the template's, then SyncMatchingElements; failures are
// logged (level 3) and the run goes on.
void SyncFromTemplate(CKRVNoteSet& templateSet, CKRVNoteSet& target, const CKRVString& templateName,
                      CopyOptions& options, const CHolbTemplateMap& templates);

// Every element of the target that inherits from a template of the map, not yet copied nor
// left alone, refreshed from it; failures logged. 0, or the last failure with 0x8000.
KRVSTATUS SyncMatchingElements(CKRVNoteSet& target, CopyOptions& options, const CHolbTemplateMap& templates);

// One element of the target refreshed from its twin in the template (same name, kind and
// universal id) when the twin changed since it was copied. 0, the twin lookup's status, or
// the copy's.
KRVSTATUS CopyElementTo(CKRVNoteSet& target, CKRVNoteSet& templateSet, CKRVNoteSetNode& element,
                        const CopyOptions& options);
