// The segment stream: what a load takes in and refuses, how multi-segment sections are
// pieced together, written back and fed to the CRC, and the table-extension operations.
#include <gtest/gtest.h>


#include "data_dir.h"
#include "objectcode/module/ScriptModule.h"
#include "ModuleBytes.h"

namespace {

using namespace objectcode_test;

// Feeds hand-built segment streams to a module and checks the result from both sides: what loading
// accepts or refuses, and what the sections hold, write and feed to a CRC afterwards. The helpers
// make recognizable payloads, put a prefix in front or cut a stream short, and `StreamBuilder`
// joins the segments. The fixture holds no state of its own; each test makes its own modules and
// sections. Where a written stream is loaded again, a header segment has to come first, since a
// load without one is refused.
class SegmentStreamTest : public rivov::testkit::PlatformTest {};

// The step of 7 is odd, so the pattern runs through all 256 byte values before it repeats. Data
// taken from a wrong offset therefore rarely matches.
Bytes Filled(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// A header of varied bytes whose fix-up root (word 244) heads no chain.
Bytes VariedHeader(uint8_t seed) {
  Bytes header = Filled(300, seed);
  // With seed 1 the fill would leave 0xB4AD in this word, which would then stand as the start of a
  // chain.
  PutWord(header, 244, 0);
  return header;
}

Bytes WithPrefix(const Bytes& stream) {
  // The prefix is 14 bytes long, so the header segment behind it ends at 14 + 304 = 318.
  Bytes bytes{0x81, 0x02, 0x85, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  return bytes;
}

// Takes its bytes by value, so the caller's stream stays whole and can serve several cases.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST_F(SegmentStreamTest, LoadTakesOrRefusesTheStream) {
  // A header segment is 304 bytes: a type word, a length word and 300 bytes of payload. The next
  // segment thus starts at 304 and its payload at 308.
  const Bytes header = StreamBuilder().Header().Get();
  Bytes marked = Bytes(300);
  // The marker stands at the start of the payload, behind the 4-byte segment header, hence the
  // expected offset 4.
  std::copy_n("BOSL", 4, marked.begin());
  // The offset tells which part was refused. 304 is the start of the second segment, 306 its
  // length word and 308 its payload. A piece with 8 bytes of data takes 4 + 4 + 8 = 16 bytes, so a
  // piece following it is reported at 320. In the stream cut to 320 bytes, a 20-byte payload
  // beginning at 308 would have to reach 328.
  const struct {
    const char* name;
    Bytes value;
    ObjectCodeFault fault;
    uint32_t offset;
  } kCases[] = {
      {"299 bytes", Cut(header, 299), ObjectCodeFault::kValueTooShort, 0},
      {"303 bytes", Cut(header, 303), ObjectCodeFault::kValueTooShort, 0},
      {"304 bytes, a header only", header, ObjectCodeFault::kObjectCodeOk, 0},
      {"prefix and header cut", Cut(WithPrefix(header), 317), ObjectCodeFault::kValueTooShort, 0},
      {"one or two bytes after the last segment", StreamBuilder().Header().Raw({0, 0}).Get(),
       ObjectCodeFault::kObjectCodeOk, 0},
      {"types 8 and 13 passed over", StreamBuilder().Header().Segment(8, {1, 2}).Segment(13, {}).Get(),
       ObjectCodeFault::kObjectCodeOk, 0},
      {"type 6", StreamBuilder().Header().Segment(6, {1}).Get(), ObjectCodeFault::kUnknownSegmentType, 304},
      {"type 12", StreamBuilder().Header().Segment(12, {}).Get(), ObjectCodeFault::kUnknownSegmentType, 304},
      {"type 18", StreamBuilder().Header().Segment(18, {}).Get(), ObjectCodeFault::kUnknownSegmentType, 304},
      {"a second header", StreamBuilder().Header().Header().Get(), ObjectCodeFault::kSecondHeader, 304},
      {"the BOSL marker", StreamBuilder().Header(marked).Get(), ObjectCodeFault::kMarkedInvalid, 4},
      {"no header first", StreamBuilder().Piece(4, 0, Bytes(300)).Get(), ObjectCodeFault::kHeaderMissing, 0},
      {"a segment past the end", Cut(StreamBuilder().Header().Segment(2, Bytes(20)).Get(), 320),
       ObjectCodeFault::kOutOfBounds, 308},
      {"a segment header cut", StreamBuilder().Header().Raw({2, 0, 1}).Get(), ObjectCodeFault::kOutOfBounds, 306},
      {"a piece without its position", StreamBuilder().Header().Segment(3, {0, 0}).Get(),
       ObjectCodeFault::kOutOfBounds, 308},
      {"a first piece not at 0", StreamBuilder().Header().Piece(3, 8, Bytes(8)).Get(),
       ObjectCodeFault::kPieceOutOfPlace, 304},
      {"pieces out of order", StreamBuilder().Header().Piece(5, 0, Bytes(8)).Piece(5, 16, Bytes(8)).Get(),
       ObjectCodeFault::kPieceOutOfPlace, 320},
      {"a piece far beyond", StreamBuilder().Header().Piece(3, 0, Bytes(8)).Piece(3, 0xFFFF0000u, Bytes(8)).Get(),
       ObjectCodeFault::kPieceOutOfPlace, 320},
      {"byte code with a gap", StreamBuilder().Header().Piece(4, 0, Bytes(8)).Piece(4, 0x10000, Bytes(8)).Get(),
       ObjectCodeFault::kPieceOutOfPlace, 320},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new module for each case keeps the sections of one stream out of the next.
    CLSScriptModule module;
    const CObjectCodeStatus status = module.Load(c.value.data(), static_cast<uint32_t>(c.value.size()));
    EXPECT_EQ(status.GetFault(), c.fault) << status.Describe().GetText();
    // The offset counts only for a refusal; the 0 in the accepted rows is a filler and is not
    // compared.
    if (!status.IsOk()) EXPECT_EQ(status.GetOffset(), c.offset);
  }
}

TEST_F(SegmentStreamTest, PrefixIsKeptAndUnknownSectionsInOrder) {
  const Bytes value =
      WithPrefix(StreamBuilder().Header(VariedHeader(1)).Segment(11, {9}).Segment(2, {1, 2}).Segment(10, {}).Get());
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
  ASSERT_NE(module.GetPrefix(), nullptr);
  EXPECT_EQ(*module.GetPrefix(), Bytes(value.begin(), value.begin() + 14));
  EXPECT_EQ(module.GetHeaderData(), VariedHeader(1));
  // Three segments of types without a section of their own are kept in stream order, 11, 2, 10,
  // even the empty one. A writer can therefore put them back as they came.
  ASSERT_EQ(module.GetUnknownSections().size(), 3u);
  EXPECT_EQ(module.GetUnknownSections()[0]->GetType(), 11);
  EXPECT_EQ(module.GetUnknownSections()[1]->GetData(), (Bytes{1, 2}));
  EXPECT_EQ(module.GetUnknownSections()[2]->GetType(), 10);
  // The length covers the whole value, prefix included, and not just the segments.
  EXPECT_EQ(module.GetValueLength(), value.size());
  const Bytes plain = StreamBuilder().Header().Get();
  // Loading the same module again must drop what the first load left behind: this stream has
  // neither a prefix nor unknown sections.
  ASSERT_TRUE(module.Load(plain.data(), static_cast<uint32_t>(plain.size())).IsOk());
  EXPECT_EQ(module.GetPrefix(), nullptr);
  EXPECT_TRUE(module.GetUnknownSections().empty());
}

TEST_F(SegmentStreamTest, PiecesFormLogicalSegments) {
  // String-table pieces in windows 0 and 1 are two logical segments, the second at 65536.
  const Bytes first = Filled(8, 1), second = Filled(8, 50);
  const Bytes value = StreamBuilder().Header().Piece(3, 0, first).Piece(3, 0x10000, second).Get();
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
  const CStringTable& strings = module.GetStringTable();
  // The segment list holds the bytes really present, 8 and 8, while the length spans the gap
  // between the windows: 0x10000 + 8 = 0x10008.
  EXPECT_EQ(strings.GetSegments(), (std::vector<uint32_t>{8, 8}));
  ASSERT_EQ(strings.GetLength(), 0x10008);
  EXPECT_EQ(Bytes(strings.GetData().begin() + 0x10000, strings.GetData().end()), second);
  Bytes written;
  strings.Write(written);
  // Writing leaves out the gap, so the output equals the two pieces as they stood behind the
  // 304-byte header.
  EXPECT_EQ(written, Bytes(value.begin() + 304, value.end()));

  // Byte code written past the first window comes back as one logical segment.
  CByteCode code;
  // 70000 bytes go beyond 65536, where a string table would count a second logical segment.
  ASSERT_TRUE(code.SetData(Filled(70000, 3)));
  Bytes stream = StreamBuilder().Header().Get();
  // `Write` appends to the bytes already there, which is how the header stays in front of the byte
  // code.
  code.Write(stream);
  ASSERT_TRUE(module.Load(stream.data(), static_cast<uint32_t>(stream.size())).IsOk());
  EXPECT_EQ(module.GetByteCode().GetSegmentCount(), 1u);
  EXPECT_EQ(module.GetByteCode().GetData(), Filled(70000, 3));
}

TEST_F(SegmentStreamTest, WriteCutsPiecesOf4088WithTheirCursor) {
  CByteCode code;
  ASSERT_TRUE(code.SetData(Filled(10000, 5)));
  Bytes out;
  // 10000 bytes make two pieces of 4088 and one of 1824. Each adds 8 bytes, a type word, a length
  // word and a position dword, so 10024 bytes are written.
  EXPECT_EQ(code.Write(out), 10000u + 3 * 8);
  const struct {
    uint32_t at, size, cursor;
  } kChunks[] = {{0, 4088, 0}, {4096, 4088, 4088}, {8192, 1824, 8176}};
  // The length word counts the position dword but not the 4-byte segment header: 4088 + 4 = 4092.
  // The cursor is a position in the data, not in the output, so the second piece lies at 4096 but
  // carries 4088. Its first data byte is (5 + 4088 * 7) mod 256 = 205, while the first piece
  // starts with 5.
  for (const auto& chunk : kChunks) {
    EXPECT_EQ(ReadLittleWord(out.data() + chunk.at), 4);
    EXPECT_EQ(ReadLittleWord(out.data() + chunk.at + 2), chunk.size + 4);
    EXPECT_EQ(ReadLittleDword(out.data() + chunk.at + 4), chunk.cursor);
    EXPECT_EQ(out[chunk.at + 8], code.GetData()[chunk.cursor]);
  }
}

TEST_F(SegmentStreamTest, SetDataStartsANewWindowOnlyOutsideTheByteCode) {
  CStringTable strings;
  CByteCode code;
  // Both sections go through the same steps by way of their base class, so the differing results
  // below come from the sections themselves.
  for (CMultiSection* section : std::initializer_list<CMultiSection*>{&strings, &code}) {
    ASSERT_TRUE(section->SetData(Filled(65524, 1)));
    Bytes grown = section->GetData();
    grown.insert(grown.end(), 8, 0xEE);
    // `SetData` is given the complete contents, and only the part beyond the old length counts as
    // new.
    ASSERT_TRUE(section->SetData(grown));
    // A value shorter than what the section holds is refused, and the checks after the loop show
    // that the old contents remain.
    EXPECT_FALSE(section->SetData(Bytes(4)));
  }
  // The 8 new bytes would end at 65532, still inside the first window, yet the string table puts
  // them at 0x10000. The 12 bytes from 65524 up to there are zero and are left out of the total of
  // 65532.
  EXPECT_EQ(strings.GetSegments(), (std::vector<uint32_t>{65524, 8}));
  ASSERT_EQ(strings.GetLength(), 0x10008);
  EXPECT_EQ(Bytes(strings.GetData().begin() + 65524, strings.GetData().begin() + 0x10000), Bytes(12, 0));
  EXPECT_EQ(strings.GetData()[0x10000], 0xEE);
  EXPECT_EQ(strings.GetTotalLength(), 65532u);
  // Byte code simply grows its one segment, so here the length and the total are the same.
  EXPECT_EQ(code.GetSegments(), (std::vector<uint32_t>{65532}));
  EXPECT_EQ(code.GetLength(), 65532);
}

TEST_F(SegmentStreamTest, TableExtensionEntries) {
  CExtendedSymbolTable table;
  ASSERT_TRUE(table.SetData(Bytes(40)));
  // A value that fits in 16 bits is its own identifier and takes no slot, so the length stays at
  // 40.
  EXPECT_EQ(table.AddEntry(0x1234), 0x1234u);
  EXPECT_EQ(table.GetLength(), 40);
  // 0x12345 needs more than 16 bits and is stored in a new slot. The table held 40 / 4 = 10
  // entries, so the new index is 10.
  EXPECT_EQ(table.AddEntry(0x12345), 10u);
  EXPECT_EQ(table.GetEntry(10), 0x12345u);
  EXPECT_EQ(table.Translate(10), 0x12345u);
  // An index past the last slot is handed back unchanged.
  EXPECT_EQ(table.Translate(11), 11u);

  const struct {
    std::vector<uint32_t> indexes;
    bool found;
    uint32_t index;
  } kFinds[] = {{{2, 7}, true, 7}, {{1, 3}, true, 3}, {{6, 9}, true, 6}, {{}, false, 0}};
  // With the value in two slots, the index found is neither simply the first nor the last: 7 is
  // chosen over 2, but 6 over 9. In these rows it is the one nearer the middle of the 12 slots,
  // and callers that store the index depend on that choice.
  for (const auto& c : kFinds) {
    CJumpTable jumps;
    ASSERT_TRUE(jumps.SetData(Bytes(48)));
    for (uint32_t index : c.indexes) jumps.SetEntry(index, 0xABCDE);
    // 99 lies outside the 12 slots, so the last row shows that a failed search still writes 0.
    uint32_t index = 99;
    EXPECT_EQ(jumps.FindIndex(0xABCDE, &index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(SegmentStreamTest, UpdateCrcFeedsThePayloadOfEachKind) {
  const Bytes payload = VariedHeader(9), symbols = Filled(24, 5);
  const Bytes value = StreamBuilder()
                          .Header(payload)
                          .Segment(2, Filled(17, 2))
                          .Piece(3, 0, Filled(12, 3))
                          .Piece(3, 0x10000, Filled(8, 4))
                          .Piece(5, 0, symbols)
                          .Piece(7, 0, Filled(10, 6))
                          .Piece(17, 0, Filled(12, 7))
                          .Get();
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
  // Each part continues from the CRC of the part before it. The start value is not zero, so a
  // section that ignored the value passed in would be noticed.
  auto reference = [](std::initializer_list<Bytes> parts) {
    uint32_t crc = 0x12345678;
    for (const Bytes& part : parts) crc = ReferenceCrc(crc, part.data(), part.size());
    return crc;
  };
  // The rows refer to sections inside `module`, which has to stay alive and unchanged until the
  // loop is done. The expected values take in payload only: no segment headers, no position dwords
  // and, for the string table, not the gap between its windows.
  const struct {
    const char* name;
    const CSection& section;
    uint32_t expected;
  } kCases[] = {
      {"header", module.GetHeader(), reference({payload})},
      {"unknown", *module.GetUnknownSections()[0], reference({Filled(17, 2)})},
      {"string table, two windows", module.GetStringTable(), reference({Filled(12, 3), Filled(8, 4)})},
      {"symbol table without its first 4 bytes", module.GetSymbolTable(),
       reference({Bytes(symbols.begin() + 4, symbols.end())})},
      {"product macros", module.GetProductMacros(), reference({Filled(10, 6)})},
      {"line numbers", module.GetFunctionLineNumbers(), reference({Filled(12, 7)})},
      {"empty byte code", module.GetByteCode(), 0x12345678},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.section.UpdateCrc(0x12345678), c.expected) << c.name;
  CSymbolTable shortTable;
  // With just the 4 bytes that the symbol table leaves out, nothing is fed and the CRC comes back
  // as it was.
  ASSERT_TRUE(shortTable.SetData(Bytes{1, 2, 3, 4}));
  EXPECT_EQ(shortTable.UpdateCrc(7), 7u);
}

}  // namespace
