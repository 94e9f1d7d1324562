// A drawing's polylines turned into a group of meshes, attachment points and cables.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "document/document_import_dessin.h"
#include "formats/dxf/rw_dxf2005.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/maillage_rig.h"

namespace {

// A drawing wider than this is taken as drawn in millimetres.
constexpr double kEtendueGrandDessin = 500;
constexpr double kEchelleGrandDessin = 0.001;
// The points along a polyline keep one size whatever the drawing's.
constexpr float kTailleAncragePolyligne = 0.01f;
// Joining tolerances are this fraction of the drawing's diagonal.
constexpr double kFractionDiagonale = 100000;
const t_coulRGB kNoirDessin{0, 0, 0};

// Extents of a box; an empty box (min above max) or a NaN gives 0.
std::array<double, 3> etenduesDessin(const t_vect3& p_min, const t_vect3& p_max) {
  std::array<double, 3> e{};
  for (size_t k = 0; k < 3; ++k) {
    const double d = double(p_max[k]) - double(p_min[k]);
    e[k] = std::isfinite(d) && d > 0 ? d : 0;
  }
  return e;
}

// Up to four decimals, whatever the locale.
std::string texteEchelleDessin(double p_echelle) {
  std::string t = ReelToStrChiffres(4, /*p_garderDecimales=*/true, 0, p_echelle, 0, 0, /*p_echelleLongue=*/false,
                                    /*p_supprimerZeros=*/true);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

// "Drawing limits (m):" and one line per axis, in the display's large unit.
std::string texteLimitesDessin(const t_vect3& p_min, const t_vect3& p_max) {
  const t_Unite unite = TrimoraSoftware ? TrimoraSoftware->GetUnitLarge() : TU_M;
  const int32_t chiffres = TrimoraSoftware ? TrimoraSoftware->GetDigitsLarge() : 3;
  auto valeur = [&](float v) {
    return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, std::isfinite(v) ? double(v) : 0.0, chiffres, false);
  };
  std::string t = "Drawing limits (" + SymboleUnite(unite, TM_LONGUEUR, true, false) + "):";
  const char* axes[3] = {"X", "Y", "Z"};
  for (size_t k = 0; k < 3; ++k)
    t += std::string("\r\n") + axes[k] + " ( " + valeur(p_min[k]) + " ; " + valeur(p_max[k]) + " )";
  return t + "\r\nEnter the scale factor:";
}

// A mode's answer: 0 no, 1 yes, -2 the remembered one, else the question.
bool reponseModeDessin(int32_t p_mode, bool p_memorisee, const std::string& p_question) {
  if (p_mode == 0) return false;
  if (p_mode == 1) return true;
  if (p_mode == -2) return p_memorisee;
  return HoteLogiciel().Demander(p_question, mtConfirmation, mbYesNo) == mrYes;
}

t_vect3 transformerPointDessin(t_vect3 p, double p_echelle, bool p_echeller, bool p_axe, bool p_demiTour, bool p_miroir) {
  if (p_echeller)
    for (float& c : p) c = float(c * p_echelle);
  if (p_axe) p = {-p[0], p[2], p[1]};
  if (p_demiTour) p = {-p[0], p[1], -p[2]};
  if (p_miroir) p[2] = -p[2];
  return p;
}

}  // namespace

// A grid of cells as wide as the tolerance keeps large drawings from comparing every pair.
void FusionnerAncragesDessin(t_elt3d_complexe& pv_groupe, float p_tolerance) {
  std::vector<t_Ancrage*> ancrages;
  std::vector<t_Cable*> cables;
  for (const auto& e : pv_groupe.elements().Items()) {
    if (auto* a = dynamic_cast<t_Ancrage*>(e.get())) ancrages.push_back(a);
    else if (auto* c = dynamic_cast<t_Cable*>(e.get())) cables.push_back(c);
  }
  if (ancrages.size() < 2 || !(p_tolerance > 0) || !std::isfinite(p_tolerance)) return;
  const double cellule = p_tolerance;
  struct t_cle {
    int64_t x, y, z;
    bool operator==(const t_cle&) const = default;
  };
  struct t_hachage {
    size_t operator()(const t_cle& c) const {
      return std::hash<int64_t>()(c.x * 73856093LL ^ c.y * 19349663LL ^ c.z * 83492791LL);
    }
  };
  auto coord = [cellule](float v) {
    const double q = std::floor(double(v) / cellule);
    return int64_t(std::clamp(std::isfinite(q) ? q : 0.0, -4e18, 4e18));
  };
  auto cle = [&](const t_vect3& p) { return t_cle{coord(p[0]), coord(p[1]), coord(p[2])}; };
  std::vector<t_vect3> positions(ancrages.size());
  std::unordered_map<t_cle, std::vector<size_t>, t_hachage> grille;
  for (size_t i = 0; i < ancrages.size(); ++i) {
    positions[i] = ancrages[i]->pAncrage().posi;
    grille[cle(positions[i])].push_back(i);
  }
  std::vector<bool> retire(ancrages.size(), false);
  std::unordered_map<std::string, std::string> renommage;  // lower-case removed name -> kept name
  for (size_t i = 0; i < ancrages.size(); ++i) {
    if (retire[i]) continue;
    const t_cle c = cle(positions[i]);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = grille.find({c.x + dx, c.y + dy, c.z + dz});
          if (it == grille.end()) continue;
          for (size_t j : it->second)
            if (j > i && !retire[j] && points_confondus_3d(positions[i], positions[j], p_tolerance)) {
              retire[j] = true;
              renommage.emplace(LowerCase(ancrages[j]->f_identificateur), ancrages[i]->f_identificateur);
            }
        }
  }
  if (renommage.empty()) return;
  for (t_Cable* cable : cables) {
    t_pCable& p = cable->pCable();
    for (int32_t k = 0; k < p.f_listeRefPt.Count(); ++k) {
      const bool sansInterne = k >= p.f_listeRefInternePt.Count() || p.f_listeRefInternePt[k].empty();
      if (!sansInterne) continue;
      auto it = renommage.find(LowerCase(p.f_listeRefPt[k]));
      if (it != renommage.end()) p.f_listeRefPt.SetStrings(k, it->second);
    }
  }
  std::unordered_set<const t_element3D*> aRetirer;
  for (size_t i = 0; i < ancrages.size(); ++i)
    if (retire[i]) aRetirer.insert(ancrages[i]);
  // Rebuilt in one pass: removing one by one would cost the group's length each time.
  for (auto& e : pv_groupe.f_elements.vider_sans_detruire())
    if (!aRetirer.count(e.get())) pv_groupe.ajouter_element(std::move(e));
}

namespace {

// One sub-group per layer, in order of first appearance, locked like the group.
void grouperParCalque(t_elt3d_complexe& pv_groupe, const std::unordered_map<const t_element3D*, std::string>& p_calques) {
  std::vector<std::unique_ptr<t_repere_cplx>> sousGroupes;
  std::unordered_map<std::string, t_repere_cplx*> parNom;
  for (auto& e : pv_groupe.f_elements.vider_sans_detruire()) {
    auto it = p_calques.find(e.get());
    const std::string calque = it != p_calques.end() ? it->second : std::string();
    t_repere_cplx*& sous = parNom[calque];
    if (!sous) {
      sousGroupes.push_back(std::make_unique<t_repere_cplx>());
      sous = sousGroupes.back().get();
      sous->f_identificateur = calque;
      sous->SetLocked(pv_groupe.f_locked);
    }
    sous->ajouter_element(std::move(e));
  }
  for (auto& s : sousGroupes) pv_groupe.ajouter_element(std::move(s));
}

// The elements built polyline after polyline into the group: the mesh under
// construction, its pending name suffix, and the layer of each element when the group
// is to be split by layer.
class t_constructionDessin {
public:
  t_constructionDessin(t_elt3d_complexe& pv_groupe, const t_optionsImportDessin& p_options,
                       const TStringList* p_calques, bool p_grouperCalques, float p_tailleAncrage)
      : f_groupe(pv_groupe), f_options(p_options), f_calques(p_calques), f_grouperCalques(p_grouperCalques),
        f_tailleAncrage(p_tailleAncrage) {}

  const std::unordered_map<const t_element3D*, std::string>& calquesElements() const { return f_calqueDe; }

  // Each point an interior point, in its own colour when there is one per point.
  void ajouterNuage(int32_t i, const std::vector<t_vect3>& p_points, const t_coulRGB& p_couleur,
                    const t_liste_CoulRGB* p_couleursPoints) {
    finirMaillage();
    f_enCours = nouveauMaillage(i, p_couleur);
    const bool colores = p_couleursPoints && p_couleursPoints->Count() == int32_t(p_points.size());
    for (size_t k = 0; k < p_points.size(); ++k) {
      if (colores)
        f_enCours->Allouer_PointIntWithColor(p_points[k], p_couleursPoints->Items()[k], {0, 0, 0, 255}, false,
                                             false);
      else
        f_enCours->Allouer_PointInt(p_points[k]);
    }
  }

  void ajouterPointSeul(int32_t i, const t_vect3& p_point, const t_coulRGB& p_couleur) {
    finirMaillage();
    ajouterAncrage(nomElement(i), p_point, p_couleur, f_tailleAncrage, i);
  }

  // Joins the mesh under construction when of the same colour; nodes, a mesh line of the
  // first nodes, and two black triangles per face.
  void ajouterMaillage(int32_t i, const std::vector<t_vect3>& p_points, const t_liste_facette* p_facettes,
                       const t_coulRGB& p_couleur, bool p_simplifie) {
    if (f_enCours && f_enCours->f_couleur == p_couleur) {
      f_suffixe = f_options.numeroterNoms ? " .. " + std::to_string(i + 1) : " ..";
    } else {
      finirMaillage();
      f_enCours = nouveauMaillage(i, p_couleur);
    }
    const int32_t premier = f_enCours->f_Noeuds.Count();
    const int32_t nbPoints = int32_t(p_points.size());
    std::vector<int32_t> maille;
    maille.reserve(size_t(std::min(nbPoints, kMaxNoeudsMailleDessin)));
    for (int32_t k = 0; k < nbPoints; ++k) {
      const int32_t n = f_enCours->Allouer_Noeud(p_points[size_t(k)]);
      if (k < kMaxNoeudsMailleDessin) maille.push_back(n);
    }
    const int32_t nbFacettes = p_facettes ? p_facettes->Count() : 0;
    if (nbFacettes <= 1) f_enCours->Allouer_maille(maille);
    for (int32_t f = 0; f < nbFacettes; ++f) {
      // faireFacette leaves out a triangle naming a negative or missing node.
      for (const auto& t : TrianglesFacetteDessin(p_facettes->Items()[size_t(f)], premier))
        f_enCours->faireFacette(t[0], t[1], t[2], kNoirDessin, /*p_UseSpecificColor=*/true, false);
    }
    if (f_options.genreNuage || !p_simplifie) finirMaillage();
  }

  // An attachment point per point and a cable through them, in order.
  void ajouterCable(int32_t i, const std::vector<t_vect3>& p_points, const t_coulRGB& p_couleur) {
    finirMaillage();
    const std::string base =
        f_options.nomBase + (f_options.numeroterNoms ? " - " + std::to_string(i + 1) : std::string());
    const std::string suffixeCalque = !f_grouperCalques && !calque(i).empty() ? " (" + calque(i) + ")" : "";
    auto bloc = std::make_unique<t_pCable>();
    bloc->nom = f_options.nomBase;
    bloc->teinte = p_couleur;
    // A new cable block comes with two unnamed points.
    bloc->f_listeRefPt.Clear();
    bloc->f_listeRefInternePt.Clear();
    for (size_t k = 0; k < p_points.size(); ++k) {
      const std::string nom = base + " - " + std::to_string(k + 1) + suffixeCalque;
      ajouterAncrage(nom, p_points[k], p_couleur, kTailleAncragePolyligne, i);
      bloc->f_listeRefPt.Add(nom);
      bloc->f_listeRefInternePt.Add("");
    }
    ajouter(std::make_unique<t_Cable>(std::move(bloc)), i);
  }

  // The pending suffix, the name and colour from the block, and the geometry copied into
  // the block so that it is saved.
  void finirMaillage() {
    if (!f_enCours) return;
    f_enCours->pMesh().nom += f_suffixe;
    f_enCours->ReInitFromParams(true);
    f_enCours->UpdateNoeudsMaillesFacettesPMesh();
    f_enCours->f_maillage_Ok = true;
    f_enCours = nullptr;
    f_suffixe.clear();
  }

private:
  std::string calque(int32_t i) const {
    return f_calques && i < f_calques->Count() ? (*f_calques)[i] : std::string();
  }
  std::string nomElement(int32_t i) const {
    std::string n = f_options.nomBase;
    if (f_options.numeroterNoms) n += " - " + std::to_string(i + 1);
    if (!f_grouperCalques && !calque(i).empty()) n += " (" + calque(i) + ")";
    return n;
  }
  t_element3D* ajouter(std::unique_ptr<t_element3D> p_element, int32_t i) {
    t_element3D* brut = p_element.get();
    if (f_grouperCalques) f_calqueDe[brut] = calque(i);
    f_groupe.ajouter_element(std::move(p_element));
    return brut;
  }
  t_Mesh* nouveauMaillage(int32_t i, const t_coulRGB& p_couleur) {
    auto bloc = std::make_unique<t_pMesh>();
    bloc->nom = nomElement(i);
    bloc->teinte = p_couleur;
    auto m = std::make_unique<t_Mesh>(std::move(bloc));
    if (f_options.genreNuage) m->f_genre = "DXFCLOUD";
    return static_cast<t_Mesh*>(ajouter(std::move(m), i));
  }
  void ajouterAncrage(const std::string& p_nom, const t_vect3& p_position, const t_coulRGB& p_couleur, float p_taille,
                      int32_t i) {
    auto bloc = std::make_unique<t_pAncrage>();
    bloc->nom = p_nom;
    bloc->posi = p_position;
    bloc->teinte = p_couleur;
    bloc->diago = p_taille;
    ajouter(std::make_unique<t_Ancrage>(std::move(bloc)), i);
  }

  t_elt3d_complexe& f_groupe;
  const t_optionsImportDessin& f_options;
  const TStringList* f_calques;
  const bool f_grouperCalques;
  const float f_tailleAncrage;
  std::unordered_map<const t_element3D*, std::string> f_calqueDe;
  t_Mesh* f_enCours = nullptr;  // owned by the group
  std::string f_suffixe;
};

// The scale given, proposed or remembered, typed when interactive; false
// when the query was cancelled.
bool choisirEchelleDessin(const t_optionsImportDessin& o, const t_vect3& p_min, const t_vect3& p_max,
                          double p_memorisee, double& pv_echelle) {
  pv_echelle = o.echelle >= 0 ? o.echelle : EchelleProposeeDessin(p_min, p_max);
  if (!o.interactif) {
    pv_echelle = p_memorisee;
    return true;
  }
  if (!o.saisirEchelle) return true;
  std::string texte = texteEchelleDessin(pv_echelle);
  if (!o.saisirEchelle("Scale factor", texteLimitesDessin(p_min, p_max), texte)) return false;
  int32_t code = 0;
  const double saisie = StrToDoubleCode(Trim(texte), code, /*p_point=*/true, pv_echelle);
  if (code == 0) pv_echelle = saisie;
  return true;
}

// Whether the drawing's Z axis is turned to our vertical Y axis.
bool choisirChangementAxeDessin(const t_optionsImportDessin& o, bool p_memorise) {
  if (o.sansQuestionAxe) return false;
  if (!o.interactif) return p_memorise;
  return HoteLogiciel().Demander("In Trimora, the Y axis is the vertical axis.\r\nIf your drawing uses the Z axis as "
                                "the vertical axis, click yes to apply the appropriate rotation.",
                                mtConfirmation, mbYesNo) == mrYes;
}

}  // namespace

double EchelleProposeeDessin(const std::array<float, 3>& p_min, const std::array<float, 3>& p_max) {
  for (double e : etenduesDessin(p_min, p_max))
    if (e > kEtendueGrandDessin) return kEchelleGrandDessin;
  return 1.0;
}

float TailleAncrageDessin(double p_etendue) {
  if (p_etendue > 100) return 0.05f;
  if (p_etendue > 50) return 0.02f;
  if (p_etendue > 20) return 0.01f;
  if (p_etendue > 10) return 0.005f;
  return 0.002f;
}

std::array<std::array<int32_t, 3>, 2> TrianglesFacetteDessin(const t_facette& p_facette, int32_t p_premierNoeud) {
  auto decaler = [p_premierNoeud](int32_t i) { return i < 0 ? i : i + p_premierNoeud; };
  const int32_t a = decaler(p_facette.id1), b = decaler(p_facette.id2), c = decaler(p_facette.id3),
                d = decaler(p_facette.id4);
  return {{{a, b, c}, {c, d, a}}};
}

std::unique_ptr<t_element3D> ImporterDessin3D(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                                              t_liste_CoulRGB& pv_couleurs,
                                              const std::vector<t_liste_CoulRGB>* p_couleursPoints,
                                              TStringList* pv_calques, const t_optionsImportDessin& p_options,
                                              t_reponsesImportDessin& pv_reponses) {
  const t_optionsImportDessin& o = p_options;
  t_vect3 bMin, bMax;
  pv_polylignes.GetCadre(bMin, bMax);
  const std::array<double, 3> etendues = etenduesDessin(bMin, bMax);
  double echelle = 1;
  if (!choisirEchelleDessin(o, bMin, bMax, pv_reponses.echelle, echelle)) return nullptr;
  const bool axe = choisirChangementAxeDessin(o, pv_reponses.changementAxe);
  pv_reponses.echelle = echelle;
  pv_reponses.changementAxe = axe;
  // One group named after the file, locked when it holds several polylines.
  auto groupe = std::make_unique<t_repere_cplx>();
  groupe->SetLocked(pv_polylignes.Count() > 1);
  groupe->f_identificateur = std::filesystem::path(o.fichier).stem().string();
  const double diagonale = std::sqrt(etendues[0] * etendues[0] + etendues[1] * etendues[1] + etendues[2] * etendues[2]);
  const bool simplifier = reponseModeDessin(o.modeSimplification, pv_reponses.simplifier, "Simplify/optimize the model?");
  pv_reponses.simplifier = simplifier;
  if (simplifier)
    FusionnerPolylignes(pv_polylignes, pv_facettes, pv_couleurs, diagonale / kFractionDiagonale,
                        diagonale / kFractionDiagonale, pv_calques);
  const bool attaches =
      reponseModeDessin(o.modeAttaches, pv_reponses.pointsAttache, "Create attachment points and cables?");
  pv_reponses.pointsAttache = attaches;
  const bool grouperCalques = attaches && pv_calques != nullptr;
  // The tolerance and size of the anchorages follow the scale.
  const bool echeller = std::fabs(echelle - 1) > 0.000001;
  double toleranceAncrages = diagonale / kFractionDiagonale;
  double etendueMax = std::max({etendues[0], etendues[1], etendues[2]});
  if (echeller) {
    toleranceAncrages *= echelle;
    etendueMax *= std::fabs(echelle);
  }
  t_constructionDessin construction(*groupe, o, pv_calques, grouperCalques, TailleAncrageDessin(etendueMax));
  // Each polyline placed, then made a point cloud, a point, a mesh or a cable.
  for (int32_t i = 0; i < pv_polylignes.Count(); ++i) {
    t_polygone_3d* poly = pv_polylignes.get_element(i);
    if (!poly) continue;
    poly->EditValues([&](std::vector<t_vect3>& v) {
      for (t_vect3& p : v) p = transformerPointDessin(p, echelle, echeller, axe, o.rotation180, o.miroir);
    });
    const std::vector<t_vect3>& points = poly->Items();
    const t_liste_facette* facettes = pv_facettes.get_element(i);
    const t_coulRGB couleur = i < pv_couleurs.Count() ? pv_couleurs.Items()[size_t(i)] : kNoirDessin;
    if (o.nuagePoints)
      construction.ajouterNuage(
          i, points, couleur,
          p_couleursPoints && size_t(i) < p_couleursPoints->size() ? &(*p_couleursPoints)[size_t(i)] : nullptr);
    else if (points.size() == 1)
      construction.ajouterPointSeul(i, points[0], couleur);
    else if (!attaches || (facettes && facettes->Count() > 0))
      construction.ajouterMaillage(i, points, facettes, couleur, simplifier);
    else if (points.size() >= 2)
      construction.ajouterCable(i, points, couleur);
  }
  construction.finirMaillage();
  // Anchorages that meet merge; the elements grouped by layer when asked.
  if (attaches) {
    FusionnerAncragesDessin(*groupe, float(toleranceAncrages));
    if (grouperCalques) grouperParCalque(*groupe, construction.calquesElements());
  }
  // The group takes its first child's colour; a lone element can stand without it.
  if (groupe->NbEnfants() > 0) groupe->t_element3D::SetCouleur(groupe->Enfant(0)->f_couleur);
  if (o.deballerUnique && groupe->NbEnfants() == 1) return groupe->retirer_element_at_indice(0);
  return groupe;
}
