// The compact binary form of a data set, the one the program loads.
//
// Every number is little-endian. The file is:
//   magic      8 bytes "PNDLXDAT"
//   version    u32: 1 or 2
//   totalSize  u32, the size of the whole file including the checksum
//   counts     7 x u32: station slots, course slots, stop records (record 0
//              included), text pool rows, station names, hut names, edges
//   (version 2 only)
//   hutBase    u32, the node number of hut 0
//   info       display name, then validity text: u16 byte length + UTF-8 bytes
//   (both versions; N is a table number: u16 in version 1, u32 in version 2,
//    and the version-1 word 0xFFFF stands for the 32-bit "none")
//   stations   firstDeparture N, nameIndex N, stationOfName N
//   courses    firstStop N, textLength u16, textRow N, textStart u16
//   stops      course N, station N, arrival u16, departure u16,
//              nextDeparture N, prevDeparture N, daily u16
//   text pool  256 bytes a row, as stored (byte 0 = count, Windows-1252)
//   names      station names, then hut names: u16 byte length + UTF-8 bytes
//   edges      from N, to N, distance u16, descent u16, ascent u16, firstEdgeOfHut N
//   (version 2 only)
//   calendar   firstDay u32 (days since 1970-01-01, two's complement),
//              dayCount u32 (0 = none), then for every course slot
//              ceil(dayCount / 8) bytes, bit d % 8 of byte d / 8 = runs on day d
//   (version 2, only when the data set has geometry; see geometry.hpp)
//   geometry   "GEOM", then counts u32: station sites, hut sites, walk paths,
//              points; station sites lat i32, lon i32 (1e-7 degrees,
//              INT32_MIN = unknown); hut sites lat, lon, height i16 (metres,
//              -32768 = unknown), kind u8; walk paths firstPoint u32, grade u8;
//              points lat, lon, height, parent u32
//   (version 2 only, after the geometry, each optional, in any order, each at
//   most once)
//   sections   tag 4 ASCII bytes, u32 byte length of the content, the content:
//     "MEMB"   the members of joined stations (station_members.hpp): u32 count
//              of joined stations; per station: station N, u16 member count,
//              member names (u16 byte length + UTF-8), members x members
//              change minutes u16 (row = arrival member); then per stop
//              record (record 0 included) arrival member u16, departure
//              member u16
//     "FEED"   the feeds the set was imported from: u32 count (1 to 255);
//              per feed name, validity, source (u16 byte length + UTF-8 each)
//   crc32      u32, CRC-32 (IEEE 802.3) of every byte before it
//
// A data set is written as version 1 whenever it fits it: every count within
// the 16-bit numbering, hut nodes from 7000, no description, no calendar and
// no geometry and no joined stations. A version-2 set without geometry and
// without joined stations has the bytes it always had.
// The built-in data set is such a set, and its file is the same as ever.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

inline constexpr std::array<std::uint8_t, 8> kBinaryMagic = {'P', 'N', 'D', 'L',
                                                             'X', 'D', 'A', 'T'};
inline constexpr std::uint32_t kBinaryVersion = 2;  // the newest version this program reads
inline constexpr std::size_t kBinaryHeaderBytes = 8 + 4 + 4 + 7 * 4;  // up to the counts
// A national timetable of a day takes about 100 MB; this bounds what a loader
// reads into memory.
inline constexpr std::uintmax_t kMaxBinaryBytes = 1024u * 1024u * 1024u;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Version 1 when the data set fits it, else version 2. Throws DataError when a
// table exceeds the numbering or a name is longer than 65535 bytes.
std::vector<std::uint8_t> EncodeBinary(const Dataset& d);
bool FitsVersion1(const Dataset& d);

// Decodes and then runs CheckDataset: a file that is truncated, corrupted or
// inconsistent is refused with a DataError that starts with `sourceName` and
// says what is wrong. Never reads outside `bytes`.
Dataset DecodeBinary(std::span<const std::uint8_t> bytes, std::string_view sourceName);

// The same without the structural check: for tools that inspect or repair a
// data set. Searches must not run on its result before CheckDataset passes.
Dataset DecodeBinaryUnchecked(std::span<const std::uint8_t> bytes, std::string_view sourceName);

// A binary file, or a folder in the text form; checked like DecodeBinary.
Dataset LoadDatasetFile(const std::filesystem::path& path);

// The same without the structural check (see DecodeBinaryUnchecked).
Dataset LoadDatasetFileUnchecked(const std::filesystem::path& path);

// Throws DataError naming `sourceName` and the first failures when
// CheckDataset finds any.
void RequireValidDataset(const Dataset& d, std::string_view sourceName);

}  // namespace pendlix
