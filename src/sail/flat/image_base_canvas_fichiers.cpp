// The canvas panel's file readers: the flat panel's reading, then the chains.

#include <algorithm>
#include <string>

#include "platform/text_basics.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/liste_dxf.h"

// The base reader runs first because LireFromTypePoint builds the chains from the typed points it
// leaves. Neither duplicate removal nor merging is asked for on this path.
void t_ImageBase_canvas::LireLaizeDelvar(TStream& p_fichier, int32_t p_mode, float& pv_angleDeg, float& pv_x,
                                         float& pv_y) {
  t_ImageBase::LireLaizeDelvar(p_fichier, p_mode, pv_angleDeg, pv_x, pv_y);
  LireFromTypePoint(false, false);
}

void t_ImageBase_canvas::lire_Laizes_ntv(TStream& p_fichier, int32_t p_nonLu, bool p_croix, bool& pv_vide,
                                         bool p_vectoriser, bool p_ajuster) {
  // The base gets false as its last argument; p_ajuster is used only below, by
  // VectoriserEcritures, once the chains exist.
  t_ImageBase::lire_Laizes_ntv(p_fichier, p_nonLu, p_croix, pv_vide, p_vectoriser, false);
  // pv_vide is set by the base call, so it can be tested only after it.
  if (pv_vide) initialiseLaize();
  else LireFromTypePoint(true, true);
  if (p_vectoriser) VectoriserEcritures(0, true, p_ajuster, -1, false);
}

void t_ImageBase_canvas::LireFic3DP(const std::string& p_nomFic) {
  t_ImageBase::LireFic3DP(p_nomFic);
  LireFromTypePoint(false, false);
}

void t_ImageBase_canvas::LireFicDXF(const std::string& p_nomFic, bool p_vectorizeText, int32_t p_loadingMode,
                                    bool p_IgnoreElementsLayer7, bool p_VectorizeTextUsingSimplifiedFont) {
  std::unique_ptr<t_liste_dxf> liste = LireFichierDXF(p_nomFic);
  if (p_IgnoreElementsLayer7) {
    auto& elements = liste->Items();
    // Layer names are trimmed before the comparison, so " 7 " is dropped too. This has to precede
    // extraire, which would otherwise turn these elements into chains.
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [](const std::unique_ptr<t_element_dxf>& e) { return Trim(e->layer) == "7"; }),
                   elements.end());
  }
  // Unlike the other readers, this one fills the outline, cuttings and tracings directly, without
  // going through typed points.
  liste->extraire(f_contour, f_decoupes_internes, f_traces_internes, 1, &f_liste_ecriture, p_loadingMode);
  liste.reset();
  if (p_vectorizeText) VectoriserEcritures(0, true, false, -1, p_VectorizeTextUsingSimplifiedFont);
  InitDessin();
}
