// Field encodings shared by the player records, beside the archive's own
// 32-bit values, texts and int sets.
#pragma once

#include <cstdint>
#include <set>

class CSMArchive;

// The low 16 bits, most significant byte first; read back sign-extended.
void SerializeInt16(CSMArchive& archive, int32_t& value);
// The low 8 bits; read back sign-extended.
void SerializeInt8(CSMArchive& archive, int32_t& value);
// One byte, 1 or 0; only a 1 reads back as true.
void SerializeBool(CSMArchive& archive, bool& value);
// A 16-bit count, then each value in ascending order as 16 bits. Reading
// empties the set first; a negative count marks the stream corrupt.
void SerializeIdSet(CSMArchive& archive, std::set<int32_t>& values);
