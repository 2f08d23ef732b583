// Running the font chooser on a font record.
#include "compare/dialogs/FontChooser.h"

#include "afxdlgs.h"

bool ChooseFontRecord(FontRecord* font, CWnd* parent) {
  constexpr DWORD flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_NOSCRIPTSEL | CF_NOVERTFONTS;
  CFontDialog chooser(&font->LogFont, flags, nullptr, parent);
  chooser.m_cf.rgbColors = font->Color;
  if (chooser.DoModal() != IDOK) return false;
  chooser.GetCurrentFont(&font->LogFont);
  font->Color = chooser.GetColor();
  return true;
}
