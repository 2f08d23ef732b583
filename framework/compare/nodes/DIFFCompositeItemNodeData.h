// CDIFFCompositeItemNodeData: a record-structured item (rich text, query, action, view-map
// dataset and layout, outline). Its children are its records, or the runs of records that
// composite objects group; identical values are decided by their bytes and build no
// records. The "$FileData" item of a file-like design element also shows its file as text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "compare/nodes/DIFFItemNodeData.h"
#include "design/itemvalues/ItemComposite.h"

class CDIFFCompositeItemNodeData : public CDIFFItemNodeData {
 public:
  // `type` is the item's data type, kept as the node data's.
  CDIFFCompositeItemNodeData(NOTEHANDLE note, const char* name, uint16_t type);

  bool HasChildren() const override { return true; }
  // Drops the parsed value; the next use reads the item again. Children made from it keep
  // it alive as long as they live.
  void ReleaseNote() override { m_value.reset(); }
  // One child per record (expert mode above 0), else per run of records; an item that
  // cannot be read gives one error child.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // Equal bytes decide at once (except for "$AssistAction"); otherwise the children are
  // compared by position.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;

 protected:
  // The header lines, then the file as text when the item is a file element's "$FileData".
  void AddValueLines(const ItemInstance& instance) override;

 private:
  std::shared_ptr<CKRVItemComposite> m_value;  // loaded on first use

  KRVSTATUS LoadValue();
};

// The data of every record of `signature` in `records`: the bytes after its fixed part of
// `fixedLength`, as many as the 16-bit size at offset 6 of the record says, cut at the
// record's end; each is appended to `out`, up to its first NUL when `toNul`.
void AppendRecordData(const CompositeRecordList& records, uint16_t signature, uint16_t fixedLength, bool toNul,
                      std::string& out);
