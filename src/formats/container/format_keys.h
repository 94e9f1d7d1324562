#pragma once
// The cipher key pairs of the enciphered formats, as the settings hold them (their
// defaults before the settings are loaded), and the stream cipher under a pair. The
// cipher only scrambles the format: readers still check every value they decode.

#include <string>

class TStream;

struct t_paireCles {
  std::string keyXOR;  // UTF-8 text; the low byte of each UTF-16 unit counts
  std::string key;     // UTF-8 text, used as its Windows-1252 bytes
};

// Design-file container sections.
t_paireCles ClesConteneur();
// DES streams; the production-details file shares the pair.
t_paireCles ClesDES();
t_paireCles ClesProductionDetails();
// Viewer project file.
t_paireCles ClesProjet();
// Material map file.
t_paireCles ClesMaterialMap();

// The bytes from the stream's position to its end, in place; the position ends at the end.
void ChiffrerStream(const t_paireCles& p_cles, TStream& p_stream);
void DechiffrerStream(const t_paireCles& p_cles, TStream& p_stream);
