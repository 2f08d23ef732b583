/*
 * Turns a design element kind into a new preview editor that has not loaded anything yet. A
 * constant table pairs kinds with function pointers made from one template; the lookup walks the
 * table and calls the pointer of the matching row.
 */
#include "render/editors/DesignEditorFactory.h"

#include "render/editors/CodeEditors.h"
#include "render/editors/FormEditor.h"
#include "render/editors/PictureEditors.h"
#include "render/editors/VMEditor.h"

namespace {

// Every instantiation has the same signature, which lets editors of different classes share one
// table column.
template <class Editor>
std::unique_ptr<CKRVEditor> Make() {
  return std::make_unique<Editor>();
}

struct EditorEntry {
  DesignElementKind kind;
  std::unique_ptr<CKRVEditor> (*make)();
};

// The lookup stops at the first match, so a second row for a kind would never be used.
const EditorEntry kEditors[] = {
    {DESIGN_KIND_FORM, Make<CKRVFormEditor>},
    {DESIGN_KIND_SUBFORM, Make<CKRVFormEditor>},
    {DESIGN_KIND_SHARED_FIELD, Make<CKRVFormEditor>},
    {DESIGN_KIND_HELP_ABOUT, Make<CKRVFormEditor>},
    {DESIGN_KIND_HELP_USING, Make<CKRVFormEditor>},
    {DESIGN_KIND_PAGE, Make<CKRVFormEditor>},
    {DESIGN_KIND_NAVIGATOR, Make<CKRVVMEditor>},
    {DESIGN_KIND_AGENT, Make<CKRVAgentEditor>},
    {DESIGN_KIND_WEB_SERVICE, Make<CKRVAgentEditor>},
    {DESIGN_KIND_V3_MACRO, Make<CKRVV3MacroEditor>},
    {DESIGN_KIND_SCRIPT_LIBRARY, Make<CKRVLSEditor>},
    {DESIGN_KIND_DOCUMENT, Make<CKRVDocumentEditor>},
    {DESIGN_KIND_SHARED_COLUMN, Make<CKRVSharedColumnEditor>},
    {DESIGN_KIND_DATABASE_ICON, Make<CKRVIconEditor>},
    {DESIGN_KIND_IMAGE_RESOURCE, Make<CKRVImageEditor>},
};

}  // namespace

KRVSTATUS CreateDesignEditor(DesignElementKind kind, std::unique_ptr<CKRVEditor>* editor) {
  editor->reset();
  for (const EditorEntry& entry : kEditors)
    if (entry.kind == kind) {
      *editor = entry.make();
      return 0;
    }
  return MSG_ENTRY_NOT_FOUND;
}
