// The previews of elements that are not stored as rich text: agents, script libraries, V3
// macros, shared columns and data documents are written as (coloured) rich text into the
// $Body of a scratch note, which is then shown like a form and closed unsaved.
#pragma once
#include "render/editors/FormEditor.h"

class CKRVCodeEditor : public CKRVFormEditor {
 public:
  // The scratch note is shown even when writing its code failed (it then shows what it
  // has); the status of the code is returned only when nothing else failed.
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;

 protected:
  // The note the code is written into: an in-memory copy of the element.
  virtual KRVSTATUS OpenScratch(NOTEHANDLE note, NOTEHANDLE* scratch);
  // Writes the element's code into the scratch note's $Body; clears *show when the element
  // has no preview at all.
  virtual KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) = 0;
};

// An agent or web service: what its $AssistAction runs (a formula, RivovScript, the Java
// sources or file names, or the words for simple actions).
class CKRVAgentEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) override;
};

// A script library: its RivovScript, or for a Java library its sources one after another.
class CKRVLSEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) override;
};

// A V3 macro: $Formula, then $Formula2 appended, each as a formula.
class CKRVV3MacroEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) override;
};

// A shared column: the column formula of its $ViewFormat. Without the item, or for a view
// format of another version, there is no preview.
class CKRVSharedColumnEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) override;
};

// A data document: its rich text gathered into a new, never saved form note of its
// database.
class CKRVDocumentEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS OpenScratch(NOTEHANDLE note, NOTEHANDLE* scratch) override;
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool* show) override;
};

// True when the note's $Flags mark a Java element.
bool IsJavaDesignElement(NOTEHANDLE note);
// Appends every Java source of the note's source archives, in name order, to the scratch
// note's $Body.
KRVSTATUS AppendJavaSources(NOTEHANDLE note, NOTEHANDLE scratch);
