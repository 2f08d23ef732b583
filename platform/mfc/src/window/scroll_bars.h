// The scroll bars the layer draws for a window (WS_VSCROLL / WS_HSCROLL on list views,
// tree views, list boxes and windows painted by their owner code): where they lie, where
// their arrows, track and thumb are, and a user's pressing and dragging of them.
#pragma once
#include "window_record.h"

// Bar sizes at 96 dpi, as the system metrics answer them; no stored file depends on them.
constexpr int kScrollBarThickness = 17;
constexpr int kMinThumbLength = 8;

// Whether the layer draws a bar for the window's class, and whether the bar shows now.
bool DrawsScrollBars(const WindowRecord& record);
bool ScrollBarShown(const WindowRecord& record, int bar);

// A bar laid out in the window's coordinates (the client area's origin; the vertical bar
// lies right of the client area, the horizontal one below it). Lengths run along the bar.
struct ScrollBarLayout {
  RECT rect{};
  bool vertical = true;
  int arrow = 0;       // length of each arrow button
  int thumbStart = 0;  // from the bar's start; thumbStart == thumbEnd: no thumb
  int thumbEnd = 0;
  bool CanScroll() const { return thumbEnd > thumbStart; }
  int Length() const { return vertical ? rect.bottom - rect.top : rect.right - rect.left; }
  // The distance along the bar of a point in window coordinates.
  int Along(POINT p) const { return vertical ? p.y - rect.top : p.x - rect.left; }
};
// With the thumb at `pos` (the bar's position, or the tracked one while dragged).
ScrollBarLayout LayoutScrollBar(const WindowRecord& record, int bar, int pos);
ScrollBarLayout LayoutScrollBar(const WindowRecord& record, int bar);
// The part of a bar at a distance along it, as the SB_ code a click there sends:
// SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK (the thumb), SB_PAGEDOWN, SB_LINEDOWN; -1 if none.
int ScrollBarPartAt(const ScrollBarLayout& layout, int along);
// The position the thumb shows when its start lies at a distance along the bar.
int ScrollPosForThumb(const WindowRecord& record, int bar, int thumbStart);

// Places, shows or hides the widgets that draw a window's bars (after its size, style or
// scroll information changed).
void SyncScrollBarWidgets(HWND hwnd);

// A user's press on a bar (WM_NCLBUTTONDOWN over HTVSCROLL / HTHSCROLL) starts tracking:
// the mouse belongs to the bar until the button is let go. Answers whether it started.
bool BeginScrollBarTracking(HWND hwnd, int bar, POINT screen);
// While a bar is tracked, the mouse messages go to it (answers true when it took one).
bool TrackScrollBarMouse(UINT message, POINT screen);
// The WM_NCHITTEST answer for a screen point over a window's bars (HTCLIENT elsewhere).
LRESULT ScrollBarHitTest(HWND hwnd, POINT screen);
