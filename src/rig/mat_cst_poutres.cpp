// The beam model of a mast in the structural model: sections, beams or the EF physical
// beam, the drag object, the integrated jack, the Qel beam releases and the track.

#include <cmath>
#include <memory>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "rig/outils_cst_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

// A rigid mast's section whose record holds (nearly) no stiffness gets these.
constexpr double kSeuilRaideurAbsente = 0.1;
// Applied to ES only; the two bending stiffnesses and the torsion take the next value.
constexpr double kESRigideDefaut = 1000000;
constexpr double kEIRigideDefaut = 100000;
// Compared with the absolute value of the drag coefficient, so a negative coefficient also creates
// the drag object.
constexpr float kSeuilCd0Mat = 1e-6f;
constexpr int32_t kMethodeQuaternionPoutres = 6;

// The jack cable type: a steel rod.
constexpr float kVerinSection = 0.002f;
constexpr float kVerinTorsion = 9.82e-10f;
constexpr float kVerinYoungGPa = 207.0f;
constexpr float kVerinCisaillementGPa = 70.0f;
constexpr float kVerinPoisson = 0.3f;
constexpr float kVerinDensite = 7910.0f;

t_vect3 differencePoutresTube(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 oppose3PoutresTube(const t_vect3& a) { return {-a[0], -a[1], -a[2]}; }

// Joins the mast's identifier, the station index, an optional _End and the station's height as
// text. The index is not checked here, so it must be that of an existing station.
std::string nomSectionTube(const t_ExportCSTMat& p_e, int32_t p_i, bool p_fin) {
  const std::string nom = p_e.ident + "_" + std::to_string(p_i) + (p_fin ? "_End" : "");
  const float h = p_e.stations[size_t(p_i)].hauteur;
  return JoindreNomsCST(nom, ReelToStrChiffres(3, false, 4, h, -1, -1, false, false));
}

// The first C − 1 points of outline k (the last repeats the first).
void copierContourSectionTube(const t_ExportCSTMat& p_e, int32_t p_k, t_liste_vect2& pv_liste) {
  const t_polygone_2d* contour = p_k < p_e.contours.Count() ? p_e.contours.get_element(p_k) : nullptr;
  if (contour == nullptr) return;
  // With C = 37 this copies 36 points, the same number as NbFaces in nouvelleSectionTube. A
  // shorter outline simply ends the copy early, and a missing one leaves the list as it was.
  for (int32_t j = 0; j + 1 < p_e.C && j < contour->Count(); ++j) pv_liste.ajouter(contour->get_element(j));
}

// A new section is dropped for the one made just before it when both are the same.
void utiliserSectionTube(t_ExportCSTMat& p_e, std::unique_ptr<t_CST_SCM> p_section, t_CST_SCM*& pv_precedente) {
  // The earlier pointer is pushed again, so p_e.sections keeps one entry per call and the index
  // arithmetic of the beams still holds. Only the immediate predecessor is compared: a run A, B, A
  // creates three objects, a run A, A, B two.
  if (pv_precedente != nullptr && SectionsCSTIdentiques(p_section.get(), pv_precedente, false)) {
    p_e.sections.push_back(pv_precedente);
    return;
  }
  // The list takes ownership here; p_e.sections and pv_precedente hold plain pointers to what it
  // owns.
  pv_precedente = static_cast<t_CST_SCM*>(p_e.liste->AjouterCST(std::move(p_section)));
  p_e.sections.push_back(pv_precedente);
}

std::unique_ptr<t_CST_SCM> nouvelleSectionTube(const t_ExportCSTMat& p_e, const std::string& p_nom) {
  auto s = std::make_unique<t_CST_SCM>();
  s->source = p_e.ident;
  s->nomCST = p_nom;
  s->NbFaces = p_e.C - 1;
  s->alreadyInitialised = true;
  return s;
}

// The record's stiffnesses (defaults for a rigid mast), the jack's zero for pair 0.
void raideursSectionTube(const t_ExportCSTMat& p_e, t_CST_SCM& s, const t_sectionProperties& r0,
                         const t_sectionProperties& r1, bool p_paireZero) {
  // The default is chosen on the first record's value alone.
  auto moyenne = [&](double a, double b, double p_defaut) {
    // A first value of 0.05 gives the default even if the second is 5000000, whereas 5000000
    // followed by 0 gives the mean, 2500000. Any other deformation mode takes the mean whatever
    // the values.
    if (p_e.bloc->f_StructureDeformationMode == 0 && std::fabs(a) < kSeuilRaideurAbsente) return p_defaut;
    return (a + b) / 2;
  };
  s.ES = moyenne(r0.Sec_ES, r1.Sec_ES, kESRigideDefaut);
  s.EIy = moyenne(r0.Sec_EIy, r1.Sec_EIy, kEIRigideDefaut);
  s.EIz = moyenne(r0.Sec_EIz, r1.Sec_EIz, kEIRigideDefaut);
  s.GJ = moyenne(r0.Sec_GJ, r1.Sec_GJ, kEIRigideDefaut);
  // Mass and shear coefficients have no rigid default: a zero in both records stays zero.
  s.Ml = (r0.Sec_ML + r1.Sec_ML) / 2;
  s.kCisy = (r0.Sec_kCisy + r1.Sec_kCisy) / 2;
  s.kCisz = (r0.Sec_kCisz + r1.Sec_kCisz) / 2;
  // This must follow the assignment of ES above, or the mean or default would overwrite the zero.
  // The cable made by ajouterVerinTube spans the same first segment and carries its own axial
  // rigidity.
  if (p_paireZero && p_e.bloc->f_StructureIntegratedMastJackSystem == 1) s.ES = 0;
}

// Fills p_e.sections in a layout the beam builders index directly. The EF model gets one section
// per segment, n − 1 entries. The other models get one per station, n entries, or with constant
// sections a start and an end per segment plus the last station, 2n − 1 entries. For n = 4 that
// makes 3, 4 or 7.
void ajouterSectionsTube(t_ExportCSTMat& p_e) {
  const int32_t n = p_e.n();
  const bool constante = p_e.bloc->f_StructureUseConstantSectionBeamElements;
  t_CST_SCM* precedente = nullptr;
  if (p_e.type == MT_EF) {
    for (int32_t i = 0; i + 1 < n; ++i) {
      const t_sectionProperties& r0 = p_e.proprietes.get_element(i);
      // With constant sections both references are the same record, so the means reduce to station
      // i's own values; the outlines still differ from one end to the other.
      const t_sectionProperties& r1 = p_e.proprietes.get_element(constante ? i : i + 1);
      auto s = nouvelleSectionTube(p_e, nomSectionTube(p_e, i, false));
      raideursSectionTube(p_e, *s, r0, r1, i == 0);
      copierContourSectionTube(p_e, i, s->listeCoordsPtsSection);
      copierContourSectionTube(p_e, i + 1, s->listeCoordsPtsSection2);
      utiliserSectionTube(p_e, std::move(s), precedente);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const t_sectionProperties& r = p_e.proprietes.get_element(i);
    auto s = nouvelleSectionTube(p_e, nomSectionTube(p_e, i, false));
    raideursSectionTube(p_e, *s, r, r, i == 0);
    copierContourSectionTube(p_e, i, s->listeCoordsPtsSection);
    utiliserSectionTube(p_e, std::move(s), precedente);
    // The end section keeps station i's stiffness but takes the outline of station i + 1, so the
    // beam tapers in shape only. The last station starts no segment and gets no end section.
    if (constante && i + 1 < n) {
      auto fin = nouvelleSectionTube(p_e, nomSectionTube(p_e, i, true));
      raideursSectionTube(p_e, *fin, r, r, i == 0);
      copierContourSectionTube(p_e, i + 1, fin->listeCoordsPtsSection);
      utiliserSectionTube(p_e, std::move(fin), precedente);
    }
  }
}

// The frame of a segment from a to b, its Y axis near p_Y; the segment's length.
t_vect4 quaternionSegmentTube(const t_vect3& a, const t_vect3& b, const t_vect3& p_Y, float& pv_L) {
  t_vect3 e1 = differencePoutresTube(b, a);
  // The length has to be read before the next call, which normalises e1 in place.
  pv_L = norme_3d(e1);
  normer_3d(e1);
  return QuaternionSegmentCST(e1, p_Y);
}

// The segment's rotation relative to the rotation of its first node: Mn⁻¹ · Mq.
t_vect4 quaternionRelatifNoeudTube(const t_vect4& p_q, const t_vect4& p_qNoeud) {
  t_mat44 Mq, Mn, MqInv, produit, relative;
  MatriceDepuisQuaternion44(p_q, Mq);
  MatriceDepuisQuaternion44(p_qNoeud, Mn);
  InverserMatrice44(Mq, MqInv);
  // Inverting Mq⁻¹ · Mn gives Mn⁻¹ · Mq, so the order of the factors matters. When the segment and
  // its node have the same rotation the result is the identity.
  ProduitMatrices44(MqInv, Mn, produit);
  InverserMatrice44(produit, relative);
  // Keeps the rotation block of the 4 × 4 matrix, both being stored row by row: row 1, column 2
  // moves from index 6 to index 5.
  t_mat33 m33;
  for (size_t l = 0; l < 3; ++l)
    for (size_t c = 0; c < 3; ++c) m33[l * 3 + c] = relative[l * 4 + c];
  t_vect4 q;
  QuaternionDepuisMatrice33(m33, kMethodeQuaternionPoutres, q);
  return q;
}

// Builds a single beam object for the whole mast: n nodes, and n − 1 sections, quaternions and
// natural lengths in step with each other. Points come in pairs per station and only the first of
// each pair, at 2i, becomes a node.
void ajouterPoutrePhysiqueTube(t_ExportCSTMat& p_e, const std::vector<t_vect4>& p_q, const std::vector<float>& p_L) {
  auto pb = std::make_unique<t_CST_PhysicalBeam>();
  pb->source = p_e.ident;
  pb->nomCST = p_e.ident;
  pb->iModel = p_e.bloc->f_StructureEFBeamModel;
  // The beam is handed to the list before it is filled. The pointer kept in p_e is what the drag
  // object and the track refer to later, so both must be made after this.
  t_CST_PhysicalBeam* poutre = static_cast<t_CST_PhysicalBeam*>(p_e.liste->AjouterCST(std::move(pb)));
  p_e.poutrePhysique = poutre;
  for (int32_t i = 0; i + 1 < p_e.n(); ++i) {
    t_vect4 q = p_q[size_t(i)];
    t_vect4 qNoeud;
    // A point without a quaternion of its own leaves the segment's rotation absolute.
    if (GetQuaternionPtCST(p_e.pointsTube[size_t(2 * i)], qNoeud)) q = quaternionRelatifNoeudTube(q, qNoeud);
    if (i == 0) poutre->listeNodes.push_back(p_e.pointsTube[0]);
    poutre->listeNodes.push_back(p_e.pointsTube[size_t(2 * i + 2)]);
    poutre->listeSections.push_back(p_e.sections[size_t(i)]);
    poutre->listeQuaternions.ajouter(q);
    poutre->listeLongueursNaturelles.Ajouter(p_L[size_t(i)]);
  }
}

void ajouterPoutresSegmentsTube(t_ExportCSTMat& p_e, const std::vector<t_vect4>& p_q, const std::vector<float>& p_L,
                                const std::vector<t_vect4>& p_qAvant) {
  const bool constante = p_e.bloc->f_StructureUseConstantSectionBeamElements;
  const bool verin = p_e.bloc->f_StructureIntegratedMastJackSystem == 1;
  for (int32_t i = 0; i + 1 < p_e.n(); ++i) {
    auto prl = std::make_unique<t_CST_PRL>();
    prl->source = p_e.ident;
    prl->nomCST = p_e.ident + "_" + std::to_string(i);
    prl->quaternion = p_q[size_t(i)];
    // Segment i uses the point pairs of stations i and i + 1: for i = 1, points 2 and 3 at the
    // start, 4 and 5 at the end. The check on 2n points in AjouterPoutresTubeCST keeps these
    // indices in range.
    prl->lienP1 = p_e.pointsTube[size_t(2 * i)];
    prl->lienPR1 = p_e.pointsTube[size_t(2 * i + 1)];
    prl->lienP2 = p_e.pointsTube[size_t(2 * i + 2)];
    prl->lienPR2 = p_e.pointsTube[size_t(2 * i + 3)];
    // Follows the layout of ajouterSectionsTube: segment 2 takes sections 4 and 5 when they are
    // constant, otherwise 2 and 3, where neighbouring segments share a station's section.
    const size_t s1 = constante ? size_t(2 * i) : size_t(i);
    const size_t s2 = constante ? size_t(2 * i + 1) : size_t(i + 1);
    prl->lienSec1 = p_e.sections[s1];
    // With the jack, only the sections made for index 0 have a zero ES. Using section 0 at both
    // ends keeps station 1's axial stiffness out of the first beam.
    prl->lienSec2 = (verin && i == 0) ? p_e.sections[0] : p_e.sections[s2];
    prl->longueurNaturelle = p_L[size_t(i)];
    // These fields keep the geometry of the stations P, while the quaternion and natural length
    // above may come from the placed points.
    prl->Qel_posPtFibreNeutreDebAvantDec = p_e.P(i);
    prl->Qel_posPtFibreNeutreFinAvantDec = p_e.P(i + 1);
    prl->Qel_quaternionAvantDec = p_qAvant[size_t(i)];
    prl->Qel_useInfoAvantDec = true;
    prl->Qel_useElementForDTConvergence = i == 0 && p_e.bloc->f_UsedForDTConvergence_ForQel;
    auto* poutre = static_cast<t_CST_PRL*>(p_e.liste->AjouterCST(std::move(prl)));
    if (i == 0 && p_e.blocageRotation != nullptr) p_e.blocageRotation->PRL = poutre;
    p_e.poutres.push_back(poutre);
  }
}

void ajouterVerinTube(t_ExportCSTMat& p_e) {
  if (p_e.n() < 2 || p_e.pointsTube.size() < 3) return;
  // The sign is reversed: a first record with Sec_ES = −5000 gives the cable a rigidity of 5000.
  const double J = -p_e.proprietes.get_element(0).Sec_ES;
  auto type = std::make_unique<t_CST_TFL>();
  type->source = p_e.ident;
  type->nomCST = p_e.ident + "-Jack";
  type->SectionArea = kVerinSection;
  type->TorsionalConstant = kVerinTorsion;
  type->YoungModulusGPa = kVerinYoungGPa;
  type->ShearModulusGpa = kVerinCisaillementGPa;
  type->PoissonRatio = kVerinPoisson;
  type->MassDensity = kVerinDensite;
  type->RayonExt = 0;
  type->RigiditeEA_N = float(J);
  type->masseL = 0;
  type->alreadyInitialised = true;
  auto* tfl = static_cast<t_CST_TFL*>(p_e.liste->AjouterCST(std::move(type)));
  auto cable = std::make_unique<t_CST_SFT>();
  cable->source = p_e.ident;
  cable->nomCST = p_e.ident + "-Jack";
  cable->lienTFL = tfl;
  cable->subElementNumber = 1;
  cable->lienP1 = p_e.pointsTube[0];
  cable->lienP2 = p_e.pointsTube[2];
  // The length is computed from the cable object itself, so its ends and type have to be set
  // beforehand.
  cable->longueurNaturelleInitiale = LongueurCableSFT(cable.get(), /*p_bare=*/true);
  p_e.liste->AjouterCST(std::move(cable));
}

// Adds one release object per axis index read from the text, all on the first beam's start or the
// last beam's end. The beam list must not be empty, since front() and back() are undefined then;
// the caller checks this.
void ajouterRelachementsTube(t_ExportCSTMat& p_e, const std::string& p_texte, bool p_debut) {
  t_liste_indice axes;
  StrToListeIndices(p_texte, " ", axes);
  for (int32_t k = 0; k < axes.Count(); ++k) {
    auto r = std::make_unique<t_CST_QelBeamRelease>();
    r->source = p_e.ident;
    r->nomCST = p_e.ident + (p_debut ? "_BRStart" : "_BREnd");
    r->PRLRef = p_debut ? p_e.poutres.front() : p_e.poutres.back();
    r->ReleaseStart = p_debut;
    r->AxeRelease = axes.get_valeur(k);
    p_e.liste->AjouterCST(std::move(r));
  }
}

}  // namespace

// Sections come first because the beams index them, and the beams precede the drag object that
// points to them. With a single station the segment loop does not run.
void AjouterPoutresTubeCST(t_ExportCSTMat& p_e) {
  const int32_t n = p_e.n();
  if (n < 1 || p_e.pointsTube.size() < size_t(2 * n)) return;
  ajouterSectionsTube(p_e);
  // Segment frames; in the Qel model from the points as placed, about −Y.
  std::vector<t_vect4> q, qAvant;
  std::vector<float> L;
  for (int32_t i = 0; i + 1 < n; ++i) {
    float l = 0;
    // Computed for every model, because the Qel beams also store this frame as the one before
    // deformation.
    const t_vect4 qi = quaternionSegmentTube(p_e.P(i), p_e.P(i + 1), p_e.Y.get_element(i), l);
    qAvant.push_back(qi);
    if (p_e.type == MT_QEL) {
      float lQel = 0;
      q.push_back(quaternionSegmentTube(GetPositionAbsoluePtCST(p_e.pointsTube[size_t(2 * i)]),
                                        GetPositionAbsoluePtCST(p_e.pointsTube[size_t(2 * i + 2)]),
                                        oppose3PoutresTube(p_e.Y.get_element(i)), lQel));
      L.push_back(lQel);
    } else {
      q.push_back(qi);
      L.push_back(l);
    }
  }
  // A physical beam for the FE model, otherwise a beam per segment.
  if (p_e.type == MT_EF)
    ajouterPoutrePhysiqueTube(p_e, q, L);
  else
    ajouterPoutresSegmentsTube(p_e, q, L, qAvant);
  // Drag.
  const float cd0 = p_e.bloc->f_StructureCalculateDragCd0;
  if (p_e.type == MT_EF && std::fabs(cd0) > kSeuilCd0Mat) {
    auto w = std::make_unique<t_CST_Windage>();
    w->source = p_e.ident;
    w->NomCST = p_e.ident;
    w->listeLiensPhysicalBeams.push_back(p_e.poutrePhysique);
    w->nGauss = p_e.bloc->f_StructureCalculateDragNGauss;
    w->computeFSI = true;
    w->wind = 0;
    w->cd0 = cd0;
    p_e.liste->AjouterCST(std::move(w));
  }
  auto nul = std::make_unique<t_CST_NUL>();
  nul->source = p_e.ident;
  p_e.liste->AjouterCST(std::move(nul));
  if (p_e.bloc->f_StructureIntegratedMastJackSystem == 1) ajouterVerinTube(p_e);
}

// Works from the neutral axis and the raw records, so the rigid defaults and the jack's zero ES
// set in the sections do not affect the mass.
void CalculerMasseTubeCST(t_ExportCSTMat& p_e) {
  MasseEtCentrePolyligne(p_e.fibreNeutre, &p_e.proprietes, 0, p_e.masse, p_e.centreMasse);
}

// Call it after AjouterPoutresTubeCST, which fills p_e.poutres. The EF model leaves that list
// empty, so it gets no releases. With a single beam both ends are released on the same object.
void AjouterRelachementsPoutresQel(t_ExportCSTMat& p_e) {
  // A mast of fewer than two stations has no beam to release.
  if (p_e.poutres.empty()) return;
  ajouterRelachementsTube(p_e, p_e.bloc->f_Qel_BeamReleaseStart, true);
  ajouterRelachementsTube(p_e, p_e.bloc->f_Qel_BeamReleaseEnd, false);
}

// Needs the beams already built, since it copies their pointers into the track.
void AjouterRailTubeCST(t_ExportCSTMat& p_e) {
  const int32_t mode = p_e.bloc->f_StructureTrackMode;
  if (mode <= 0 || p_e.type == MT_NASTRAN) return;
  // Stays −1 for the neutral axis and for a mode above 4; the latter still adds a track, but
  // without points. The other modes store their outline index plus one, so F = 4 gives 5.
  int32_t indice = -1;
  const t_polygone_3d* ligne = nullptr;
  switch (mode) {
    case 1: indice = p_e.F + 1; ligne = &p_e.faceAvant; break;
    case 2: indice = p_e.A + 1; ligne = &p_e.faceArriere; break;
    case 3: ligne = &p_e.fibreNeutre; break;
    case 4: indice = p_e.G + 1; ligne = &p_e.generatriceCustom; break;
    default: break;
  }
  auto rail = std::make_unique<t_CST_RLS>();
  rail->source = p_e.ident;
  rail->nomCST = p_e.ident;
  rail->nSection = indice;
  if (p_e.type == MT_EF) {
    // The EF track is described by the beam and nSection alone; the points of the line are copied
    // only for the other models.
    rail->PhysicalBeam = p_e.poutrePhysique;
  } else {
    rail->listePRL = p_e.poutres;
    if (ligne != nullptr)
      for (int32_t k = 0; k < ligne->Count(); ++k) {
        // The two lists run in parallel: each point needs its source name at the same index.
        rail->listePtsRLS.ajouter(ligne->get_element(k));
        rail->listePtsRLSMatSource.Add(p_e.ident);
      }
  }
  p_e.liste->AjouterCST(std::move(rail));
}
