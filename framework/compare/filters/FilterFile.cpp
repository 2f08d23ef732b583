// The filter file "diffilter.ini": a "[CDFILTER]" section of record lines
// "type,signature,excluded,default", then an "[ITEMS]" section of "name flag" lines. Lines
// that give no complete entry are skipped; a line longer than 255 bytes is taken cut (at a
// whole character) and ends the reading.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compare/filters/BuiltinFilterTables.h"
#include "compare/filters/FilterSet.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "fileapi.h"
#include "rivov/environment.h"
#include "rivov/types.h"
#include "wchar16.h"

namespace {

// Data types in the order the file lists their record filters.
constexpr uint16_t WRITTEN_RECORD_TYPES[] = {TYPE_COMPOSITE, TYPE_ACTION, TYPE_VIEWMAP_DATASET, TYPE_QUERY};

// Size of the data-directory buffer; prefix of the temporary file written beside the file.
constexpr uint16_t DATA_DIR_BUFFER = 1024;
constexpr char16_t TEMP_FILE_PREFIX[] = u"dif";

std::u16string DataDirectory() {
  char directory[DATA_DIR_BUFFER] = {};
  DataDirGet(directory, sizeof directory);
  return ToWideString(CKRVString(directory));
}

std::u16string FilterFilePath() { return DataDirectory() + u"/" + ToWideString(CKRVString(FILTER_FILE_NAME)); }

// Reads decimal numbers separated by commas; false when fewer than `count` are there.
bool ReadNumbers(const char* line, long* numbers, int count) {
  const char* at = line;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && *at++ != ',') return false;
    char* end = nullptr;
    numbers[i] = std::strtol(at, &end, 10);
    if (end == at) return false;
    at = end;
  }
  return true;
}

// One line of the file into `line` (without its line end); false at the end of the file.
// `cut` tells that the line was longer than the file's lines may be.
bool ReadFileLine(FILE* file, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  int c = std::getc(file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    if (line.size() < FILTER_LINE_MAX_BYTES)
      line.push_back(static_cast<char>(c));
    else
      cut = true;
  }
  if (cut)
    line.resize(WholeCharBytes(line.data(), static_cast<uint32_t>(line.size()), NativeCharSetInfo()));
  else if (!line.empty() && line.back() == '\r')
    line.pop_back();
  line.resize(std::strlen(line.c_str()));
  return true;
}

void ReadFilterFile(FILE* file, FilterSet& set) {
  enum { BEFORE, RECORDS, ITEMS } state = BEFORE;
  std::string line;
  bool cut = false;
  while (ReadFileLine(file, line, cut)) {
    if (state == BEFORE) {
      if (line == FILTER_RECORD_SECTION) state = RECORDS;
    } else if (state == RECORDS) {
      if (line == FILTER_ITEM_SECTION)
        state = ITEMS;
      else
        ReadCDFilterLine(set, line.c_str());
    } else if (!line.empty()) {
      ReadItemFilterLine(set, line.c_str());
    }
    if (cut) break;
  }
}

bool WriteWholeFile(const std::u16string& path, const std::string& text) {
  FILE* file = win::_wfopen(path.c_str(), u"wt");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  return std::fclose(file) == 0 && written && flushed;
}

}  // namespace

bool ReadCDFilterLine(FilterSet& set, const char* line) {
  long numbers[4];
  if (!ReadNumbers(line, numbers, 4)) return false;
  RecordFilterList* list = set.RecordListFor(static_cast<uint16_t>(numbers[0]));
  if (!list || numbers[0] == TYPE_VIEWMAP_LAYOUT) return false;
  const auto signature = static_cast<uint16_t>(numbers[1]);
  const bool excluded = numbers[2] != 0, defaultExcluded = numbers[3] != 0;
  for (const auto& entry : *list) {
    if (entry->GetSignature() == signature) {
      entry->SetExcluded(excluded);
      entry->SetDefaultExcluded(defaultExcluded);
      return true;
    }
  }
  list->push_back(MakeUnrecognizedRecordFilter(signature, excluded, defaultExcluded));
  return true;
}

void ReadItemFilterLine(FilterSet& set, const char* line) {
  const char* start = line + std::strspn(line, " \t");
  const size_t nameBytes = std::strcspn(start, " \t");
  if (nameBytes == 0) return;
  const char* flagText = start + nameBytes;
  char* end = nullptr;
  const long flag = std::strtol(flagText, &end, 10);
  if (end == flagText || (flag != 0 && flag != 1)) return;
  set.SetItemFilter(CKRVString(start, nameBytes), flag != 0);
}

void LoadFilterSet(FilterSet& set) {
  set.ResetToDefaults();
  FILE* file = win::_wfopen(FilterFilePath().c_str(), u"rt");
  if (!file) return;
  ReadFilterFile(file, set);
  std::fclose(file);
}

std::string FilterFileText(const FilterSet& set) {
  std::string text = std::string(FILTER_RECORD_SECTION) + "\n";
  for (uint16_t dataType : WRITTEN_RECORD_TYPES)
    for (const auto& entry : *set.RecordListFor(dataType)) entry->WriteLine(text, dataType);
  text += std::string(FILTER_ITEM_SECTION) + "\n";
  for (const auto& entry : set.m_items) entry->WriteLine(text);
  return text;
}

bool SaveFilterSet(const FilterSet& set) {
  const std::u16string directory = DataDirectory();
  char16_t temporary[MAX_PATH] = {};
  if (GetTempFileNameW(directory.c_str(), TEMP_FILE_PREFIX, 0, temporary) == 0) return false;
  if (WriteWholeFile(temporary, FilterFileText(set)) &&
      MoveFileExW(temporary, FilterFilePath().c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileW(temporary);
  return false;
}
