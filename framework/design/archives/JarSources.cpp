// Source archives extracted to a temporary file and read entry by entry; every size the
// archive declares is checked before a buffer is made for it.
#include "design/archives/JarSources.h"

#include <minizip/unzip.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/handles/TempFileGuard.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "design/archives/UnicodeEscapes.h"
#include "fileapi.h"
#include "rivov/attach.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "win/text.h"

namespace {

// Attachment names of source archives (compared over their own length).
constexpr const char* kArchivePrefixes[] = {"%%source%%.jar", "%%webserviceresource%%.jar"};
constexpr char16_t kTempPrefix[] = u"jar";
constexpr uint32_t kEntryNameMax = 1024;
constexpr uint16_t kFileObjectNameLengthOffset = 6;

// The attached file name of a "$FILE" value (type word, file object, name).
std::string AttachmentName(DHANDLE value, uint32_t length) {
  const uint32_t fixed = OdsLength(ODS_FILE_OBJECT);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  std::string name;
  if (bytes && length >= 2 + fixed) {
    const uint8_t* object = bytes + 2;
    const uint16_t nameLength = static_cast<uint16_t>(object[kFileObjectNameLengthOffset] |
                                                      object[kFileObjectNameLengthOffset + 1] << 8);
    if (2 + fixed + nameLength <= length) name.assign(reinterpret_cast<const char*>(object + fixed), nameLength);
  }
  MemUnlock(value);
  return name;
}

bool IsSourceArchive(const std::string& name) {
  for (const char* prefix : kArchivePrefixes) {
    if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
  }
  return false;
}

std::string ToLmbcs(const void* utf8, uint32_t length) {
  std::vector<uint8_t> lmbcs;
  TranslateText(utf8, length, TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  return std::string(lmbcs.begin(), lmbcs.end());
}

// The entry's text: decoded when it holds a Unicode escape before its last two bytes; as read
// when it holds none or the decoding fails.
CKRVString SourceText(const std::string& text) {
  const size_t escape = text.find("\\u");
  if (escape == std::string::npos || escape + 2 >= text.size()) return CKRVString(text.c_str());
  const int32_t length = static_cast<int32_t>(text.size());
  const uint32_t size = DecodeUnicodeEscapes(text.c_str(), length, nullptr, 0);
  std::u16string units(size / 2, u'\0');
  const uint32_t written =
      DecodeUnicodeEscapes(text.c_str(), length, reinterpret_cast<uint8_t*>(units.data()), size);
  if (written == 0) return CKRVString(text.c_str());
  units.resize(written / 2);
  return FromWideString(units);
}

// The current entry's bytes, exactly its declared size; false when it cannot be read whole.
bool ReadEntry(unzFile archive, uint64_t size, std::string* text) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  std::vector<char> bytes(size + 1, '\0');
  uint64_t total = 0;
  int read = 0;
  while (total < size && (read = unzReadCurrentFile(archive, bytes.data() + total,
                                                    static_cast<unsigned>(size - total))) > 0)
    total += static_cast<uint64_t>(read);
  const bool whole = total == size && unzCloseCurrentFile(archive) == UNZ_OK;
  if (!whole) unzCloseCurrentFile(archive);
  text->assign(bytes.data());  // up to the first NUL
  return whole;
}

void ReadArchive(const std::string& path, const SourceEntryHandler& add) {
  unzFile archive = unzOpen64(path.c_str());
  if (!archive) return;
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(archive, &info) == UNZ_OK && unzGoToFirstFile(archive) == UNZ_OK) {
    for (uint64_t i = 0; i < info.number_entry; ++i) {
      unz_file_info64 entry{};
      char name[kEntryNameMax + 1] = {};
      if (unzGetCurrentFileInfo64(archive, &entry, name, kEntryNameMax, nullptr, 0, nullptr, 0) != UNZ_OK ||
          entry.uncompressed_size < 1)
        break;
      if (entry.uncompressed_size <= JAR_ENTRY_MAX) {
        std::string text;
        if (!ReadEntry(archive, entry.uncompressed_size, &text)) break;
        const std::string entryName = ToLmbcs(name, static_cast<uint32_t>(std::strlen(name)));
        add(CKRVString(entryName.c_str()), SourceText(text));
      }
      if (i + 1 < info.number_entry && unzGoToNextFile(archive) != UNZ_OK) break;
    }
  }
  unzClose(archive);
}

// Extracts one attachment to a temporary file and reads it; false when no temporary name
// can be made (which ends the extraction).
bool ReadAttachment(NOTEHANDLE note, BLOCKID item, const SourceEntryHandler& add) {
  char16_t directory[MAX_PATH] = {}, temporary[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, directory) == 0 || GetTempFileNameW(directory, kTempPrefix, 0, temporary) == 0)
    return false;
  TempFileGuard guard;
  guard.fileName = win::NativePath(temporary);
  guard.created = true;
  if (AttachmentExtractToFile(note, item, guard.fileName.c_str()) == NOERROR) ReadArchive(guard.fileName, add);
  return true;
}

}  // namespace

bool SourceNameLess::operator()(const CKRVString& left, const CKRVString& right) const {
  return CompareText(left.GetText(), static_cast<uint32_t>(left.GetLength()), right.GetText(),
                     static_cast<uint32_t>(right.GetLength()), COMPARE_TEXT_NOCASE) < 0;
}

KRVSTATUS ReadJarSources(NOTEHANDLE note, const SourceEntryHandler& add) {
  BLOCKID item{};
  uint16_t dataType = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  const uint16_t nameLength = static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME));
  if (ItemInfo(note, ATTACH_ITEM_NAME, nameLength, &item, &dataType, &value, &length)) return 0;
  for (;;) {
    if (IsSourceArchive(AttachmentName(value, length)) && !ReadAttachment(note, item, add)) return 0;
    if (ItemInfoNext(note, item, ATTACH_ITEM_NAME, nameLength, &item, &dataType, &value, &length)) return 0;
  }
}

KRVSTATUS ExtractJarFromNote(NOTEHANDLE note, SourceMap* sources) {
  return ReadJarSources(note,
                        [sources](const CKRVString& name, const CKRVString& text) { sources->emplace(name, text); });
}
