// The exported compound-text calls: builders in a handle table, content kept by
// CompoundBuilder until the close writes it through the item calls.
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "compound/compound_builder.h"
#include "compound/instance_split.h"
#include "compound/item_instances.h"
#include "compound/rich_text_import.h"
#include "handles/handle_table.h"
#include "rivov/compound_text.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace rivov {
namespace {

const std::string kFontsItem = "$Fonts";
constexpr uint16_t kRichTextItemFlags = 0;

// State behind one builder handle. The note and item name are fixed by CompoundTextCreate and not
// used for writing until CompoundTextClose, and the note is kept as a plain handle, so the caller
// has to keep it open until then. The mutex serializes calls that use the same builder from
// several threads.
struct CompoundText {
  std::mutex lock;
  NOTEHANDLE note = NULLHANDLE;
  std::string item_name;
  CompoundBuilder content;
};

HandleTable<CompoundText>& Builders() {
  static HandleTable<CompoundText> builders(HandleKind::kCompoundText);
  return builders;
}

// Runs `work(content)` on the builder of `handle` under its lock.
template <class Work>
STATUS WithBuilder(DHANDLE handle, Work work) {
  // A handle that is not in the table answers STATUS_INVALID_HANDLE without running `work`;
  // otherwise the status of `work` is the answer.
  auto builder = Builders().Lock(handle);
  return builder ? work(*builder) : STATUS_INVALID_HANDLE;
}

STATUS AppendInstance(NOTEHANDLE note, const std::string& name, const uint8_t* records, size_t length) {
  // The composite type goes in as its own argument, so `records` must not start with a type word.
  return ItemAppend(note, kRichTextItemFlags, name.data(), static_cast<uint16_t>(name.size()), TYPE_COMPOSITE,
                    records, static_cast<uint32_t>(length));
}

// Removes the instances of `name` after the first `kept` (those a failed close added).
void RemoveAddedInstances(NOTEHANDLE note, const std::string& name, size_t kept) {
  // Relies on note order: new instances are appended after the old ones, so the first `kept`
  // blocks are those that were there before.
  std::vector<BLOCKID> blocks = InstanceBlocks(note, name);
  // The min keeps the erase inside the vector when fewer than `kept` blocks are found; nothing is
  // deleted then.
  blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(std::min(kept, blocks.size())));
  DeleteInstances(note, blocks);
}

// Appends the item's instances after the ones the note has.
STATUS WriteItem(NOTEHANDLE note, const std::string& name, const std::vector<uint8_t>& records) {
  std::vector<InstanceSpan> spans;
  // Two bytes of the limit are held back for the type word that stands before the records in a
  // stored value. The whole stream is split before the first append, so a damaged stream or an
  // oversized record fails while the note is still unchanged.
  if (STATUS status = SplitIntoInstances(records, COMPOUND_TEXT_ITEM_LIMIT - 2, &spans)) return status;
  // A builder without content still writes one instance of length 0, so the item exists after a
  // successful close.
  if (spans.empty()) spans.push_back({0, 0});
  // A failure leaves the instances appended so far in the note; CompoundTextClose removes them.
  for (const InstanceSpan& span : spans)
    if (STATUS status = AppendInstance(note, name, records.data() + span.offset, span.length)) return status;
  return NOERROR;
}

// Replaces the note's $Fonts by the builder's face table.
STATUS WriteFonts(NOTEHANDLE note, const CompoundBuilder& content) {
  // The old blocks are listed before the append, otherwise the new table would be among the
  // instances deleted below. Appending first also means that a failed append leaves the old table
  // in place.
  const std::vector<BLOCKID> old_fonts = InstanceBlocks(note, kFontsItem);
  const std::vector<uint8_t> fonts = content.FontTableRecords();
  if (STATUS status = AppendInstance(note, kFontsItem, fonts.data(), fonts.size())) return status;
  return DeleteInstances(note, old_fonts);
}

STATUS AddText(DHANDLE handle, uint32_t style_id, uint32_t font_id, const char* text, uint32_t length,
               const char* line_delimiter, uint32_t flags) {
  // Null text is accepted with length 0 only, and is then handled as an empty text.
  if (text == nullptr && length) return STATUS_ARGUMENT_INVALID;
  // A null delimiter becomes an empty one, because a string_view cannot be built from a null
  // pointer.
  const std::string_view delimiter = line_delimiter ? line_delimiter : "";
  return WithBuilder(handle, [&](CompoundText& builder) {
    return builder.content.AddText(style_id, font_id, std::string_view(text ? text : "", length), delimiter,
                                   flags & COMPOUND_TEXT_DELIMITERS_END_PARAGRAPHS);
  });
}

STATUS AddParagraph(DHANDLE handle, uint32_t style_id, uint32_t font_id, const char* text, uint32_t length) {
  if (text == nullptr && length) return STATUS_ARGUMENT_INVALID;
  return WithBuilder(handle, [&](CompoundText& builder) {
    return builder.content.AddParagraph(style_id, font_id, std::string_view(text ? text : "", length));
  });
}

// Null, empty and overlong names are refused here, before the name is turned into a std::string
// and its length is narrowed to 16 bits for the item calls.
bool ValidItemName(const char* name) { return name && *name && std::strlen(name) <= ITEM_NAME_MAX; }

}  // namespace
}  // namespace rivov

using rivov::CompoundText;

RIVOV_API STATUS CompoundTextCreate(NOTEHANDLE note, const char* item_name, DHANDLE* builder) {
  if (builder == nullptr || !rivov::ValidItemName(item_name)) return STATUS_ARGUMENT_INVALID;
  *builder = NULLHANDLE;
  NOTEID id;
  // The id is not used afterwards; reading it makes the create fail at once for a note handle that
  // the header call refuses, instead of at the close.
  if (STATUS status = NoteHeaderGet(note, NOTE_FIELD_ID, &id)) return status;
  auto text = std::make_shared<CompoundText>();
  text->note = note;
  text->item_name = item_name;
  std::vector<uint8_t> fonts;
  // Starts from the faces the note already has, so the table written at the close builds on them.
  // When $Fonts cannot be read, for example because the note has none, the builder keeps its
  // initial table.
  if (rivov::ReadJoinedRecords(note, rivov::kFontsItem, &fonts) == NOERROR) text->content.LoadFonts(fonts);
  *builder = rivov::Builders().Add(std::move(text));
  return *builder ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS CompoundTextClose(DHANDLE builder) {
  // The handle leaves the table before anything is written, so it is used up even when the close
  // fails, and a second close gets STATUS_INVALID_HANDLE.
  std::shared_ptr<CompoundText> text = rivov::Builders().Remove(builder);
  if (!text) return STATUS_INVALID_HANDLE;
  // Waits for a call on another thread that still works on this builder. The guard is declared
  // after `text`, so the mutex is released before the object that holds it can be destroyed.
  std::lock_guard guard(text->lock);
  // Counted before writing, as the mark for undoing. With 2 instances present and a failure after
  // 3 were added, the first 2 of the 5 are kept and the last 3 deleted.
  const size_t existing = rivov::InstanceBlocks(text->note, text->item_name).size();
  STATUS status = rivov::WriteItem(text->note, text->item_name, text->content.Records());
  // Fonts come after the text and only when the face table changed. If this step fails, the text
  // instances just added are removed as well.
  if (status == NOERROR && text->content.FontsChanged()) status = rivov::WriteFonts(text->note, text->content);
  if (status) rivov::RemoveAddedInstances(text->note, text->item_name, existing);
  return status;
}

// Content reaches the note only through the close, so dropping the builder leaves nothing to undo
// there.
RIVOV_API void CompoundTextDiscard(DHANDLE builder) { rivov::Builders().Remove(builder); }

RIVOV_API STATUS CompoundTextStyleDefine(DHANDLE builder, const COMPOUNDSTYLE* style, const char* name,
                                         uint32_t* style_id) {
  if (style == nullptr) return STATUS_ARGUMENT_INVALID;
  return rivov::WithBuilder(builder,
                            [&](CompoundText& text) { return text.content.DefineStyle(*style, name, style_id); });
}

RIVOV_API STATUS CompoundTextFontDefine(DHANDLE builder, const char* face_name, uint8_t family, uint8_t* face_id) {
  if (face_name == nullptr || face_id == nullptr) return STATUS_ARGUMENT_INVALID;
  return rivov::WithBuilder(builder,
                            [&](CompoundText& text) { return text.content.DefineFont(face_name, family, face_id); });
}

// The unnamed last pointer is ignored, here and in the three calls below; each plain call and its
// Ext form share one helper and behave alike.
RIVOV_API STATUS CompoundTextAddText(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                     uint32_t length, const char* line_delimiter, uint32_t flags, void*) {
  return rivov::AddText(builder, style_id, font_id, text, length, line_delimiter, flags);
}

RIVOV_API STATUS CompoundTextAddTextExt(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                        uint32_t length, const char* line_delimiter, uint32_t flags, void*) {
  return rivov::AddText(builder, style_id, font_id, text, length, line_delimiter, flags);
}

RIVOV_API STATUS CompoundTextAddParagraph(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                          uint32_t length, void*) {
  return rivov::AddParagraph(builder, style_id, font_id, text, length);
}

RIVOV_API STATUS CompoundTextAddParagraphExt(DHANDLE builder, uint32_t style_id, uint32_t font_id,
                                             const char* text, uint32_t length, void*) {
  return rivov::AddParagraph(builder, style_id, font_id, text, length);
}

RIVOV_API STATUS CompoundTextAddRichText(DHANDLE builder, NOTEHANDLE note, const char* item_name) {
  if (!rivov::ValidItemName(item_name)) return STATUS_ARGUMENT_INVALID;
  std::vector<uint8_t> records;
  // The source item is read completely before the builder is locked, so a missing or non-composite
  // item leaves the builder unchanged.
  if (STATUS status = rivov::ReadJoinedRecords(note, item_name, &records)) return status;
  std::vector<uint8_t> fonts;
  // The status is dropped on purpose: a source note without $Fonts gives an empty table, and the
  // import then keeps the face ids as they are.
  rivov::ReadJoinedRecords(note, rivov::kFontsItem, &fonts);
  return rivov::WithBuilder(builder,
                            [&](CompoundText& text) { return rivov::ImportRichText(text.content, records, fonts); });
}
