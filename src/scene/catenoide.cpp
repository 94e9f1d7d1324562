// The catenoid membrane element: life cycle, stream record, references and DES text.

#include "scene/catenoide.h"

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/element_rig_outils.h"

// Sets up the membrane element and gives access to the names of the elements it hangs on.
// Construction first installs a default block, replaces it with the caller's block if there is
// one, then derives the working values the mesh depends on. Changed block dimensions therefore
// reach the mesh only after InitCommune has run again. The reference getters and setters share one
// numbering, so their null and range handling must stay in step.
t_Catenoide::t_Catenoide() : t_Catenoide(std::make_unique<t_pCatenoide>()) {}

t_Catenoide::t_Catenoide(std::unique_ptr<t_pCatenoide> p_pCatenoide) {
  t_Catenoide::InitDefaults();
  // A null argument keeps the default block made by InitDefaults, so pCatenoide can be
  // dereferenced from here on.
  if (p_pCatenoide) pCatenoide = std::move(p_pCatenoide);
  InitCommune();
}

t_Catenoide::~t_Catenoide() = default;

void t_Catenoide::InitDefaults() {
  t_3dFilaire::InitDefaults();
  pCatenoide = std::make_unique<t_pCatenoide>();
  f_polygoneContour.vider();
  f_genreElt = CATENOIDE;
  f_genre = "CATENOIDE";
  f_positionnementGlobal = true;
}

void t_Catenoide::InitCommune() {
  f_genreElt = CATENOIDE;
  f_genre = "CATENOIDE";
  f_positionnementGlobal = true;
  ReInitFromParams(true);
  MatriceTransformation44(pCatenoide->angles, pCatenoide->posi, 1, f_position);
  f_centre_local = {0, 0, 0};
  f_rayon_Englobant = 0;
  t_pCatenoide& p = *pCatenoide;
  // With debV 0, Rsommet 2 and a 5 this gives 2 - 5 = -3; the mesh then gets its ring radius as a
  // * cosh(0) - 3 = 2.
  p.translav = p.Rsommet - (1 - p.debV) * p.a;
  // Any working count loaded with the block is replaced here. A zero nLong stays zero, which makes
  // the mesh take its meridians from the seam angles.
  p.nPtsU = p.nLong;
  p.nPtsV = p.NLarg;
  p.SurfaceDev = 0;
  p.SurfaceExpo = 0;
  p.ResultChar = 0;
}

void t_Catenoide::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*pCatenoide, [&](const std::string& l) { p_liste.Add(l); });
  pCatenoide->LignesDES(p_liste);
}

void t_Catenoide::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                          bool p_onlyIfVisible,
                                          TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  auto ajouter = [&](const std::string& p_nom) {
    p_liste_refs.Add(p_nom);
    // The companion list receives the membrane's own name once per reference, so both lists grow
    // together.
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(pCatenoide->nom);
  };
  ajouter(pCatenoide->SommetRef);
  // A null segment still adds an empty name. Without it, later segments would move down one index
  // and the setters would rename the wrong one.
  for (const auto& segment : pCatenoide->LstInputContour->Items())
    ajouter(segment ? segment->NomAncra : std::string());
}

void t_Catenoide::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                 bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  p_liste_refsInternes.Add(pCatenoide->SommetRefInterne);
  for (const auto& segment : pCatenoide->LstInputContour->Items())
    p_liste_refsInternes.Add(segment ? segment->NomAncraInterne : std::string());
}

void t_Catenoide::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
  if (p_indice == 0) {
    pCatenoide->SommetRef = p_nouveauNom;
    return;
  }
  t_listeCourbeProSpli& contour = *pCatenoide->LstInputContour;
  // Index 2 reaches item 1; an index outside 1 to Count() is ignored.
  if (p_indice < 1 || p_indice > contour.Count()) return;
  if (auto& segment = contour.Items()[size_t(p_indice - 1)]) segment->NomAncra = p_nouveauNom;
}

void t_Catenoide::SetNomRefInterneElementDependant(int32_t p_indice,
                                                   const std::string& p_nouveauNom) {
  if (p_indice == 0) {
    pCatenoide->SommetRefInterne = p_nouveauNom;
    return;
  }
  t_listeCourbeProSpli& contour = *pCatenoide->LstInputContour;
  if (p_indice < 1 || p_indice > contour.Count()) return;
  // A null segment is left alone, as in the element name setter, so both setters accept the same
  // indices.
  if (auto& segment = contour.Items()[size_t(p_indice - 1)])
    segment->NomAncraInterne = p_nouveauNom;
}
