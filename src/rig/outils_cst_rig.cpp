// Helpers of the rig elements' structural exports.

#include "rig/outils_cst_rig.h"

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rig/repere_mat.h"
#include "scene/cst_export_hook.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/section_properties.h"
#include "structural_model/suivi_model.h"

namespace {

// Each segment's linear mass is summed over this many equal parts.
constexpr int32_t kPartiesSegmentMasseOutilsCst = 10;
// Masses at or below this count as none.
constexpr float kMasseNulleOutilsCst = 1e-5f;

// With a list given, p_constante is not used: an index past the end or an empty record weighs 0. A
// list shorter than the polyline therefore makes the mass taper off: Sec_ML 2 at one end and no
// record at the other gives a segment of length 1 a mass of 1.
float masseLineiqueOutilsCst(const t_listeSectionProperties* p_proprietes, int32_t p_indice,
                             float p_constante) {
  if (p_proprietes == nullptr) return p_constante;
  const t_sectionProperties* record =
      p_indice >= 0 && p_indice < p_proprietes->Count() ? p_proprietes->Items()[size_t(p_indice)].get()
                                                        : nullptr;
  return record != nullptr ? record->Sec_ML : 0.0f;
}

void identifierPointOutilsCst(t_CST_PT& p_point, const std::string& p_source, const std::string& p_nom,
                              int32_t p_iSailSystem) {
  p_point.source = p_source;
  p_point.SetNomCST(p_nom);
  p_point.iSailSystem = p_iSailSystem;
}

// A link of the model: its source, its name and the two objects it joins, kept in the
// kind's own pair of fields.
template <class Lien>
std::unique_ptr<Lien> lienOutilsCst(const std::string& p_source, const std::string& p_nom,
                                    t_element3D* Lien::*p_champ1, t_element3D* Lien::*p_champ2,
                                    t_element3D* p_1, t_element3D* p_2) {
  auto l = std::make_unique<Lien>();
  l->source = p_source;
  l->nomCST = p_nom;
  // The fields come in as pointers to members, so one body fills lienP1 and lienP2 of an LSN or
  // lienPR1 and lienPR2 of an LSQ. Plain pointers are stored: the two joined objects must already
  // exist.
  l.get()->*p_champ1 = p_1;
  l.get()->*p_champ2 = p_2;
  return l;
}

}  // namespace

bool AdmettreExportCSTRig(t_element3D& p_element, const t_ArgsExportCST& p_args,
                          const std::string* p_QelSystem) {
  // The lookup goes by identifier, so two elements sharing one count as the same element. Without
  // a list no duplicate is detected here.
  if (p_args.p_listeElemsAlreadyExported != nullptr &&
      p_args.p_listeElemsAlreadyExported->IndexOf(p_element.GetIdentificateur()) >= 0)
    return false;
  // The comparison is exact, case included; any other system name, even an empty one, goes on to
  // the base admission.
  if (p_QelSystem != nullptr && p_args.p_SuiviModel != nullptr &&
      p_args.p_SuiviModel->f_modelType == MT_QEL && *p_QelSystem == "Undefined")
    return false;
  return AdmettreExportCSTElement(p_element, p_args);
}

bool ModeleExportCST(const t_ArgsExportCST& p_args) {
  return p_args.p_SuiviModel != nullptr && p_args.p_CurrentListeObj != nullptr;
}

bool DemarrerExportCSTRig(t_element3D& p_element, const t_ArgsExportCST& p_args,
                          const std::string* p_QelSystem) {
  // The order matters: the admission runs, with its recording and its dependent exports, even when
  // there is no model or list to receive the element's own objects.
  return AdmettreExportCSTRig(p_element, p_args, p_QelSystem) && ModeleExportCST(p_args);
}

t_repere_mat* TrouverRepereMat(t_element3D* p_element) {
  // Walks up the groups; the depth bound guards a tree that is not one.
  t_element3D* e = p_element;
  for (int32_t garde = 0; e != nullptr && garde < 100000; ++garde) {
    if (auto* repere = dynamic_cast<t_repere_mat*>(e)) return repere;
    // The parent is asked of the scene that holds the element, and only a composite scene is
    // asked. An element without a scene, or in a plain one, ends the climb with null.
    if (e->f_scene == nullptr || !e->f_scene->IsComposite()) return nullptr;
    e = e->f_scene->parent_element(e);
  }
  return nullptr;
}

// Sums the mass segment by segment, then divides the sum of mass times centre by the total. Fewer
// than two points give no segment, so the mass stays 0 and the last branch chooses the centre.
void MasseEtCentrePolyligne(const t_polygone_3d& p_polyligne,
                            const t_listeSectionProperties* p_proprietes, float p_masseLineique,
                            float& pv_masse, t_vect3& pv_centre) {
  pv_masse = 0;
  double somme[3] = {0, 0, 0};
  const int32_t nb = p_polyligne.Count();
  for (int32_t i = 0; i + 1 < nb; ++i) {
    const t_vect3 P = p_polyligne.get_element(i);
    const t_vect3 Q = p_polyligne.get_element(i + 1);
    const float a = distance_3d(P, Q);
    const float ml0 = masseLineiqueOutilsCst(p_proprietes, i, p_masseLineique);
    const float ml1 = masseLineiqueOutilsCst(p_proprietes, i + 1, p_masseLineique);
    float masseSegment = 0;
    float moment = 0;
    for (int32_t b = 0; b < kPartiesSegmentMasseOutilsCst; ++b) {
      // The middle of part b as a fraction of the segment: 0.05, 0.15, up to 0.95. The linear mass
      // taken there stands for the whole part.
      const float f = float(2 * b + 1) / float(2 * kPartiesSegmentMasseOutilsCst);
      const float m = a / float(kPartiesSegmentMasseOutilsCst) * (ml0 + f * (ml1 - ml0));
      masseSegment += m;
      moment += m * f * a;
    }
    // A segment with no mass or no length keeps its first point as centre, which avoids a division
    // by zero below and hardly weighs in the sum.
    t_vect3 centre = P;
    if (masseSegment > kMasseNulleOutilsCst && a > 0) {
      // The centre as a fraction of the segment, nearer the heavier end. For a length of 2 with
      // linear mass 1 to 3, the mass is 4 and the moment 4.66, so t is 0.5825; equal ends give
      // 0.5.
      const float t = moment / masseSegment / a;
      for (size_t c = 0; c < 3; ++c) centre[c] = P[c] + (Q[c] - P[c]) * t;
    }
    pv_masse += masseSegment;
    // The moments are summed in double so that many small segments lose less to rounding.
    for (size_t c = 0; c < 3; ++c) somme[c] += double(masseSegment) * double(centre[c]);
  }
  if (pv_masse > kMasseNulleOutilsCst) {
    for (size_t c = 0; c < 3; ++c) pv_centre[c] = float(somme[c] / double(pv_masse));
  } else {
    pv_centre = nb == 0 ? t_vect3{0, 0, 0} : p_polyligne.get_element(0);
  }
}

// The ratio is not clamped, so a parameter outside the two bounds extrapolates: with p_tA 2 and
// p_tB 6, p_t 3 gives 0.25 and p_t 8 gives 1.5, beyond B.
void InterpolerPoint2DParametre(const t_vect2& p_A, const t_vect2& p_B, t_vect2& pv_point,
                                float p_t, float p_tA, float p_tB) {
  const float r = (p_t - p_tA) / (p_tB - p_tA);
  for (size_t c = 0; c < 2; ++c) pv_point[c] = p_A[c] + (p_B[c] - p_A[c]) * r;
}

// The quaternion method of every segment frame of the rig's beams.
constexpr int32_t kMethodeQuaternionSegmentCST = 6;

void MasseEtBarycentreModeleEFRig(t_element3D& p_element, const t_mat44& p_repere,
                                  bool p_IncludeMode, int32_t p_versionFSI, bool p_pourTrimming,
                                  bool p_listerExportes, t_element3D* p_root, float& pv_MasseKG,
                                  t_vect3& pv_BaryCentre) {
  // Both results are set before the early return, so a hidden or excluded element leaves them
  // defined.
  pv_MasseKG = 0;
  pv_BaryCentre = {0, 0, 0};
  if (!p_element.f_aDessiner || (p_IncludeMode && p_element.GetExcludedFromTrimmingPreProcess()))
    return;
  // The model and what is exported into it last only for this call; just the mass and the centre
  // leave it.
  t_SuiviModelFile modele(MT_EF, p_versionFSI, false);
  TStringList dejaExportes;
  p_element.CompleterListeElementCSTFile(
      mat44_identite, mat44_identite, &modele, modele.f_listeObjRoot.get(), p_pourTrimming,
      nullptr, /*p_forceExport=*/true, /*p_recurse=*/false,
      p_listerExportes ? &dejaExportes : nullptr, p_root, nullptr, nullptr, /*p_ForQel=*/false);
  // The export above was given identity placements, so p_repere comes in only here, when the beams
  // are weighed.
  const t_mat44 repere = p_element.f_positionnementGlobal ? mat44_identite : p_repere;
  MasseEtBarycentrePoutresPhysiques(modele, p_element.GetIdentificateur(), repere, pv_MasseKG,
                                    pv_BaryCentre);
}

// p_T is used as given while E2 and E3 are normalised, so it must be a unit vector, and not
// parallel to p_haut, which would make the first product zero. For T = (1,0,0) and up = (0,0,1),
// E3 is (0,-1,0) and E2 is (0,0,1).
t_vect4 QuaternionSegmentCST(const t_vect3& p_T, const t_vect3& p_haut) {
  t_vect3 E3, E2;
  produit_vectoriel_3d(p_T, p_haut, E3);
  normer_3d(E3);
  produit_vectoriel_3d(E3, p_T, E2);
  normer_3d(E2);
  t_vect4 q;
  QuaternionDepuisAxes(p_T, E2, E3, kMethodeQuaternionSegmentCST, q);
  return q;
}

t_vect4 QuaternionRelatifNoeudCST(const t_vect4& p_q, const t_vect4& p_qNoeud) {
  t_mat44 Mq, Mn, MnInv, relative;
  MatriceDepuisQuaternion44(p_q, Mq);
  MatriceDepuisQuaternion44(p_qNoeud, Mn);
  InverserMatrice44(Mn, MnInv);
  // The inverse goes on the left so that the result is expressed in the node's own axes. A node
  // turned by 30° and a segment turned by 50° about the same axis give 20°; equal rotations give
  // the identity.
  ProduitMatrices44(MnInv, Mq, relative);
  t_mat33 m33;
  Matrice33DepuisMatrice44(relative, m33);
  t_vect4 q;
  QuaternionDepuisMatrice33(m33, kMethodeQuaternionSegmentCST, q);
  return q;
}

// The caller owns the point. Links and dependent points refer to it by plain pointer, so that
// pointer has to be taken before the unique_ptr is moved away.
std::unique_ptr<t_CST_PTS> NouveauPTSRig(const std::string& p_source, const std::string& p_nom,
                                         int32_t p_iSailSystem, t_NaturePTS p_nature,
                                         int32_t p_liberte, const t_vect3& p_pos) {
  auto pts = std::make_unique<t_CST_PTS>();
  identifierPointOutilsCst(*pts, p_source, p_nom, p_iSailSystem);
  pts->Nature = p_nature;
  pts->Liberte = p_liberte;
  pts->Pos = p_pos;
  return pts;
}

std::unique_ptr<t_CST_PTD> NouveauPTDRig(const std::string& p_source, const std::string& p_nom,
                                         int32_t p_iSailSystem, t_element3D* p_lienP,
                                         t_CST_PTS* p_lienPr) {
  auto ptd = std::make_unique<t_CST_PTD>();
  identifierPointOutilsCst(*ptd, p_source, p_nom, p_iSailSystem);
  ptd->lienP = p_lienP;
  ptd->lienPr = p_lienPr;
  return ptd;
}

std::unique_ptr<t_CST_LSN> NouveauLSNRig(const std::string& p_source, const std::string& p_nom,
                                         t_element3D* p_1, t_element3D* p_2, double p_raideur) {
  auto l = lienOutilsCst(p_source, p_nom, &t_CST_LSN::lienP1, &t_CST_LSN::lienP2, p_1, p_2);
  l->raideurLiaison = p_raideur;
  return l;
}

std::unique_ptr<t_CST_LSQ> NouveauLSQRig(const std::string& p_source, const std::string& p_nom,
                                         t_element3D* p_1, t_element3D* p_2, int32_t p_type,
                                         float p_K, const t_vect3& p_vecteur, int32_t p_axe) {
  auto l = lienOutilsCst(p_source, p_nom, &t_CST_LSQ::lienPR1, &t_CST_LSQ::lienPR2, p_1, p_2);
  l->typeBlocage = p_type;
  l->Kpenalisation = p_K;
  l->VecteurLiaison = p_vecteur;
  l->VecteurLiaisonAxis = p_axe;
  return l;
}
