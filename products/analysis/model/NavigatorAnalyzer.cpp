// The navigator analyzer: the "CNAV00" document with the navigator's names, comment and
// settings, one code-part document per hotspot below "Hotspots", and the background picture
// copied from the layout's picture records.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemComposite.h"
#include "helpers/TitleAliases.h"
#include "model/CodePart.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/FormulaText.h"
#include "render/editors/PictureEditors.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/records/ViewMapRecordLayout.h"
#include "rivov/item.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// The document of a navigator.
constexpr ElementIdentity kNavigator = {4, "CNAV00", 144};

// Record signatures of the navigator items (the platform's): the settings record first in
// $ViewMapDataset, hotspot actions and picture objects in $ViewMapLayout.
enum : uint16_t { KIND_SETTINGS = 0xFF57, KIND_ACTION = 0xFFBA, KIND_PICTURE_OBJECT = 0x00B0 };
// The picture object's flags byte (memory form of its structure) and its bit for a picture
// that is no background.
enum : uint16_t { PICTURE_FLAGS = 18 };
constexpr uint8_t kNotBackground = 0x04;
// The settings' option bits (its flags byte) and their keywords, then auto-adjust.
struct OptionBit {
  uint8_t bit;
  const char* keyword;
};
constexpr OptionBit kSettingsOptions[] = {{0x01, "Show_Grid"}, {0x02, "Snap_Grid"}, {0x04, "SaveImagemap"}};

// The records of a picture's data that start a picture (one of them must follow its object).
bool StartsPicture(uint16_t kind) { return kind == 0x95 || kind == 0x9D || kind == 0x9F; }
// The graphic record put before the copies (its structure in memory form, zero but its
// header and version byte).
enum : uint16_t { GRAPHIC_LENGTH_AT = 2, GRAPHIC_VERSION_AT = 24 };

uint16_t KindOf(const CKRVCDRecord& record) { return static_cast<uint16_t>(record.GetKind()); }

CKRVString AsText(const uint8_t* bytes, uint16_t length) {
  if (!bytes) return CKRVString();
  return CKRVString(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), length));
}

// The part of `length` bytes after the fixed part; empty when it runs past the record.
std::span<const uint8_t> VariablePart(RecordFixedPart& part, uint16_t length) {
  const uint8_t* bytes = nullptr;
  if (!part.IsRead() || length == 0 || !part.Cursor().Take(length, &bytes)) return {};
  return {bytes, length};
}

void WriteSettings(NOTEHANDLE note, const CKRVCDRecord& settings) {
  RecordFixedPart part(RecordSpan(settings), ODS_VIEWMAP_DATASET);
  const std::span<const uint8_t> view = VariablePart(part, part.Word(VIEWMAP_DATASET_VIEW_NAME_LENGTH));
  WriteTextListItem(note, "fnavView", AsText(view.data(), static_cast<uint16_t>(view.size())));
  std::vector<CKRVString> options;
  for (const OptionBit& option : kSettingsOptions)
    if (part.Byte(VIEWMAP_DATASET_FLAGS) & option.bit) options.emplace_back(option.keyword);
  if (part.Word(VIEWMAP_DATASET_AUTO_ADJUST) != 0) options.emplace_back("Auto_Adjust");
  WriteTextListFromList(note, "fnavOptions", options);
  ItemSetNumber(note, "fnavGrid", part.Word(VIEWMAP_DATASET_GRID_SIZE));
  char color[8];
  std::snprintf(color, sizeof color, "%u", part.Word(VIEWMAP_DATASET_BACKGROUND));
  WriteTextListItem(note, "fnavColor", CKRVString(color));
}

// The hotspots sorted by what they run: scripts, formulas, then every other action.
struct Hotspots {
  std::vector<CodePart> scripts, formulas, others;
};

void SortHotspot(const CKRVCDRecord& record, Hotspots* hotspots) {
  RecordFixedPart part(RecordSpan(record), ODS_VIEWMAP_ACTION);
  const uint16_t type = part.Word(VIEWMAP_ACTION_TYPE);
  const std::span<const uint8_t> data = VariablePart(part, part.Word(VIEWMAP_ACTION_STRING_LENGTH));
  CodePart hotspot;
  hotspot.title = CKRVString("Hotspot");
  if (type == VIEWMAP_RUN_SCRIPT) {
    hotspot.kind = CODE_PART_SCRIPT;
    hotspot.text = AsText(data.data(), static_cast<uint16_t>(data.size()));
    hotspots->scripts.push_back(std::move(hotspot));
  } else if (type == VIEWMAP_RUN_FORMULA && !data.empty()) {
    hotspot.kind = CODE_PART_FORMULA;
    DecompileFormula(data.data(), static_cast<uint16_t>(data.size()), &hotspot.text);
    hotspot.code = data;
    hotspots->formulas.push_back(std::move(hotspot));
  } else {
    hotspot.kind = CODE_PART_NAVIGATOR_ACTION;
    hotspot.code = RecordSpan(record);
    hotspots->others.push_back(std::move(hotspot));
  }
}

// One code-part node and document per hotspot below the heading, numbered across the lists.
void AddHotspotNodes(CQORDNode* navigator, Hotspots& hotspots) {
  CKRVString heading;
  LoadMessageString(MSG_QORD_HOTSPOTS, &heading);
  CQORDNode* group = nullptr;
  int32_t number = 0;
  for (std::vector<CodePart>* list : {&hotspots.scripts, &hotspots.formulas, &hotspots.others}) {
    for (CodePart& hotspot : *list) {
      if (!group && (navigator->GetGroupNode(heading.GetText(), &group) != 0 || !group)) return;
      auto* node = static_cast<CQORDFormula*>(group->AddChild(std::make_unique<CQORDFormula>(navigator->GetContext())));
      node->Analyze(number++, std::move(hotspot), nullptr);
    }
  }
}

// The background's copied records, in item bytes; empty when no picture starts among them.
std::string BackgroundRecords(const CompositeRecordList& layout) {
  auto record = layout.begin();
  for (; record != layout.end(); ++record) {
    if (KindOf(**record) != KIND_PICTURE_OBJECT) continue;
    RecordFixedPart object(RecordSpan(**record), ODS_VIEWMAP_BITMAP);
    // An object too short for its flags is no background either.
    if (object.IsRead() && !(object.Byte(PICTURE_FLAGS) & kNotBackground)) break;
  }
  if (record == layout.end()) return {};
  std::string bytes{TYPE_COMPOSITE, 0};
  bool started = false;
  for (++record; record != layout.end() && IsPictureDataKind((*record)->GetKind()); ++record) {
    started = started || StartsPicture(KindOf(**record));
    bytes.append(reinterpret_cast<const char*>((*record)->GetData()), (*record)->GetLength());
    if (bytes.size() % 2) bytes.push_back('\0');
  }
  return started ? bytes : std::string();
}

// The background as a paragraph holding a graphic and the copied picture records.
void WriteBackground(NOTEHANDLE note, const CompositeRecordList& layout) {
  const std::string copies = BackgroundRecords(layout);
  if (copies.empty()) return;
  KRVSTATUS status = 0;
  CKRVItemComposite picture(copies.data(), static_cast<uint32_t>(copies.size()), &status);
  if (status != 0) return;
  std::vector<uint8_t> graphic(OdsLength(ODS_GRAPHIC), 0);
  if (graphic.size() <= GRAPHIC_VERSION_AT) return;
  WriteLittleWord(graphic.data(), CD_KIND_GRAPHIC);
  WriteLittleDword(graphic.data() + GRAPHIC_LENGTH_AT, static_cast<uint32_t>(graphic.size()));
  graphic[GRAPHIC_VERSION_AT] = 1;
  std::unique_ptr<CKRVCDRecord> record;
  CreateCDRecordFromParts(TYPE_COMPOSITE, CD_KIND_GRAPHIC, ODS_GRAPHIC, graphic.data(), &record, 0, nullptr);
  if (!record) return;
  picture.GetRecords().push_front(std::move(record));
  if (BuildImageComposite(&picture) != 0) return;
  DeleteItemAll(note, "fnavBgBitmap");
  picture.WriteToNote(note, "fnavBgBitmap", 0);
}

}  // namespace

int32_t CQORDNavigator::GetKind() const { return kNavigator.kind; }

KRVSTATUS CQORDNavigator::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kNavigator);
  WriteTitleAliasesAndComment(note, designNote, "fnav");
  KRVSTATUS status = 0;
  const CKRVItemComposite dataset(designNote, "$ViewMapDataset", &status);
  // A dataset item that holds no record has no settings.
  if (status == STATUS_ITEM_NOT_FOUND && HasItem(designNote, "$ViewMapDataset")) return MSG_ENTRY_NOT_FOUND;
  if (status != 0) return status;
  CKRVItemComposite layout(designNote, "$ViewMapLayout", &status);
  if (status != 0) return status;
  if (dataset.GetRecords().empty()) return MSG_ENTRY_NOT_FOUND;
  const CKRVCDRecord& settings = *dataset.GetRecords().front();
  if (KindOf(settings) != KIND_SETTINGS) return 0;
  WriteSettings(note, settings);
  Hotspots hotspots;
  for (const auto& record : layout.GetRecords())
    if (KindOf(*record) == KIND_ACTION) SortHotspot(*record, &hotspots);
  AddHotspotNodes(this, hotspots);
  WriteBackground(note, layout.GetRecords());
  return 0;
}
