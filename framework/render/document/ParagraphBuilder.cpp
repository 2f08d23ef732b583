// The paragraph's build: which render object each record becomes, by record kind and, for
// hotspots, by hotspot type; records between a begin-HTML and an end-HTML record make
// highlighted text runs.
#include <atomic>

#include "design/itemvalues/CompositeRecordFields.h"
#include "render/document/HtmlHighlight.h"
#include "render/document/Paragraph.h"
#include "render/tree/RecordWrapper.h"
#include "render/tree/RenderFactories.h"

namespace {

// Record kinds (signed 16-bit signatures) the paragraph tells apart.
enum : int16_t {
  kKindBitmapHeader = 149,
  kKindGraphic = 153,
  kKindTableBegin = 163,
  kKindLayout = 183,
  kKindPreTable = -5,
  kKindExtraField = -80,
  kKindBar = -84,
  kKindRule = -55,
  kKindHotspotEndOld = 170,
  kKindBeginHtml = -52,
  kKindEndHtml = -51,
};

// Records that end a paragraph without being consumed by it: a paragraph, and the cells
// and ends of tables.
constexpr int16_t kParagraphEnds[] = {CD_KIND_PARAGRAPH, 164, 165, 208, 209, 211, -136, -29, -133, -18};

struct KindClass {
  int16_t kind;
  RenderClass renderClass;
};
constexpr KindClass kParagraphClasses[] = {
    {kKindBitmapHeader, RenderClass::Bitmap},    {kKindGraphic, RenderClass::Graphic},
    {kKindTableBegin, RenderClass::Table},       {kKindLayout, RenderClass::LayoutRegion},
    {kKindPreTable, RenderClass::R5Table},       {CD_KIND_TEXT, RenderClass::TextRun},
    {CD_KIND_FIELD, RenderClass::Field},         {kKindExtraField, RenderClass::Field},
    {kKindBar, RenderClass::Section},            {kKindRule, RenderClass::HRule},
};

// Hotspot types of the older hotspot begins and the classes they make; the subform type
// chooses between the computed and the named subform by a hotspot flag.
constexpr uint16_t kHotspotSubform = 14;
constexpr uint32_t kHotspotComputedSubform = 0x10;
struct TypeClass {
  uint16_t type;
  RenderClass renderClass;
};
constexpr TypeClass kHotspotClasses[] = {
    {3, RenderClass::Button},
    {15, RenderClass::ActiveObject},
    {19, RenderClass::EmbeddedView},
    {20, RenderClass::EmbeddedFPane},
    {21, RenderClass::EmbeddedNav},
    {24, RenderClass::EmbeddedFileUpload},
    {27, RenderClass::EmbeddedOutline},
    {30, RenderClass::EmbeddedCalander},
    {31, RenderClass::EmbeddedSchedule},
};

std::atomic<bool> g_highlightSwitch{false};

bool IsParagraphEnd(int16_t kind) {
  for (int16_t end : kParagraphEnds)
    if (end == kind) return true;
  return false;
}

RenderClass SubformClass(const CKRVCDRecord& record) {
  uint32_t flags = 0;
  ReadRecordLong(record, HOTSPOT_FLAGS_OFFSET, &flags);
  return (flags & kHotspotComputedSubform) ? RenderClass::ComputedSubform : RenderClass::Subform;
}

}  // namespace

bool GetHighlightSwitch() { return g_highlightSwitch.load(); }
void SetHighlightSwitch(bool on) { g_highlightSwitch.store(on); }

std::unique_ptr<CKRVRO> CKRVROPar::CreateParagraphChild(const CKRVCDRecord& record) {
  const int16_t kind = record.GetKind();
  for (const KindClass& entry : kParagraphClasses)
    if (entry.kind == kind) return CreateRenderObject(entry.renderClass, record);
  uint16_t type = 0;
  const bool typed = HotspotType(record, &type);
  if (kind == CD_KIND_HOTSPOT_BEGIN || kind == CD_KIND_HOTSPOT_BEGIN_BUTTON) {
    if (typed && type == kHotspotSubform) return CreateRenderObject(SubformClass(record), record);
    for (const TypeClass& entry : kHotspotClasses)
      if (typed && entry.type == type) return CreateRenderObject(entry.renderClass, record);
    ++m_sectionBalance;
  } else if (kind == CD_KIND_HOTSPOT_BEGIN_V5) {
    if (typed && type == kHotspotSubform) return CreateRenderObject(SubformClass(record), record);
  } else if (kind == kKindHotspotEndOld || kind == CD_KIND_HOTSPOT_END) {
    --m_sectionBalance;
  } else if (kind == kKindBeginHtml || kind == kKindEndHtml) {
    SetHighlightSwitch(kind == kKindBeginHtml);
  }
  return std::make_unique<CKRVROCDRecord>();
}

KRVSTATUS CKRVROPar::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  if (cursor->AtEnd()) return MSG_ENTRY_NOT_FOUND;
  if (cursor->Record().GetKind() == CD_KIND_PARAGRAPH)
    if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) return status;
  while (!cursor->AtEnd()) {
    const CKRVCDRecord& record = cursor->Record();
    if (!record.GetMark() && IsParagraphEnd(record.GetKind())) return 0;
    std::unique_ptr<CKRVRO> child =
        record.GetMark() ? std::make_unique<CKRVROCDRecord>() : CreateParagraphChild(record);
    CKRVRO* built = child.get();
    AddChild(std::move(child));
    const auto before = cursor->at;
    KRVSTATUS status = built->Build(item, cursor);
    // An object that consumed nothing leaves its record to a wrapper, so the build moves on.
    if (status == 0 && cursor->at == before) status = CreateCDRecordChild(item, cursor);
    if (status) return status;
  }
  return MSG_ENTRY_NOT_FOUND;
}
