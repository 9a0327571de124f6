// The compact binary form of a data set, the one the program loads.
//
// Every number is little-endian. The file is:
//   magic      8 bytes "PNDLXDAT"
//   version    u32 (kBinaryVersion)
//   totalSize  u32, the size of the whole file including the checksum
//   counts     7 x u32: station slots, course slots, stop records (record 0
//              included), text pool rows, station names, hut names, edges
//   stations   3 u16 words a slot
//   courses    4 u16 words a slot
//   stops      the 7 static u16 words of each record
//   text pool  256 bytes a row, as stored (byte 0 = count, Windows-1252)
//   names      station names, then hut names: u16 byte length + UTF-8 bytes
//   edges      the 6 static u16 words of each edge
//   crc32      u32, CRC-32 (IEEE 802.3) of every byte before it
// Work words are not stored; they load as 0.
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
inline constexpr std::uint32_t kBinaryVersion = 1;
inline constexpr std::size_t kBinaryHeaderBytes = 8 + 4 + 4 + 7 * 4;
// No valid data set comes near this; it bounds what a loader reads into memory.
inline constexpr std::uintmax_t kMaxBinaryBytes = 64u * 1024u * 1024u;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Throws DataError when a table exceeds the 16-bit numbering or a name is
// longer than 65535 bytes.
std::vector<std::uint8_t> EncodeBinary(const Dataset& d);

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
