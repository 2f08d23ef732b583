// Reading (and first making) the field filter file.
#include "fields/FieldFilter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/string/WideText.h"
#include "records/LinkCheckLists.h"
#include "rivov/environment.h"
#include "wchar16.h"
#include "fileapi.h"

namespace {

// The data-directory buffer, and the line buffer: lines are read in pieces of up to 254
// characters, as the file has always been read.
constexpr uint16_t kDataDirBuffer = 1024;
constexpr int kLineBuffer = 255;

std::u16string FilterFilePath() {
  char directory[kDataDirBuffer] = {};
  DataDirGet(directory, sizeof directory);
  return ToWideString(CKRVString::Concat(CKRVString(directory), "\\")) + ToWideString(CKRVString(FIELD_FILTER_FILE));
}

// One piece of a line without its line end; false at the end of the file.
bool ReadPiece(FILE* file, char (&line)[kLineBuffer]) {
  if (!std::fgets(line, kLineBuffer, file)) return false;
  line[std::strcspn(line, "\r\n")] = '\0';
  return true;
}

void ReadFilter(FILE* file, FieldFilterList* filter) {
  char line[kLineBuffer];
  const size_t sectionLength = std::strlen(FIELD_FILTER_SECTION);
  bool inSection = false;
  while (ReadPiece(file, line)) {
    if (!inSection) {
      inSection = std::strncmp(line, FIELD_FILTER_SECTION, sectionLength) == 0;
      continue;
    }
    const CKRVString name = CKRVString(line).TrimLeft().TrimRight();
    if (!name.IsEmpty()) filter->push_back(name);
  }
}

void WriteFilter(const std::u16string& path, const FieldFilterList& filter) {
  FILE* file = win::_wfopen(path.c_str(), u"wt");
  if (!file) return;
  std::string text = std::string(FIELD_FILTER_SECTION) + "\n";
  for (const CKRVString& name : filter) text += std::string(name.GetText()) + "\n";
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

void LoadFieldFilter(FieldFilterList* filter) {
  filter->clear();
  const std::u16string path = FilterFilePath();
  if (FILE* file = win::_wfopen(path.c_str(), u"rt")) {
    ReadFilter(file, filter);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!failed) return;
    filter->clear();  // what a failed read gave is not the file's content
  }
  filter->emplace_back(FIELD_FILTER_DEFAULT);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) WriteFilter(path, *filter);
}

bool FieldFilterContains(const FieldFilterList& filter, const CKRVString& name) {
  for (const CKRVString& entry : filter)
    if (SameTextNoCase(entry, name)) return true;
  return false;
}
