// The Appearance page: three font choices, shown as their descriptions, editable while
// the user's own fonts are chosen.
#include "compare/dialogs/DIFFPPageAppearance.h"

#include <string>

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/FontChooser.h"
#include "core/fonts/FontDescription.h"

// Edits a working copy of the three report fonts, filled in the constructor from the compare
// options or the defaults. The handlers change that copy and then refresh the descriptions and the
// enabled state; StoreFonts writes it back to the options. One font index ties together the
// controls, the working copy and the stored faces and styles.
IMPLEMENT_DYNCREATE(CDIFFPPageAppearance, CPropertyPage)

namespace {

// The report's default fonts: one pixel taller than the framework's default, coloured
// black, green and blue.
constexpr LONG REPORT_FONT_HEIGHT = -13;
// COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is blue, not red.
constexpr COLORREF REPORT_FONT_COLORS[REPORT_FONT_COUNT] = {0x000000, 0x008000, 0xFF0000};

// Each font's description, its "..." button, in font order.
struct FontControls {
  UINT description;
  UINT button;
};
// The row number is the index into m_fonts and the options' font arrays, so the order must match
// theirs.
constexpr FontControls FONT_CONTROLS[REPORT_FONT_COUNT] = {
    {IDC_DIFF_COMMON_FONT, IDC_DIFF_COMMON_FONT_BUTTON},
    {IDC_DIFF_LEFT_FONT, IDC_DIFF_LEFT_FONT_BUTTON},
    {IDC_DIFF_RIGHT_FONT, IDC_DIFF_RIGHT_FONT_BUTTON},
};

}  // namespace

CDIFFPPageAppearance::CDIFFPPageAppearance() : CPropertyPage(IDD_DIFF_PAGE_APPEARANCE) {
  m_psp.dwFlags |= PSP_HASHELP;
  const CompareOptions& options = GetCompareOptions();
  m_customFonts = (options.m_reportOptions & REPORT_USER_FONTS) ? 1 : 0;
  // Defaults are used only when the option is off and no user fonts were loaded. With the option
  // off but fonts loaded, the page shows the loaded ones, greyed.
  if (!m_customFonts && !options.m_userFontsLoaded) LoadDefaultFonts();
  else LoadFontsFromOptions();
}

BEGIN_MESSAGE_MAP(CDIFFPPageAppearance, CPropertyPage)
  ON_BN_CLICKED(IDC_DIFF_CUSTOM_FONTS, &CDIFFPPageAppearance::OnCustomFonts)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_DIFF_COMMON_FONT_BUTTON, IDC_DIFF_RIGHT_FONT_BUTTON, &CDIFFPPageAppearance::OnChooseFont)
  ON_BN_CLICKED(IDC_DIFF_DEFAULT, &CDIFFPPageAppearance::OnDefault)
END_MESSAGE_MAP()

void CDIFFPPageAppearance::LoadDefaultFonts() {
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) {
    InitFontRecord(&m_fonts[font]);
    m_fonts[font].LogFont.lfHeight = REPORT_FONT_HEIGHT;
    m_fonts[font].Color = REPORT_FONT_COLORS[font];
  }
}

void CDIFFPPageAppearance::LoadFontsFromOptions() {
  // Starts from the defaults, so anything the conversion leaves untouched still has a value.
  LoadDefaultFonts();
  const CompareOptions& options = GetCompareOptions();
  for (int font = 0; font < REPORT_FONT_COUNT; ++font)
    RivovFontToLogFont(options.m_fontFaces[font], options.m_fontStyles[font], &m_fonts[font].LogFont, &m_fonts[font].Color);
}

void CDIFFPPageAppearance::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_DIFF_CUSTOM_FONTS, m_customFonts);
}

BOOL CDIFFPPageAppearance::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ShowDescriptions();
  EnableFontControls();
  return TRUE;
}

// The descriptions are not part of DoDataExchange, so this must be called after each change to
// m_fonts.
void CDIFFPPageAppearance::ShowDescriptions() {
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) {
    std::u16string description;
    FormatFontDescription(m_fonts[font].LogFont, m_fonts[font].Color, &description);
    SetDlgItemText(static_cast<int>(FONT_CONTROLS[font].description), description.c_str());
  }
}

void CDIFFPPageAppearance::EnableFontControls() {
  for (const FontControls& controls : FONT_CONTROLS) {
    GetDlgItem(static_cast<int>(controls.description))->EnableWindow(m_customFonts != 0);
    GetDlgItem(static_cast<int>(controls.button))->EnableWindow(m_customFonts != 0);
  }
  GetDlgItem(IDC_DIFF_DEFAULT)->EnableWindow(m_customFonts != 0);
}

void CDIFFPPageAppearance::OnCustomFonts() {
  // EnableFontControls reads m_customFonts, which has to take the new check box state first.
  UpdateData(TRUE);
  EnableFontControls();
}

void CDIFFPPageAppearance::OnChooseFont(UINT button) {
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) {
    if (FONT_CONTROLS[font].button == button && ChooseFontRecord(&m_fonts[font], this)) ShowDescriptions();
  }
}

void CDIFFPPageAppearance::OnDefault() {
  GetCompareOptions().m_reportOptions &= ~REPORT_USER_FONTS;
  // Keeps the page in custom mode: the controls stay enabled, and a later StoreFonts stores these
  // defaults as the user's fonts.
  m_customFonts = 1;
  LoadDefaultFonts();
  UpdateData(FALSE);
  ShowDescriptions();
  EnableFontControls();
}

void CDIFFPPageAppearance::StoreFonts() {
  CompareOptions& options = GetCompareOptions();
  // Without custom fonts only the option is cleared; the faces and styles already stored stay as
  // they are.
  if (!m_customFonts) {
    options.m_reportOptions &= ~REPORT_USER_FONTS;
    return;
  }
  options.m_reportOptions |= REPORT_USER_FONTS;
  for (int font = 0; font < REPORT_FONT_COUNT; ++font)
    FontToRivovFont(m_fonts[font].LogFont, m_fonts[font].Color, &options.m_fontFaces[font], &options.m_fontStyles[font]);
}
