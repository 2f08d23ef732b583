// CTabbedMainEx2: the analysis's start window. The shared tabbed window with its own
// design page, every page of one size (the largest page's) so the window keeps its size
// from tab to tab, a button row under the page shown (Help of that page, About, OK,
// Cancel), and OK refused while a page holds data it does not accept.
#pragma once
#include <memory>

#include "design/dialogs/CTabbedMainEx.h"

class CDesignTreeDlgEx2;

class CTabbedMainEx2 : public CTabbedMainEx {
 public:
  CTabbedMainEx2();
  ~CTabbedMainEx2() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  // Every page takes the width and height of the largest.
  void SizePagesAlike();
  // The window's size and its button row follow the page shown.
  void PlaceButtons();

  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnPageHelp();
  afx_msg void OnAbout();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CDesignTreeDlgEx2> m_designTree;
  bool m_placing = false;
};
