// The document of an image of a form body ("CGRA00"): the picture itself as rich text, its
// sizes and scale, placement, caption and alternate text, where it comes from, a graphic
// button's action, and the areas of an image map as image-hotspot parts.
#include <cstring>
#include <span>
#include <string>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "descriptions/SimpleAction.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/BorderProperties.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/FormulaCode.h"
#include "writers/ImageRecords.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// The image document's kind (its type is the element factory's code of images).
constexpr PartDocumentKind kImageDocument{27, "CGRA00", 17};

// Where a Begin or End record holds the kind of the records it brackets (an image map, an area).
enum : uint16_t { BEGIN_SIGNATURE = 4 };

// Where the records hold what the writer reads (stored records depend on these offsets).
enum : uint16_t {
  // The two destination sizes are twips, since WritePixelSizes divides them by 1440. Both being 0
  // means the picture was not resized.
  GRAPHIC_DEST_WIDTH = 6,
  GRAPHIC_DEST_HEIGHT = 8,
  GRAPHIC_FLAGS = 25,  // byte
  BITMAP_WIDTH = 22,
  BITMAP_HEIGHT = 24,
  BITMAP_BITS_PER_PIXEL = 26,
  BITMAP_SAMPLES_PER_PIXEL = 28,
  BITMAP_BITS_PER_SAMPLE = 30,
  METAFILE_WIDTH = 12,
  METAFILE_HEIGHT = 14,
  PLACEMENT_VALUE = 2,  // the alignment or float word
  CAPTION_POSITION = 6,  // byte
  LAYOUT_POSITION = 2,
  LAYOUT_FLAGS = 22,  // 32-bit
};
// Bit of the graphic's flags byte that turns alignment value 2 from "TOP" into "AROUND".
enum : uint8_t { GRAPHIC_TEXT_WRAPS = 0x02 };
enum : uint32_t { LAYOUT_GRAPHIC_BUTTON = 0x01 };

// The format flags the collection reports, and the metafile's own.
enum : uint32_t { FORMAT_BITMAP = 0x01, FORMAT_GIF = 0x02, FORMAT_JPEG = 0x04, FORMAT_LOW_BITS = 0x07,
                  // FORMAT_LOW_BITS covers 0x01, 0x02 and 0x04 together, so that WriteSizes can
                  // clear them in one step for a metafile.
                  FORMAT_FORMULA = 0x10, FORMAT_METAFILE = 0x20 };
struct FormatName {
  uint32_t flag;
  const char* name;
};
// The order decides the name when several flags are set, because FormatNameOf takes the first
// match: 0x11 reads as "Formula", not "Bitmap".
constexpr FormatName kFormats[] = {{FORMAT_FORMULA, "Formula"}, {FORMAT_BITMAP, "Bitmap"}, {FORMAT_GIF, "GIF"},
                                   {FORMAT_JPEG, "JPEG"},       {FORMAT_METAFILE, "WINMETA"}};

// The screen the scale is measured on: twips per inch and pixels per inch.
constexpr double kTwipsPerInch = 1440, kPixelsPerInch = 96, kFullScale = 100;

// WriteSource deletes these before it writes, so an inline picture ends up with none of them.
constexpr const char* kResourceItems[] = {"fgraImageName", "fgraImagesHigh", "fgraImagesWide", "fgraImageFormula"};

// The links list of an image map.
constexpr uint16_t kLinksCapacity = 64000;

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

// Decides which records SplitPicture moves into the stored picture; a kind that fails here stays
// behind for WriteProperties. The range test relies on the numeric order of the kinds.
bool IsPictureKind(int16_t kind) {
  return kind == CD_KIND_IMAGE_SEGMENT || kind == CD_KIND_IMAGE_HEADER || kind == CD_KIND_TRANSPARENCY ||
         (kind >= CD_KIND_BITMAP_HEADER && kind <= CD_KIND_PICTURE_LAST);
}

// Answers 0 for a record that is not a Begin, or that is shorter than the 6 bytes needed to hold
// the word at 4, so callers can compare the result with a kind without checking first.
int16_t BeginSignature(const CKRVCDRecord& record) {
  return record.GetKind() == CD_KIND_BEGIN && record.GetLength() >= BEGIN_SIGNATURE + 2
             ? static_cast<int16_t>(ReadLittleWord(record.GetData() + BEGIN_SIGNATURE))
             : 0;
}

// The picture's records moved out of the collected ones, in order.
void SplitPicture(CompositeRecordList& collected, CompositeRecordList& picture) {
  // The loop header does not advance: erase already returns the record after the erased one, and a
  // further step would skip it.
  for (auto at = collected.begin(); at != collected.end();) {
    if (!IsPictureKind((*at)->GetKind())) {
      ++at;
      continue;
    }
    picture.push_back(std::move(*at));
    at = collected.erase(at);
  }
}

// Sizes and scale from the header after the graphic. The scale divides by the picture's
// sizes: a size of 0 writes no scale.
void WriteScale(NOTEHANDLE note, double width, double height) {
  ItemSetNumber(note, "fgraScaleWidth", width);
  ItemSetNumber(note, "fgraScaleHeight", height);
}
// Takes pixel sizes from the header and twips from the graphic record. The sizes are written even
// when no scale can be worked out.
void WritePixelSizes(NOTEHANDLE note, const RecordFixedPart& graphic, uint16_t width, uint16_t height) {
  ItemSetNumber(note, "fgraWidth", width);
  ItemSetNumber(note, "fgraHeight", height);
  const uint16_t destWidth = graphic.Word(GRAPHIC_DEST_WIDTH), destHeight = graphic.Word(GRAPHIC_DEST_HEIGHT);
  if (destWidth == 0 && destHeight == 0) return WriteScale(note, kFullScale, kFullScale);
  if (width == 0 || height == 0) return;
  const auto scale = [](uint16_t dest, uint16_t pixels) {
    // Twips become inches, then screen pixels, then a percentage of the picture's own size: 1440
    // twips are 1 inch or 96 pixels, which for a picture 192 pixels wide is a scale of 50.
    return dest / kTwipsPerInch * kPixelsPerInch / pixels * kFullScale;
  };
  WriteScale(note, scale(destWidth, width), scale(destHeight, height));
}
// Expects an optional Begin, the graphic, then a header; another order leaves the sizes unwritten.
// For a metafile it also changes *format, clearing the low bits and setting 0x20, so that 0x01
// becomes 0x20 and FormatNameOf later answers "WINMETA" instead of "Bitmap".
void WriteSizes(NOTEHANDLE note, const CompositeRecordList& picture, uint32_t* format) {
  auto at = picture.begin();
  if (at != picture.end() && (*at)->GetKind() == CD_KIND_BEGIN) ++at;
  if (at == picture.end() || (*at)->GetKind() != CD_KIND_GRAPHIC) return;
  const RecordFixedPart graphic(RecordSpan(**at), ODS_GRAPHIC);
  // The step to the header sits in the second operand, so it is taken only for a picture that is
  // not a formula; a formula picture gets no sizes at all.
  if ((*format & FORMAT_FORMULA) || ++at == picture.end()) return;
  const CKRVCDRecord& header = **at;
  if (header.GetKind() == CD_KIND_IMAGE_HEADER) {
    const RecordFixedPart part(RecordSpan(header), 0, IMAGE_HEADER_FIXED_LENGTH);
    if (part.IsRead()) WritePixelSizes(note, graphic, part.Word(IMAGE_WIDTH), part.Word(IMAGE_HEIGHT));
  } else if (header.GetKind() == CD_KIND_BITMAP_HEADER) {
    const RecordFixedPart part(RecordSpan(header), ODS_BITMAP_HEADER);
    if (!part.IsRead()) return;
    WritePixelSizes(note, graphic, part.Word(BITMAP_WIDTH), part.Word(BITMAP_HEIGHT));
    ItemSetNumber(note, "fgraBPP", part.Word(BITMAP_BITS_PER_PIXEL));
    ItemSetNumber(note, "fgraSPP", part.Word(BITMAP_SAMPLES_PER_PIXEL));
    ItemSetNumber(note, "fgraBPS", part.Word(BITMAP_BITS_PER_SAMPLE));
  } else if (header.GetKind() == CD_KIND_WIN_METAFILE_HEADER) {
    const RecordFixedPart part(RecordSpan(header), ODS_WIN_METAFILE_HEADER);
    if (!part.IsRead()) return;
    // Metafile sizes are set directly against the graphic's destination sizes, with no pixel step.
    // The division is on integers and drops the fraction: 1000 twips shown of 1440 give 100000 /
    // 1440 = 69.
    const uint16_t width = part.Word(METAFILE_WIDTH), height = part.Word(METAFILE_HEIGHT);
    ItemSetNumber(note, "fgraWidthTwips", width);
    ItemSetNumber(note, "fgraHeightTwips", height);
    if (width != 0 && height != 0)
      WriteScale(note, graphic.Word(GRAPHIC_DEST_WIDTH) * 100 / width, graphic.Word(GRAPHIC_DEST_HEIGHT) * 100 / height);
    *format = (*format & ~FORMAT_LOW_BITS) | FORMAT_METAFILE;
  }
}

// The same word means different things by record kind: 1 is "LEFT" in a float record but "CENTER"
// in an alignment record. Null stands for a value without a name, and WriteProperties then leaves
// the alignment item alone.
const char* AlignmentName(const CKRVCDRecord& record, uint8_t graphicFlags) {
  const uint16_t value = RecordFixedPart(RecordSpan(record), 0, PLACEMENT_VALUE + 2).Word(PLACEMENT_VALUE);
  if (record.GetKind() == CD_KIND_FLOAT) return value == 1 ? "LEFT" : value == 2 ? "RIGHT" : nullptr;
  switch (value) {
    case 0: return "BASELINE";
    case 1: return "CENTER";
    case 2: return graphicFlags & GRAPHIC_TEXT_WRAPS ? "AROUND" : "TOP";
    case 5: return "BOTTOM";
    default: return nullptr;
  }
}

// The text after a caption's or alternate text's fixed part, as long as its word at 4 says.
std::string TextAfter(const CKRVCDRecord& record, uint16_t odsType, uint16_t lengthAt, uint16_t* stated) {
  // The cursor starts behind the fixed part, where the text lies. *stated keeps the length word
  // even when the text cannot be taken, so a caller can tell a text stated as empty from one that
  // runs past its record.
  RecordFixedPart part(RecordSpan(record), odsType);
  *stated = part.Word(lengthAt);
  const uint8_t* bytes = nullptr;
  if (*stated == 0 || !part.Cursor().Take(*stated, &bytes)) return "";
  return std::string(reinterpret_cast<const char*>(bytes), *stated);
}

void WriteCaption(NOTEHANDLE note, const CKRVCDRecord& record) {
  uint16_t stated = 0;
  WriteText(note, "fgraCaption", TextAfter(record, ODS_CAPTION, CAPTION_LENGTH, &stated).c_str());
  // Position 0 is "BELOW" and 1 is "CENTER"; a higher value removes the item, so that no earlier
  // position stays in the document.
  const uint8_t position = RecordFixedPart(RecordSpan(record), ODS_CAPTION).Byte(CAPTION_POSITION);
  if (position > 1) {
    DeleteItemAll(note, "fgraCaptionPos");
    return;
  }
  WriteText(note, "fgraCaptionPos", position == 0 ? "BELOW" : "CENTER");
}

void WriteAltText(NOTEHANDLE note, const CKRVCDRecord& record) {
  uint16_t stated = 0;
  const std::string text = TextAfter(record, ODS_ALT_TEXT, ALT_TEXT_LENGTH, &stated);
  // Tests the stated length, not the text: a length of 0 removes the item, while a length that
  // runs past the record still writes an empty text.
  if (stated == 0) {
    DeleteItemAll(note, "fgraAltText");
    return;
  }
  WriteText(note, "fgraAltText", text.c_str());
}

// The records left beside the picture: placement, events, border, caption, HTML attributes,
// alternate text.
void WriteProperties(NOTEHANDLE note, CompositeRecordList& others, uint8_t graphicFlags, FieldCrossReference* xref) {
  for (auto at = others.begin(); at != others.end(); ++at) {
    const CKRVCDRecord& record = **at;
    switch (record.GetKind()) {
      case CD_KIND_ALIGNMENT:
      case CD_KIND_FLOAT:
        if (const char* name = AlignmentName(record, graphicFlags)) WriteText(note, "fgraAlignment", name);
        break;
      case CD_KIND_EVENT:
      case CD_KIND_EVENT_V6: {
        // WriteEventProperties is handed the place before the event. The first record has no
        // predecessor, so end() stands for "before the first" there.
        auto position = at == others.begin() ? others.end() : std::prev(at);
        WriteEventProperties(note, others, &position, xref, nullptr);
        // With end() coming back there is no record left to go on from, and the ++at of the loop
        // must not run on it. Otherwise the walk resumes after the record where the call stopped.
        if (position == others.end()) return;
        at = position;
        break;
      }
      case CD_KIND_BORDER:
      case CD_KIND_BORDER_2: WriteBorderProperties(note, RecordSpan(record)); break;
      case CD_KIND_CAPTION: WriteCaption(note, record); break;
      case CD_KIND_ID_NAME:
      case CD_KIND_CELL_ID_NAME: WriteHtmlAttributes(RecordSpan(record), note, nullptr); break;
      case CD_KIND_ALT_TEXT: WriteAltText(note, record); break;
      default: break;
    }
  }
}

// A hotspot's data after its fixed part; empty when it runs past the record.
std::span<const uint8_t> HotspotData(const CKRVCDRecord& hotspot, uint32_t* flags) {
  RecordFixedPart part(RecordSpan(hotspot), ODS_HOTSPOT_BEGIN);
  *flags = part.Dword(HOTSPOT_FLAGS_OFFSET);
  const uint16_t length = part.Word(HOTSPOT_DATA_LENGTH_OFFSET);
  const uint8_t* data = nullptr;
  // The flags have been handed out by this point, so a caller still learns the type of action when
  // the data comes back empty.
  if (!part.IsRead() || !part.Cursor().Take(length, &data)) return {};
  return {data, length};
}

// Unlike the other actions, the code for this flag is taken from the image parts and not from the
// hotspot's data.
enum : uint32_t { HOTSPOT_JAVASCRIPT = 0x200000 };

// Returns the first entry of kFormats whose flag is set, and "Unknown" when none is, as for a
// format of 0.
const char* FormatNameOf(uint32_t format) {
  for (const FormatName& entry : kFormats)
    if (format & entry.flag) return entry.name;
  return "Unknown";
}

// Where the picture comes from: the format flags, the image resource's reference (null for
// an inline picture) and how many images the resource stacks.
struct PictureSource {
  uint32_t format = 0;
  // Points at a record owned elsewhere, so that record must stay alive until WriteSource has run.
  const CKRVCDRecord* reference = nullptr;
  uint32_t imagesHigh = 0, imagesWide = 0;
};

// "fgraImageSource" and, for a picture kept in an image resource, its link, name or formula
// and how many images it holds.
void WriteSource(NOTEHANDLE note, const PictureSource& source, FieldCrossReference* xref) {
  // Clearing first lets the early returns below leave just the items that apply to this kind of
  // source.
  for (const char* item : kResourceItems) DeleteItemAll(note, item);
  if (!source.reference) return WriteText(note, "fgraImageSource", "Inline");
  WriteText(note, "fgraImageSource", "Resource");
  WriteLinkProperties(note, "fgraImage", *source.reference, xref);
  // Must follow the link writer, which works under the prefix "fgraImage": deleting earlier would
  // let it put items of these names back.
  for (const char* item : {"fgraImageType", "fgraImageClass", "fgraImageValue"}) DeleteItemAll(note, item);
  ResourceParts resource;
  // When the reference cannot be split into its parts, the document keeps "Resource" and the link,
  // without a name or image counts.
  if (ReadResourceParts(source.reference->GetData(), source.reference->GetLength(), &resource) != 0) return;
  const std::span<const uint8_t> main(resource.main, resource.mainLength);
  // The main part is either compiled formula code or the resource's name, and this flag tells
  // which. A formula returns before the name and the image counts are written.
  if (resource.flags & RESOURCE_MAIN_IS_FORMULA) {
    WriteFormulaCode(note, "fgraImageFormula", main, xref);
    return;
  }
  WriteTextItem(note, "fgraImageName", CKRVString(reinterpret_cast<const char*>(main.data()), resource.mainLength));
  ItemSetNumber(note, "fgraImagesHigh", source.imagesHigh);
  ItemSetNumber(note, "fgraImagesWide", source.imagesWide);
}

// An empty composite value that the picture's records are moved into.
std::unique_ptr<CKRVItemComposite> EmptyComposite() {
  // The value consists of nothing but its type word, low byte first; the records are added to its
  // list afterwards.
  const uint8_t emptyValue[2] = {TYPE_COMPOSITE & 0xFF, TYPE_COMPOSITE >> 8};
  KRVSTATUS status = 0;
  return std::make_unique<CKRVItemComposite>(emptyValue, sizeof emptyValue, &status);
}

}  // namespace

// The graphic button's action by the hotspot's flags (first match).
void CQORDImage::WriteButtonAction(NOTEHANDLE note, const ImageParts& parts, FieldCrossReference* xref) {
  uint32_t flags = 0;
  const std::span<const uint8_t> data = HotspotData(*parts.hotspot, &flags);
  // The tests run in order and the first set flag wins, so a hotspot with both the formula and the
  // script flag is written as a formula.
  if (flags & HOTSPOT_FORMULA) {
    CKRVString formula;
    if (!data.empty()) DecompileFormula(data.data(), static_cast<uint16_t>(data.size()), &formula);
    // Covers missing data as well as a formula that yields no text; neither a code item nor cross
    // references are written then.
    if (formula.IsEmpty()) return WriteText(note, "fgraLayoutActionType", "Empty");
    WriteText(note, "fgraLayoutActionType", "Formula");
    CreateCodeCompoundText(note, "fgraLayoutActionCode", formula, CODE_FORMULA);
    // The scan reads the compiled bytes, not the text that was just written as code.
    xref->ScanFormula(data.data(), static_cast<uint16_t>(data.size()));
  } else if (flags & HOTSPOT_SCRIPT) {
    WriteText(note, "fgraLayoutActionType", "Script");
    const CKRVString script(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()));
    CreateCodeCompoundText(note, "fgraLayoutActionCode", script, CODE_RIVOVSCRIPT);
    AddScriptChunks(script, nullptr, true);
  } else if (flags & HOTSPOT_CANNED_ACTION) {
    WriteText(note, "fgraLayoutActionType", "Simple_Action");
    if (!data.empty()) DescribeSimpleActions(data.data(), static_cast<uint32_t>(data.size()), note, "fgraLayoutActionCode");
  } else if (flags & HOTSPOT_JAVASCRIPT) {
    WriteText(note, "fgraLayoutActionType", "JavaScript");
    CreateCodeCompoundText(note, "fgraLayoutActionCode", parts.javaScript, CODE_RIVOVSCRIPT);
  }
}

// The layer position of a layout graphic; a graphic button's name and action.
void CQORDImage::WriteLayout(NOTEHANDLE note, int32_t sequence, const ImageParts& parts, FieldCrossReference* xref,
                             CKRVString* name) {
  // Without a layout record the image lies in the normal flow of the body, and the title set by
  // WriteDocument stays.
  if (!parts.layoutGraphic) return WriteText(note, "fgraLayout", "None");
  const RecordFixedPart layout(RecordSpan(*parts.layoutGraphic), ODS_LAYOUT_GRAPHIC);
  const uint32_t flags = layout.Dword(LAYOUT_FLAGS);
  if (layout.IsRead())
    WriteLayerPosition(note, std::span(layout.GetBytes() + LAYOUT_POSITION, LAYER_POSITION_BYTES), flags);
  if (!(flags & LAYOUT_GRAPHIC_BUTTON)) {
    WriteText(note, "fgraLayout", "Graphic");
    return WriteText(note, "flopType", "GRAPHIC");
  }
  // A graphic button replaces the image title given by WriteDocument, in the items, the node's key
  // and *name alike. This is why WriteLayout has to run after those were first set. The sequence
  // counts from 0 and the title from 1.
  CKRVString title;
  FormatMessageText(MSG_QORD_GRAPHIC_BUTTON, &title, static_cast<int>(sequence + 1));
  WriteTextItem(note, "fgraTitle", title);
  WriteTextItem(note, QORD_ITEM_NAME, title);
  SetKey(title.GetText());
  if (name) *name = title;
  if (parts.hotspot) WriteButtonAction(note, parts, xref);
  WriteText(note, "fgraLayout", "GraphicButton");
  WriteText(note, "flopType", "GRAPHICBUTTON");
}

// Past the picture (and the end of its block): an image map's areas, else the walk goes on
// from the picture's last record. Never past the body's end.
void CQORDImage::WriteImageMap(NOTEHANDLE note, const ImageParts& parts) {
  CompositeRecordList& records = *parts.records;
  auto at = *parts.position;
  // std::next must not be called on the end of the list.
  if (at == records.end()) return;
  auto next = std::next(at);
  // An End right behind the picture closes its block: at moves onto it and next passes it. With
  // header, End, Begin of a map, at ends on the End and next on the map's Begin.
  if (next != records.end() && (*next)->GetKind() == CD_KIND_END) at = next++;
  *parts.position = at;
  if (next == records.end() || BeginSignature(**next) != CD_KIND_MAP) return;
  *parts.position = next;
  AddImageHotspots(note, records, parts.position);
}

KRVSTATUS CQORDImage::AddImageHotspots(NOTEHANDLE note, CompositeRecordList& records,
                                       CompositeRecordList::iterator* position) {
  if (*position == records.end()) return 0;
  std::unique_ptr<CKRVRichTextField> links;
  // Without a links field no area is documented, yet the answer is still 0, so the image document
  // itself goes on.
  if (CKRVRichTextField::Create(kLinksCapacity, note, "fgraLinks", &links) != 0) return 0;
  const DBHANDLE analysisDb = GetContext()->analysisDb;
  // Serves as the sequence number of the next area, counting from 0, and afterwards tells whether
  // there was an area.
  int32_t count = 0;
  for (auto at = *position; at != records.end(); ++at) {
    *position = at;
    const CKRVCDRecord& record = **at;
    // The kind has to be checked too, as an End of another block must not finish the map. Breaking
    // here leaves *position on the map's own End.
    if (record.GetKind() == CD_KIND_END && record.GetLength() >= BEGIN_SIGNATURE + 2 &&
        static_cast<int16_t>(ReadLittleWord(record.GetData() + BEGIN_SIGNATURE)) == CD_KIND_MAP)
      break;
    if (BeginSignature(record) != CD_KIND_AREA) continue;
    // The new node belongs to this one once AddChild has it; the pointer is merely borrowed for
    // the calls below.
    auto* hotspot = static_cast<CQORDImageHotspot*>(AddChild(std::make_unique<CQORDImageHotspot>(GetContext())));
    ORIGINATORID document{};
    // Moves at to the End of the area, from where the loop goes on. The count rises even when the
    // document fails, so numbers are not reused and "fgraHasHotspots" still becomes "1".
    const KRVSTATUS status = hotspot->WriteDocument(count++, records, &at, &document);
    // A body ending inside the area leaves the walk on its last record.
    if (at == records.end()) at = std::prev(records.end());
    *position = at;
    // An area whose document could not be written gets no link, because there would be no valid id
    // to point to.
    if (status == 0 && links->NewParagraph(true) == 0) {
      UNID unid;
      // The UNID is the leading part of an ORIGINATORID, so copying its size from the start is
      // enough.
      std::memcpy(&unid, &document, sizeof unid);
      links->AppendHotspotText(analysisDb, unid, hotspot->GetLinkLabel(), 0, 1);
      links->AppendEmptyText();
    }
  }
  WriteText(note, "fgraHasHotspots", count > 0 ? "1" : "0");
  links->AppendToNote(0);
  links->AppendLinksItem();
  return 0;
}

// Collects the picture's records, sorts them into picture and properties, and saves twice: once
// before the parts that add child documents, and once at the end, which fills *originator. On
// success *parts.position has moved past what was used.
KRVSTATUS CQORDImage::WriteDocument(int32_t sequence, const ImageParts& parts, FieldCrossReference* xref,
                                    ORIGINATORID* originator, CKRVString* name) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = CreatePartDocument(this, kImageDocument, sequence, &note)) return status;
  CKRVString title;
  FormatMessageText(MSG_QORD_IMAGE, &title, static_cast<int>(sequence + 1));
  WriteTextItem(note, QORD_ITEM_KEY, title);
  WriteTextItem(note, "fgraTitle", title);
  WriteTextItem(note, QORD_ITEM_NAME, title);
  SetKey(title.GetText());
  if (name) *name = title;

  // The picture's records, and the others collected with it.
  CompositeRecordList collected;
  // Owns the list that picture refers to, so it has to live until the picture is written to the
  // note below.
  const std::unique_ptr<CKRVItemComposite> pictureValue = EmptyComposite();
  CompositeRecordList& picture = pictureValue->GetRecords();
  auto insertAt = collected.end();
  PictureSource source;
  uint16_t wide = 0, high = 0;
  // Tells the copy whether the picture already sits in an open block. The test against begin()
  // comes first because the first record has no predecessor.
  bool insideBlock = *parts.position != parts.records->begin() &&
                     (*std::prev(*parts.position))->GetKind() == CD_KIND_BEGIN;
  CopyGraphicRecords(this, *parts.records, parts.position, collected, &insertAt, &source.format, &wide, &high,
                     &source.reference, &insideBlock);
  source.imagesWide = wide;
  source.imagesHigh = high;
  // Has to come before the sizes and properties: WriteSizes looks at the picture's records alone,
  // and WriteProperties at what remains in collected.
  SplitPicture(collected, picture);
  // May turn the format into a metafile, so the format name must not be written before this.
  WriteSizes(note, picture, &source.format);
  const uint8_t graphicFlags =
      picture.empty() ? 0 : RecordFixedPart(RecordSpan(*picture.front()), ODS_GRAPHIC).Byte(GRAPHIC_FLAGS);
  WriteProperties(note, collected, graphicFlags, xref);
  // A failure here skips the layout, the image map with its hotspot documents, and the second
  // save; the note is still closed.
  KRVSTATUS status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
  if (status == 0) {
    WriteLayout(note, sequence, parts, xref, name);
    WriteImageMap(note, parts);
    WriteSource(note, source, xref);
    WriteText(note, "fgraImageFormat", FormatNameOf(source.format));
    // For a formula the picture is computed, so no records are stored. Otherwise the old value is
    // deleted first, so that "fgraImage" is not held twice.
    if (!(source.format & FORMAT_FORMULA)) {
      DeleteItemAll(note, "fgraImage");
      pictureValue->WriteToNote(note, "fgraImage", 0);
    }
    // Comes after the properties, the button action and the source, which feed formulas and links
    // into xref; written earlier, it would miss their entries.
    WriteFieldCrossReference(*xref, note);
    WriteHeaderFields(note, false);
    WriteParentRef(note, 0);
    WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
    status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, originator);
  }
  NoteClose(note);
  return status;
}
