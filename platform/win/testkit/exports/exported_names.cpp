// Reads an ELF64 shared library's dynamic symbol table; every offset is checked against the
// file's size.
#include "exported_names.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace win::testkit {

namespace {

// A symbol with the section index SHN_UNDEF is one the library needs from elsewhere, so it is not
// counted as an export.
bool Exported(const Elf64_Sym& symbol) {
  const int binding = ELF64_ST_BIND(symbol.st_info);
  return symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) != STT_NOTYPE &&
         (binding == STB_GLOBAL || binding == STB_WEAK);
}

}  // namespace

std::set<std::string> ExportedNames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::set<std::string> names;
  // Subtracts instead of adding, because offset + size could wrap around for huge values. In a
  // file of 100 bytes, offset 90 with size 20 fails, as 20 is more than the 10 left.
  auto fits = [&](uint64_t offset, uint64_t size) { return offset <= bytes.size() && size <= bytes.size() - offset; };
  Elf64_Ehdr header;
  if (!fits(0, sizeof header)) return names;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!fits(header.e_shoff, sizeof(Elf64_Shdr) * header.e_shnum)) return names;
  std::memcpy(sections.data(), bytes.data() + header.e_shoff, sizeof(Elf64_Shdr) * header.e_shnum);
  for (const Elf64_Shdr& table : sections) {
    // For a dynamic symbol table, sh_link is the index of the section that holds its names.
    if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[table.sh_link];
    if (!fits(table.sh_offset, table.sh_size) || !fits(strings.sh_offset, strings.sh_size)) return {};
    for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, bytes.data() + table.sh_offset + at, sizeof symbol);
      if (!Exported(symbol) || symbol.st_name >= strings.sh_size) continue;
      const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
      // The length is bounded by the rest of the string table, in case the last name has no
      // terminator: at st_name 90 of 100 bytes, at most 10 are read.
      names.emplace(name, strnlen(name, strings.sh_size - symbol.st_name));
    }
  }
  return names;
}

}  // namespace win::testkit
