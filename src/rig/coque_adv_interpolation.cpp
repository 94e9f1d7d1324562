// Sections of the advanced hull at a given position: the enclosing pair, the section
// interpolated on splines through the neighbouring sections, and the induced list.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "config/hote_logiciel.h"
#include "geometry/unit_spline.h"
#include "platform/dialogs.h"
#include "rig/coque_adv.h"

namespace {

// Samples taken along each interpolation spline.
constexpr int32_t kEchantillonsSplineCoqueAdv = 100;

bool pointEstLisseCoqueAdv(const t_sectionCoque& p_section, int32_t p_i) {
  return p_i < p_section.f_listePointEstLisse->Count() && p_section.f_listePointEstLisse->GET_valeur(p_i);
}

// The chain of point p_i through the sections (x, y, position): from section p_indice − 1
// down and from p_indice up, each walk ending after a point that is not smooth. A
// section lacking the point ends its walk too.
std::vector<t_vect3> chaineCoqueAdv(const t_listeSectionsCoque& p_liste, int32_t p_indice, int32_t p_i) {
  std::vector<t_vect3> chaine;
  auto prendre = [&](int32_t k, bool devant) {
    const t_sectionCoque* s = p_liste.get_section(k);
    if (s == nullptr || p_i >= s->Count()) return false;
    const t_vect2 p = s->f_listePoints->get_element(p_i);
    const t_vect3 q{p[0], p[1], s->f_posLongitudinale};
    if (devant) chaine.insert(chaine.begin(), q);
    else chaine.push_back(q);
    return pointEstLisseCoqueAdv(*s, p_i);
  };
  for (int32_t k = p_indice - 1; k >= 0; --k)
    if (!prendre(k, true)) break;
  for (int32_t k = p_indice; k < p_liste.Count(); ++k)
    if (!prendre(k, false)) break;
  return chaine;
}

// The spline through (position, value) of the chain, sampled into the 3D polyline whose
// point is value along p_axe and the position along z; true with the first crossing of
// the plane z = p_pos.
bool croisementSplineCoqueAdv(const std::vector<t_vect3>& p_chaine, int32_t p_composante,
                              int32_t p_axe, float p_pos, t_vect3& pv_point) {
  t_liste_vect2 points;
  for (const t_vect3& c : p_chaine) points.Ajouter({c[2], c[p_composante]});
  T_Spolaire spline;
  spline.RemplirAvec(points);
  t_polygone_3d polyligne;
  for (int32_t s = 0; s <= kEchantillonsSplineCoqueAdv; ++s) {
    const t_vect2 uv = spline.SplinePoint_a(float(s) / float(kEchantillonsSplineCoqueAdv));
    t_vect3 p{0, 0, uv[0]};
    p[size_t(p_axe)] = uv[1];
    polyligne.Ajouter(p);
  }
  t_res_idpoly3d res;
  polyligne.IntersectionPlanPointDeuxVecteurs({0, 0, p_pos}, {1, 0, 0}, {0, 1, 0}, res, 2);
  if (res.nombre < 1) return false;
  pv_point = res.point[0];
  return true;
}

}  // namespace

void t_listeSectionsCoque::GetIndiceNouvelleSectionAtPos(float p_pos, int32_t& p_indice) const {
  p_indice = 0;
  for (int32_t k = 0; k + 1 < Count(); ++k) {
    const t_sectionCoque* a = get_section(k);
    const t_sectionCoque* b = get_section(k + 1);
    if (a == nullptr || b == nullptr) continue;
    const float bas = std::min(a->f_posLongitudinale, b->f_posLongitudinale);
    const float haut = std::max(a->f_posLongitudinale, b->f_posLongitudinale);
    if (p_pos >= bas && p_pos <= haut) p_indice = k + 1;
  }
}

std::unique_ptr<t_sectionCoque> t_listeSectionsCoque::GetNouvelleSectionAtPos(float p_pos,
                                                                             int32_t& p_indice) const {
  GetIndiceNouvelleSectionAtPos(p_pos, p_indice);
  auto section = std::make_unique<t_sectionCoque>();
  if (Count() == 0 || get_section(0) == nullptr) {
    section->f_posLongitudinale = p_pos;
    return section;
  }
  section->copie(*get_section(0));
  section->f_posLongitudinale = p_pos;

  // One message per section: a hull redrawn with many induced sections must not stack
  // a modal box per failing point.
  bool echec = false;
  for (int32_t i = 0; i < section->Count(); ++i) {
    const std::vector<t_vect3> chaine = chaineCoqueAdv(*this, p_indice, i);
    t_vect3 croisementX, croisementY;
    if (croisementSplineCoqueAdv(chaine, 0, 0, p_pos, croisementX) &&
        croisementSplineCoqueAdv(chaine, 1, 1, p_pos, croisementY)) {
      section->f_listePoints->set_element(i, {croisementX[0], croisementY[1]});
    } else {
      echec = true;
    }
  }
  if (echec) HoteLogiciel().Informer("erreur");
  return section;
}

void t_CoqueAdv::RecupererSectionsInduites() {
  t_pCoqueAdv& b = *f_pCoqueAdv;
  const t_listeSectionsCoque& utilisateur = *b.f_listeSectionsCoque;
  t_listeSectionsCoque& induites = *b.f_listeSectionsCoqueInduites;
  induites.copie(utilisateur);
  const int32_t n = b.f_PrecisionNbSectionsInduites;
  // Interpolation walks point i through every section: it needs sections of one size.
  if (n < 2 || utilisateur.Count() == 0 || !utilisateur.MemeNombrePoints()) return;
  const t_sectionCoque* premiere = utilisateur.get_section(0);
  const t_sectionCoque* derniere = utilisateur.get_section(utilisateur.Count() - 1);
  if (premiere == nullptr || derniere == nullptr) return;
  const float delta = (derniere->f_posLongitudinale - premiere->f_posLongitudinale) / float(n);
  // Ends at one position (a single section): every target would fall on that section.
  if (!(std::fabs(delta) > 0) || !std::isfinite(delta)) return;
  for (int32_t k = 1; k < n; ++k) {
    const float q = induites.get_section(0)->f_posLongitudinale + float(k) * delta;
    bool proche = false;
    for (const auto& s : induites.Items())
      if (s && std::fabs(q - s->f_posLongitudinale) < std::fabs(delta) / 5) proche = true;
    if (proche) continue;
    int32_t indiceSource = 0;
    std::unique_ptr<t_sectionCoque> nouvelle = utilisateur.GetNouvelleSectionAtPos(q, indiceSource);
    nouvelle->SetAllPtsLisses();
    int32_t indice = 0;
    induites.GetIndiceNouvelleSectionAtPos(q, indice);
    induites.inserer_section(std::move(nouvelle), indice);
  }
}
