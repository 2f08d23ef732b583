// The main window under the scripted driver: an application object whose profile the
// window points at the suite's settings file, a template library and a database that
// inherits from it, the window run with its own host callback, and the panes read and
// selected by node text.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HolbFixture.h"
#include "afxdriver.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/CHOLBNMainDialog.h"
#include "screenshots.h"

class MainWindowFixture : public HolbFixture {
 protected:
  using Script = std::function<void(CDialogHandle&, CHOLBNMainDialog&)>;

  void SetUp() override {
    HolbFixture::SetUp();
    m_app = std::make_unique<CWinApp>(u"Korvane Stavel");
    // Inside the client: questions reach the driver's boxes, not the platform's console routine.
    RivovTestSetWorkspaceLoaded(1);
    HolbrineOptions& options = HolbrineOptions::Get();
    options.inheritOnCopy = true;
    options.saveDbListOnExit = false;
    options.showAlias = false;
    m_lib = MakeDatabase("stdlib.ntf", "Standard Library", "StdLib");
    rivov::testkit::AddIconNote(m_lib, "Standard Library\n\nStdLib\n");
    const NOTEID order = AddNote(m_lib, NOTE_CLASS_FORM, "Order Form");
    AddSubformReferences(m_lib, order, {"Address"});
    AddNote(m_lib, NOTE_CLASS_FORM, "Address", {{"$Flags", "U"}});
    AddNote(m_lib, NOTE_CLASS_FORM, "Invoice");
    m_target = MakeDatabase("orders.nsf", "Orders", "", "StdLib");
    rivov::testkit::AddIconNote(m_target, "Orders\n\n\nStdLib");
    AddNote(m_target, NOTE_CLASS_FORM, "Customer");
    AddNote(m_target, NOTE_CLASS_FORM, "Product");
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    DbClose(m_lib);
    DbClose(m_target);
    m_app.reset();
    RivovTestSetWorkspaceLoaded(0);
  }

  // Runs the window on `path` (may be null) as the entry does; the script ends with Exit.
  void Run(const char* path, const Script& script) {
    CHOLBNMainDialog window(path);
    m_driver.ExpectDialog(IDD_HOLB_MAIN, [&](CDialogHandle& d) {
      script(d, window);
      if (::IsWindow(d.Hwnd())) EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_EXIT));
    });
    InstallHostUICallbackWithData(CHOLBNMainDialog::HostCallback, &window);
    window.DoModal();
    ClearHostUICallback();
  }

  static std::string LogText(CHOLBNMainDialog& window) {
    CString text;
    window.GetInfoView().GetLog().GetWindowText(text);
    std::u16string wide(text.GetString());
    return std::string(wide.begin(), wide.end());
  }
  static bool LogHas(CHOLBNMainDialog& window, const std::string& part) {
    return LogText(window).find(part) != std::string::npos;
  }

  // The pane's nodes as text ("*" in front when selected), everything expanded first.
  static std::string NodeText(const ATreeNode* node) {
    const AUINode* data = AHolbrineTree::DataOf(node);
    if (data->IsHeader()) return "[" + std::to_string(data->GetKind()) + "]";
    CKRVString text;
    data->GetText(&text, AUI_TEXT_TITLE_ONLY);
    return text.GetText();
  }
  static ATreeNode* Find(AHolbrineTree& pane, const std::string& text) {
    for (ATreeNode* node = pane.NextNode(TVI_ROOT, ATREE_NEXT); node;
         node = pane.NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT))
      if (NodeText(node) == text) return node;
    return nullptr;
  }
  static void SelectOnly(AHolbrineTree& pane, const std::vector<std::string>& texts) {
    pane.ExpandAll();
    pane.ClearSelection();
    for (const std::string& text : texts) {
      ATreeNode* node = Find(pane, text);
      ASSERT_NE(node, nullptr) << text;
      node->item.state |= ATREE_STATE_SELECTED;
    }
    pane.RebuildList();
  }
  static std::vector<std::string> Selected(AHolbrineTree& pane) {
    std::vector<std::string> texts;
    for (const ATreeNode* node : pane.SelectedNodes()) texts.push_back(NodeText(node));
    return texts;
  }

  static std::filesystem::path Shots() { return ScreenshotFolder(); }
  std::string DataFile(const char* name) { return data_dir_.File(name); }

  CScriptedDriver m_driver;
  std::unique_ptr<CWinApp> m_app;
  DBHANDLE m_lib = NULLHANDLE;
  DBHANDLE m_target = NULLHANDLE;
};
