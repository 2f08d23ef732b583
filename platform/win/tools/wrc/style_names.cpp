// Style constants (Windows values) and control keywords of resource scripts.
#include "style_names.h"

#include <array>
#include <utility>

namespace wrc {
namespace {

// Windows values of the style names scripts may use; stored files do not depend on them,
// but the user-interface layer reads them as Windows would.
constexpr std::pair<std::string_view, uint32_t> kStyles[] = {
    // Window styles.
    {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000}, {"WS_SIZEBOX", 0x00040000}, {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
    // Extended window styles.
    {"WS_EX_DLGMODALFRAME", 0x00000001}, {"WS_EX_NOPARENTNOTIFY", 0x00000004}, {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_ACCEPTFILES", 0x00000010}, {"WS_EX_TRANSPARENT", 0x00000020}, {"WS_EX_TOOLWINDOW", 0x00000080},
    {"WS_EX_WINDOWEDGE", 0x00000100}, {"WS_EX_CLIENTEDGE", 0x00000200}, {"WS_EX_CONTEXTHELP", 0x00000400},
    {"WS_EX_RIGHT", 0x00001000}, {"WS_EX_CONTROLPARENT", 0x00010000}, {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_APPWINDOW", 0x00040000},
    // Dialog styles.
    {"DS_ABSALIGN", 0x0001}, {"DS_SYSMODAL", 0x0002}, {"DS_3DLOOK", 0x0004}, {"DS_FIXEDSYS", 0x0008},
    {"DS_NOFAILCREATE", 0x0010}, {"DS_LOCALEDIT", 0x0020}, {"DS_SETFONT", 0x0040}, {"DS_MODALFRAME", 0x0080},
    {"DS_NOIDLEMSG", 0x0100}, {"DS_SETFOREGROUND", 0x0200}, {"DS_CONTROL", 0x0400}, {"DS_CENTER", 0x0800},
    {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x0048},
    // Buttons.
    {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
    {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB},
    {"BS_LEFTTEXT", 0x20}, {"BS_TEXT", 0x0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    // Edit controls.
    {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
    {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    // Static controls.
    {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
    {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
    {"SS_WHITEFRAME", 0x9}, {"SS_USERITEM", 0xA}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC},
    {"SS_OWNERDRAW", 0xD}, {"SS_BITMAP", 0xE}, {"SS_ENHMETAFILE", 0xF}, {"SS_ETCHEDHORZ", 0x10},
    {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12}, {"SS_REALSIZECONTROL", 0x40}, {"SS_NOPREFIX", 0x80},
    {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400}, {"SS_REALSIZEIMAGE", 0x800},
    {"SS_SUNKEN", 0x1000}, {"SS_EDITCONTROL", 0x2000}, {"SS_ENDELLIPSIS", 0x4000},
    {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
    // List boxes.
    {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
    {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0x00A00003},
    // Combo boxes.
    {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
    {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
    {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
    // Scroll bars.
    {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
    // List views.
    {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3}, {"LVS_SINGLESEL", 0x4},
    {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20},
    {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80}, {"LVS_AUTOARRANGE", 0x100},
    {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDRAWFIXED", 0x400}, {"LVS_ALIGNLEFT", 0x800},
    {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000}, {"LVS_NOCOLUMNHEADER", 0x4000},
    {"LVS_NOSORTHEADER", 0x8000},
    // Tree views.
    {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
    {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_RTLREADING", 0x40},
    {"TVS_NOTOOLTIPS", 0x80}, {"TVS_CHECKBOXES", 0x100}, {"TVS_TRACKSELECT", 0x200},
    {"TVS_SINGLEEXPAND", 0x400}, {"TVS_INFOTIP", 0x800}, {"TVS_FULLROWSELECT", 0x1000},
    {"TVS_NOSCROLL", 0x2000}, {"TVS_NONEVENHEIGHT", 0x4000}, {"TVS_NOHSCROLL", 0x8000},
    // Tab controls and progress bars.
    {"TCS_TABS", 0x0}, {"TCS_SINGLELINE", 0x0}, {"TCS_RIGHTJUSTIFY", 0x0}, {"TCS_BUTTONS", 0x100},
    {"TCS_MULTILINE", 0x200}, {"TCS_FIXEDWIDTH", 0x400}, {"TCS_RAGGEDRIGHT", 0x800},
    {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_TOOLTIPS", 0x4000}, {"TCS_FOCUSNEVER", 0x8000},
    {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
};

// Control keywords: class and default styles as a resource compiler gives them.
constexpr ControlKeyword kControls[] = {
    {"LTEXT", "STATIC", 0x00020000 | 0x0, ControlForm::TextFirst},
    {"CTEXT", "STATIC", 0x00020000 | 0x1, ControlForm::TextFirst},
    {"RTEXT", "STATIC", 0x00020000 | 0x2, ControlForm::TextFirst},
    {"PUSHBUTTON", "BUTTON", 0x00010000 | 0x0, ControlForm::TextFirst},
    {"DEFPUSHBUTTON", "BUTTON", 0x00010000 | 0x1, ControlForm::TextFirst},
    {"CHECKBOX", "BUTTON", 0x00010000 | 0x2, ControlForm::TextFirst},
    {"AUTOCHECKBOX", "BUTTON", 0x00010000 | 0x3, ControlForm::TextFirst},
    {"RADIOBUTTON", "BUTTON", 0x4, ControlForm::TextFirst},
    {"STATE3", "BUTTON", 0x00010000 | 0x5, ControlForm::TextFirst},
    {"AUTO3STATE", "BUTTON", 0x00010000 | 0x6, ControlForm::TextFirst},
    {"GROUPBOX", "BUTTON", 0x7, ControlForm::TextFirst},
    {"AUTORADIOBUTTON", "BUTTON", 0x9, ControlForm::TextFirst},
    {"EDITTEXT", "EDIT", 0x00800000 | 0x00010000, ControlForm::IdFirst},
    {"LISTBOX", "LISTBOX", 0x00800000 | 0x1, ControlForm::IdFirst},
    {"COMBOBOX", "COMBOBOX", 0x00010000 | 0x1, ControlForm::IdFirst},
    {"SCROLLBAR", "SCROLLBAR", 0x0, ControlForm::IdFirst},
    {"ICON", "STATIC", 0x3, ControlForm::Icon},
    {"CONTROL", "", 0x0, ControlForm::Generic},
};

}  // namespace

// Looks up the bits of one style name, with exact and case-sensitive matching: "WS_CAPTION" gives
// 0x00C00000. The result is optional because 0 is a real value here, as for WS_OVERLAPPED or
// BS_PUSHBUTTON, and so cannot stand for "not known". Style in wrc.cpp asks for each word of a
// style expression and writes the value found as a hexadecimal number.
std::optional<uint32_t> StyleValue(std::string_view name) {
  // A plain scan in table order, so the first row with the name wins and the order of the rows is
  // free as long as names are unique. Values are not unique: WS_GROUP and WS_MINIMIZEBOX are both
  // 0x00020000, so a value cannot be turned back into a name. Some rows are sums of others, such
  // as WS_POPUPWINDOW, 0x80880000, which is WS_POPUP, WS_BORDER and WS_SYSMENU together.
  for (const auto& [key, value] : kStyles)
    if (key == name) return value;
  // An unknown name is no error at this point. Style then copies the name itself into the
  // generated file, where the C++ compiler resolves it, so scripts can use constants from the
  // headers they include without a row being added here.
  return std::nullopt;
}

// Finds how a line inside a dialog's BEGIN and END is to be read. Compiler::Control takes from the
// row the window class, the order of the operands and the default style, to which it adds
// kChildVisible: DEFPUSHBUTTON has 0x00010001, so without a style of its own it ends up as
// 0x50010001. The pointer leads into the constant table, so it stays valid for the whole run and
// is not to be freed.
const ControlKeyword* FindControlKeyword(std::string_view keyword) {
  // The loop variable has to be a reference, since its address is returned; a copy would be gone
  // when the function ends. Keywords are compared whole and case-sensitively, so "pushbutton" does
  // not match. The ICON row is the control in a dialog; the ICON statement that defines an image
  // is told apart earlier, in Compiler::Statement, and does not come through here.
  for (const auto& control : kControls)
    if (control.keyword == keyword) return &control;
  // Unlike an unknown style name, an unknown keyword has no fallback, because without its row the
  // operands could not be put in order. Control tests for null before using the row and stops with
  // "unknown control". A new keyword with one of the existing operand layouts therefore needs just
  // a row in kControls.
  return nullptr;
}

}  // namespace wrc
