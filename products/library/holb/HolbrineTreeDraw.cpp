// Drawing one node of a pane: selection mark, expand button, icon and text in the node's
// font and colour.
#include "core/string/WideText.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/AHolbrineTree.h"
#include "holb/KindHeaders.h"

namespace {

// Colours of a drop target's text and of a dependency in the group-object editor.
constexpr COLORREF DROP_TARGET_COLOUR = 0x0000FF;
// A COLORREF holds blue in its high byte and red in its low one, so 0x7F0000 is a dark blue and
// the 0x0000FF above a full red.
constexpr COLORREF DEPENDENCY_COLOUR = 0x7F0000;
constexpr COLORREF TEXT_COLOUR = 0x000000;
constexpr LONG BOLD_WEIGHT = 700;

// What a node shows.
struct NodeLook {
  CKRVString text;
  // Stays -1 when there is no icon, and DrawNode then draws none.
  int icon = -1;
  uint32_t style = 0;
  COLORREF colour = TEXT_COLOUR;
};

// A linked action is italic with its own icon; a link state other than 0 strikes the text through.
NodeLook LookOfAction(const AUIActionNode& action) {
  NodeLook look;
  action.GetText(&look.text, 0);
  look.icon = action.IsLinked() ? HOLB_ICON_LINKED_ACTION : HOLB_ICON_ACTION;
  if (action.IsLinked()) look.style |= HOLB_FONT_ITALIC;
  if (action.GetLinkState() != 0) look.style |= HOLB_FONT_STRIKE;
  return look;
}

// The template name follows the title in brackets: a title "Orders" with the template "Sales"
// reads "Orders  [Sales]". Without one, the title stands alone beside the plain database icon.
NodeLook LookOfDatabase(const AUINode& database) {
  NodeLook look;
  database.GetText(&look.text, 0);
  const CKRVString& templateName = database.GetDatabase()->GetTemplateName();
  look.icon = templateName.IsEmpty() ? HOLB_ICON_DATABASE : HOLB_ICON_TEMPLATE;
  if (!templateName.IsEmpty()) {
    look.text.Append(CKRVString("  ["));
    look.text.Append(templateName);
    look.text.Append(CKRVString("]"));
  }
  if (database.IsInherited()) look.style |= HOLB_FONT_BOLD;
  return look;
}

// Chooses text, icon, font style and colour by the kind of node, without drawing anything.
NodeLook LookOf(const AHolbrineTree& tree, const ATreeNode* node) {
  const AUINode& data = *AHolbrineTree::DataOf(node);
  NodeLook look;
  if (data.IsAction()) {
    look = LookOfAction(static_cast<const AUIActionNode&>(data));
  } else if (data.IsDatabase()) {
    look = LookOfDatabase(data);
  } else if (data.IsElement()) {
    data.GetText(&look.text, HolbrineOptions::Get().showAlias ? 0 : AUI_TEXT_TITLE_ONLY);
    look.icon = KindHeaderOf(data.GetKind()).icon;
    if (data.IsInherited()) look.style |= HOLB_FONT_BOLD;
    // Dependencies are marked only outside the main window's panes.
    if (!tree.m_mainPane && (data.GetEntryFlags() & HOLB_ENTRY_DEPENDENCY)) {
      look.style |= HOLB_FONT_UNDERLINE;
      look.colour = DEPENDENCY_COLOUR;
    }
  } else {
    // Headers and group objects.
    const KindHeader& header = KindHeaderOf(data.GetKind());
    if (data.IsHeader()) look.text = CKRVString(header.label);
    else data.GetText(&look.text, 0);
    look.icon = header.icon;
  }
  // Comes last so that the drop colour wins over the dependency colour. Actions never take it.
  if (node == tree.m_dropTarget && !data.IsAction()) look.colour = DROP_TARGET_COLOUR;
  return look;
}

}  // namespace

// Fonts are made on first use and kept, one for each combination of style bits. The bits are the
// index, so HOLB_FONT_STYLES has to be a power of two above all of them.
CFont* AHolbrineTree::StyledFont(uint32_t style) {
  CFont& font = m_styledFonts[style & (HOLB_FONT_STYLES - 1)];
  if (!font.GetSafeHandle()) {
    LOGFONTW log{};
    // The pane's normal font gives face and size; only weight, italic, underline and strike-out
    // differ.
    NormalFont().GetLogFont(&log);
    if (style & HOLB_FONT_BOLD) log.lfWeight = BOLD_WEIGHT;
    log.lfItalic = (style & HOLB_FONT_ITALIC) != 0;
    log.lfUnderline = (style & HOLB_FONT_UNDERLINE) != 0;
    log.lfStrikeOut = (style & HOLB_FONT_STRIKE) != 0;
    font.CreateFontIndirect(&log);
  }
  return &font;
}

void AHolbrineTree::DrawNode(ATreeNode* node, BOOL hasFocus, CDC* dc, const RECT& rect) {
  // A row may carry -1 in place of a node, or a node without data; it then shows at most the
  // focus.
  if (node == reinterpret_cast<ATreeNode*>(-1) || !DataOf(node)) {
    if (hasFocus) dc->DrawFocusRect(&rect);
    return;
  }
  const int y = rect.top + DESIGNER_TREE_TOP_OFFSET;
  // An empty string with ETO_OPAQUE fills the row with the background colour, wiping what was
  // drawn before.
  dc->ExtTextOut(0, 0, ETO_OPAQUE, &rect, u"", 0, nullptr);
  if (node->item.state & ATREE_STATE_SELECTED)
    DrawBitmap(dc, m_selectionMarker, rect.left + DESIGNER_TREE_MARKER_X, y, DESIGNER_TREE_MARKER_WIDTH,
               DESIGNER_TREE_MARKER_HEIGHT, 0);
  // With a margin of 2 and an indent of 16, a node at level 2 starts 34 pixels from the row's left
  // edge.
  int x = rect.left + m_leftMargin + node->level * m_indent;
  if (NodeHasChildren(node))
    DrawBitmap(dc, node->IsExpanded() ? m_buttonExpanded : m_buttonCollapsed, x, y, m_buttonWidth, m_buttonHeight, 0);
  // Added with or without a button, so the icons of one level line up.
  x += m_buttonAdvance;
  const NodeLook look = LookOf(*this, node);
  // The icons lie side by side in one strip, each m_indent wide: at a width of 16, icon 3 starts
  // at 48.
  if (look.icon >= 0) DrawBitmap(dc, m_imageStrip, x, y, m_indent, m_imageHeight, m_indent * look.icon);
  x += DESIGNER_TREE_IMAGE_ADVANCE;
  RECT textRect{x, rect.top, rect.right, rect.bottom};
  dc->SetTextColor(look.colour);
  CFont* previous = dc->SelectObject(StyledFont(look.style));
  // DT_NOPREFIX shows an ampersand in a title as it is, not as an underline.
  dc->DrawText(ToWideString(look.text).c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The previous font goes back so that the cached one does not stay selected in the caller's DC.
  dc->SelectObject(previous);
  // The focus rectangle is drawn by XOR, so it comes after the background and text it has to
  // invert.
  if (hasFocus) dc->DrawFocusRect(&rect);
}
