// CST objects: copies, fabric stiffness, section comparison and cable length.

#include "structural_model/cst_objets.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_rotations.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_points.h"

namespace {

// The classes whose copy is a new object with its default values.
template <class T>
std::unique_ptr<t_element3D> nouvelObjet() {
  // The source object is not passed in, so none of its fields, links or indices reach the result.
  return std::make_unique<T>();
}

std::string pointsVirgulesEnVirgules(std::string p_texte) {
  std::replace(p_texte.begin(), p_texte.end(), ';', ',');
  return p_texte;
}

float distance(const t_vect3& a, const t_vect3& b) {
  // Coordinates are widened before they are subtracted, so the differences and squares are
  // computed in double and only the final length is rounded to single.
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
  return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

std::unique_ptr<t_element3D> t_CST_LSN::get_copy() const { return nouvelObjet<t_CST_LSN>(); }
std::unique_ptr<t_element3D> t_CST_LSQ::get_copy() const { return nouvelObjet<t_CST_LSQ>(); }
std::unique_ptr<t_element3D> t_CST_PhysicalBeam::get_copy() const {
  return nouvelObjet<t_CST_PhysicalBeam>();
}
std::unique_ptr<t_element3D> t_CST_TFL::get_copy() const { return nouvelObjet<t_CST_TFL>(); }
std::unique_ptr<t_element3D> t_CST_Windage::get_copy() const { return nouvelObjet<t_CST_Windage>(); }
std::unique_ptr<t_element3D> t_CST_VOI::get_copy() const { return nouvelObjet<t_CST_VOI>(); }
std::unique_ptr<t_element3D> t_CST_RLS::get_copy() const { return nouvelObjet<t_CST_RLS>(); }
std::unique_ptr<t_element3D> t_CST_BLSEG::get_copy() const { return nouvelObjet<t_CST_BLSEG>(); }
std::unique_ptr<t_element3D> t_CST_FFF::get_copy() const { return nouvelObjet<t_CST_FFF>(); }
std::unique_ptr<t_element3D> t_CST_FFB::get_copy() const { return nouvelObjet<t_CST_FFB>(); }
std::unique_ptr<t_element3D> t_CST_QelContactSegment::get_copy() const {
  return nouvelObjet<t_CST_QelContactSegment>();
}
std::unique_ptr<t_element3D> t_CST_QelContactLineToPolyline::get_copy() const {
  return nouvelObjet<t_CST_QelContactLineToPolyline>();
}
std::unique_ptr<t_element3D> t_CST_QelBeamRelease::get_copy() const {
  return nouvelObjet<t_CST_QelBeamRelease>();
}
std::unique_ptr<t_element3D> t_CST_QelRigidBody::get_copy() const {
  return nouvelObjet<t_CST_QelRigidBody>();
}
std::unique_ptr<t_element3D> t_CST_Sensor::get_copy() const { return nouvelObjet<t_CST_Sensor>(); }

// ---- Section

void t_CST_SCM::copie(const t_element3D& p_elt) {
  // The base fields are copied before the class is tested, so a source of another class still
  // hands those over while the section fields here keep their values.
  t_element3D::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_SCM*>(&p_elt);
  // A section copied onto itself stops here, before its coordinate lists would be transferred onto
  // themselves.
  if (s == nullptr || s == this) return;
  listeCoordsPtsSection.transfererFrom(s->listeCoordsPtsSection);
  listeCoordsPtsSection2.transfererFrom(s->listeCoordsPtsSection2);
  source = s->source;
  nomCST = s->nomCST;
  NbFaces = s->NbFaces;
  ES = s->ES;
  EIy = s->EIy;
  EIz = s->EIz;
  GJ = s->GJ;
  Ml = s->Ml;
  kCisy = s->kCisy;
  kCisz = s->kCisz;
  indice = s->indice;
  alreadyInitialised = s->alreadyInitialised;
  comment = s->comment;
}

std::unique_ptr<t_element3D> t_CST_SCM::get_copy() const { return CopieElement(*this); }

bool ValeursDifferentesRel(float p_tolerance, double a, double b) {
  // The floor of 1 makes the tolerance absolute for small values and relative for large ones. With
  // 1e-6, a pair near 0.001 may differ by up to 0.000001, while a pair near 76000 may differ by up
  // to about 0.076.
  const float seuil = float(p_tolerance * std::max({1.0, std::fabs(a), std::fabs(b)}));
  return std::fabs(b - a) > seuil;
}

bool SectionsCSTIdentiques(const t_CST_SCM* p_a, const t_CST_SCM* p_b, bool p_compareNoms) {
  constexpr float kTolerance = 1e-6f;
  // Two null sections count as identical; a null and a real one do not.
  if (p_a == nullptr || p_b == nullptr) return p_a == p_b;
  // The source text has to match exactly even when names are not compared. indice and
  // alreadyInitialised take no part, so sections numbered differently can still be identical.
  if (p_a->source != p_b->source) return false;
  if (p_compareNoms && p_a->nomCST != p_b->nomCST) return false;
  if (p_a->comment != p_b->comment || p_a->NbFaces != p_b->NbFaces) return false;
  // The four stiffnesses are stored as doubles and rounded to single here, so a difference that
  // single precision cannot hold is not seen as a change. The other three are singles already.
  const double valeursA[] = {float(p_a->ES), float(p_a->EIy), float(p_a->EIz), float(p_a->GJ),
                             p_a->Ml, p_a->kCisy, p_a->kCisz};
  const double valeursB[] = {float(p_b->ES), float(p_b->EIy), float(p_b->EIz), float(p_b->GJ),
                             p_b->Ml, p_b->kCisy, p_b->kCisz};
  // Values are paired by position, so a property added to one array must go at the same place in
  // the other.
  for (size_t i = 0; i < std::size(valeursA); ++i)
    if (ValeursDifferentesRel(kTolerance, valeursA[i], valeursB[i])) return false;
  return p_a->listeCoordsPtsSection.IsSimilar(p_b->listeCoordsPtsSection, kTolerance) &&
         p_a->listeCoordsPtsSection2.IsSimilar(p_b->listeCoordsPtsSection2, kTolerance);
}

// ---- Beam

void t_CST_PRL::copie(const t_element3D& p_elt) {
  t_3dFilaire::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_PRL*>(&p_elt);
  if (s == nullptr || s == this) return;
  source = s->source;
  nomCST = s->nomCST;
  // Links are copied as pointers: the copy shares its end points, reference points and sections
  // with the source and owns none of them. Placing the copy in another model means pointing these
  // at that model's objects.
  lienP1 = s->lienP1;
  lienP2 = s->lienP2;
  lienPR1 = s->lienPR1;
  lienPR2 = s->lienPR2;
  lienSec1 = s->lienSec1;
  lienSec2 = s->lienSec2;
  discretisation = s->discretisation;
  longueurNaturelle = s->longueurNaturelle;
  quaternion = s->quaternion;
  exporter = s->exporter;
  AverageSectionArea = s->AverageSectionArea;
  AverageSectionI1 = s->AverageSectionI1;
  AverageSectionI2 = s->AverageSectionI2;
  AverageSectionI12 = s->AverageSectionI12;
  AverageSectionJ = s->AverageSectionJ;
  YoungModulusGPa = s->YoungModulusGPa;
  ShearModulusGpa = s->ShearModulusGpa;
  PoissonRatio = s->PoissonRatio;
  MassDensity = s->MassDensity;
  Qel_isPoutreLatteVoile = s->Qel_isPoutreLatteVoile;
  Qel_quaternionSecDeb = s->Qel_quaternionSecDeb;
  Qel_quaternionSecFin = s->Qel_quaternionSecFin;
  Qel_posPtFibreNeutreDebAvantDec = s->Qel_posPtFibreNeutreDebAvantDec;
  Qel_posPtFibreNeutreFinAvantDec = s->Qel_posPtFibreNeutreFinAvantDec;
  Qel_quaternionAvantDec = s->Qel_quaternionAvantDec;
  Qel_useInfoAvantDec = s->Qel_useInfoAvantDec;
  Qel_useElementForDTConvergence = s->Qel_useElementForDTConvergence;
  // The indices come along unchanged, so source and copy carry the same numbers until one of them
  // is renumbered.
  indice = s->indice;
  indiceNastranPBar = s->indiceNastranPBar;
  indiceNastranCBar = s->indiceNastranCBar;
  indiceNastranMat = s->indiceNastranMat;
}

std::unique_ptr<t_element3D> t_CST_PRL::get_copy() const { return CopieElement(*this); }

// ---- Cable

void t_CST_SFT::copie(const t_element3D& p_elt) {
  t_3dFilaire::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_SFT*>(&p_elt);
  if (s == nullptr || s == this) return;
  source = s->source;
  nomCST = s->nomCST;
  lienP1 = s->lienP1;
  lienP2 = s->lienP2;
  // The order of these references is the path of the cable: both the drawn line and
  // LongueurCableSFT go from lienP1 through them to lienP2.
  PtsIntermediaires = s->PtsIntermediaires;
  lienTFL = s->lienTFL;
  deltaIni = s->deltaIni;
  subElementNumber = s->subElementNumber;
  nobuckle = s->nobuckle;
  notrim = s->notrim;
  indice = s->indice;
  indiceNastranConRod = s->indiceNastranConRod;
  indiceNastranMat = s->indiceNastranMat;
  longueurNaturelleInitiale = s->longueurNaturelleInitiale;
  longueurNaturelleInitialeCableCompletForQel = s->longueurNaturelleInitialeCableCompletForQel;
  longueurTargetCableCompletForQel = s->longueurTargetCableCompletForQel;
  checkCableLengthVsRayon = s->checkCableLengthVsRayon;
  iSailSystem = s->iSailSystem;
  solverMode = s->solverMode;
}

std::unique_ptr<t_element3D> t_CST_SFT::get_copy() const { return CopieElement(*this); }

// Walks the cable from lienP1 to lienP2, adding one straight segment per step. With points at
// (0,0,0), (3,0,0) and (3,4,0) and a deltaIni of 0.5, the segments give 3 + 4 = 7, so the result
// is 7 when p_bare is set and 7.5 otherwise. A null cable gives 0.
float LongueurCableSFT(const t_CST_SFT* p_cable, bool p_bare) {
  if (p_cable == nullptr) return 0;
  float longueur = 0;
  t_vect3 precedent = GetPositionAbsoluePtCST(p_cable->lienP1);
  for (const t_element3D* point : p_cable->PtsIntermediaires) {
    const t_vect3 suivant = GetPositionAbsoluePtCST(point);
    longueur += distance(precedent, suivant);
    precedent = suivant;
  }
  // The last segment is added outside the loop, so a cable without intermediate points still gets
  // the direct distance between its ends.
  longueur += distance(precedent, GetPositionAbsoluePtCST(p_cable->lienP2));
  // deltaIni is signed and the sum is not clamped, so a negative value gives a length below the
  // geometric one.
  if (!p_bare) longueur += p_cable->deltaIni;
  return longueur;
}

// ---- Fabric

std::unique_ptr<t_element3D> t_CST_TIS::get_copy() const {
  // Fields are copied one by one onto a fabric with default values, so a field added to the class
  // keeps its default in copies until it gets a line here. The base class copy is not called, so
  // what t_element3D itself holds is not carried over.
  auto c = std::make_unique<t_CST_TIS>();
  c->f_Descriptif = f_Descriptif;
  c->source = source;
  c->NomCST = NomCST;
  c->MasseSurfaciqueKgM2 = MasseSurfaciqueKgM2;
  c->Epaisseur = Epaisseur;
  c->MComp11 = MComp11;
  c->MComp21 = MComp21;
  c->MComp31 = MComp31;
  c->MComp12 = MComp12;
  c->MComp22 = MComp22;
  c->MComp32 = MComp32;
  c->MComp13 = MComp13;
  c->MComp23 = MComp23;
  c->MComp33 = MComp33;
  c->NonLinearFabric = NonLinearFabric;
  c->Qel_Young = Qel_Young;
  c->Qel_Poisson = Qel_Poisson;
  c->Qel_ShearStiffness = Qel_ShearStiffness;
  c->Qel_StiffnessYarn1 = Qel_StiffnessYarn1;
  c->Qel_DirYarn1 = Qel_DirYarn1;
  c->Qel_DensityYarn1 = Qel_DensityYarn1;
  c->Qel_StiffnessYarn2 = Qel_StiffnessYarn2;
  c->Qel_DirYarn2 = Qel_DirYarn2;
  c->Qel_DensityYarn2 = Qel_DensityYarn2;
  c->indice = indice;
  c->indiceNastranMat = indiceNastranMat;
  c->indiceNastranShell = indiceNastranShell;
  c->alreadyInitialised = alreadyInitialised;
  c->multiTissu = multiTissu;
  return c;
}

void t_CST_TIS::SetDescriptif(const std::string& p_descriptif) {
  f_Descriptif = pointsVirgulesEnVirgules(p_descriptif);
}

// Fills the membrane matrix of an isotropic sheet in plane stress, multiplied by its thickness, so
// the entries are in N/m. For 910 MPa, a Poisson ratio of 0.3 and 0.001 m, E * t is 910000 and the
// denominator 0.91, which gives about 1000000 for MComp11 and MComp22, 300000 for MComp12 and
// MComp21 and 350000 for MComp33. Only the matrix is written: Epaisseur, Qel_Young and Qel_Poisson
// keep their values.
void t_CST_TIS::CalculerMatriceRaideurPourMatIsotrope(float p_moduleYoung_Mpa, float p_poisson,
                                                      float p_epaisseur_m) {
  const double E = double(p_moduleYoung_Mpa) * 1e6;
  const double nu = p_poisson;
  const double t = p_epaisseur_m;
  // The ratio must not be 1 or -1, where this becomes zero and the divisions below have no finite
  // result.
  const double denominateur = 1 - nu * nu;
  MComp11 = MComp22 = float(E * t / denominateur);
  MComp12 = MComp21 = float(nu * E * t / denominateur);
  // This equals E * t / (2 * (1 + nu)), the shear modulus times the thickness.
  MComp33 = float(E * t * (1 - nu) / 2 / denominateur);
  // An isotropic sheet has no coupling between stretch and shear; clearing these terms also
  // removes what an earlier anisotropic matrix left there.
  MComp13 = MComp23 = MComp31 = MComp32 = 0;
}

// ---- Fibre bundle

void t_CST_FFB::SetTypeFibre(const std::string& p_typeFibre) {
  f_TypeFibre = pointsVirgulesEnVirgules(p_typeFibre);
}

// ---- Fibres in a membrane element

void t_FibreDansTriangle::raz() {
  // The fields have no initialisers of their own and the constructor relies on this method, so a
  // field added to the class must be set here too.
  epsi1 = epsi2 = epsi3 = epsj1 = epsj2 = epsj3 = -1.0f;
  modulo1 = modulo2 = naturalLength = -1.0f;
  groupe = -1;
}

void t_FibreDansTriangle::transfererFrom(const t_FibreDansTriangle& p_source) { *this = p_source; }

void t_listeFibreDansTriangle::TransfererFrom(const t_listeFibreDansTriangle& p_source) {
  // Without this test, emptying the list would destroy the source entries before they are read.
  if (&p_source == this) return;
  vider();
  for (const auto& fibre : p_source.Items()) {
    auto copie = std::make_unique<t_FibreDansTriangle>();
    // A null source entry becomes a fibre with its reset values instead of being skipped, so the
    // count and the position of every fibre stay the same as in the source.
    if (fibre) copie->transfererFrom(*fibre);
    ajouter(std::move(copie));
  }
}

// ---- Membrane element

t_CST_T3L::t_CST_T3L() = default;
t_CST_T3L::~t_CST_T3L() = default;

void t_CST_T3L::copie(const t_element3D& p_elt) {
  t_3dFilaire::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_T3L*>(&p_elt);
  if (s == nullptr || s == this) return;
  source = s->source;
  nomCST = s->nomCST;
  sailName = s->sailName;
  // The points, the fabric and the sail are shared with the source, not duplicated. lienP4 also
  // decides whether the copy is drawn as a triangle or a quadrangle.
  lienP1 = s->lienP1;
  lienP2 = s->lienP2;
  lienP3 = s->lienP3;
  lienP4 = s->lienP4;
  Tissu = s->Tissu;
  AngleTissu = s->AngleTissu;
  L1 = s->L1;
  L2 = s->L2;
  L3 = s->L3;
  L4 = s->L4;
  L5 = s->L5;
  L6 = s->L6;
  IsTriangleRenfort = s->IsTriangleRenfort;
  commentaire = s->commentaire;
  iSailInfo = s->iSailInfo;
  // The old fibres go first, so a target that had some ends up with no list when the source has
  // none. Otherwise a new list with its own fibres is built, and later edits on one element do not
  // reach the other.
  listeFibreDansTriangle.reset();
  if (s->listeFibreDansTriangle) {
    listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
    listeFibreDansTriangle->TransfererFrom(*s->listeFibreDansTriangle);
  }
  Qel_VOI = s->Qel_VOI;
  indice = s->indice;
  indiceNastran = s->indiceNastran;
  // The mesh is drawn from these stored positions and not from the linked points, so a copy
  // without them would be drawn with its corners wherever they were before.
  tempPosP1 = s->tempPosP1;
  tempPosP2 = s->tempPosP2;
  tempPosP3 = s->tempPosP3;
  tempPosP4 = s->tempPosP4;
  indiceRenfortParent = s->indiceRenfortParent;
  tempPosP1_2d = s->tempPosP1_2d;
  tempPosP2_2d = s->tempPosP2_2d;
  tempPosP3_2d = s->tempPosP3_2d;
  tempPosP4_2d = s->tempPosP4_2d;
}

std::unique_ptr<t_element3D> t_CST_T3L::get_copy() const { return CopieElement(*this); }

// ---- Polyline beams

t_CST_RLS::t_CST_RLS() : listePTDPTSRLS(std::make_unique<t_CST_listeObject>()) {}

t_CST_RLS::~t_CST_RLS() {
  // This has to happen before the members are destroyed: the list frees the children it still
  // holds, and these points belong to another owner.
  if (listePTDPTSRLS) listePTDPTSRLS->viderSansDetruire();
}

// ---- Sliding link: the scene element fields too; sliding points as references.

std::unique_ptr<t_element3D> t_CST_GLD::get_copy() const {
  auto c = std::make_unique<t_CST_GLD>();
  // The qualified call copies the base part alone; the fields of the class follow one by one, so a
  // new field needs its own line here.
  c->t_element3D::copie(*this);
  c->listePtsGlissants = listePtsGlissants;
  c->source = source;
  c->nomCST = nomCST;
  c->RailRef = RailRef;
  c->kgli = kgli;
  c->indice = indice;
  c->alreadyInitialised = alreadyInitialised;
  c->indiceNastran = indiceNastran;
  return c;
}
