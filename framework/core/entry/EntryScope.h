// The first thing every entry of a suite library does: the library's resources and
// application object become current for the call (the caller's come back on every way
// out), its message language is selected and the design services its rewrites call are
// installed.
#pragma once
#include "afxwin.h"

// Fills the module's design-item and language-tool slots (the language library's
// InstallRewriteServices); null for a library that reads no design.
typedef void (*EntryServicesInstaller)();

class CEntryScope {
 public:
  explicit CEntryScope(EntryServicesInstaller installServices);
  CEntryScope(const CEntryScope&) = delete;
  CEntryScope& operator=(const CEntryScope&) = delete;

 private:
  AFX_MAINTAIN_STATE2 m_state;
};
