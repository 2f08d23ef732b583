// The source-text control's interface: the "scintilla" window class, its message and
// notification numbers, and the direct function that sends a message without the window
// procedure. Positions are byte offsets into the document (UTF-8 with SC_CP_UTF8).
#pragma once
#include <cstdint>

#include "winuser.h"

typedef uintptr_t uptr_t;
typedef intptr_t sptr_t;
typedef intptr_t Sci_Position;

// Sends a message straight to the control named by the direct pointer.
typedef sptr_t (*SciFnDirect)(sptr_t ptr, unsigned int message, uptr_t wParam, sptr_t lParam);

// Makes the "scintilla" class available (the class is built in; answers nonzero).
int Scintilla_RegisterClasses(void* instance);

// Special values. Their numbers are the control's own; stored files do not hold them.
#define INVALID_POSITION -1
#define SC_CP_UTF8 65001
#define SC_EOL_CRLF 0
#define SC_EOL_CR 1
#define SC_EOL_LF 2
#define STYLE_DEFAULT 32
#define STYLE_MAX 255

// Messages: text, positions and lines.
#define SCI_GETLENGTH 2006
#define SCI_GETCHARAT 2007
#define SCI_GETCURRENTPOS 2008
#define SCI_GETANCHOR 2009
#define SCI_GETSTYLEAT 2010
#define SCI_UNDO 2176
#define SCI_CANUNDO 2174
#define SCI_EMPTYUNDOBUFFER 2175
#define SCI_SETSAVEPOINT 2014
#define SCI_GETLINE 2153
#define SCI_GETLINECOUNT 2154
#define SCI_GETMODIFY 2159
#define SCI_SETSEL 2160
#define SCI_LINEFROMPOSITION 2166
#define SCI_POSITIONFROMLINE 2167
#define SCI_GETLINEENDPOSITION 2136
#define SCI_POINTXFROMPOSITION 2164
#define SCI_REPLACESEL 2170
#define SCI_SETREADONLY 2171
#define SCI_GETREADONLY 2140
#define SCI_COPY 2178
#define SCI_PASTE 2179
#define SCI_CLEAR 2180
#define SCI_SETTEXT 2181
#define SCI_GETTEXT 2182
#define SCI_GETTEXTLENGTH 2183
#define SCI_APPENDTEXT 2282
#define SCI_LINELENGTH 2350
#define SCI_GETSELECTIONSTART 2143
#define SCI_GETSELECTIONEND 2145
#define SCI_SETSELECTION 2572
#define SCI_GETSELECTIONEMPTY 2650
#define SCI_GETSELTEXT 2161
#define SCI_GETEOLMODE 2030
#define SCI_SETEOLMODE 2031
#define SCI_GETCODEPAGE 2137
#define SCI_SETCODEPAGE 2037
#define SCI_GETDIRECTFUNCTION 2184
#define SCI_GETDIRECTPOINTER 2185

// Messages: styling.
#define SCI_GETENDSTYLED 2028
#define SCI_STARTSTYLING 2032
#define SCI_SETSTYLING 2033
#define SCI_STYLECLEARALL 2050
#define SCI_STYLESETFORE 2051
#define SCI_STYLESETBACK 2052
#define SCI_STYLESETBOLD 2053
#define SCI_STYLESETITALIC 2054
#define SCI_STYLESETSIZE 2055
#define SCI_STYLESETFONT 2056
#define SCI_STYLESETUNDERLINE 2059
#define SCI_STYLEGETFORE 2481
#define SCI_STYLEGETBACK 2482
#define SCI_STYLEGETBOLD 2483
#define SCI_STYLEGETITALIC 2484
#define SCI_STYLEGETSIZE 2485
#define SCI_STYLEGETFONT 2486
#define SCI_STYLEGETUNDERLINE 2488
#define SCI_SETLEXER 4001
#define SCI_GETLEXER 4002
#define SCI_COLOURISE 4003
#define SCI_SETKEYWORDS 4005

// Messages: tabs and scrolling.
#define SCI_GETTABWIDTH 2121
#define SCI_SETTABWIDTH 2036
#define SCI_GETMARGINWIDTHN 2243
#define SCI_CLEARTABSTOPS 2675
#define SCI_ADDTABSTOP 2676
#define SCI_GETNEXTTABSTOP 2677
#define SCI_GETFIRSTVISIBLELINE 2152
#define SCI_SETFIRSTVISIBLELINE 2613
#define SCI_SETXOFFSET 2397
#define SCI_GETXOFFSET 2398
#define SCI_LINESCROLL 2168
#define SCI_LINESONSCREEN 2370
#define SCI_TEXTHEIGHT 2279

// Notifications: SCN_ codes come in WM_NOTIFY, SCEN_ codes in WM_COMMAND.
#define SCN_STYLENEEDED 2000
#define SCEN_CHANGE 768
#define SCEN_SETFOCUS 512
#define SCEN_KILLFOCUS 256

// What WM_NOTIFY carries; the header names the control. Style-needed fills position,
// the point styling must reach.
struct SCNotification {
  NMHDR nmhdr;
  Sci_Position position;
};
