/*
 * Keeps what a render tree shares and writes the tree back to its note. Fonts and images are
 * stored under a key on first use, reused from there and released with the object. A font is built
 * from the face table and the vertical resolution and is not rebuilt later, so LoadFonts and
 * TakeResolution belong before the first GetFont. WriteToNote gathers the tree's records as pieces
 * in memory and only then exchanges them for the old items.
 */
#include "render/document/DocCore.h"

#include <algorithm>
#include <cstring>

#include "core/items/ItemInstances.h"
#include "design/itemvalues/ItemFactory.h"
#include "gdiplus.h"
#include "render/routines/LogFontBuilder.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/item.h"
#include "rivov/status.h"

namespace {

// Images are told apart by their first bytes only.
constexpr size_t kImageHashBytes = 256;

}  // namespace

CKRVRODocCore::~CKRVRODocCore() {
  // An entry can hold a null font, because GetFont caches the result of CreateFontIndirectW even
  // when it fails.
  for (const KRVFontEntry& entry : m_fontCache)
    if (entry.font) DeleteObject(entry.font);
  m_fonts.Clear();
  ClearImages();
}

KRVSTATUS CKRVRODocCore::LoadFonts(NOTEHANDLE note) {
  std::unique_ptr<CKRVItemValue> value;
  KRVSTATUS status = ReadItemValue(note, "$Fonts", nullptr, &value);
  if (status == STATUS_ITEM_NOT_FOUND) return 0;
  if (status) return status;
  return m_fonts.Load(value.get());
}

const KRVFontEntry* CKRVRODocCore::GetFont(uint32_t fontId, CKRVRenderContext* context) {
  auto found = std::find_if(m_fontCache.begin(), m_fontCache.end(),
                            [fontId](const KRVFontEntry& entry) { return entry.fontId == fontId; });
  if (found == m_fontCache.end()) {
    LOGFONTW font;
    BuildLogFont(fontId, &m_fonts, m_dpiY, &font);
    m_fontCache.push_back({fontId, CreateFontIndirectW(&font)});
    found = m_fontCache.end() - 1;
  }
  // Selected on a cache hit too, as the context may have another font selected by now.
  context->SelectFontEntry(&*found);
  return &*found;
}

uint32_t CKRVRODocCore::HashImage(const uint8_t* bytes, size_t length) {
  uint32_t hash = 0;
  const size_t counted = std::min(length, kImageHashBytes);
  // Bytes count as signed: 01 02 gives 1 * 33 + 2 = 35, while a lone FF adds -1 and gives
  // FFFFFFFF, which is returned as 1.
  for (size_t i = 0; i < counted; ++i) hash = hash * 33 + static_cast<uint32_t>(static_cast<int8_t>(bytes[i]));
  return hash == 0xFFFFFFFFu ? 1 : hash;
}

Gdiplus::GpImage* CKRVRODocCore::FindImage(const uint8_t* bytes, size_t length) const {
  const auto found = m_images.find(HashImage(bytes, length));
  return found == m_images.end() ? nullptr : found->second;
}

void CKRVRODocCore::AddImage(uint32_t hash, Gdiplus::GpImage* image) {
  auto [at, added] = m_images.emplace(hash, image);
  if (added) return;
  // The map left its existing entry alone, so the older image is disposed here before its slot is
  // reused; a pointer FindImage returned for it is dead from now on.
  GdipDisposeImage(at->second);
  at->second = image;
}

void CKRVRODocCore::ClearImages() {
  for (auto& [hash, image] : m_images) GdipDisposeImage(image);
  m_images.clear();
}

void CKRVRODocCore::TakeResolution(CKRVRenderContext* context) {
  m_dpiX = GetDeviceCaps(context->GetDC(), LOGPIXELSX);
  m_dpiY = GetDeviceCaps(context->GetDC(), LOGPIXELSY);
  // The line layout divides by this value, so it must not stay zero.
  if (m_dpiX <= 0) m_dpiX = 96;
  if (m_dpiY <= 0) m_dpiY = 96;
}

void CKRVRODocCore::DrawOwnerFrame(CKRVRenderContext* context) {
  for (CKRVRO* object = m_rewriteOwner; object; object = object->GetParent()) {
    if (object->width > 0 && object->height > 0) {
      object->DrawFrame(context);
      return;
    }
  }
}

KRVSTATUS CKRVRODocCore::WriteToNote(NOTEHANDLE note, const char* itemName) {
  CKRVGrowBuffer buffer;
  if (KRVSTATUS status = buffer.InitFixed(GROW_BUFFER_FIXED_PIECE)) return status;
  m_pieces.clear();
  KRVSTATUS status = WriteRecords(note, itemName, &buffer);
  if (status == 0 && buffer.GetUsed() > 0) KeepPiece(&buffer);
  // Reached only when all records were built. A tree without records has no pieces, so the item is
  // removed and nothing replaces it.
  if (status == 0) status = DeleteItemAll(note, itemName);
  const uint16_t nameLength = ItemNameLength(itemName);
  for (size_t at = 0; status == 0 && at < m_pieces.size(); ++at)
    status = ItemAppend(note, m_itemFlags, itemName, nameLength, GetItemType(), m_pieces[at].data(),
                        static_cast<uint32_t>(m_pieces[at].size()));
  m_pieces.clear();
  return status;
}

void CKRVRODocCore::KeepPiece(CKRVGrowBuffer* buffer) {
  m_pieces.emplace_back(buffer->GetData(), buffer->GetData() + buffer->GetUsed());
  buffer->SetUsed(0);
}
