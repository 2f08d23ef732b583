// CDIFFPPageAppearance: the report sheet's "Appearance" page, the fonts and colours the
// report is written in (common text, left-hand and right-hand side), kept in the compare
// options when the user chose fonts of their own.
#pragma once
#include "afxpropsheet.h"
#include "compare/options/CompareOptions.h"
#include "core/fonts/FontRecord.h"

class CDIFFPPageAppearance : public CPropertyPage {
  DECLARE_DYNCREATE(CDIFFPPageAppearance)

 public:
  CDIFFPPageAppearance();

  // After the sheet's OK: with fonts of the user's own, the report-fonts option is set and
  // the three fonts stored in the options; otherwise the option is cleared.
  void StoreFonts();

  const FontRecord& GetFont(int font) const { return m_fonts[font]; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnCustomFonts();
  afx_msg void OnChooseFont(UINT button);
  afx_msg void OnDefault();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadDefaultFonts();
  void LoadFontsFromOptions();
  void ShowDescriptions();
  void EnableFontControls();

  int m_customFonts = 0;
  FontRecord m_fonts[REPORT_FONT_COUNT];
};
