// The main window's three fonts: made from their records and handed to both views, chosen
// in the font dialog, and put back to their defaults.
#include "compare/dialogs/FontChooser.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/mainwindow/CNOLVANMainDialog.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// The sizes the font dialog offers, in points.
constexpr int SMALLEST_POINTS = 0;
constexpr int LARGEST_POINTS = 9;

}  // namespace

void CNOLVANMainDialog::CreateFonts() {
  for (int record = 0; record < ELEMENT_FONT_COUNT; ++record) {
    if (m_fonts[record]) DeleteObject(m_fonts[record]);
    m_fonts[record] = CreateFontIndirectW(&m_settings.fonts[record].LogFont);
    m_drawFonts.records[record] = &m_settings.fonts[record];
    m_drawFonts.fonts[record] = &m_fonts[record];
  }
  m_list.SetDrawFonts(m_drawFonts);
  m_tree.SetDrawFonts(m_drawFonts);
}

void CNOLVANMainDialog::DeleteFonts() {
  for (HFONT& font : m_fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

// Cancel keeps the record, which still makes the font anew.
void CNOLVANMainDialog::ChooseFont(int record) {
  ChooseFontRecord(&m_settings.fonts[record], this, SMALLEST_POINTS, LARGEST_POINTS);
  CreateFonts();
  Refresh();
}

void CNOLVANMainDialog::RestoreDefaultFonts() {
  if (AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_RESTORE_FONTS_ASK) != HUI_RESULT_YES) return;
  WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UI_FONTS, CKRVString(""));
  m_settings.ResetFonts();
  CreateFonts();
  Refresh();
}
