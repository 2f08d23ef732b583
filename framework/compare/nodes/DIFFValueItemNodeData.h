// The item classes of plain values: simple values (numbers, times, errors, user ids) and
// texts, which show a short value after their name, text lists and collations. A text in
// the platform's script-editor format is RivovScript source, split into its modules.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

// The base of the classes that show a value after their name.
class CDIFFSuffixItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;
  // The name, then the suffix cut to DISPLAY_SUFFIX_MAX_BYTES.
  void GetDisplayText(std::u16string& out) const override;
  const CKRVString& GetDisplaySuffix() const { return m_suffix; }

 protected:
  CKRVString m_suffix;
};

class CDIFFSimpleItemNodeData : public CDIFFSuffixItemNodeData {
 public:
  CDIFFSimpleItemNodeData(NOTEHANDLE note, const char* name);

 protected:
  // "Value": the platform's text of the item.
  void AddValueLines(const ItemInstance& instance) override;
};

class CDIFFTextItemNodeData : public CDIFFSuffixItemNodeData {
 public:
  CDIFFTextItemNodeData(NOTEHANDLE note, const char* name);
  // A script splits into its modules.
  bool HasChildren() const override { return m_script; }
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  bool IsScript() const { return m_script; }

 protected:
  // A script: its lines one level deeper, without a label; other texts: "Value".
  void AddValueLines(const ItemInstance& instance) override;

 private:
  void AddScriptLines();
  bool m_script = false;
};

class CDIFFTextListItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

 protected:
  void AddValueLines(const ItemInstance& instance) override;
};

// A collation shows its value as the base does.
class CDIFFCollationItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;
};

// The marker at the start of a text in the script-editor format.
constexpr char SCRIPT_EDITOR_MARKER[] = "'++";
