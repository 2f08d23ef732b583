// Running the font chooser on a font record.
#include "compare/dialogs/FontChooser.h"

#include "afxdlgs.h"

namespace {

// Runs the MFC font dialog on a font record and writes font and colour back only after OK. Both
// public functions prepare a dialog and leave the exchange to RunChooser.
constexpr DWORD CHOOSER_FLAGS =
    CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_NOSCRIPTSEL | CF_NOVERTFONTS;

bool RunChooser(CFontDialog& chooser, FontRecord* font) {
  // LOGFONT has no colour field, so the colour travels separately.
  chooser.m_cf.rgbColors = font->Color;
  if (chooser.DoModal() != IDOK) return false;
  chooser.GetCurrentFont(&font->LogFont);
  font->Color = chooser.GetColor();
  return true;
}

}  // namespace

bool ChooseFontRecord(FontRecord* font, CWnd* parent) {
  CFontDialog chooser(&font->LogFont, CHOOSER_FLAGS, nullptr, parent);
  return RunChooser(chooser, font);
}

bool ChooseFontRecord(FontRecord* font, CWnd* parent, int minPoints, int maxPoints) {
  // The dialog ignores nSizeMin and nSizeMax unless CF_LIMITSIZE is set.
  CFontDialog chooser(&font->LogFont, CHOOSER_FLAGS | CF_LIMITSIZE, nullptr, parent);
  chooser.m_cf.nSizeMin = minPoints;
  chooser.m_cf.nSizeMax = maxPoints;
  return RunChooser(chooser, font);
}
