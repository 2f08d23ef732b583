// Scoped wait cursors: while one exists the module's application object shows the wait
// cursor. They nest; long operations create one on the heap and hold it in an owner.
#pragma once

#include "afxwin.h"

// The interface the dialogs hold their wait cursor through.
class CICPLWaitCursorImpl {
 public:
  CICPLWaitCursorImpl() = default;
  virtual ~CICPLWaitCursorImpl() = default;
  CICPLWaitCursorImpl(const CICPLWaitCursorImpl&) = delete;
  CICPLWaitCursorImpl& operator=(const CICPLWaitCursorImpl&) = delete;
  // Shows the wait cursor again after something (a box) replaced it; nothing in the base.
  virtual void Restore() {}
};

// One level of the application's wait cursor for the lifetime of the object: begun on
// construction, shown again by Restore, ended on destruction (the layer's scoped cursor
// does exactly that, and keeps the level itself when the module has no application).
class CICPLWindowsWaitCursor : public CICPLWaitCursorImpl, private CWaitCursor {
 public:
  CICPLWindowsWaitCursor() = default;
  void Restore() override { CWaitCursor::Restore(); }
};

// Ends one level of a wait cursor begun directly on the module's application object.
void EndWaitCursorGlobal();
