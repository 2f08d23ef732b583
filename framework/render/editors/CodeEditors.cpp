#include "render/editors/CodeEditors.h"

#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "rivov/note.h"

KRVSTATUS CKRVCodeEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) {
  m_document.reset();
  NOTEHANDLE copy = NULLHANDLE;
  if (KRVSTATUS status = NoteCopy(note, &copy)) return status;
  const KRVSTATUS written = WriteCode(note, copy);
  const KRVSTATUS loaded = CKRVFormEditor::Load(copy, noteSet, flags);
  NoteClose(copy);
  return loaded ? loaded : written;
}

KRVSTATUS CKRVV3MacroEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE copy) {
  CKRVString text;
  if (KRVSTATUS status = DecompileFormulaItem(note, "$Formula", text)) return status;
  if (KRVSTATUS status = CreateCodeCompoundText(copy, "$Body", text, CODE_FORMULA)) return status;
  if (KRVSTATUS status = DecompileFormulaItem(note, "$Formula2", text)) return status;
  return CreateCodeCompoundText(copy, "$Body", text, CODE_FORMULA | CODE_APPEND);
}
