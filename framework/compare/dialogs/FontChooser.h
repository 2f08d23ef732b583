// The font chooser as the comparison's dialogs open it on one font record with its colour.
#pragma once
#include "afxwin.h"
#include "core/fonts/FontRecord.h"

// Opens the chooser on `font` (screen fonts, effects, existing fonts only, no script
// choice, no vertical fonts); on OK the record takes the chosen font and colour and true
// is answered. Cancel leaves the record as it was.
bool ChooseFontRecord(FontRecord* font, CWnd* parent);
// The same with the sizes offered limited to `minPoints` to `maxPoints`.
bool ChooseFontRecord(FontRecord* font, CWnd* parent, int minPoints, int maxPoints);
