// The framework's own table of on-disk lengths for structure types above 471. Stored records
// depend on every value: each is the length of a fixed part that the rewriters copy raw.
#include "richtext/buffer/OdsLengths.h"

#include <array>
#include <mutex>

#include "rivov/ods.h"

namespace {

// Gives the stored length of a structure type, from the platform up to ODS_LAST_PLATFORM_TYPE and
// from a local table above it. The listed pairs are spread once into an array indexed by type, so
// a lookup is a range check and one read. Callers need no set-up call, because a lookup in the own
// table runs the one-time fill first.
struct OwnLength {
  uint16_t type;
  uint16_t length;
};

constexpr OwnLength kOwnLengths[] = {
    {482, 12},  {492, 6},   {493, 6},   {502, 8},   {503, 36},  {504, 66},  {508, 8},   {513, 58},
    {515, 24},  {516, 52},  {517, 6},   {518, 8},   {541, 10},  {551, 82},  {552, 76},  {554, 16},
    {555, 6},   {556, 8},   {557, 20},  {559, 10},  {560, 16},  {561, 12},  {562, 18},  {564, 8},
    {565, 8},   {566, 12},  {577, 6},   {578, 6},   {579, 4},   {580, 4},   {581, 14},  {582, 4},
    {583, 140}, {610, 14},  {611, 62},  {615, 32},  {620, 270}, {621, 46},  {622, 42},  {623, 10},
    {625, 4},   {626, 24},  {627, 50},  {628, 36},  {629, 12},  {630, 24},  {631, 26},  {632, 34},
    {633, 30},  {634, 16},  {635, 8},   {636, 36},  {637, 32},  {638, 4},   {640, 44},  {645, 8},
    {646, 58},  {672, 80},  {674, 116}, {690, 6},   {695, 18},  {701, 74},  {702, 72},  {703, 4},
    {705, 28},  {706, 10},  {707, 66},  {708, 26},  {709, 68},  {710, 108}, {719, 108}, {722, 42},
    {728, 28},  {742, 14},  {744, 12},  {756, 26},  {765, 6},   {766, 6},   {767, 28},  {808, 18},
    {809, 72},  {810, 90},  {816, 64},  {818, 158}, {822, 44},  {833, 156}, {834, 10},  {835, 24},
    {836, 18},  {847, 16},  {848, 28},  {849, 62},  {857, 48},  {909, 16},  {912, 32},  {913, 8},
    {914, 28},  {915, 30},  {916, 52},  {917, 60},  {918, 84},  {934, 30},  {935, 66},  {1031, 32},
    {1032, 32}, {1033, 16},
};

// Must be the highest type in kOwnLengths: it sizes the array, and the fill indexes by type
// unchecked, so a larger entry would write past the end.
constexpr uint16_t kLastOwnType = 1033;
std::array<uint16_t, kLastOwnType + 1> g_ownLengths;
std::once_flag g_filled;

void FillOwnLengths() {
  for (const OwnLength& entry : kOwnLengths) g_ownLengths[entry.type] = entry.length;
}

}  // namespace

void InitOdsLengthTable() { std::call_once(g_filled, FillOwnLengths); }

uint16_t OwnOdsLength(uint16_t type) {
  InitOdsLengthTable();
  // Type 502 gives 8; 505 is in range but unlisted, so its slot still holds the 0 of static
  // initialization; 1034 is stopped before indexing.
  return type > ODS_LAST_PLATFORM_TYPE && type <= kLastOwnType ? g_ownLengths[type] : 0;
}

uint16_t OdsStructureLength(uint16_t type) {
  return type <= ODS_LAST_PLATFORM_TYPE ? OdsLength(type) : OwnOdsLength(type);
}
