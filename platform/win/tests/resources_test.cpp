// Resources compiled into modules: each module reads its own strings and templates, and
// the tables keep what the script says.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libloaderapi.h"
#include "test_folder.h"
#include "win/resources.h"
#include "win/text.h"
#include "winnls.h"

namespace {

using namespace win::res;

// Builds the result from the returned count, so an id with no string (count 0) gives an empty
// string.
std::u16string LoadText(HMODULE module, UINT id) {
  char16_t buffer[260];
  const int n = LoadStringW(module, id, buffer, 260);
  return std::u16string(buffer, static_cast<size_t>(n));
}

TEST(Resources, EachModuleReadsItsOwnStringsAndDialogs) {
  HMODULE plain = LoadLibraryW(u"winfix_plain.dll");
  HMODULE decorated = LoadLibraryW(u"winfix_decorated.dll");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(decorated, nullptr);
  // The same id gives "0" in one module and "8" in the other, so the handle must take part in the
  // lookup and not just the id.
  EXPECT_EQ(LoadText(plain, 2), u"0");
  EXPECT_EQ(LoadText(decorated, 2), u"8");
  EXPECT_EQ(LoadText(plain, 521), u"Other...");
  EXPECT_EQ(LoadText(decorated, 521), u"Autre...");
  EXPECT_EQ(LoadText(nullptr, 2), u"0");  // the program's own table

  const DialogTemplate* a = FindDialog(plain, 640);
  const DialogTemplate* b = FindDialog(decorated, 640);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::u16string(a->caption), u"Plain About");
  EXPECT_EQ(std::u16string(b->caption), u"Decorated About");
  // A null module means the program itself, which has no dialog 640. The lookup must not fall
  // through to the loaded modules that do.
  EXPECT_EQ(FindDialog(nullptr, 640), nullptr);
  FreeLibrary(plain);
  FreeLibrary(decorated);
}

TEST(Resources, StaticLibraryResourcesLandInEveryModule) {
  HMODULE plain = LoadLibraryW(u"winfix_plain.dll");
  HMODULE decorated = LoadLibraryW(u"winfix_decorated.dll");
  const DialogTemplate* a = FindDialog(plain, 510);
  const DialogTemplate* b = FindDialog(decorated, 510);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);  // each module has its own copy
  EXPECT_EQ(std::u16string(a->caption), u"Box");
  EXPECT_EQ(a->items[1].imageId, 515u);
  using Getter = const DialogTemplate* (*)();
  // The exported getter returns the template as the module itself sees it. Comparing it with
  // FindDialog's pointer shows that inside and outside lookups reach the same copy, not two equal
  // ones.
  auto own = reinterpret_cast<Getter>(GetProcAddress(plain, "ModuleBoxTemplate"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own(), a);
  EXPECT_EQ(FindDialog(nullptr, 510), nullptr);  // the program does not link it
  FreeLibrary(plain);
  FreeLibrary(decorated);
}

TEST(Resources, UnloadedModuleTakesItsTablesAlong) {
  HMODULE plain = LoadLibraryW(u"winfix_plain.dll");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(FindString(plain, 521), nullptr);
  FreeLibrary(plain);
  // The handle is now just a lookup key, and the answer must be null, not a pointer into unmapped
  // memory. This needs the FreeLibrary above to drop the last reference, so a test that kept this
  // module loaded would make the check fail.
  EXPECT_EQ(FindString(plain, 521), nullptr);
}

TEST(Resources, DialogTemplateKeepsGeometryStylesAndFont) {
  HMODULE plain = LoadLibraryW(u"winfix_plain.dll");
  const DialogTemplate* d = FindDialog(plain, 640);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cx, 193);
  EXPECT_EQ(d->cy, 65);
  EXPECT_EQ(d->fontSize, 8);
  EXPECT_EQ(std::u16string(d->fontFace), u"MS Shell Dlg");
  // The whole value is compared (0x80C800C0), so an extra bit fails the test just as a missing one
  // does.
  EXPECT_EQ(d->style, 0x80000000u | 0x00C00000u | 0x00080000u | 0x80u | 0x40u);  // + DS_SETFONT
  ASSERT_EQ(d->items.size(), 2u);
  const DialogItem& ok = d->items[0];
  EXPECT_EQ(ok.id, 1);
  EXPECT_EQ(std::u16string(ok.className), u"BUTTON");
  EXPECT_EQ(ok.style, 0x40000000u | 0x10000000u | 0x00010000u | 0x1u);
  EXPECT_EQ(ok.x, 136);
  // The button above carries 0x00010000, the tab stop bit. The expected style here lacks it,
  // because the script takes that default away.
  const DialogItem& edit = d->items[1];
  EXPECT_EQ(std::u16string(edit.className), u"EDIT");
  // Defaults (border, tab stop) plus the script's styles, less the removed tab stop.
  EXPECT_EQ(edit.style, 0x40000000u | 0x10000000u | 0x00800000u | 0x4u | 0x800u);
  FreeLibrary(plain);
}

TEST(Resources, GenericControlsIconsAndContinuedLines) {
  const DialogTemplate* d = FindDialog(nullptr, 1012);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->exStyle, 0x00040000u);
  EXPECT_EQ(d->menuId, 1328u);
  EXPECT_EQ(std::u16string(d->caption), u"Korvane Tolmek");
  ASSERT_EQ(d->items.size(), 5u);
  const DialogItem& tree = d->items[0];
  EXPECT_EQ(std::u16string(tree.className), u"SysTreeView32");
  EXPECT_EQ(tree.style, 0x40000000u | 0x10000000u | 0x1u | 0x2u | 0x4u | 0x00800000u | 0x00010000u);
  EXPECT_EQ(tree.exStyle, 0x200u);
  EXPECT_EQ(tree.cy, 80);
  const DialogItem& icon = d->items[1];
  EXPECT_EQ(icon.imageId, 515u);
  EXPECT_EQ(icon.id, 1813);
  // The low five bits of a static control's style hold its type, so the mask leaves the other
  // style bits out of the comparison.
  EXPECT_EQ(icon.style & 0x1Fu, 0x3u);  // SS_ICON
  EXPECT_EQ(std::u16string(d->items[2].text), u"Snapshots of \"design\" notes");
  // The id has to keep its sign: held as an unsigned 16-bit number, -1 would read back as 65535.
  EXPECT_EQ(d->items[2].id, -1);
  EXPECT_EQ(d->items[4].id, 2);  // an id from the script's own #define
}

TEST(Resources, CompilerReportsTheFaultyLine) {
  TestFolder folder;
  std::ofstream(folder / "bad.wrc") << "STRINGTABLE\nBEGIN\n  1, \"ok\"\n  2 3\nEND\n";
  const std::string command = ProgramBeside("wrc") + " " + (folder / "bad.wrc") + " " + (folder / "out.cpp") + " 2>" +
                              (folder / "err.txt");
  // The shell sends the compiler's error output to err.txt, so both the failing exit status and
  // the message text can be checked.
  EXPECT_NE(std::system(command.c_str()), 0);
  std::ifstream err(folder / "err.txt");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("line 4"), std::string::npos) << message;
}

TEST(Resources, LoadStringBufferRules) {
  char16_t small[5];
  // Five units hold four characters and the NUL. The return value counts what was copied, not the
  // full length of 40.
  EXPECT_EQ(LoadStringW(nullptr, 57345, small, 5), 4);
  EXPECT_EQ(std::u16string(small), u"Choo");
  const char16_t* direct = nullptr;
  // With a size of 0 the buffer argument is taken as the address of a pointer, which is set to the
  // stored text itself. That text need not end in a NUL, so the next line builds the string from
  // the length.
  EXPECT_EQ(LoadStringW(nullptr, 57345, reinterpret_cast<LPWSTR>(&direct), 0), 40);
  EXPECT_EQ(std::u16string(direct, 40), u"Choose a Rivov database or template file");
  // Filled with x beforehand, so a zero in the first place proves that the failed call wrote an
  // empty string.
  char16_t missing[8] = u"xxxxxxx";
  EXPECT_EQ(LoadStringW(nullptr, 9999, missing, 8), 0);
  EXPECT_EQ(missing[0], 0);
  EXPECT_EQ(LoadText(nullptr, 100), u"Caf\u00e9 \"quoted\" & done");
  char narrow[64];
  // One byte per character gives 20; in UTF-8 the accented letter would take two bytes and make it
  // 21.
  EXPECT_EQ(LoadStringA(nullptr, 100, narrow, sizeof narrow), 20);
  EXPECT_EQ(static_cast<unsigned char>(narrow[3]), 0xE9);  // Windows-1252
}

TEST(Resources, MenusToolbarsAndImages) {
  const MenuTemplate* menu = FindMenu(nullptr, 1328);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 1u);
  const MenuItem& popup = menu->items[0];
  EXPECT_EQ(std::u16string(popup.text), u"Preferences");
  // The popup flag is tested as a bit, so other flags may be set beside it, while the entries
  // below must match their flags exactly.
  EXPECT_TRUE(popup.flags & menu_flags::kPopup);
  ASSERT_EQ(popup.items.size(), 3u);
  EXPECT_EQ(popup.items[0].id, 1326u);
  EXPECT_EQ(popup.items[0].flags, menu_flags::kChecked);
  EXPECT_EQ(popup.items[1].flags, menu_flags::kSeparator);
  EXPECT_EQ(popup.items[2].flags, menu_flags::kGrayed);

  const ToolbarTemplate* toolbar = FindToolbar(nullptr, 106);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->buttonWidth, 24);
  // The 0 between the two commands must keep its place, or the buttons after it would shift.
  EXPECT_EQ(std::vector<UINT>(toolbar->commands.begin(), toolbar->commands.end()), (std::vector<UINT>{40001, 0, 40002}));

  const ImageTemplate* strip = FindImage(nullptr, ImageKind::Bitmap, 500);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->width, 85);
  // The 85-pixel strip divides into five cells of 17.
  EXPECT_EQ(strip->cellWidth, 17);
  EXPECT_TRUE(strip->masked);
  EXPECT_EQ(strip->maskColor, RGB(0, 204, 0));
  const std::vector<uint32_t> pixels = PlaceholderPixels(*strip);
  ASSERT_EQ(pixels.size(), 85u * 15u);
  // Here the value is alpha, red, green, blue from the top byte down, unlike COLORREF, which has
  // red in the lowest byte. 0xCC is 204, the green of the mask.
  EXPECT_EQ(pixels[0], 0xFF00CC00u);                  // margin shows the mask colour
  // Row 7 is the middle of 15 rows. Column 8 is the middle of the first cell, and 25 = 17 + 8 is
  // the same spot in the second.
  EXPECT_NE(pixels[7 * 85 + 8], pixels[7 * 85 + 25]);  // neighbouring cells differ
  EXPECT_NE(FindImage(nullptr, ImageKind::Icon, 515), nullptr);
  // Images are found by kind and id together: 515 exists as an icon, so asking for a bitmap with
  // that id finds nothing.
  EXPECT_EQ(FindImage(nullptr, ImageKind::Bitmap, 515), nullptr);
  const ImageTemplate* cursor = FindImage(nullptr, ImageKind::Cursor, 8);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->width, 32);
}

TEST(Resources, BitmapsAsPackedDibs) {
  size_t length = 0;
  const BYTE* dib = FindBitmapDib(nullptr, MAKEINTRESOURCEW(500), &length);
  ASSERT_NE(dib, nullptr);
  // A row has 85 * 3 = 255 bytes; adding 3 gives 258, and clearing the two low bits gives 256. The
  // total is then 40 + 256 * 15 = 3880 bytes: a header and pixels, with no colour table or file
  // header.
  const size_t stride = (85 * 3 + 3) & ~size_t{3};  // 24-bit rows padded to 4 bytes
  ASSERT_EQ(length, 40 + stride * 15);
  // These checks read the lowest byte of little-endian header fields: header size, width, height
  // and bits per pixel. That is enough because each expected value is below 256.
  EXPECT_EQ(dib[0], 40);
  EXPECT_EQ(dib[4], 85);
  EXPECT_EQ(dib[8], 15);
  EXPECT_EQ(dib[14], 24);
  // The top-left pixel (last row in the bytes) shows the mask colour RGB(0, 204, 0).
  const BYTE* topLeft = dib + 40 + 14 * stride;
  // Pixel bytes are stored blue, green, red.
  EXPECT_EQ(topLeft[0], 0);
  EXPECT_EQ(topLeft[1], 204);
  EXPECT_EQ(topLeft[2], 0);
  EXPECT_EQ(FindBitmapDib(nullptr, MAKEINTRESOURCEW(600), &length), nullptr);
  EXPECT_EQ(FindBitmapDib(nullptr, u"NAMED", &length), nullptr);
}

TEST(Resources, PicturesPlacedInTheirCells) {
  size_t length = 0;
  const BYTE* dib = FindBitmapDib(nullptr, MAKEINTRESOURCEW(700), &length);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib[14], 24);
  const size_t stride = (48 * 3 + 3) & ~size_t{3};
  ASSERT_EQ(length, 40 + stride * 13);
  // Takes y from the top although rows are stored bottom up, hence 12 - y for a height of 13, and
  // swaps the stored blue, green, red into RGB order. For example, pixel(34, 0) reads at 40 + 12 *
  // 144 + 102 = 1870.
  auto pixel = [&](int x, int y) {
    const BYTE* p = dib + 40 + static_cast<size_t>(12 - y) * stride + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
  };
  const COLORREF mask = RGB(0, 204, 0);
  // The icon set's folder, its drawn part shrunk into the cell of 16 x 13.
  EXPECT_NE(pixel(8, 6), mask);
  EXPECT_EQ(pixel(0, 0), mask);
  // The empty cell is the mask colour throughout.
  for (int x = 16; x < 32; ++x) EXPECT_EQ(pixel(x, 6), mask) << x;
  // The black square drawn beside the list, enlarged three times (12 x 12 centred), is
  // kept off pure black, which the suite's image lists take as transparent.
  EXPECT_EQ(pixel(34, 0), RGB(0, 1, 0));
  // The third cell starts at column 32. A 12-pixel square centred in 16 leaves 2 on both sides, so
  // it covers columns 34 to 45 and, from the top, rows 0 to 11. Columns 33 and 46 are therefore
  // the first ones outside it.
  EXPECT_EQ(pixel(45, 11), RGB(0, 1, 0));
  EXPECT_EQ(pixel(33, 6), mask);
  EXPECT_EQ(pixel(46, 6), mask);

  // An icon keeps its transparency as PNG data.
  const ImageTemplate* icon = FindImage(nullptr, ImageKind::Icon, 701);
  ASSERT_NE(icon, nullptr);
  ASSERT_GT(icon->data.size(), 8u);
  // The PNG signature starts with a non-text byte, so the letters are read from offset 1. The size
  // check above keeps that read within the data.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(icon->data.data()) + 1, 3), "PNG");

  // The module's images list the placeholders too: the ones without file data.
  std::vector<UINT> placeholders, pictures;
  for (const ImageTemplate* image : ModuleImages(nullptr)) (image->data.empty() ? placeholders : pictures).push_back(image->id);
  EXPECT_NE(std::find(placeholders.begin(), placeholders.end(), 500u), placeholders.end());
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), 700u), pictures.end());
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), 701u), pictures.end());
}

TEST(Resources, ScopeSwitchesTheCurrentModule) {
  // Assumes that no scope is active on entry; null stands for the program itself.
  EXPECT_EQ(CurrentResourceModule(), nullptr);
  HMODULE plain = LoadLibraryW(u"winfix_plain.dll");
  {
    ResourceModuleScope scope(plain);
    EXPECT_EQ(CurrentResourceModule(), plain);
    {
      // A null scope is a real setting, not a no-op: it makes the program current while the outer
      // scope is still alive. Leaving it must bring back the outer module, so the destructor has
      // to restore the previous value and not simply reset to null.
      ResourceModuleScope inner(nullptr);
      EXPECT_EQ(CurrentResourceModule(), nullptr);
    }
    EXPECT_EQ(CurrentResourceModule(), plain);
  }
  EXPECT_EQ(CurrentResourceModule(), nullptr);
  FreeLibrary(plain);
}

}  // namespace
