// The factory slots of the render classes, in the order of RenderClass.
#include "render/tree/RenderFactories.h"

#include <array>

#include "render/document/TextRun.h"
#include "render/tree/RecordWrapper.h"

namespace {

// One slot per class; null keeps the class's records wrapped.
constexpr std::array<RenderFactory, static_cast<size_t>(RenderClass::Count)> kFactories = [] {
  std::array<RenderFactory, static_cast<size_t>(RenderClass::Count)> slots{};
  slots[static_cast<size_t>(RenderClass::TextRun)] = &CKRVROTextRun::Create;
  return slots;
}();

}  // namespace

std::unique_ptr<CKRVRO> CreateRenderObject(RenderClass renderClass, const CKRVCDRecord& record) {
  const RenderFactory factory = kFactories[static_cast<size_t>(renderClass)];
  if (factory) return factory(record);
  return std::make_unique<CKRVROCDRecord>();
}
