// CreateDesignEditor: the preview editor of a design element kind, from a table.
#pragma once
#include <memory>

#include "core/design/DesignElementKind.h"
#include "render/editors/Editor.h"

// The editor for `kind`, or MSG_ENTRY_NOT_FOUND (and no editor) for a kind without one.
KRVSTATUS CreateDesignEditor(DesignElementKind kind, std::unique_ptr<CKRVEditor>* editor);
