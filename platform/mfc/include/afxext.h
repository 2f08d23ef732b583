// Control bars inside a dialog: the toolbar loaded from the toolbar resources, laid out by
// CWnd::RepositionBars, its buttons' states from command UI on idle update and its tooltips
// asked of the owner (TTN_NEEDTEXTA/W with the command id).
#pragma once
#include "afxwin.h"

// Bar styles (the low word and CBRS_GRIPPER, kept by the bar, not the window) and the
// framework's ids and private messages for bars (MFC values).
#define CBRS_ALIGN_TOP 0x1000L
#define CBRS_ALIGN_BOTTOM 0x4000L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_ALL 0x0040FFFFL
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800

// A bar: its place on its parent's edge and its command states.
class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  // The bar's size along the parent's edge (stretch: across the whole edge).
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) = 0;
  // Sets the bar's items from the target's command-UI handlers.
  virtual void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) = 0;
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }

 protected:
  // WM_SIZEPARENT takes the bar's place off the layout; WM_IDLEUPDATECMDUI updates it
  // from its owner.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DWORD m_dwStyle = 0;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  ~CToolBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // Buttons and pictures from the toolbar resource and the bitmap of the same id; the
  // resource's size is the pictures', each button 7 pixels wider and higher.
  BOOL LoadToolBar(UINT id);
  // One button per command; 0 is a separator.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  int GetCount() const;
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;
  // A button's tool: its command, its text asked of the owner.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

 private:
  CImageList m_images;
  CSize m_sizeButton{23, 22};
};
