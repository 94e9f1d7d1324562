#pragma once
// A window message the 3D view hands on to the main window unchanged: for now the list of
// files dropped on it.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t WM_DROPFILES = 0x0233;

struct TMessage {
  uint32_t Msg = 0;
  std::vector<std::string> fichiers;  // WM_DROPFILES: the dropped files, in order
  int64_t Result = 0;
};
