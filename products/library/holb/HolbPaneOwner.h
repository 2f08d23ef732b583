// HolbPaneOwner: what a library-manager pane asks of the window that owns it (the main
// window, or the group-object editor): its log, the preparation of a copy run, the copy
// history, the drop command that copies a completed drag, and the comment of the element
// a pane shows.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/copy/CopyOptions.h"

class AHolbrineTree;
class AUINode;
class CHolbHistory;

// The command a completed drag posts to the owner's window.
constexpr UINT HOLB_COMMAND_DROP = 40100;

class HolbPaneOwner {
 public:
  virtual ~HolbPaneOwner() = default;

  // The log: a new section (the log emptied and shown, then its first line), one line, and
  // emptying it.
  virtual void BeginLogSection(const CKRVString& firstLine) = 0;
  virtual void LogLine(int level, const CKRVString& line) = 0;
  virtual void ClearLog() = 0;

  // Copy runs: the options record started with the option word; the history they go to.
  virtual void PrepareCopyOptions(CopyOptions* options, uint16_t word) = 0;
  virtual CHolbHistory& GetHistory() = 0;

  // Drops: the panes of a completed drag, remembered before the drop command arrives.
  virtual void SetDrop(AHolbrineTree* source, CWnd* target) = 0;
  virtual CWnd* GetOwnerWindow() = 0;

  // The element a pane shows in its preview (null: none); owners without a comment
  // label ignore it.
  virtual void ShowElementComment(const AUINode*) {}
};
