#pragma once
// Stand-in for the SailSpec library until its classes come: the library record
// kept as the bytes a project file held, written back as they were. A library that never
// read a record writes the record of an empty library.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class TStream;

class t_ListeSailSpec {
public:
  t_ListeSailSpec() = default;
  t_ListeSailSpec(const t_ListeSailSpec&) = delete;
  t_ListeSailSpec& operator=(const t_ListeSailSpec&) = delete;

  // Forgets the record read.
  void Clear();
  // Keeps the record from the stream's position to its end (a stream holding one record).
  void LoadFromStream(TStream& p_stream);
  // The record read, unchanged; without one, an empty library's record at p_version with
  // the owner group number p_groupNumber.
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version, int32_t p_groupNumber,
                    const std::string& p_baseFolder, bool p_keepStored, t_ReelTypeEnum p_reelType) const;

  bool Lue() const { return f_lue; }
  const std::vector<uint8_t>& Octets() const { return f_octets; }

private:
  bool f_lue = false;
  std::vector<uint8_t> f_octets;
};
