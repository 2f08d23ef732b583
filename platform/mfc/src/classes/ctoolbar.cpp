// CControlBar and CToolBar: a toolbar window loaded from the module's toolbar and bitmap
// resources, laid out along its parent's edge, updated from command UI when idle.
#include "afxext.h"
#include "afxpriv.h"
#include "template_modules.h"

// Takes a strip of the parent's area for each bar, and builds and updates a toolbar from
// resources. LoadToolBar finds the template, gives the window its pictures and sizes, then calls
// SetButtons, so Create must have made the window before. During layout, WM_SIZEPARENT asks
// CalcFixedLayout for the bar's size and shrinks the rectangle left to the others. When idle,
// WM_IDLEUPDATECMDUI leads to OnUpdateCmdUI, which offers each button's command to the owner
// through a CToolCmdUI.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// A button's command state: enabling and checking go to the toolbar's button.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    m_bar.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    // Records that the enabled state was set during this update.
    m_bEnableChanged = TRUE;
  }
  // A toolbar button is either checked or not, so the indeterminate value 2 shows as checked.
  void SetCheck(int check) override { m_bar.SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0)); }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(LPCWSTR) override {}

 private:
  CToolBar& m_bar;
};

// The toolbar bitmaps' transparent colour: the light grey of button faces.
constexpr COLORREF kToolbarMask = RGB(192, 192, 192);
// Pixels a button adds around its picture.
constexpr int kButtonMargin = 7;
// The row's margin above and below the buttons.
constexpr int kRowMargin = 2;

}  // namespace

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZEPARENT) {
    // The parameters are shared by the bars of one parent: each takes its strip from rect and
    // leaves the rest. With a rect from 0 to 400 and a bar 30 high, a top bar takes 0 to 30 and
    // leaves 30 to 400; a bottom bar takes 370 to 400.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CSize size = CalcFixedLayout(layout->bStretch, TRUE);
    CRect place = layout->rect;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
      place.top = place.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    } else {
      place.bottom = place.top + size.cy;
      layout->rect.top += size.cy;
    }
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
    // A null hDWP means the sizes are counted but nothing moves. DeferWindowPos may return a
    // different handle, so the new one must be stored for the next bar.
    if (layout->hDWP) layout->hDWP = DeferWindowPos(layout->hDWP, m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  if (message == WM_IDLEUPDATECMDUI) {
    CWnd* target = GetOwner() ? GetOwner() : GetParent();
    if (target && IsWindowVisible()) OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CToolBar::~CToolBar() {
  // The window outlives this class's members, as it is destroyed in CWnd's destructor. Taking the
  // image list away first keeps it from using pictures that are already gone.
  if (m_hWnd) SendMessage(TB_SETIMAGELIST, 0, 0);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  m_dwStyle = style & CBRS_ALL;
  // The CBRS bits are for the layout and stay in m_dwStyle; the window gets the others, with the
  // tooltip bit translated to the toolbar's own.
  DWORD windowStyle = (style & ~CBRS_ALL) | TBSTYLE_FLAT | ((style & CBRS_TOOLTIPS) ? TBSTYLE_TOOLTIPS : 0);
  if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 100, m_sizeButton.cy + 2 * kRowMargin), parent, id)) return FALSE;
  // The control must know the structure's size before any button is added.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  if (style & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  const win::res::ToolbarTemplate* toolbar = nullptr;
  // The first module that has the toolbar wins.
  for (HMODULE module : TemplateModules()) {
    if ((toolbar = win::res::FindToolbar(module, id))) break;
  }
  if (!toolbar || !m_images.Create(id, toolbar->buttonWidth, 1, kToolbarMask)) return FALSE;
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
  SIZE image{toolbar->buttonWidth, toolbar->buttonHeight};
  // A picture of 16 by 15 gives buttons of 23 by 22. The sizes must be set before SetButtons adds
  // the buttons.
  SetSizes(SIZE{image.cx + kButtonMargin, image.cy + kButtonMargin}, image);
  return SetButtons(toolbar->commands.data(), (int)toolbar->commands.size());
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (int i = 0; ids && i < count; ++i) {
    bool separator = ids[i] == 0;
    // Separators use no picture, so the commands 101, 0, 102 get picture 0, none and picture 1.
    buttons.push_back(TBBUTTON{separator ? 0 : image++, (int)ids[i], TBSTATE_ENABLED, (BYTE)(separator ? TBSTYLE_SEP : TBSTYLE_BUTTON), {}, 0, 0});
  }
  while (GetCount() > 0) SendMessage(TB_DELETEBUTTON, 0);
  return (BOOL)SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = button;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
}

int CToolBar::GetCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
int CToolBar::CommandToIndex(UINT id) const { return (int)SendMessage(TB_COMMANDTOINDEX, id); }

// Gives 0 for a separator as well as for an index the toolbar refuses.
UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button{};
  return SendMessage(TB_GETBUTTON, (WPARAM)index, reinterpret_cast<LPARAM>(&button)) ? (UINT)button.idCommand : 0;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const { SendMessage(TB_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(rect)); }

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL) {
  int width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CRect item;
    GetItemRect(i, &item);
    width = std::max<int>(width, item.right);
  }
  // A stretched bar reports a width larger than any parent instead of measuring; otherwise the
  // width is the right edge of the furthest button.
  return CSize(stretch ? 32767 : width, m_sizeButton.cy + 2 * kRowMargin);
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) {
  CToolCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = (UINT)GetCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    TBBUTTON button{};
    SendMessage(TB_GETBUTTON, state.m_nIndex, reinterpret_cast<LPARAM>(&button));
    // A separator has no command to ask about.
    if (button.fsStyle & TBSTYLE_SEP) continue;
    state.m_nID = (UINT)button.idCommand;
    state.DoUpdate(target, disableIfNoHandler);
  }
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const {
  POINT at = point;
  int index = (int)SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at));
  // A negative index means the point is over a separator or no button, which is reported as -1, no
  // tool.
  if (index < 0) return -1;
  UINT command = GetItemID(index);
  CWnd* owner = GetOwner() ? GetOwner() : GetParent();
  GetItemRect(index, &info->rect);
  info->hwnd = owner ? owner->GetSafeHwnd() : m_hWnd;
  info->uId = command;
  // The tooltip asks info->hwnd for the text when it is about to show, which is why the owner's
  // handle is put there.
  info->lpszText = LPSTR_TEXTCALLBACKW;
  return command;
}
