// CDIFFAttachmentItemNodeData: one "$FILE" item, an attached file. It stands for one
// instance (a note holds one "$FILE" item per file), shows the file name after its own
// name, and compares the file objects: an attachment stored again under a new object id
// with the same header is the same in the significant state. The file contents, kept in
// the database's object store, are not compared.
#pragma once
#include "compare/nodes/DIFFValueItemNodeData.h"

class CDIFFAttachmentItemNodeData : public CDIFFSuffixItemNodeData {
 public:
  CDIFFAttachmentItemNodeData(NOTEHANDLE note, const char* name, CDIFFNodeData* parent, const BLOCKID& item);
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;

 protected:
  void AddValueLines(const ItemInstance& instance) override;
};
