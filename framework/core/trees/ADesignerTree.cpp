// Drawing, measuring, keys and expand-button hits of the design trees.
#include "core/trees/ADesignerTree.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "sysinfoapi.h"

// Paints each entry from its node's item and level, and turns keys and clicks into expansions and
// collapses that ATree carries out. The constructor fills the layout metrics ATree declares and
// measures the fonts, while the bitmaps and the caption font wait for the first drawing. Drawing
// and hit testing both derive positions from the node's level and the same metrics, so a change to
// one has to be matched in the other.
IMPLEMENT_DYNCREATE(ADesignerTree, ATree)

BEGIN_MESSAGE_MAP(ADesignerTree, ATree)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Font weights of the caption fonts.
constexpr LONG WEIGHT_NORMAL = 400;
constexpr LONG WEIGHT_BOLD = 700;
// Systems before this major version have no GUI font; the system font stands in.
constexpr DWORD FIRST_VERSION_WITH_GUI_FONT = 4;

LOGFONTW BaseLogFont() {
  // The low byte of GetVersion's low word is the major version.
  const int stock = LOBYTE(LOWORD(GetVersion())) < FIRST_VERSION_WITH_GUI_FONT ? SYSTEM_FONT : DEFAULT_GUI_FONT;
  LOGFONTW font{};
  GetObject(GetStockObject(stock), sizeof font, &font);
  return font;
}

void CreateFont(CFont& font, LOGFONTW base, LONG weight) {
  base.lfWeight = weight;
  font.CreateFontIndirect(&base);
}

}  // namespace

ADesignerTree::ADesignerTree() {
  m_leftMargin = DESIGNER_TREE_LEFT_MARGIN;
  m_buttonAdvance = DESIGNER_TREE_BUTTON_ADVANCE;
  m_indent = DESIGNER_TREE_INDENT;
  m_imageHeight = DESIGNER_TREE_IMAGE_HEIGHT;
  m_buttonWidth = DESIGNER_TREE_BUTTON_SIZE;
  m_buttonHeight = DESIGNER_TREE_BUTTON_SIZE;
  MeasureFonts();
}

ADesignerTree::~ADesignerTree() = default;

CFont& ADesignerTree::NormalFont() {
  if (!m_fontNormal.GetSafeHandle()) CreateFont(m_fontNormal, BaseLogFont(), WEIGHT_NORMAL);
  return m_fontNormal;
}

void ADesignerTree::MeasureFonts() {
  // Every tree makes its font from the same stock font: the fonts are measured once for it.
  struct Measures {
    LOGFONTW base{};
    int textHeight = 0, ellipsisWidth = 0, ellipsisWidthBold = 0;
  };
  // The cache is shared by every tree in the process, so the lock covers both the test and the
  // filling.
  static std::mutex lock;
  static std::optional<Measures> measured;
  const LOGFONTW base = BaseLogFont();
  std::lock_guard guard(lock);
  // One font's measures are kept; a stock font with another description replaces them.
  if (!measured || std::memcmp(&measured->base, &base, sizeof base) != 0) {
    CDC dc;
    // The measures then stay 0, GetNodeHeight answers the minimum of 18, and the next tree built
    // tries again.
    if (!dc.CreateCompatibleDC(nullptr)) return;
    Measures measures{base};
    CFont normal, bold;
    CreateFont(normal, base, WEIGHT_NORMAL);
    CreateFont(bold, base, WEIGHT_BOLD);
    CFont* previous = dc.SelectObject(&normal);
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    measures.textHeight = metrics.tmHeight;
    measures.ellipsisWidth = dc.GetTextExtent(u"...").cx;
    dc.SelectObject(&bold);
    measures.ellipsisWidthBold = dc.GetTextExtent(u"...").cx;
    // The DC must let go of the bold font before the local fonts are destroyed, as GDI does not
    // delete a font that is still selected.
    dc.SelectObject(previous);
    measured = measures;
  }
  m_textHeight = measured->textHeight;
  m_ellipsisWidth = measured->ellipsisWidth;
  m_ellipsisWidthBold = measured->ellipsisWidthBold;
}

int ADesignerTree::GetNodeHeight(int* height) {
  *height = m_textHeight > DESIGNER_TREE_MIN_HEIGHT ? m_textHeight : DESIGNER_TREE_MIN_HEIGHT;
  return 0;
}

void ADesignerTree::GetItemHeight(int* height) { GetNodeHeight(height); }

bool ADesignerTree::NodeHasChildren(const ATreeNode* node) {
  // Counting unloaded children as present gives the node an expand button, without which the user
  // could not ask for them.
  return !(node->item.state & ATREE_STATE_CHILDREN_LOADED) || node->firstChild;
}

bool ADesignerTree::HitExpandButton(const ATreeNode* node, int x, int) {
  // At level 1 the start is 15 + 14 = 29, so x from 27 to 45 hits; DrawNode puts the 13 pixel
  // button at 18 + 14 = 32 from the entry's left edge.
  const int start = m_buttonAdvance + node->level * m_indent;
  return start - 2 <= x && x <= start + m_indent + 2;
}

void ADesignerTree::LoadBitmaps() {
  if (m_bitmapsLoaded) return;
  // Set before loading, so a bitmap that fails to load is not tried again at every draw.
  m_bitmapsLoaded = true;
  // The bitmaps are this module's own.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_selectionMarker.LoadBitmap(IDB_TREE_SELECTION_MARKER);
  m_buttonCollapsed.LoadBitmap(IDB_TREE_BUTTON_COLLAPSED);
  m_buttonExpanded.LoadBitmap(IDB_TREE_BUTTON_EXPANDED);
  m_imageStrip.LoadBitmap(IDB_TREE_IMAGE_STRIP);
}

void ADesignerTree::DrawBitmap(CDC* dc, CBitmap& bitmap, int x, int y, int width, int height, int sourceX) {
  LoadBitmaps();
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* previous = memory.SelectObject(&bitmap);
  dc->BitBlt(x, y, width, height, &memory, sourceX, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it is released here for the next draw.
  memory.SelectObject(previous);
}

void ADesignerTree::DrawNode(ATreeNode* node, BOOL hasFocus, CDC* dc, const RECT& rect) {
  // The value -1 stands for no node and must not be dereferenced; ATree::DrawItem filters out only
  // 0.
  if (node == reinterpret_cast<ATreeNode*>(-1)) {
    if (hasFocus) dc->DrawFocusRect(&rect);
    return;
  }
  const TVITEMW& item = node->item;
  const int y = rect.top + DESIGNER_TREE_TOP_OFFSET;
  // An opaque, empty text fills the entry with the background colour and so erases what was drawn
  // before.
  dc->ExtTextOut(0, 0, ETO_OPAQUE, &rect, u"", 0, nullptr);
  if (item.state & ATREE_STATE_SELECTED)
    DrawBitmap(dc, m_selectionMarker, rect.left + DESIGNER_TREE_MARKER_X, y, DESIGNER_TREE_MARKER_WIDTH,
               DESIGNER_TREE_MARKER_HEIGHT, 0);
  int x = rect.left + m_leftMargin + node->level * m_indent;
  // The column is left out only when the item carries the draw option with a parameter other than
  // 1.
  const bool buttonColumn = !(item.mask & ATREE_MASK_DRAW_OPTION) || item.lParam == 1;
  if (buttonColumn) {
    if (NodeHasChildren(node))
      DrawBitmap(dc, node->IsExpanded() ? m_buttonExpanded : m_buttonCollapsed, x, y, m_buttonWidth, m_buttonHeight, 0);
    // The advance applies to nodes without a button too, which keeps the captions of a level
    // aligned.
    x += m_buttonAdvance;
  }
  if ((item.mask & ATREE_MASK_IMAGE) && item.iImage != -1) {
    // Cells lie side by side in the strip: image 3 starts at 3 * 14 = 42.
    DrawBitmap(dc, m_imageStrip, x, y, m_indent, m_imageHeight, m_indent * item.iImage);
    x += DESIGNER_TREE_IMAGE_ADVANCE;
  }
  const LPCWSTR text = (item.mask & ATREE_MASK_TEXT) && item.pszText ? item.pszText : u"";
  RECT textRect{x, y, rect.right, rect.bottom};
  dc->SetTextColor(RGB(0, 0, 0));
  CFont* previous = dc->SelectObject(&NormalFont());
  dc->DrawText(text, -1, &textRect, DT_VCENTER);
  dc->SelectObject(previous);
  if (hasFocus) dc->DrawFocusRect(&rect);
}

void ADesignerTree::ChangeCaretNode(ATreeNode* node, UINT action) {
  TVITEMW copy = CaretItemCopy(node);
  // SetNodeState asks the hook again with the node's own item, so a change by key meets
  // OnItemExpanding twice and either call can veto it.
  if (!OnItemExpanding(action, &copy)) SetNodeState(node, action);
}

BOOL ADesignerTree::OnKey(UINT virtualKey) {
  if (virtualKey == VK_RETURN || virtualKey == VK_SPACE || virtualKey == VK_DELETE) return ATree::OnKey(virtualKey);
  const int caret = CaretEntry();
  ATreeNode* node = caret >= 0 ? NodeAt(caret) : nullptr;
  if (!node) return FALSE;
  // Shift+8 is the asterisk on a US keyboard and acts like the keypad's multiply key.
  if (virtualKey == VK_MULTIPLY || (virtualKey == '8' && GetKeyState(VK_SHIFT) < 0)) {
    SetBranchState(reinterpret_cast<HTREEITEM>(node), TVE_EXPAND, ATREE_WHOLE_BRANCH);
    return TRUE;
  }
  switch (virtualKey) {
    case VK_ADD:
    case VK_OEM_PLUS:
      if (!node->IsExpanded()) ChangeCaretNode(node, TVE_EXPAND);
      // The key counts as handled even when the node was already expanded, so OnKeyDown does not
      // pass it on to the list box.
      return TRUE;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      if (node->IsExpanded()) ChangeCaretNode(node, TVE_COLLAPSE);
      return TRUE;
    default:
      return FALSE;
  }
}

void ADesignerTree::OnLButtonDown(UINT flags, CPoint point) {
  // The base goes first, so a click on the button also selects the entry and moves the caret to
  // it.
  ATree::OnLButtonDown(flags, point);
  const int index = ItemFromPoint(point.x, point.y);
  ATreeNode* node = index >= 0 ? NodeAt(index) : nullptr;
  if (!node || !HitExpandButton(node, point.x, point.y)) return;
  SetNodeState(node, node->IsExpanded() ? TVE_COLLAPSE : TVE_EXPAND);
}
