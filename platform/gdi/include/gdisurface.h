// Where device contexts draw: the bridge between the drawing layer and the window layer,
// which knows widgets and back buffers only as opaque pointers. Also the checked loaders
// that turn untrusted bitmap bytes into bitmaps, and saving a bitmap as PNG.
#pragma once
#include <cstddef>
#include "wingdi.h"

// Surfaces: a DC over a paint device (a widget inside its paint event, or any other paint
// device of the window layer), over an image owned by the caller, or over a new bitmap.
// The pointers are the window layer's Qt objects, passed without their types. Every call
// opens its own painter on the device, so no other painter may be open on it meanwhile.
HDC GdiCreatePaintDeviceDC(void* paintDevice);
HDC GdiCreateImageDC(void* image);

// The process's GUI application, created on first use when the window layer has not made
// one; fonts and text need it. The window layer creates its own before any drawing.
void GdiEnsureApplication();

// Bitmaps from untrusted bytes: a packed DIB (header, colour table, rows) or encoded image
// bytes (PNG, GIF, JPEG, BMP). Null when the bytes are damaged or too short.
HBITMAP GdiCreateBitmapFromPackedDib(const BYTE* bytes, size_t length);
HBITMAP GdiCreateBitmapFromImageBytes(const BYTE* bytes, size_t length);

// Saves a bitmap (for example one selected into a memory DC) as a PNG file.
BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path);

// Resource bitmaps: the window layer registers where a module's bitmap resources are found
// (packed DIB bytes by instance and name or MAKEINTRESOURCE id); LoadBitmapW uses it.
typedef const BYTE* (*GdiBitmapResourceFinder)(HINSTANCE instance, LPCWSTR name, size_t* length);
void GdiSetBitmapResourceFinder(GdiBitmapResourceFinder finder);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
inline HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) { return LoadBitmapW(instance, name); }

// What painting draws, for the scripted driver's layout checks: while a recorder is set
// on a thread, DrawText notes there each text it draws (its box as drawn, and what it
// lacks when its rectangle cuts it: wider than a single line's rectangle, a word wider
// than a wrapped one, or wrapped lines taller than it, whether clipped or ended with an
// ellipsis), and blits, image lists and icons note each picture's box. Boxes are in the
// logical coordinates of the DC drawn on. Null sets none.
struct GdiDrawnPart {
  enum Kind { Text, Picture } kind;
  HDC dc;
  RECT box;
  const char16_t* text;  // texts: valid only during the call that notes it
  int needed;            // a cut text: the pixels it takes across (single line) or down (wrapped)
  int available;         // and the pixels its rectangle gives; both 0 for a whole text
};
typedef void (*GdiDrawnPartRecorder)(void* context, const GdiDrawnPart& part);
void GdiSetDrawnPartRecorder(GdiDrawnPartRecorder recorder, void* context);
