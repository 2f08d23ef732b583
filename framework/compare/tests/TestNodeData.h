// Node data for the tests: a thing described by a small record (key, kind, contents, filter
// answer, expansion, children), compared by its contents when it has no children.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compare/nodes/DIFFNodeData.h"

struct NodeSpec {
  std::string key;
  std::string content;
  bool passes = true;
  int32_t kind = NODE_KIND_ITEM;
  bool expands = false;
  bool skips = false;
  std::vector<NodeSpec> children;
  // What a report shows of it: its property lines, the filter keys of a record, its note.
  std::vector<std::string> lines;
  uint16_t dataType = 0;
  uint16_t signature = 0;
  bool recordFilter = false;
  NOTEID noteId = 0;
  // A data document of a view: the note a comparison of the pair opens, and its caption.
  DBHANDLE db = NULLHANDLE;
  bool opensNote = false;
  std::string caption;
  // Merging and matching: what the payload allows, what a merge answers, and a count of merges.
  bool canMerge = false;
  bool canMatch = false;
  KRVSTATUS mergeStatus = 0;
  int* merges = nullptr;
};

// A leaf item, and a container that expands at insertion like a note.
inline NodeSpec Leaf(std::string key, std::string content = "", bool passes = true) {
  NodeSpec spec;
  spec.key = std::move(key);
  spec.content = std::move(content);
  spec.passes = passes;
  return spec;
}
inline NodeSpec Container(std::string key, std::vector<NodeSpec> children, bool expands = true) {
  NodeSpec spec;
  spec.key = std::move(key);
  spec.kind = NODE_KIND_NOTE;
  spec.expands = expands;
  spec.children = std::move(children);
  return spec;
}

class CTestNodeData : public CDIFFNodeData {
 public:
  explicit CTestNodeData(NodeSpec spec) : m_spec(std::move(spec)) {
    m_key.SetCString(m_spec.key.c_str());
    m_dataType = m_spec.dataType;
    m_signature = m_spec.signature;
    m_recordFilter = m_spec.recordFilter;
    m_db = m_spec.db;
  }

  int32_t GetKind() const override { return m_spec.kind; }
  bool ExpandsOnInsert() const override { return m_spec.expands; }
  bool PassesFilter() const override { return m_spec.passes; }
  bool SkipsCompare() const override { return m_spec.skips; }
  bool HasChildren() const override { return !m_spec.children.empty(); }
  NOTEID GetNoteId() const override { return m_spec.noteId; }
  bool OpensNoteCompare() const override { return m_spec.opensNote; }
  bool CanMerge() const override { return m_spec.canMerge; }
  bool CanMatch() const override { return m_spec.canMatch; }
  KRVSTATUS MergeToOther(CDIFFNodeData*, uint8_t) override {
    if (m_spec.merges) ++*m_spec.merges;
    return m_spec.mergeStatus;
  }
  void GetCaption(CKRVString& caption) const override {
    if (m_spec.caption.empty()) return CDIFFNodeData::GetCaption(caption);
    caption.SetCString(m_spec.caption.c_str());
  }
  void GetPropertyLines(std::vector<const char*>& lines) override {
    for (const std::string& line : m_spec.lines) m_lines.AddLine(line.c_str());
    lines = m_lines.HandOut();
  }
  void BuildChildren(NodeDataList& children, int32_t) override {
    for (const NodeSpec& child : m_spec.children) children.push_back(std::make_unique<CTestNodeData>(child));
  }
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override {
    if (!m_spec.children.empty() || m_spec.kind == NODE_KIND_NOTE)
      return CDIFFNodeData::CompareContents(other, exact, significant, flags);
    const bool same = m_spec.content == static_cast<CTestNodeData*>(other)->m_spec.content;
    *exact = *significant = same ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
  }

 private:
  NodeSpec m_spec;
};

inline std::unique_ptr<CDIFFNodeData> MakeNode(NodeSpec spec) { return std::make_unique<CTestNodeData>(std::move(spec)); }
