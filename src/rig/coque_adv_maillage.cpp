// The advanced hull's mesh: one node per section point, one mesh line per section,
// facets between sections, triangulated end caps, and the induced anchorages.

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/UnitDelaunay.h"
#include "foundation/ke_rotations.h"
#include "platform/exceptions.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"
#include "rig/coque.h"
#include "rig/coque_adv.h"

namespace {

constexpr float kEpsSymetrieCoqueAdv = 0.001f;
// Caps thinner than this (smaller frame side, or area over the larger side squared)
// are left open: the mesher cannot triangulate a sliver.
constexpr float kFinesseMinCapotCoqueAdv = 0.001f;
constexpr float kAngleLissageCoqueAdvRad = 0.34906584f;  // 20°
constexpr const char* kIdentFichiersCapotCoqueAdv = "TempHAdv";

// The documents folder's "Trimora/Temp/", where the caps' mesher files go.
std::string dossierTravailCoqueAdv() {
  std::string dossier = DossierSpecial(CSIDL_PERSONAL);
  if (dossier.empty() || dossier.back() != '/') dossier += '/';
  return dossier + "Trimora/Temp/";
}

bool capotTriangulableCoqueAdv(t_polygone_2d& p_contour) {
  if (p_contour.Count() <= 3) return false;
  const t_cadre cadre = p_contour.Cadre(true);
  const float m = std::min(cadre.hauteur, cadre.largeur);
  const float M = std::max(cadre.hauteur, cadre.largeur);
  if (!(m > kFinesseMinCapotCoqueAdv)) return false;
  return std::fabs(p_contour.GetSurface()) / (M * M) > kFinesseMinCapotCoqueAdv;
}

}  // namespace

void t_CoqueAdv::ConstruireCapot(const t_sectionCoque& p_section, bool p_premier, int32_t p_decalage) {
  const int32_t normale = Allouer_Normale({p_premier ? 1.0f : -1.0f, 0, 0});
  t_polygone_2d contour;
  contour.transfererFrom(*p_section.f_listePoints);
  if (!capotTriangulableCoqueAdv(contour)) return;

  t_delaunay_ext delaunay;
  delaunay.InitialiseListePoint(contour, 0, kListeFermee, true);
  std::string erreur;
  try {
    // A private folder under the work folder, removed on every path.
    if (!delaunay.TriangulerV2(nullptr, dossierTravailCoqueAdv(), /*p_conformingDelaunay=*/true,
                               /*p_RemoveSteinerPointsMode=*/1, /*p_useMethodeWithFilterAngle=*/true,
                               /*p_FilterAngleDeg=*/0, /*p_scale=*/1, 0, 0, /*p_surfaceElemMax=*/-1, "",
                               /*p_RefineSteps=*/0, nullptr, /*p_activeCheckMaxAreaPostProcess=*/false,
                               kIdentFichiersCapotCoqueAdv, /*p_reUsePrevDelaunayResIfAvailable=*/false,
                               /*p_UseTempFolderAndDeleteTempFilesAtTheEnd=*/true, erreur))
      return;
  } catch (const Exception&) {
    return;
  }

  const int32_t nbNoeuds = f_Noeuds.Count();
  for (TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
    const TNoeudPoint* sommets[3] = {t->TriP1, t->TriP2, t->TriP3};
    int32_t n[3];
    bool garder = true;
    for (int32_t k = 0; k < 3; ++k) {
      if (sommets[k] == nullptr || sommets[k]->indice < 0) garder = false;
      else n[k] = p_decalage + sommets[k]->indiceExport;
      if (garder && (n[k] < 0 || n[k] >= nbNoeuds)) garder = false;
    }
    if (!garder) continue;
    if (p_premier) Allouer_facette({normale, n[0], normale, n[1], normale, n[2]});
    else Allouer_facette({normale, n[0], normale, n[2], normale, n[1]});
  }
}

void t_CoqueAdv::ConstruireAncrages() {
  const t_pCoqueAdv& b = *f_pCoqueAdv;
  ViderAncragesInduits();
  // Unlike the parametric hull, each anchorage is also an internal point.
  PourChaqueAncrageInduitCoque(*b.listeParamsAncragesInduits, f_identificateur,
                               [this, &b](const std::string& p_nom, const t_vect3& p_point) {
                                 AjouterMaillageAncrage(p_point, b.diago, {0, 0, 0, 0}, false);
                                 Allouer_PointInt(p_point);
                                 AjouterAncrageInduit(p_nom, p_point, mat44_identite);
                               });
}

void t_CoqueAdv::ConstruireMaillage() {
  invalider3D();
  if (!f_representeSkeleton) RecupererSectionsInduites();
  const t_listeSectionsCoque& L =
      f_representeSkeleton ? *f_pCoqueAdv->f_listeSectionsCoque : *f_pCoqueAdv->f_listeSectionsCoqueInduites;

  std::vector<const t_sectionCoque*> sections;
  for (const auto& s : L.Items())
    if (s) sections.push_back(s.get());
  const bool sens = !sections.empty() && sections.front()->f_listePoints->SensRotationIsTrigo();
  const bool sym = L.IsSymetrique(kEpsSymetrieCoqueAdv);

  std::vector<int32_t> premiersNoeuds;
  for (const t_sectionCoque* s : sections) {
    premiersNoeuds.push_back(f_Noeuds.Count());
    std::vector<int32_t> ligne;
    for (int32_t i = 0; i < s->Count(); ++i) {
      const t_vect2 p = s->f_listePoints->get_element(i);
      ligne.push_back(Allouer_Noeud({s->f_posLongitudinale, p[1], p[0]}));
    }
    Allouer_maille(ligne);
  }

  if (f_creerFacettes)
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
      // Facets pair point i with point i: only sections of one size can be joined.
      if (sections[i]->Count() != sections[i + 1]->Count()) continue;
      faireFacettes_entreMailles(int32_t(i), int32_t(i + 1), /*p_sensInverse=*/sens,
                                 /*p_symetrieFacettes=*/sym, /*p_maillesFermees=*/false,
                                 /*p_nePasGenererFacettesAvecPtsConfondus=*/false,
                                 /*p_seuilPtsConfondus=*/-1);
    }

  if (!sections.empty()) {
    ConstruireCapot(*sections.front(), /*p_premier=*/true, 0);
    ConstruireCapot(*sections.back(), /*p_premier=*/false, premiersNoeuds.back());
  }

  LisserNormalesFacettes(kAngleLissageCoqueAdvRad);
  const t_vect3 d = f_pCoqueAdv->distorsion;
  for (int32_t i = 0; i < f_Noeuds.Count(); ++i) {
    const t_vect3 n = f_Noeuds.get_element(i);
    f_Noeuds.set_element(i, {n[0] * d[0], n[1] * d[1], n[2] * d[2]});
  }

  ConstruireAncrages();
  f_maillage_Ok = true;
}
