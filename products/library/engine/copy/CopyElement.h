// The direct copy of design elements from a library's collection into a target's: one
// element stamped with the library's template name as the run asks, and what it depends
// on, looked up in the libraries of the run. Within a run an element is copied once.
#pragma once
#include "engine/copy/CopyOptions.h"

// The copy of one element: 0 when copied or already copied in this run, MSG_ELEMENTS_COUNTED
// in a count-only run, MSG_PROFILE_EXISTS for a second profile document of a name, else
// the first failing status (with 0x8000 when already reported); a failed save leaves the
// target unchanged. `copied` (may be null) gets the target's entry of the saved copy. The
// copy is a second element beside every note of the target but `replacing` (may be null),
// which it is saved over when it has the same universal id, the entry then read again.
KRVSTATUS CopyElement(CKRVNoteSet& source, CKRVNoteSetNode& node, CKRVNoteSet& target, CopyOptions& options,
                      CKRVNoteSetNode** copied = nullptr, const CKRVNoteSetNode* replacing = nullptr);

// Copies what an element of the target refers to from `source` (may be null) or else the
// first library that has it; findings are logged. 0 or the status of reading the element.
KRVSTATUS CopyDependencies(CKRVNoteSet& target, CKRVNoteSetNode& node, CKRVNoteSet* source, CopyOptions& options);
