// Resources compiled into each module: string tables, dialog templates, menus, toolbars,
// bitmaps, icons and cursors. A resource script (.wrc) is turned into C++ tables by the
// build (win_add_resources); each module registers its tables when it loads.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "minwindef.h"
#include "windef.h"
#include "win/api.h"

namespace win::res {

// One string of a string table; ids are unique in a module.
struct StringEntry {
  UINT id;
  const char16_t* text;  // NUL-terminated
  UINT length;           // UTF-16 units without the NUL
};

// One control of a dialog template. Rectangles are in dialog units; styles carry the
// Windows values (the script's keywords add their control's default styles).
struct DialogItem {
  int id;
  const char16_t* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SysListView32", ...
  const char16_t* text;       // caption; "" for icons
  int x, y, cx, cy;
  DWORD style;
  DWORD exStyle;
  UINT imageId;               // icon controls: the icon's resource id; 0 otherwise
};

struct DialogTemplate {
  UINT id;
  const char16_t* caption;
  int x, y, cx, cy;
  DWORD style;
  DWORD exStyle;
  int fontSize;                // points; 0 when the template names no font
  const char16_t* fontFace;    // "" when the template names no font
  UINT menuId;                 // 0: no menu
  const char16_t* className;   // "" for the standard dialog class
  std::span<const DialogItem> items;
};

// Menu item flags, with the Windows MF_ values.
namespace menu_flags {
constexpr UINT kGrayed = 0x0001;
constexpr UINT kDisabled = 0x0002;
constexpr UINT kChecked = 0x0008;
constexpr UINT kPopup = 0x0010;
constexpr UINT kMenuBarBreak = 0x0020;
constexpr UINT kMenuBreak = 0x0040;
constexpr UINT kRadioCheck = 0x0200;
constexpr UINT kSeparator = 0x0800;
constexpr UINT kHelp = 0x4000;
}  // namespace menu_flags

// A menu item; a popup has children and id 0, a separator has no text.
struct MenuItem {
  const char16_t* text;
  UINT id;
  UINT flags;
  std::span<const MenuItem> items;
};

struct MenuTemplate {
  UINT id;
  std::span<const MenuItem> items;
};

// A toolbar: button size in pixels and the command of each button; 0 is a separator.
struct ToolbarTemplate {
  UINT id;
  int buttonWidth, buttonHeight;
  std::span<const UINT> commands;
};

enum class ImageKind : uint8_t { Bitmap, Icon, Cursor };

// A bitmap, icon or cursor. Without file data it is a placeholder drawn at load time,
// keeping the stated size and cells; with data, the bytes of an image file (PNG, BMP, ...).
struct ImageTemplate {
  ImageKind kind;
  UINT id;
  int width, height;
  int bitsPerPixel;       // the depth the product asks for (image lists pick their format from it)
  int cellWidth;          // width of one cell of a strip; the whole width for single pictures
  COLORREF maskColor;     // the transparent colour of masked images
  bool masked;
  int hotspotX, hotspotY; // cursors only
  std::span<const unsigned char> data;
};

// All tables of one resource script.
struct ModuleResources {
  std::span<const StringEntry> strings;
  std::span<const DialogTemplate> dialogs;
  std::span<const MenuTemplate> menus;
  std::span<const ToolbarTemplate> toolbars;
  std::span<const ImageTemplate> images;
};

// A string table in id order, as FindString expects; the generated code sorts at compile time.
template <size_t N>
constexpr std::array<StringEntry, N> SortedStrings(std::array<StringEntry, N> table) {
  std::sort(table.begin(), table.end(), [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
  return table;
}

// Registration, done by the generated code from a static initialiser: the anchor is an
// address inside the module that owns the tables. A module may register several scripts;
// lookups search them in registration order.
WIN_EXPORT void RegisterModuleResources(const ModuleResources* tables, const void* anchor);
WIN_EXPORT void UnregisterModuleResources(const ModuleResources* tables);

// Keeps a script's tables registered while the object lives (one per generated file).
class Registration {
 public:
  Registration(const ModuleResources* tables, const void* anchor) : tables_(tables) {
    RegisterModuleResources(tables, anchor);
  }
  ~Registration() { UnregisterModuleResources(tables_); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  const ModuleResources* tables_;
};

// Lookups in one module's tables (NULL: the program); null when the module has no such id.
// Results point at the module's static data and stay valid while the module is loaded.
WIN_EXPORT const StringEntry* FindString(HMODULE module, UINT id);
WIN_EXPORT const DialogTemplate* FindDialog(HMODULE module, UINT id);
WIN_EXPORT const MenuTemplate* FindMenu(HMODULE module, UINT id);
WIN_EXPORT const ToolbarTemplate* FindToolbar(HMODULE module, UINT id);
WIN_EXPORT const ImageTemplate* FindImage(HMODULE module, ImageKind kind, UINT id);

// Every bitmap, icon and cursor of the module's scripts, in registration order: those
// without file data are the ones drawn as placeholders.
WIN_EXPORT std::vector<const ImageTemplate*> ModuleImages(HMODULE module);

// The pixels of an image as 32-bit 0xAARRGGBB values, row by row from the top: the
// placeholder drawing (each cell a framed square of its own colour on the mask colour,
// opaque) or, for file data, an empty vector (the drawing layer decodes files).
WIN_EXPORT std::vector<uint32_t> PlaceholderPixels(const ImageTemplate& image);

// A bitmap resource as packed DIB bytes (BITMAPINFOHEADER, then bottom-up rows): 32-bit
// for 32-bit images, else 24-bit; BMP file data without its file header. The name is a
// MAKEINTRESOURCE id. Null for unknown ids and non-BMP file data. The bytes stay valid
// while the module is loaded (the drawing layer's bitmap resource finder).
WIN_EXPORT const BYTE* FindBitmapDib(HINSTANCE module, const char16_t* name, size_t* length);

// The module whose resources dialogs, boxes and strings use on this thread when the
// caller names none (the module-state switch): the innermost scope, else the program.
WIN_EXPORT HMODULE CurrentResourceModule();

class WIN_EXPORT ResourceModuleScope {
 public:
  explicit ResourceModuleScope(HMODULE module);
  ~ResourceModuleScope();
  ResourceModuleScope(const ResourceModuleScope&) = delete;
  ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

 private:
  HMODULE previous_;
};

}  // namespace win::res
