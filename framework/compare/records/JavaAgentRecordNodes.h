// The Java agent record of an agent's action item (data type 16), and the nodes of the
// files of the agent's Java archive: an agent's children are its archive's files, so two
// agents compare file by file.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// A Java agent: it keeps the database and note id of the agent note that holds it, and
// opens that note only while it reads the archive.
class CDIFFCDAgentJavaAgentNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDAgentJavaAgentNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDAgentJavaAgentNodeData() override;

  // Children: one file node per archive file, in exact name order (none without a
  // database and a note id, or when the note cannot be opened).
  bool HasChildren() const override;
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // The records first, byte for byte; equal records compare their archives file by file.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

 private:
  DBHANDLE m_agentDb = NULLHANDLE;  // not owned
  NOTEID m_agentNoteId = 0;
};

// One file of a Java archive: keyed by its name, shown and compared as its text.
class CDIFFJavaFileNode : public CDIFFNodeData {
 public:
  CDIFFJavaFileNode(CDIFFNodeData* parent, const CKRVString& name, const CKRVString& text);
  ~CDIFFJavaFileNode() override;

  int32_t GetKind() const override { return NODE_KIND_ITEM; }
  // Same length and the same bytes, letter case included; the names are not compared.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

 private:
  CKRVString m_text;
};
