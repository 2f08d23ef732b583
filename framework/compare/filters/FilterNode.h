// Filter entries: an item filter matches one item name (without regard to letter case),
// a prefix filter every name that begins with its text, and a record filter one kind of
// rich-text record by its signature. An excluded entry leaves what it matches out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// No byte of the text is 0x80 or more: equal ASCII names are equal bytes.
bool IsAsciiText(const CKRVString& text);

class CDIFFFilterNode {
 public:
  CDIFFFilterNode(const CKRVString& name, bool excluded);
  virtual ~CDIFFFilterNode() = default;

  // Matching a name; MatchesLower takes a name already through CKRVString::ToLower and
  // whether that name is ASCII only (callers trying many filters find it out once).
  bool Matches(const CKRVString& name) const;
  virtual bool MatchesLower(std::string_view lowerName, bool lowerAscii) const;
  virtual std::unique_ptr<CDIFFFilterNode> Clone() const;

  const CKRVString& GetName() const { return m_name; }
  bool IsExcluded() const { return m_excluded; }
  void SetExcluded(bool excluded) { m_excluded = excluded; }

  // The item filter line of the filter file: the name, a blank, 0 or 1, a line end.
  void WriteLine(std::string& out) const;

 protected:
  CKRVString m_name;
  CKRVString m_lowerName;
  size_t m_lowerLength;  // counted once: every item of every note is matched
  std::string_view Lower() const { return {m_lowerName.GetText(), m_lowerLength}; }
  bool m_excluded;
  bool m_lowerAscii;  // the lower name is ASCII only
};

// The name ends with "*"; the lower name holds the prefix before it.
class CDIFFPrefixFilterNode : public CDIFFFilterNode {
 public:
  CDIFFPrefixFilterNode(const CKRVString& name, bool excluded);
  bool MatchesLower(std::string_view lowerName, bool lowerAscii) const override;
  std::unique_ptr<CDIFFFilterNode> Clone() const override;
};

// A record filter: the name is the label the dialogs show.
class CDIFFCDFilterNode : public CDIFFFilterNode {
 public:
  // A built-in entry: the label is the message's text, excluded starts at the default.
  CDIFFCDFilterNode(uint16_t signature, KRVSTATUS labelId, bool defaultExcluded);
  CDIFFCDFilterNode(uint16_t signature, const CKRVString& label, bool excluded, bool defaultExcluded);
  std::unique_ptr<CDIFFFilterNode> Clone() const override;
  std::unique_ptr<CDIFFCDFilterNode> CloneRecordFilter() const;

  uint16_t GetSignature() const { return m_signature; }
  bool IsDefaultExcluded() const { return m_defaultExcluded; }
  void SetDefaultExcluded(bool excluded) { m_defaultExcluded = excluded; }

  // The record filter line: data type, signature (unsigned), excluded, default, a line end.
  void WriteLine(std::string& out, uint16_t dataType) const;

 private:
  uint16_t m_signature;
  bool m_defaultExcluded;
};

// An item filter for a name: a prefix filter when it ends with "*" (at a character
// boundary), else an exact one.
std::shared_ptr<CDIFFFilterNode> MakeItemFilter(const CKRVString& name, bool excluded);
