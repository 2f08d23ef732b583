// CDIFFLSTextNodeData: the node data of one module of a RivovScript source, or of a class
// or type declared in its declarations module, compared as source text. A module can be
// copied into the other side's script item or deleted from its own; the script's note is
// then compiled again and saved.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFTextItemNodeData;

// The name of the module that holds a script's declarations.
constexpr char SCRIPT_DECLARATIONS_MODULE[] = "(Declarations)";

class CDIFFLSTextNodeData : public CDIFFItemNodeData {
 public:
  // `chunkType`: CHUNK_UNKNOWN for a module, CHUNK_CLASS or CHUNK_TYPE for a declaration.
  // `note` null: a script inside a rich-text record (data type 1), which cannot be merged.
  // `pieceName`: the name a module's header gives it, by which merges find its piece (null:
  // `name`); a module without a header is shown under another name (see AddModuleChildren).
  CDIFFLSTextNodeData(int32_t chunkType, const char* name, const char* scriptText, NOTEHANDLE note,
                      const char* itemName, const char* pieceName = nullptr);

  const CKRVString& GetScriptText() const { return m_scriptText; }
  int32_t GetChunkType() const { return m_chunkType; }
  const CKRVString& GetItemName() const { return m_itemName; }

  // What the pair asks of a module.
  bool HasChildren() const override { return m_hasChildren; }
  bool CanMerge() const override { return m_dataType != TYPE_COMPOSITE; }
  // The classes and types of a declarations module, sorted by name.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // Exact: the texts as they are; significant: line by line in the white-space mode of
  // the compare options.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  // "Value" and the source lines; no header lines.
  void GetPropertyLines(std::vector<const char*>& lines) override;

  // The target is the other side's module, or, when it is missing there, the other side's
  // script item or declarations module. MSG_NOTHING_MERGED, with nothing written, when
  // there is no open note, when a declaration finds no declarations module or no place in
  // it, and when a class or type (which has no piece of its own) is to be deleted.
  KRVSTATUS MergeToOther(CDIFFNodeData* target, uint8_t mode) override;
  KRVSTATUS DeleteOnThisSide(int32_t unused) override;

 private:
  CKRVString m_scriptText;
  int32_t m_chunkType = 0;
  CKRVString m_itemName;  // upper case; empty for a script inside a record
  CKRVString m_pieceName;

  bool IsDeclaration() const;
  // Writes `pieces` as the script item of `note` in place of its items and saves the note.
  KRVSTATUS WriteScript(CDIFFNodeData* holder, NOTEHANDLE note, const std::vector<std::string>& pieces);
};

// Appends one node data per module of the script item, sorted by name. A module is named
// by its header; a script without headers is one module, named as the design element it
// belongs to is.
void BuildScriptModuleChildren(CDIFFTextItemNodeData& item, NodeDataList& children);
