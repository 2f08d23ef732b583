// The document of an outline embedded in a body ("CEMM00"): its type, title and levels with
// their heights, offsets, alignments, fonts and colours, the images of its levels, and the
// border and twisty image that follow its record in the body.
#include <span>
#include <string>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/PartDisplayName.h"
#include "model/BodyParts.h"
#include "model/EmbeddedDocumentFrame.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEmbeddedOutline.h"
#include "richtext/records/CDHRef.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Writes the document of an embedded outline from its own record, its control record and the
// records that follow it in the body. WriteOutlineItems runs the whole sequence: border, twisty
// default and name first, then the fixed fields by offset, with the texts and image links taken
// from the variable data through one shared cursor. That cursor only works if skipped text,
// element name, target, root and images are taken in exactly this order. WriteFollowingRecords
// then advances the caller's walk position, and the cross-reference is written last, after the
// names and images that may add to it.
constexpr PartDocumentKind kOutlineDocument{30, "CEMM00", 106};

// Where the outline record holds what the writer reads (stored records depend on these).
enum : uint16_t {
  SKIPPED_LENGTH = 24,
  TITLE_DISPLAY = 26,
  CONTROL_BACKGROUND = 92,
};
// Bits of the outline's flags. The same value also carries 0x40, 0x80 and 0x100, which stand in
// kLevels as each level's heightFlag.
enum : uint32_t {
  FLAT_HORIZONTAL = 0x1,
  WEB_JAVA = 0x8,
  TREE_TWISTIES = 0x20,
  TREE = 0x200,
  EXPAND_ALL = 0x8000,
  EXPAND_FIRST = 0x10000,
  DISPLAY_SAVED = 0x20000,
  COLLAPSE_ALL = 0x40000,
  TWISTY_IMAGE = 0x200000,
  UNREAD_INFO = 0x400000,
  TWISTIES_OS = 0x800000,
};
// The embedded control: its title, top and sub fonts.
enum : uint16_t { CONTROL_FIXED = 42 };
// Offsets of the font values in the control record, matched to kLevels by index; WriteFonts loops
// over kLevels, so both tables need the same length and order.
constexpr uint16_t kLevelFonts[] = {14, 26, 30};
// A twisty image's link: a resource record, its kind and length words first.
enum : uint16_t { LINK_HEADER = 4 };

// One level's fields: title, top level, sub level. Image fields are 0 for the title.
struct Level {
  // Apart from prefix and heightFlag, the members are byte offsets into the outline record, not
  // the values themselves.
  const char* prefix;
  uint32_t heightFlag;
  uint16_t offsetVert, offsetHorz, height;
  uint16_t labelOffsetVert, labelOffsetHorz, labelAlign;
  uint16_t imageAlign, imageOffsetVert, imageOffsetHorz;
  uint16_t normal, selected, mouse;        // text colours
  uint16_t background;                     // normal, selected, mouse-over from here
};
// The 0 in the title's imageAlign is also the test for the title: WriteLevel then stops before the
// image items and WriteColours leaves out the selected colours.
constexpr Level kLevels[] = {
    {"femmTitle", 0x40, 28, 30, 32, 74, 80, 180, 0, 0, 0, 210, 152, 228, 98},
    {"femmTop", 0x80, 34, 36, 38, 76, 82, 182, 88, 190, 198, 216, 158, 234, 116},
    {"femmSub", 0x100, 40, 42, 44, 78, 84, 184, 90, 192, 200, 222, 164, 240, 134},
};
// The images of the control and the levels: present when the word is not 0, then a repeat index.
struct Image {
  const char* prefix;
  uint16_t present, repeat;
};
// The rows must stay in this order, because WriteImages pairs them with links that lie one after
// another in the variable data.
constexpr Image kImages[] = {{"femmControlImage", 202, 170},
                             {"femmTitleImage", 204, 172},
                             {"femmTopImage", 206, 174},
                             {"femmSubImage", 208, 176}};

// Names by index; an index past a table writes no item.
constexpr const char* kAlignments[] = {"TopLeft",    "TopCenter",    "TopRight",    "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};
constexpr const char* kRepeats[] = {"Once", "Vertical", "Horizontal", "Both", "Size"};

// The table's length is deduced from the argument, so the bound follows any change to the table.
// In kRepeats index 4 gives Size and 5 writes nothing; in kAlignments index 4 gives MiddleCenter.
template <size_t N>
void WriteNamed(NOTEHANDLE note, const std::string& item, const char* const (&names)[N], uint16_t index) {
  if (index < N) WriteTextItem(note, item.c_str(), CKRVString(names[index]));
}

void WriteTwips(NOTEHANDLE note, const std::string& item, uint16_t twips) {
  WriteTwipsLength(note, item.c_str(), (item + "_cm").c_str(), twips);
}

// Points straight into the record's bytes without a check, so it may only be called once IsRead
// has held; WriteOutlineItems returns early otherwise.
void WriteColour(NOTEHANDLE note, const std::string& item, const RecordFixedPart& part, uint16_t at) {
  WriteColourProperty(note, item.c_str(), std::span(part.GetBytes() + at, COLOUR_VALUE_BYTES));
}

// Twisties are looked at only for a tree and direction only for a flat outline: 0x220 gives Tree,
// Twisties, while 0x20 alone gives Flat, Vertical.
void WriteType(NOTEHANDLE note, uint32_t flags) {
  std::vector<CKRVString> type;
  if (flags & TREE) {
    type.emplace_back("Tree");
    if (flags & TREE_TWISTIES) type.emplace_back("Twisties");
  } else {
    type.emplace_back("Flat");
    type.emplace_back(flags & FLAT_HORIZONTAL ? "Horizontal" : "Vertical");
  }
  WriteTextListFromList(note, "femmType", type);
}

// The first matching bit wins, so 0x28000 gives ExpandAll and not DisplaySaved. Null means none is
// set, and the caller then writes no femmCollapse.
const char* CollapseWord(uint32_t flags) {
  if (flags & EXPAND_ALL) return "ExpandAll";
  if (flags & EXPAND_FIRST) return "ExpandFirst";
  if (flags & DISPLAY_SAVED) return "DisplaySaved";
  return flags & COLLAPSE_ALL ? "CollapseAll" : nullptr;
}

void WriteLevel(NOTEHANDLE note, const RecordFixedPart& part, uint32_t flags, const Level& level) {
  const std::string prefix = level.prefix;
  // The stored height is used only when the level's flag is set. For the title, bit 0x40 selects
  // the word at 32; without it both height items become 0, whatever that word holds.
  if (flags & level.heightFlag) {
    WriteTwips(note, prefix + "Height", part.Word(level.height));
    WriteTextItem(note, (prefix + "HeightFixed").c_str(), CKRVString("Fixed"));
  } else {
    ItemSetNumber(note, (prefix + "Height").c_str(), 0);
    ItemSetNumber(note, (prefix + "Height_cm").c_str(), 0);
    WriteTextItem(note, (prefix + "HeightFixed").c_str(), CKRVString("FitToContent"));
  }
  WriteTwips(note, prefix + "OffsetVert", part.Word(level.offsetVert));
  WriteTwips(note, prefix + "OffsetHorz", part.Word(level.offsetHorz));
  WriteNamed(note, prefix + "LabelAlign", kAlignments, part.Word(level.labelAlign));
  WriteTwips(note, prefix + "LabelOffsetVert", part.Word(level.labelOffsetVert));
  WriteTwips(note, prefix + "LabelOffsetHorz", part.Word(level.labelOffsetHorz));
  if (level.imageAlign == 0) return;
  WriteNamed(note, prefix + "ImageAlign", kAlignments, part.Word(level.imageAlign));
  WriteTwips(note, prefix + "ImageOffsetVert", part.Word(level.imageOffsetVert));
  WriteTwips(note, prefix + "ImageOffsetHorz", part.Word(level.imageOffsetHorz));
}

// The level fonts' name, size and style (their colour items are not the outline's).
void WriteFonts(NOTEHANDLE note, const EmbeddedParts& parts) {
  const RecordFixedPart control(parts.control, 0, CONTROL_FIXED);
  // Stands in when the parts carry no font list, so WriteFontProperties always has one to refer
  // to.
  const CKRVFontList none;
  for (size_t at = 0; at < std::size(kLevels); ++at) {
    const std::string prefix = kLevels[at].prefix;
    WriteFontProperties(note, prefix.c_str(), control.Dword(kLevelFonts[at]), parts.fonts ? *parts.fonts : none);
    // Must follow WriteFontProperties, whose colour items are unwanted here. The colours that
    // count are written by WriteColours under other names, such as femmTopNormal.
    DeleteItemAll(note, (prefix + "Color").c_str());
    DeleteItemAll(note, (prefix + "ColorName").c_str());
  }
}

// Text and background colours of every level; the title has no selected colours.
void WriteColours(NOTEHANDLE note, const RecordFixedPart& part) {
  WriteColour(note, "femmControlBckNormal", part, CONTROL_BACKGROUND);
  for (const Level& level : kLevels) {
    const std::string prefix = level.prefix;
    const bool title = level.imageAlign == 0;
    WriteColour(note, prefix + "Normal", part, level.normal);
    if (!title) WriteColour(note, prefix + "Select", part, level.selected);
    WriteColour(note, prefix + "Mouse", part, level.mouse);
    WriteColour(note, prefix + "BckNormal", part, level.background);
    // The three backgrounds lie next to each other from level.background. The levels start at 98,
    // 116 and 134, 18 bytes apart, which is three colours of 6 bytes; the top level's are thus at
    // 116, 122 and 128.
    if (!title) WriteColour(note, prefix + "BckSelect", part, level.background + COLOUR_VALUE_BYTES);
    WriteColour(note, prefix + "BckMouse", part, level.background + 2 * COLOUR_VALUE_BYTES);
  }
}

// The next resource record of the variable data, or empty when none stands there (the pad
// after an odd record is passed over).
std::span<const uint8_t> TakeImageLink(CKRVRecordReader& cursor) {
  if (cursor.GetRemaining() < LINK_HEADER) return {};
  // The header is looked at before anything is taken, so a record of another kind leaves the
  // cursor where it was. Both words are low byte first: length bytes 0x1B, 0x01 make 0x011B, or
  // 283. That length includes the 4 header bytes, hence the lower limit.
  const uint8_t* at = cursor.GetCursor();
  const int16_t kind = static_cast<int16_t>(at[0] | at[1] << 8);
  const uint16_t length = static_cast<uint16_t>(at[2] | at[3] << 8);
  const uint8_t* bytes = nullptr;
  if (kind != CD_KIND_RESOURCE || length < LINK_HEADER || !cursor.Take(length, &bytes)) return {};
  const uint8_t* pad = nullptr;
  // A record of 283 bytes is followed by one pad byte, which must be passed for the next header to
  // line up. The last record may end the data without one.
  if (length % 2 != 0 && cursor.GetRemaining() > 0) cursor.Take(1, &pad);
  return {bytes, length};
}

void WriteImageLink(CQORDNode* node, NOTEHANDLE note, const char* prefix, std::span<const uint8_t> link,
                    FieldCrossReference* xref) {
  // The bytes are presented as a record of the embedded kind, so links from the variable data and
  // the twisty image from the body go through the same writer.
  const CKRVCDRecord record(RESOURCE_EMBEDDED_KIND, link.data(), static_cast<uint16_t>(link.size()));
  WriteImageResourceReference(node, note, prefix, record, xref);
}

// The images present, in order, until one is not a resource record.
void WriteImages(CQORDNode* node, NOTEHANDLE note, RecordFixedPart& part, FieldCrossReference* xref) {
  for (const Image& image : kImages) {
    // An absent image has no link in the data, so nothing is taken for it: if only the title and
    // sub images are present, the first link is the title's and the second the sub level's.
    if (part.Word(image.present) == 0) continue;
    const std::span<const uint8_t> link = TakeImageLink(part.Cursor());
    // Without a link here the later ones can no longer be matched to their prefixes, so the
    // remaining images are given up.
    if (link.empty()) return;
    WriteImageLink(node, note, image.prefix, link, xref);
    WriteNamed(note, std::string(image.prefix) + "Repeat", kRepeats, part.Word(image.repeat));
  }
}

// The border and twisty image after the outline, up to the hotspot end that closes it; the
// walk position follows.
void WriteFollowingRecords(CQORDNode* node, NOTEHANDLE note, const EmbeddedParts& parts, uint32_t flags,
                           FieldCrossReference* xref) {
  if (!parts.records || !parts.position || *parts.position == parts.records->end()) return;
  // Starts behind the outline's own record. The position is shared with the caller and is moved
  // before each record is examined, so it ends on the hotspot end, or on the last record if none
  // is found, and never on end().
  for (auto at = std::next(*parts.position); at != parts.records->end(); ++at) {
    *parts.position = at;
    const CKRVCDRecord& record = **at;
    const int16_t kind = record.GetKind();
    if (kind == CD_KIND_BORDER || kind == CD_KIND_BORDER_2) {
      // Replaces the border state that WriteOutlineItems wrote from parts.border at the start.
      WriteEmbeddedBorder(note, std::span(record.GetData(), record.GetLength()));
    } else if (kind == CD_KIND_RESOURCE && (flags & TWISTY_IMAGE)) {
      // Without the TWISTY_IMAGE flag a resource record is passed over, and fHasTwistiesImage
      // keeps its 0.
      WriteImageLink(node, note, "femmTwistiesImage", std::span(record.GetData(), record.GetLength()), xref);
      ItemSetNumber(note, "fHasTwistiesImage", 1);
    } else if (kind == CD_KIND_HOTSPOT_END || kind == CD_KIND_HOTSPOT_END_V3) {
      return;
    }
  }
}

void WriteOutlineItems(CQORDNode* node, NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts,
                       FieldCrossReference* xref) {
  WriteEmbeddedBorder(note, parts.border);
  // A default that stands even when the outline record cannot be read; WriteFollowingRecords
  // raises it to 1 when it meets the image.
  ItemSetNumber(note, "fHasTwistiesImage", 0);
  WriteEmbeddedElementName(note, "femmOutlineName", parts, xref);
  RecordFixedPart part(parts.record, ODS_EMBEDDED_OUTLINE);
  // The text is thrown away, but taking it moves the cursor to the element name that follows.
  TakeEmbeddedText(part, part.Word(SKIPPED_LENGTH));
  const CKRVString element(TakeEmbeddedText(part, part.Word(EMBEDDED_OUTLINE_NAME_LENGTH)).c_str());
  WriteTextItem(note, QORD_ITEM_NAME, PartDisplayName(MSG_QORD_OUTLINE_NAMED, MSG_QORD_OUTLINE, sequence, element));
  if (!element.IsEmpty()) {
    WriteTextItem(note, "femmElementName", element);
    WriteTextItem(note, "fobjName", element);
  }
  // The name and display items above are written even for an unreadable record; what follows
  // depends on its fields and raw bytes.
  if (!part.IsRead()) return;
  const uint32_t flags = part.Dword(EMBEDDED_OUTLINE_FLAGS);
  WriteType(note, flags);
  WriteTextItem(note, "femmTitleDisplay", CKRVString(part.Word(TITLE_DISPLAY) ? "Simple" : "Hide"));
  if (const char* collapse = CollapseWord(flags)) WriteTextItem(note, "femmCollapse", CKRVString(collapse));
  WriteTextItem(note, "femmWebAccess", CKRVString(flags & WEB_JAVA ? "Java" : "HTML"));
  for (const Level& level : kLevels) WriteLevel(note, part, flags, level);
  // Target and root are next in the variable data after the element name. Each must be taken even
  // if its item were not wanted, or the later reads would start in the wrong place.
  const std::string target = TakeEmbeddedText(part, part.Word(EMBEDDED_OUTLINE_TARGET_LENGTH));
  if (!target.empty()) WriteTextItem(note, "femmTarget", CKRVString(target.c_str()));
  const std::string root = TakeEmbeddedText(part, part.Word(EMBEDDED_OUTLINE_ROOT_LENGTH));
  if (!root.empty()) WriteTextItem(note, "femmRoot", CKRVString(root.c_str()));
  if (flags & UNREAD_INFO) WriteTextItem(note, "femmOptions", CKRVString("UnreadInfo"));
  if (flags & TWISTIES_OS) WriteTextItem(note, "femmTwistiesStyle", CKRVString("OS"));
  WriteEmbeddedControlPlacement(parts.control, note);
  WriteFonts(note, parts);
  WriteColours(note, part);
  // Has to come after the root text has been taken, because the first image link begins where that
  // text ends.
  WriteImages(node, note, part, xref);
  WriteFollowingRecords(node, note, parts, flags, xref);
  WriteFieldCrossReference(*xref, note);
}

}  // namespace

KRVSTATUS CQORDEmbeddedOutline::WriteDocument(int32_t sequence, const EmbeddedParts& parts,
                                              ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kOutlineDocument, sequence, parts, originator,
                             [&](NOTEHANDLE note, FieldCrossReference* xref) {
                               // The node itself is passed along because the image writers need it
                               // for WriteImageResourceReference.
                               WriteOutlineItems(this, note, sequence, parts, xref);
                             });
}
