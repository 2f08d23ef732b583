// FormulaValue: a typed value of formula evaluation whose content may be only partly known.
// Each part is one alternative the expression may have, in the platform's list layout;
// type 512 ("Unavailable") and type 0 ("Compute required") stand for an open content.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/KRVString.h"
#include "rivov/status.h"

// Data types beside the platform's value types: the open contents.
enum : uint16_t { FORMULA_VALUE_COMPUTE_REQUIRED = 0, FORMULA_VALUE_UNAVAILABLE = 512 };
// Merges stop copying from a value of this many parts (bounds the growth of alternatives).
constexpr size_t FORMULA_VALUE_MERGE_LIMIT = 100000;

class FormulaValue {
 public:
  // An empty value of `type`, then Append (type, data, length) when data is given.
  explicit FormulaValue(uint16_t type, const void* data = nullptr, uint16_t length = 0);
  static std::unique_ptr<FormulaValue> Make(uint16_t type, const void* data = nullptr, uint16_t length = 0) {
    return std::make_unique<FormulaValue>(type, data, length);
  }
  // A new value of the same type holding copies of all parts.
  std::unique_ptr<FormulaValue> Clone() const;

  // Adding parts. Append stores a single text, number, time or time pair as a one-entry
  // list (types 1281, 769, 1025) and any other type as given; a part that would not fit a
  // 16-bit length is refused, and a value without parts then reads as unavailable.
  void Append(uint16_t type, const void* data, uint16_t length);
  void AppendAll(const FormulaValue& other);
  void Clear() { m_parts.clear(); }

  // Reading. Index -1 is the first part; a missing part gives null and length 0.
  uint16_t GetType() const { return m_type; }
  size_t GetPartCount() const { return m_parts.size(); }
  const uint8_t* GetPartData(int index) const;
  uint16_t GetPartLength(int index) const;
  // The platform's display text of the value, or "Unavailable" / "Compute required".
  KRVSTATUS ToText(CKRVString* out) const;

 private:
  void AddPart(std::vector<uint8_t> part) { m_parts.push_back(std::move(part)); }

  uint16_t m_type;
  std::vector<std::vector<uint8_t>> m_parts;
};

// Entries of one part in the platform's list layouts. Every reader checks the counts
// against the part's length, so parts copied from a note are safe to read.
class TextListPart {
 public:
  TextListPart(const uint8_t* data, uint16_t length);
  explicit TextListPart(const FormulaValue& value, int part = -1)
      : TextListPart(value.GetPartData(part), value.GetPartLength(part)) {}
  uint16_t Count() const { return m_count; }
  std::string Entry(uint16_t index) const;

 private:
  const uint8_t* m_data;
  uint16_t m_count = 0;
};

class NumberListPart {
 public:
  NumberListPart(const uint8_t* data, uint16_t length);
  explicit NumberListPart(const FormulaValue& value, int part = -1)
      : NumberListPart(value.GetPartData(part), value.GetPartLength(part)) {}
  uint16_t Singles() const { return m_singles; }
  uint16_t Pairs() const { return m_pairs; }
  const uint8_t* Single(uint16_t index) const { return m_data + 4 + 8u * index; }
  const uint8_t* Pair(uint16_t index) const { return m_data + 4 + 8u * m_singles + 16u * index; }
  double Number(uint16_t index) const;

 private:
  const uint8_t* m_data;
  uint16_t m_singles = 0;
  uint16_t m_pairs = 0;
};

// A text-list part of the given entries; false when it would not fit a 16-bit length.
bool BuildTextListPart(const std::vector<std::string>& entries, std::vector<uint8_t>* part);
// A value holding one part of type 1281 with `entries`; unavailable when it does not fit.
std::unique_ptr<FormulaValue> MakeTextListValue(const std::vector<std::string>& entries);
