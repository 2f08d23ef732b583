// The pieces a text run is split into: words, runs of blanks, tabs and line breaks. Words
// and blanks measure and draw in their run's font; tabs get their width from the line
// layout; a line break ends its line.
#pragma once
#include <cstdint>
#include <string>

#include "render/tree/RenderObject.h"

class CKRVROTextRun;

// A word, or a run of blanks (drawn alike, highlighted with their run).
class CKRVROWord : public CKRVRO {
 public:
  explicit CKRVROWord(std::u16string text) : m_text(std::move(text)) {}
  int GetKind() const override { return RO_KIND_WORD; }
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  const std::u16string& GetText() const { return m_text; }

 protected:
  const CKRVROTextRun* GetRun() const;

 private:
  std::u16string m_text;
};

class CKRVROSpace : public CKRVROWord {
 public:
  explicit CKRVROSpace(uint16_t count) : CKRVROWord(std::u16string(count, u' ')), m_count(count) {}
  int GetKind() const override { return RO_KIND_BLANKS; }
  uint16_t GetCount() const { return m_count; }

 private:
  uint16_t m_count;
};

class CKRVROTab : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_TAB; }
};

class CKRVROLineBreak : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_LINE_BREAK; }
};
