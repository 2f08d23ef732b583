// The panes under test: a pane with its key prefix and preview recorded, the stand-in of
// the main window (a log, the copy-options preparation and the copy history), and the
// tree shown as text lines.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/history/HolbHistory.h"
#include "holb/AHolbrineTree.h"
#include "holb/HolbPaneOwner.h"

// A pane with the tests' view of its tree: every node as "  "-indented text (level), "*"
// in front when selected, and nodes found and selected by their text.
template <class Pane>
class CPaneProbe : public Pane {
 public:
  using Pane::Pane;
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (ATreeNode* node = this->NextNode(TVI_ROOT, ATREE_NEXT); node;
         node = this->NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT))
      lines.push_back(std::string((node->item.state & ATREE_STATE_SELECTED) ? "*" : "") +
                      std::string(static_cast<size_t>(node->level) * 2, ' ') + Text(node));
    return lines;
  }
  static std::string Text(const ATreeNode* node) {
    const AUINode* data = AHolbrineTree::DataOf(node);
    if (data->IsHeader()) return "[" + std::to_string(data->GetKind()) + "]";
    CKRVString text;
    data->GetText(&text, AUI_TEXT_TITLE_ONLY);
    return text.GetText();
  }
  ATreeNode* Find(const std::string& text) {
    for (ATreeNode* node = this->NextNode(TVI_ROOT, ATREE_NEXT); node;
         node = this->NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT))
      if (Text(node) == text) return node;
    return nullptr;
  }
  void SelectOnly(const std::vector<std::string>& texts) {
    this->ClearSelection();
    for (const std::string& text : texts) Find(text)->item.state |= ATREE_STATE_SELECTED;
  }
  void ExpandAll() {
    this->Select(HOLB_SELECT_ALL);
    this->Select(HOLB_SELECT_NONE);
  }
  using Pane::FindEntry;
  using Pane::NodeAt;
};

class CTestPane : public CPaneProbe<AHolbrineTree> {
 public:
  explicit CTestPane(const char* prefix = "HolbrineDb") : m_prefix(prefix) {}
  const char* GetListKeyPrefix() const override { return m_prefix; }
  void ShowInPreview(AUINode* data) override { previews.push_back(data); }
  const void* GetFilter() const override { return filtered ? this : nullptr; }

  HCURSOR Cursor(UINT id) const {
    return id == HOLB_CURSOR_SINGLE ? m_cursorSingle : id == HOLB_CURSOR_SELECTION ? m_cursorSelection : m_cursorRefused;
  }
  std::vector<AUINode*> previews;
  bool filtered = false;

 private:
  const char* m_prefix;
};

class CTestOwner : public HolbPaneOwner {
 public:
  void BeginLogSection(const CKRVString& line) override {
    log.clear();
    log.push_back(line.GetText());
  }
  void LogLine(int level, const CKRVString& line) override {
    log.push_back(std::to_string(level) + " " + line.GetText());
  }
  void ClearLog() override { log.clear(); }
  void PrepareCopyOptions(CopyOptions* options, uint16_t word) override {
    ::PrepareCopyOptions(options, word, libraries);
    options->askClash = [this](const CKRVString&, bool) {
      if (clashAnswers.empty()) return static_cast<uint32_t>(CLASH_ADD);
      const uint32_t answer = clashAnswers.front();
      clashAnswers.pop_front();
      return answer;
    };
  }
  CHolbHistory& GetHistory() override { return history; }
  void SetDrop(AHolbrineTree* source, CWnd* target) override {
    dropSource = source;
    dropTarget = target;
  }
  CWnd* GetOwnerWindow() override { return window; }

  std::vector<std::string> log;
  std::vector<CHOLBDatabase*> libraries;
  std::deque<uint32_t> clashAnswers;
  CHolbHistory history;
  AHolbrineTree* dropSource = nullptr;
  CWnd* dropTarget = nullptr;
  CWnd* window = nullptr;
};

class PaneFixture : public ActionFixture {
 protected:
  // Opens a database into a pane (the pane keeps its own handle).
  static void Add(AHolbrineTree& pane, DBHANDLE db) { pane.AddDatabase(db, false, false); }
  bool LogHas(const std::string& start) const {
    for (const std::string& line : m_owner.log)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  CTestOwner m_owner;
};
