// Coloured code through the compound-text builder: the item, its style and font, the runs
// per token, and the cutting of long paragraphs at line ends.
#include "render/code/CodeRichText.h"

#include <algorithm>
#include <memory>

#include "core/items/ItemInstances.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/string/LmbcsText.h"
#include "language/colour/ColorParser.h"
#include "render/code/CodeStyle.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/compound_text.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// The name of the paragraph style a new code item is written in.
constexpr char CODE_STYLE_NAME[] = "Normal";

std::unique_ptr<CColorParser> TokenizerFor(uint32_t kindFlags) {
  if (kindFlags & CODE_RIVOVSCRIPT) return std::make_unique<CRivovScriptParser>();
  if (kindFlags & CODE_FORMULA) return std::make_unique<CFormulaParser>();
  if (kindFlags & (CODE_JAVA | CODE_JAVA_DEFAULT_FONT)) return std::make_unique<CJavaParser>();
  return nullptr;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Runs of one paragraph of code and their bytes as text records; the paragraph is cut at the
// next line end once either passes its limit.
class CodeParagraphs {
 public:
  CodeParagraphs(DHANDLE builder, uint32_t styleId) : m_builder(builder), m_styleId(styleId) {}

  KRVSTATUS AddToken(const char* token, uint32_t length, uint32_t fontId) {
    m_bytes += OdsLength(ODS_TEXT) + length;
    ++m_runs;
    if (m_bytes < CODE_PARAGRAPH_BYTES && m_runs < CODE_PARAGRAPH_RUNS) return AddRun(token, length, fontId);
    const char* lineEnd = token;
    uint32_t left = length;
    if (AdvanceToLineEnd(&lineEnd, &left) != 0) return AddRun(token, length, fontId);
    KRVSTATUS status = AddRun(token, static_cast<uint32_t>(lineEnd - token), fontId);
    if (status == 0) status = CutAt(lineEnd, left, fontId);
    m_bytes = 0;
    m_runs = 0;
    return status;
  }

 private:
  KRVSTATUS AddRun(const char* text, uint32_t length, uint32_t fontId) {
    return length == 0 ? 0 : CompoundTextAddTextCompat(m_builder, m_styleId, fontId, text, length);
  }

  // At a line end of `left` bytes: a new paragraph up to the next line end, the rest as a
  // run. A CR LF pair counts as one line end.
  KRVSTATUS CutAt(const char* lineEnd, uint32_t left, uint32_t fontId) {
    uint32_t skip = CharNext(&lineEnd, CharCallRemaining(lineEnd, lineEnd + left), NativeCharSetInfo());
    if (lineEnd[0] == '\r' && skip < left && lineEnd[skip] == '\n') ++skip;
    const char* rest = lineEnd + skip;
    const uint32_t restLength = left - skip;
    const char* next = rest;
    uint32_t afterNext = restLength;
    if (AdvanceToLineEnd(&next, &afterNext) != 0)
      return CompoundTextAddParagraphCompat(m_builder, m_styleId, fontId, rest, restLength);
    KRVSTATUS status =
        CompoundTextAddParagraphCompat(m_builder, m_styleId, fontId, rest, static_cast<uint32_t>(next - rest));
    if (status == 0) status = AddRun(next, afterNext, fontId);
    return status;
  }

  DHANDLE m_builder;
  uint32_t m_styleId;
  uint32_t m_bytes = 0;
  uint32_t m_runs = 0;
};

}  // namespace

KRVSTATUS AdvanceToLineEnd(const char** text, uint32_t* remaining) {
  const CHARSETINFO* lmbcs = NativeCharSetInfo();
  while (*remaining > 0) {
    if (IsLineEnd(**text)) return 0;
    uint16_t step = CharNext(text, CharCallRemaining(*text, *text + *remaining), lmbcs);
    if (step == 0) break;
    *text += step;
    *remaining -= step;
  }
  return STATUS_TEXT_NOT_FOUND;
}

KRVSTATUS WriteColoredCode(DHANDLE builder, uint32_t styleId, uint32_t baseFontId, const CKRVString& text,
                           uint32_t kindFlags) {
  const uint32_t length = static_cast<uint32_t>(text.GetLength());
  const std::unique_ptr<CColorParser> tokenizer = TokenizerFor(kindFlags);
  CColorTokenList tokens;
  if (!tokenizer || !tokenizer->TokenizeMerged(text, tokens))
    return CompoundTextAddTextCompat(builder, styleId, baseFontId, text, length);
  const CodeColors colors = ReadCodeColors();
  CodeParagraphs paragraphs(builder, styleId);
  uint32_t at = 0;
  for (const CColorToken& token : tokens) {
    const uint32_t tokenLength = std::min(static_cast<uint32_t>(token.length), length - at);
    if (KRVSTATUS status = paragraphs.AddToken(text.GetText() + at, tokenLength, colors.FontFor(baseFontId, token.category)))
      return status;
    at += tokenLength;
  }
  return 0;
}

KRVSTATUS CreateCodeCompoundText(NOTEHANDLE note, const char* itemName, const CKRVString& source, uint32_t kindFlags) {
  if (!(kindFlags & CODE_APPEND)) {
    if (KRVSTATUS status = DeleteItemAll(note, itemName)) return status;
  }
  DHANDLE builder = NULLHANDLE;
  if (KRVSTATUS status = CompoundTextCreate(note, itemName, &builder)) return status;
  uint32_t styleId = STYLE_ID_SAME;
  KRVSTATUS status = 0;
  if (kindFlags & CODE_APPEND) {
    status = CompoundTextAddTextCompat(builder, STYLE_ID_SAME, CODE_APPEND_FONT, "", 0);
  } else {
    COMPOUNDSTYLE style;
    CompoundTextStyleInit(&style);
    status = CompoundTextStyleDefine(builder, &style, CODE_STYLE_NAME, &styleId);
  }
  if (status == 0) status = WriteColoredCode(builder, styleId, CodeFontId(kindFlags), source, kindFlags);
  if (status == 0) return CompoundTextClose(builder);
  CompoundTextDiscard(builder);
  return status;
}

// A part that could not be written is reported beside the part put back, so the rewrite
// stops rather than leave the item short of it.
KRVSTATUS ScriptPartToRichTextCallback(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                                       CKRVLocationPath*, void* userData) {
  auto* target = static_cast<ScriptPartTarget*>(userData);
  const uint32_t kind = target->firstPart ? CODE_RIVOVSCRIPT : CODE_RIVOVSCRIPT | CODE_APPEND;
  const KRVSTATUS written =
      CreateCodeCompoundText(target->note, target->itemName, CKRVString(static_cast<const char*>(text), length), kind);
  target->firstPart = false;
  return out->AppendBytes(text, length) | written;
}
