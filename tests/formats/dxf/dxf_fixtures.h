#pragma once
// Small helpers for the DXF tests: the lines of a written file, and drawings written
// as code / value pairs.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "formats/dxf/rw_dxf2005.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace dxftest {

using Lines = std::vector<std::string>;

using testsupport::FileLines;

inline Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

using Pairs = std::vector<std::pair<int, std::string>>;

// Code lines right-aligned in three characters, as drawing programs write them.
inline TStringList DxfLines(const Pairs& pairs) {
  TStringList list;
  for (const auto& [code, value] : pairs) {
    std::string c = std::to_string(code);
    list.Add(std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c);
    list.Add(value);
  }
  return list;
}

// An ENTITIES section holding the pairs, then EOF.
inline Pairs Entities(const Pairs& body) {
  Pairs all{{0, "SECTION"}, {2, "ENTITIES"}};
  all.insert(all.end(), body.begin(), body.end());
  all.push_back({0, "ENDSEC"});
  all.push_back({0, "EOF"});
  return all;
}

inline void Read(t_fichierDxf2005& drawing, const Pairs& pairs) {
  const TStringList lines = DxfLines(pairs);
  ASSERT_TRUE(drawing.LireDXFFromStringList(&lines));
}

inline t_blocDxf2005& DefaultBlock(const t_fichierDxf2005& drawing) {
  return *drawing.f_listeBloc.get_instanceBloc(0)->f_bloc;
}

}  // namespace dxftest
