// CDIFFItemNodeData: the node data of one item of a note on one side of a comparison.
// Items pair up by their upper-case name; each side looks its items up by the name as
// stored. The base class shows the value as a hex dump and compares the instances of the
// name byte for byte; it also carries the item merge and delete. Every item class derives
// from it, and CreateItemNodeData chooses the class of an item.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/nodes/DIFFNodeData.h"
#include "compare/nodes/ItemInstance.h"

class CDIFFItemNodeData : public CDIFFNodeData {
 public:
  // `item`: the one instance this node data stands for (attachments); null finds the
  // instances by name. Computes the filter flag.
  CDIFFItemNodeData(NOTEHANDLE note, const char* name, const BLOCKID* item = nullptr);

  // Naming: the key is the upper name; the display text and the caption ("Item: " and
  // the name) show the name as stored.
  const CKRVString& GetKey() const override { return m_upperName; }
  char* CopyName(char* buffer, size_t size) const override;
  void GetTypePath(CKRVString& path) const override;
  void GetCaption(CKRVString& caption) const override;
  const CKRVString& GetName() const { return m_name; }
  const CKRVString& GetUpperName() const { return m_upperName; }

  // What the pair asks of an item.
  bool HasChildren() const override { return false; }
  bool PassesFilter() const override { return m_passesFilter; }
  int32_t GetKind() const override { return NODE_KIND_ITEM; }
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

  // Merging: copies every instance of the name over the other side's, or deletes them.
  KRVSTATUS MergeToOther(CDIFFNodeData* target, uint8_t mode) override;
  KRVSTATUS DeleteOnThisSide(int32_t unused) override;

  // Filters: recomputed after an item filter was added.
  void UpdateFilterFlag();
  // "Name" and "Data type" of the first instance.
  void AddItemHeaderLines();

 protected:
  // The value lines after the header lines: "Value" as a hex dump of the bytes after the
  // type word.
  virtual void AddValueLines(const ItemInstance& instance);
  // The instance the lines describe: the one of the block, else the first of the name.
  KRVSTATUS ShownBlock(BLOCKID* block) const;
  KRVSTATUS ReadShownInstance(ItemInstance& instance) const;
  // Walks both sides' instances of the name in step while the significant state is 3:
  // different lookups make both states 4; `compareValues` decides each round.
  using RoundCompare = void (*)(const ItemInstance& mine, const ItemInstance& theirs, int32_t* exact,
                                int32_t* significant);
  void CompareInstances(const CDIFFItemNodeData& other, int32_t* exact, int32_t* significant,
                        RoundCompare compareValues) const;
  // Whether the lines start with "Name" and "Data type".
  virtual bool WritesHeaderLines() const { return true; }
  // Signs, compiles and saves a note an item merge changed; `holder` and its ancestors
  // that hold the note take the handle a failed compile hands back.
  KRVSTATUS SaveChangedNote(CDIFFNodeData* holder, NOTEHANDLE note);
  bool HasItemBlock() const { return m_hasItem; }
  const BLOCKID& ItemBlock() const { return m_item; }

 private:
  CKRVString m_name;       // as stored in the note: every lookup uses it
  CKRVString m_upperName;  // the matching key
  BLOCKID m_item{};
  bool m_hasItem = false;
  bool m_passesFilter = true;
};

// Whether the item filters let the name through: the first filter that matches decides.
bool PassesItemFilters(const CKRVString& name);

// The item factory: the node data class of an item by its type and name; an item that
// cannot be found becomes an error node data named by the status. The caller sets the
// parent.
void CreateItemNodeData(NOTEHANDLE note, const char* name, std::unique_ptr<CDIFFNodeData>* out);
