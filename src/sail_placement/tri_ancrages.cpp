// The attachment geometry: its parameter block (record, DES description) and the
// element (anchorage lookup, corners, corner frame, wire figure).

#include "sail_placement/tri_ancrages.h"

#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail_placement/asy_ancrages_outils.h"
#include "sail_placement/genois_espace.h"
#include "sail_placement/des_description.h"

namespace {

constexpr const char* kMessageAncrages = "Anchorage geometry calculation error; invalid input.";

// Anchorages closer than 1e-5 give no triangle.
constexpr float kDistanceCarreeAncragesMin = 1e-10f;
// A shorter head edge is replaced by this one, so the peak stays a distinct point.
constexpr float kLongueurCorneMin = 1e-8f;
// Written into the block itself by calculer_triangulation, so it is also the length that is saved
// afterwards.
constexpr float kLongueurCorneRemplacement = 0.002f;
// A real is a symmetric-mode "true" above this.
constexpr float kSymetriqueSeuil = 1e-6f;

constexpr double kDegresAncrages = 180.0 / std::numbers::pi;

std::string reelAncragesDES(float v) { return ReelToStrPoint(v); }
// Angles are held in radians and written in degrees: pi / 2 gives 90.
std::string angleAncragesDES(float v) { return ReelToStrPoint(v * kDegresAncrages); }

}  // namespace

// ---- t_ptri_ancrages

t_ptri_ancrages::t_ptri_ancrages() { nom = "NewAnchorageGeometry"; }

// The references come in the order Ec, Dr, Am, Co, unlike the DES line, which starts with Am, Dr,
// Ec. All of them are plain strings, so a changed order would load without an error and exchange
// the corners.
t_ptri_ancrages::t_ptri_ancrages(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType)
    : t_pEltDe(p_stream, p_version, p_reelType) {
  f_ForSymmetricalVizad = ReadBooleanFromStream(p_stream);
  for (std::string* texte : {&f_RefEc, &f_RefDr, &f_RefAm, &f_RefCo, &f_RefInterneEc,
                             &f_RefInterneDr, &f_RefInterneAm, &f_RefInterneCo})
    *texte = ReadStringFromStream(p_stream);
  float reels[11];
  ReadReelsFromStream(p_stream, p_reelType, reels, 11);
  // The table fixes which record position goes to which field; WriteToStream lists the same eleven
  // in the same order.
  float* champs[11] = {&f_longueur_corne, &f_angle_corne,      &f_twist_corne,
                       &f_marge_Amure,    &f_marge_Drisse,     &f_marge_Ecoute,
                       &f_dirEcoute,      &f_twistEcoute,      &f_marge_Corne,
                       &f_angle_marge_corne, &f_twist_marge_corne};
  for (int i = 0; i < 11; ++i) *champs[i] = reels[i];
  f_RefSupport = ReadStringFromStream(p_stream);
  f_incidence = ReadReelFromStream(p_stream, p_reelType);
  struct Glissieres {
    float* offset;
    int32_t* mode;
    float* axe;
  };
  // Each edge has an integer mode between two reals, so these values cannot be read as one run of
  // reals.
  const Glissieres glissieres[4] = {
      {&f_LuffSlidesOffset, &f_LuffSlidesOffsetMode, &f_LuffSlidesRotationAxisPos},
      {&f_HeadSlidesOffset, &f_HeadSlidesOffsetMode, &f_HeadSlidesRotationAxisPos},
      {&f_FootSlidesOffset, &f_FootSlidesOffsetMode, &f_FootSlidesRotationAxisPos},
      {&f_LeechSlidesOffset, &f_LeechSlidesOffsetMode, &f_LeechSlidesRotationAxisPos}};
  for (const Glissieres& g : glissieres) {
    *g.offset = ReadReelFromStream(p_stream, p_reelType);
    *g.mode = ReadIntegerFromStream(p_stream);
    *g.axe = ReadReelFromStream(p_stream, p_reelType);
  }
  float etais[4];
  ReadReelsFromStream(p_stream, p_reelType, etais, 4);
  f_ForestayTopAngle = etais[0];
  f_ForestayTopTwist = etais[1];
  f_ForestayBottomAngle = etais[2];
  f_ForestayBottomTwist = etais[3];
}

// Must stay in step with the stream constructor item by item; nothing written here marks a field,
// so a shift would go unnoticed.
void t_ptri_ancrages::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_ForSymmetricalVizad);
  for (const std::string* texte : {&f_RefEc, &f_RefDr, &f_RefAm, &f_RefCo, &f_RefInterneEc,
                                   &f_RefInterneDr, &f_RefInterneAm, &f_RefInterneCo})
    WriteStringToStream(p_stream, *texte);
  const float reels[11] = {f_longueur_corne, f_angle_corne,  f_twist_corne, f_marge_Amure,
                           f_marge_Drisse,   f_marge_Ecoute, f_dirEcoute,   f_twistEcoute,
                           f_marge_Corne,    f_angle_marge_corne, f_twist_marge_corne};
  WriteReelsToStream(p_stream, p_reelType, reels, 11);
  WriteStringToStream(p_stream, f_RefSupport);
  WriteReelToStream(p_stream, p_reelType, f_incidence);
  const float offsets[4] = {f_LuffSlidesOffset, f_HeadSlidesOffset, f_FootSlidesOffset,
                            f_LeechSlidesOffset};
  const int32_t modes[4] = {f_LuffSlidesOffsetMode, f_HeadSlidesOffsetMode,
                            f_FootSlidesOffsetMode, f_LeechSlidesOffsetMode};
  const float axes[4] = {f_LuffSlidesRotationAxisPos, f_HeadSlidesRotationAxisPos,
                         f_FootSlidesRotationAxisPos, f_LeechSlidesRotationAxisPos};
  for (int i = 0; i < 4; ++i) {
    WriteReelToStream(p_stream, p_reelType, offsets[i]);
    WriteIntegerToStream(p_stream, modes[i]);
    WriteReelToStream(p_stream, p_reelType, axes[i]);
  }
  const float etais[4] = {f_ForestayTopAngle, f_ForestayTopTwist, f_ForestayBottomAngle,
                          f_ForestayBottomTwist};
  WriteReelsToStream(p_stream, p_reelType, etais, 4);
}

// Takes the values by position, in the order GetLigneDescription writes them. l.angle() is used
// for those written in degrees and l.reel() for the other reals; f_dirEcoute is a plain real in
// both directions. The element names are trimmed here, as is f_RefInterneCo, while the other three
// internal names are kept as the reader returns them.
void t_ptri_ancrages::DES_InitFromLigneDescription(std::string& p_ligne) {
  des_description::Lecteur l(p_ligne);
  auto nomElement = [&l] { return Trim(l.texte()); };
  f_RefAm = nomElement();
  f_RefDr = nomElement();
  f_RefEc = nomElement();
  f_longueur_corne = l.reel();
  f_angle_corne = l.angle();
  f_twist_corne = l.angle();
  f_marge_Amure = l.reel();
  f_marge_Drisse = l.reel();
  f_marge_Ecoute = l.reel();
  f_dirEcoute = l.reel();
  f_twistEcoute = l.angle();
  f_RefInterneAm = l.texte();
  f_RefInterneDr = l.texte();
  f_RefInterneEc = l.texte();
  f_incidence = l.angle();
  f_RefSupport = l.texte();
  f_ForestayTopAngle = l.angle();
  f_ForestayTopTwist = l.angle();
  f_ForestayBottomAngle = l.angle();
  f_ForestayBottomTwist = l.angle();
  f_RefCo = nomElement();
  f_RefInterneCo = nomElement();
  f_marge_Corne = l.reel();
  f_angle_marge_corne = l.angle();
  f_twist_marge_corne = l.angle();
  f_LuffSlidesOffset = l.reel();
  f_LuffSlidesOffsetMode = l.entier(1);
  f_LuffSlidesRotationAxisPos = l.reel();
  f_HeadSlidesOffset = l.reel();
  f_HeadSlidesOffsetMode = l.entier(1);
  f_HeadSlidesRotationAxisPos = l.reel();
  f_FootSlidesOffset = l.reel();
  f_FootSlidesOffsetMode = l.entier(1);
  f_FootSlidesRotationAxisPos = l.reel();
  f_LeechSlidesOffset = l.reel();
  f_LeechSlidesOffsetMode = l.entier(1);
  f_LeechSlidesRotationAxisPos = l.reel();
  f_ForSymmetricalVizad = l.entier(0) == 1;
}

// Position is the only key to a value, so one inserted in the middle would shift all the later
// ones for DES_InitFromLigneDescription. The array size and the loop bound below both repeat the
// count of 38.
std::string t_ptri_ancrages::GetLigneDescription() const {
  const std::string valeurs[38] = {
      f_RefAm,
      f_RefDr,
      f_RefEc,
      reelAncragesDES(f_longueur_corne),
      angleAncragesDES(f_angle_corne),
      angleAncragesDES(f_twist_corne),
      reelAncragesDES(f_marge_Amure),
      reelAncragesDES(f_marge_Drisse),
      reelAncragesDES(f_marge_Ecoute),
      reelAncragesDES(f_dirEcoute),
      angleAncragesDES(f_twistEcoute),
      f_RefInterneAm,
      f_RefInterneDr,
      f_RefInterneEc,
      angleAncragesDES(f_incidence),
      f_RefSupport,
      angleAncragesDES(f_ForestayTopAngle),
      angleAncragesDES(f_ForestayTopTwist),
      angleAncragesDES(f_ForestayBottomAngle),
      angleAncragesDES(f_ForestayBottomTwist),
      f_RefCo,
      f_RefInterneCo,
      reelAncragesDES(f_marge_Corne),
      angleAncragesDES(f_angle_marge_corne),
      angleAncragesDES(f_twist_marge_corne),
      reelAncragesDES(f_LuffSlidesOffset),
      std::to_string(f_LuffSlidesOffsetMode),
      reelAncragesDES(f_LuffSlidesRotationAxisPos),
      reelAncragesDES(f_HeadSlidesOffset),
      std::to_string(f_HeadSlidesOffsetMode),
      reelAncragesDES(f_HeadSlidesRotationAxisPos),
      reelAncragesDES(f_FootSlidesOffset),
      std::to_string(f_FootSlidesOffsetMode),
      reelAncragesDES(f_FootSlidesRotationAxisPos),
      reelAncragesDES(f_LeechSlidesOffset),
      std::to_string(f_LeechSlidesOffsetMode),
      reelAncragesDES(f_LeechSlidesRotationAxisPos),
      f_ForSymmetricalVizad ? "1" : "0"};
  // Older readers expect these separators: ", " after the first two values, "," after
  // the next five, ", " between the rest.
  std::string ligne = "description=(";
  for (int i = 0; i < 38; ++i) {
    if (i > 0) ligne += (i >= 3 && i <= 7) ? "," : ", ";
    ligne += valeurs[i];
  }
  return ligne + ")";
}

// ---- t_tri_ancrages: construction

t_tri_ancrages::t_tri_ancrages(std::unique_ptr<t_ptri_ancrages> p_ptri_ancrages)
    : t_triangulationDe(std::move(p_ptri_ancrages)) {
  Init();
}

t_tri_ancrages::~t_tri_ancrages() = default;

// Runs as the post-build step of the attachment kind; an element of another class is ignored.
void CalculerTriAncragesApresConstruction(t_element3D& p_element) {
  if (auto* geo = dynamic_cast<t_tri_ancrages*>(&p_element)) geo->calculer_triangulation();
}

// ---- Indexed properties

namespace {

// The real fields by index; the modes (17, 20, 23, 26) and 28 are not among them.
template <class P>
auto champReelAncrages(P& p, int32_t p_index) -> decltype(&p.f_longueur_corne) {
  // These numbers are the indices callers pass to GetValeur and SetValeur, so renumbering changes
  // which field they reach. P may be const or not and the return type follows it, which lets the
  // getter and the setter share one table.
  switch (p_index) {
    case 1: return &p.f_longueur_corne;
    case 2: return &p.f_angle_corne;
    case 3: return &p.f_twist_corne;
    case 4: return &p.f_marge_Amure;
    case 5: return &p.f_marge_Drisse;
    case 6: return &p.f_marge_Ecoute;
    case 7: return &p.f_dirEcoute;
    case 8: return &p.f_twistEcoute;
    case 9: return &p.f_ForestayTopAngle;
    case 10: return &p.f_ForestayTopTwist;
    case 11: return &p.f_ForestayBottomAngle;
    case 12: return &p.f_ForestayBottomTwist;
    case 13: return &p.f_marge_Corne;
    case 14: return &p.f_angle_marge_corne;
    case 15: return &p.f_twist_marge_corne;
    case 16: return &p.f_LuffSlidesOffset;
    case 18: return &p.f_LuffSlidesRotationAxisPos;
    case 19: return &p.f_HeadSlidesOffset;
    case 21: return &p.f_HeadSlidesRotationAxisPos;
    case 22: return &p.f_FootSlidesOffset;
    case 24: return &p.f_FootSlidesRotationAxisPos;
    case 25: return &p.f_LeechSlidesOffset;
    case 27: return &p.f_LeechSlidesRotationAxisPos;
    default: return nullptr;
  }
}

template <class P>
auto champModeAncrages(P& p, int32_t p_index) -> decltype(&p.f_LuffSlidesOffsetMode) {
  // The modes sit in the gaps that champReelAncrages leaves, so an index matches at most one of
  // the two tables.
  switch (p_index) {
    case 17: return &p.f_LuffSlidesOffsetMode;
    case 20: return &p.f_HeadSlidesOffsetMode;
    case 23: return &p.f_FootSlidesOffsetMode;
    case 26: return &p.f_LeechSlidesOffsetMode;
    default: return nullptr;
  }
}

constexpr int32_t kIndiceSymetrique = 28;

}  // namespace

// Asks the real table, then the mode table, then the symmetric index. An index known to none gives
// 0, which a caller cannot tell from a stored 0.
float t_tri_ancrages::GetValeur(int32_t p_index) const {
  const t_ptri_ancrages& p = pTriAncrages();
  if (const float* champ = champReelAncrages(p, p_index)) return *champ;
  if (const int32_t* mode = champModeAncrages(p, p_index)) return float(*mode);
  if (p_index == kIndiceSymetrique) return p.f_ForSymmetricalVizad ? 1.0f : 0.0f;
  return 0;
}

// Reals, modes and the symmetric flag share this one float entry point. For a mode, the limit of
// 2.0e9 keeps the conversion within int32_t, whose largest value is 2147483647; 2.5 is stored as
// 2.
void t_tri_ancrages::SetValeur(int32_t p_index, float p_value) {
  t_ptri_ancrages& p = pTriAncrages();
  if (float* champ = champReelAncrages(p, p_index)) {
    *champ = p_value;
  } else if (int32_t* mode = champModeAncrages(p, p_index)) {
    // Rounded half to even; a value out of range stores nothing.
    if (std::isfinite(p_value) && std::fabs(p_value) < 2.0e9f)
      *mode = int32_t(std::nearbyint(p_value));
  } else if (p_index == kIndiceSymetrique) {
    // 0.5 or 1 gives true; 0, a negative value and NaN give false.
    p.f_ForSymmetricalVizad = p_value > kSymetriqueSeuil;
  }
  invalider3D();
}

int32_t t_tri_ancrages::GetMode(int32_t p_index) const {
  return ValeurChamp(champModeAncrages(pTriAncrages(), p_index));
}

void t_tri_ancrages::SetMode(int32_t p_index, int32_t p_value) {
  StockerChamp(champModeAncrages(pTriAncrages(), p_index), p_value);
}

bool t_tri_ancrages::GetSymetrique(int32_t p_index) const {
  return p_index == kIndiceSymetrique && pTriAncrages().f_ForSymmetricalVizad;
}

void t_tri_ancrages::SetSymetrique(int32_t p_index, bool p_value) {
  if (p_index == kIndiceSymetrique) pTriAncrages().f_ForSymmetricalVizad = p_value;
  invalider3D();
}

// With a fourth anchorage the head edge is a result, not an input, so its length and angles are
// measured on the computed triangle: the angle is the second component returned and the twist the
// first. Without it the base class answers.
void t_tri_ancrages::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne,
                                      float& pv_twistCorne) {
  if (pTriAncrages().f_RefCo.empty()) {
    t_triangulationDe::GetInfosTetieres(pv_longueurCorne, pv_angleCorne, pv_twistCorne);
    return;
  }
  const t_triangle t = GetTriangle();
  pv_longueurCorne = distance_3d(t.corne, t.drisse);
  const t_vect2 angles = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse);
  pv_angleCorne = angles[1];
  pv_twistCorne = angles[0];
}

// ---- Element operations

bool t_tri_ancrages::PositionnerSurSupport() { return false; }

// Clearing the flag lets the next failed computation show its message again, since the input may
// have changed.
void t_tri_ancrages::invalider3D() {
  t_triangulation::invalider3D();
  f_messageMontre = false;
}

void t_tri_ancrages::ReInitFromParams(bool p_updateMatiereRecurse) {
  // The generic placement starts again from the block's placement: a triangle kept from
  // before would leave the element there instead of on its corner frame.
  t_triangulation::invalider3D();
  // While this is set, calculer_triangulation leaves out the turn by the foot angle, which the
  // generic placement applies itself; without the flag it would be applied twice.
  f_placementEnCours = true;
  try {
    t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
  } catch (...) {
    // Left set, the flag would make later computations outside the placement omit the foot angle.
    f_placementEnCours = false;
    throw;
  }
  f_placementEnCours = false;
}

void t_tri_ancrages::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_triangulation::ScaleElem(p_facteur, p_elemPosFixe);
  for (t_vect3* v : {&f_AmureAvantSlidesOffset, &f_DrisseAvantSlidesOffset,
                     &f_CorneAvantSlidesOffset, &f_DrisseSym})
    for (float& c : *v) c *= p_facteur;
  MettreLongueursAEchelle(p_facteur);
}

// Only lengths are multiplied, the slide axis positions among them; the angles, the modes and
// f_dirEcoute keep their values.
void t_tri_ancrages::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_ancrages& p = pTriAncrages();
  for (float* longueur :
       {&p.f_longueur_corne, &p.f_marge_Amure, &p.f_marge_Drisse, &p.f_marge_Ecoute,
        &p.f_marge_Corne, &p.f_LuffSlidesOffset, &p.f_HeadSlidesOffset, &p.f_FootSlidesOffset,
        &p.f_LeechSlidesOffset, &p.f_LuffSlidesRotationAxisPos, &p.f_HeadSlidesRotationAxisPos,
        &p.f_FootSlidesRotationAxisPos, &p.f_LeechSlidesRotationAxisPos})
    *longueur *= p_facteur;
}

void t_tri_ancrages::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                             bool p_onlyIfVisible,
                                             TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  const t_ptri_ancrages& p = pTriAncrages();
  // The order Am, Dr, Ec, Co is the index order of SetNomRefElementDependant. Co comes last so
  // that leaving it out shifts no other index.
  for (const std::string* ref : {&p.f_RefAm, &p.f_RefDr, &p.f_RefEc, &p.f_RefCo}) {
    if (ref == &p.f_RefCo && p.f_RefCo.empty()) break;
    p_liste_refs.Add(*ref);
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(p.nom);
  }
}

void t_tri_ancrages::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                    bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  const t_ptri_ancrages& p = pTriAncrages();
  p_liste_refsInternes.Add(p.f_RefInterneAm);
  p_liste_refsInternes.Add(p.f_RefInterneDr);
  p_liste_refsInternes.Add(p.f_RefInterneEc);
  if (!p.f_RefCo.empty()) p_liste_refsInternes.Add(p.f_RefInterneCo);
}

void t_tri_ancrages::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  t_ptri_ancrages& p = pTriAncrages();
  // Index 3 is accepted even while f_RefCo is empty; giving it a name makes the geometry one with
  // a fourth anchorage. Indices outside 0 to 3 are ignored.
  std::string* refs[4] = {&p.f_RefAm, &p.f_RefDr, &p.f_RefEc, &p.f_RefCo};
  if (p_index >= 0 && p_index < 4) *refs[p_index] = p_nouveauNom;
}

void t_tri_ancrages::SetNomRefInterneElementDependant(int32_t p_index,
                                                      const std::string& p_nouveauNom) {
  t_ptri_ancrages& p = pTriAncrages();
  std::string* refs[4] = {&p.f_RefInterneAm, &p.f_RefInterneDr, &p.f_RefInterneEc,
                          &p.f_RefInterneCo};
  if (p_index >= 0 && p_index < 4) *refs[p_index] = p_nouveauNom;
}

// ---- Anchorage lookup

t_vect3 t_tri_ancrages::ancrageEnScene(const std::string& p_ref, const std::string& p_refInterne,
                                       const t_mat44& p_position) {
  // These defaults stand when there is no scene: the point is then the origin carried by
  // p_position. Two references in that state coincide, and the distance test in
  // calculer_triangulation turns them down.
  t_mat44 repere = mat44_identite;
  t_element3D* element = nullptr;
  if (f_scene != nullptr) {
    f_scene->trouve_chgt_repere(p_ref, mat44_identite, repere);
    element = f_scene->trouve_element(p_ref, false);
  }
  const t_mat44 M = Produit44(repere, p_position);
  t_vect3 v{0, 0, 0};
  if (element != nullptr) {
    TStringList refs;
    // Asks for hidden elements too: one that is not drawn but names this geometry closes the loop
    // as well.
    element->GetRefElementDependants(refs, false, false, nullptr);
    bool circulaire = false;
    for (const std::string& r : refs.Lines())
      if (SameText(r, GetIdentificateur())) circulaire = true;
    if (circulaire) {
      // Reading that element's anchorages would compute this geometry again.
      Notice("Dependency error!\r\nYou can not use \"" + element->GetIdentificateur() +
             "\" in the geometry \"" + GetIdentificateur() + "\"!");
    } else if (auto* rig = dynamic_cast<t_ElementRig*>(element)) {
      const TStringList& noms = rig->GetNomAncragesInduits();
      const t_liste_vect3& points = rig->GetAncragesInduits();
      // Names and points are parallel lists, and the loop stops at the end of the shorter. The
      // comparison ignores case, the first match wins, and an unknown name leaves v at the origin.
      for (int32_t i = 0; i < noms.Count() && i < points.Count(); ++i)
        if (SameText(noms[i], p_refInterne)) {
          v = points.get_element(i);
          break;
        }
    }
  }
  t_vect3 r;
  TransformerPoint44(M, v, r);
  return r;
}

void t_tri_ancrages::RechercherAncrages(t_vect3& pv_AncEc, t_vect3& pv_AncAm, t_vect3& pv_AncDr,
                                        t_vect3& pv_AncCoIfUsed) {
  const t_ptri_ancrages& p = pTriAncrages();
  const t_mat44 P0 = MatriceParametres();
  // f_position holds the parameter matrix from here until calculer_triangulation replaces it with
  // the corner frame; the second lookup of the fourth anchorage there depends on that.
  f_position = P0;
  pv_AncEc = ancrageEnScene(p.f_RefEc, p.f_RefInterneEc, P0);
  pv_AncAm = ancrageEnScene(p.f_RefAm, p.f_RefInterneAm, P0);
  pv_AncDr = ancrageEnScene(p.f_RefDr, p.f_RefInterneDr, P0);
  pv_AncCoIfUsed = p.f_RefCo.empty() ? t_vect3{0, 0, 0}
                                     : ancrageEnScene(p.f_RefCo, p.f_RefInterneCo, f_position);
}

// ---- The computation

namespace {

// The corners in the scene, before the corner frame carries them into the local one.
struct CoinsAncrages {
  t_vect3 amure, drisse, ecoute, corne;
  t_vect3 ancrageCorne;
  t_vect3 amureAvantOffset, drisseAvantOffset, drisseSym;
  t_vect3 guindant;  // the luff direction the clew is built on
};

// A value that is not finite spreads into the points built on it, so one test of the points at the
// end replaces a test at each step. guindant is not among them.
bool coinsAncragesFinis(const CoinsAncrages& c) {
  for (const t_vect3* v : {&c.amure, &c.drisse, &c.ecoute, &c.corne, &c.ancrageCorne,
                           &c.amureAvantOffset, &c.drisseAvantOffset, &c.drisseSym})
    if (!genesp::EstFini(*v)) return false;
  return true;
}

// Tack and head from their anchorages, turned by the forestay angles, then moved off
// the anchorage line by the luff slides.
void amureDrisseNormales(const t_ptri_ancrages& p, const t_vect3& ec, const t_vect3& am,
                         const t_vect3& dr, const t_vect3& co, CoinsAncrages& c) {
  // u runs from tack to head. The margins shorten the luff from both ends: anchorages 10 apart
  // with margins of 0.2 and 0.3 leave 9.5 before the turns.
  const t_vect3 u = asy_outils::unitaire(genesp::Moins(dr, am));
  t_vect3 T = genesp::PlusK(am, u, p.f_marge_Amure);
  t_vect3 H = genesp::PlusK(dr, u, -p.f_marge_Drisse);
  const t_vect3 n = asy_outils::unitaire(genesp::Vectoriel(u, asy_outils::unitaire(genesp::Moins(ec, am))));
  // The angle comes before the twist: T lies on the axis u through am until the first turn moves
  // it off, so a twist made first would change nothing. With a zero margin T is am itself and
  // neither turn moves it.
  T = asy_outils::tourner(T, am, n, p.f_ForestayBottomAngle);
  T = asy_outils::tourner(T, am, u, p.f_ForestayBottomTwist);
  // Both the luff direction and the direction of the clew are taken from the head here, so an
  // angle of the same sign swings this end to the same side, relative to the clew, as it does the
  // tack.
  const t_vect3 n2 = asy_outils::unitaire(genesp::Vectoriel(asy_outils::oppose(u), asy_outils::unitaire(genesp::Moins(ec, dr))));
  H = asy_outils::tourner(H, dr, n2, p.f_ForestayTopAngle);
  H = asy_outils::tourner(H, dr, asy_outils::oppose(u), p.f_ForestayTopTwist);
  // Kept before the slides are applied: the wire figure draws the step from here to the final
  // corner.
  c.amureAvantOffset = T;
  c.drisseAvantOffset = H;
  c.drisseSym = H;
  c.guindant = u;

  const t_vect3 ul = asy_outils::unitaire(genesp::Moins(H, T));
  const t_vect3 nl = asy_outils::unitaire(genesp::Vectoriel(ul, asy_outils::unitaire(genesp::Moins(ec, T))));
  // Perpendicular to the turned luff, in the plane of the clew and on its side, so a positive
  // offset moves the corners toward the clew. For ul = (0, 1, 0) and a clew toward (-1, 0, 0), nl
  // is (0, 0, 1) and w is (-1, 0, 0).
  t_vect3 w = asy_outils::unitaire(genesp::Vectoriel(nl, ul));
  const t_vect3 drisseAvant = H;
  T = genesp::PlusK(T, w, p.f_LuffSlidesOffset);
  if (!p.f_RefCo.empty()) {
    // Mode 1 gives the head an offset direction of its own, in the plane of the luff and the
    // fourth anchorage; the tack has been moved already, in the clew's plane.
    if (p.f_LuffSlidesOffsetMode == 1) {
      const t_vect3 nc = asy_outils::unitaire(genesp::Vectoriel(ul, asy_outils::unitaire(genesp::Moins(co, H))));
      w = asy_outils::unitaire(genesp::Vectoriel(nc, ul));
    }
    H = genesp::PlusK(H, w, p.f_LuffSlidesOffset);
  } else {
    H = genesp::PlusK(H, w, p.f_LuffSlidesOffset);
    // Mode 1 without a fourth anchorage turns the head's offset about the luff by the head twist:
    // an offset of 0.02 and a twist of 90 degrees put the head 0.02 out of the clew's plane.
    if (p.f_LuffSlidesOffsetMode == 1) H = asy_outils::tourner(H, drisseAvant, ul, p.f_twist_corne);
  }
  c.amure = T;
  c.drisse = H;
}

// Symmetric spinnaker: the luff leads from the middle of the foot anchorages; no slides.
void amureDrisseSymetriques(const t_ptri_ancrages& p, const t_vect3& ec, const t_vect3& am,
                            const t_vect3& dr, CoinsAncrages& c) {
  t_vect3 m;
  // The direction from the middle of the foot to the head anchorage serves the margins at the tack
  // and the head; ecouteSymetrique takes the same one, so the margins at tack and clew are
  // parallel.
  milieu_3d(am, ec, m);
  const t_vect3 u = asy_outils::unitaire(genesp::Moins(dr, m));
  t_vect3 T = genesp::PlusK(am, u, p.f_marge_Amure);
  t_vect3 H = genesp::PlusK(dr, u, -p.f_marge_Drisse);
  t_vect3 Hs = H;
  // Hs keeps the middle of the head while H goes half the head length toward the tack's side: 0.2
  // for a length of 0.4. With a fourth anchorage the two stay together.
  if (p.f_RefCo.empty()) H = genesp::PlusK(H, asy_outils::unitaire(genesp::Moins(am, m)), p.f_longueur_corne / 2);
  const t_vect3 f = asy_outils::unitaire(genesp::Moins(ec, am));
  const t_vect3 n = asy_outils::unitaire(genesp::Vectoriel(u, f));
  T = asy_outils::tourner(T, am, f, p.f_ForestayBottomAngle);
  T = asy_outils::tourner(T, am, n, p.f_ForestayBottomTwist);
  const t_vect3 n2 = asy_outils::unitaire(genesp::Vectoriel(asy_outils::unitaire(genesp::Moins(m, dr)), f));
  H = asy_outils::tourner(asy_outils::tourner(H, dr, f, p.f_ForestayTopAngle), dr, n2, p.f_ForestayTopTwist);
  Hs = asy_outils::tourner(asy_outils::tourner(Hs, dr, f, p.f_ForestayTopAngle), dr, n2, p.f_ForestayTopTwist);
  c.amure = T;
  c.drisse = H;
  // With no slides the corners before and after the offset are the same points.
  c.amureAvantOffset = T;
  c.drisseAvantOffset = H;
  c.drisseSym = Hs;
  c.guindant = u;
}

// Needs the tack, the head and guindant already in c, so it runs after amureDrisseNormales. Tack
// and head are the final corners, after the slides, while guindant is the direction between the
// anchorages.
t_vect3 ecouteNormale(const t_ptri_ancrages& p, const t_vect3& ec, const CoinsAncrages& c) {
  return PointParAnglesDansTriangle3dRef(c.amure, c.drisse, ec, /*withMidpoint=*/false,
                                         p.f_twistEcoute, p.f_marge_Ecoute, p.f_dirEcoute,
                                         c.guindant, c.drisse, c.amure);
}

// The clew built as a second tack.
t_vect3 ecouteSymetrique(const t_ptri_ancrages& p, const t_vect3& ec, const t_vect3& am,
                         const t_vect3& dr) {
  t_vect3 m;
  milieu_3d(am, ec, m);
  const t_vect3 u = asy_outils::unitaire(genesp::Moins(dr, m));
  const t_vect3 f = asy_outils::unitaire(genesp::Moins(ec, am));
  // The clew takes the tack's margin and foot angles; f_marge_Ecoute, f_dirEcoute and
  // f_twistEcoute have no part in this mode.
  t_vect3 C = genesp::PlusK(ec, u, p.f_marge_Amure);
  C = asy_outils::tourner(C, ec, f, p.f_ForestayBottomAngle);
  // The twist changes sign, so that the clew turns as the mirror image of the tack.
  return asy_outils::tourner(C, ec, asy_outils::unitaire(genesp::Vectoriel(u, f)), -p.f_ForestayBottomTwist);
}

t_vect3 versLocal(const t_mat44& p_inverse, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(p_inverse, p, r);
  return r;
}

}  // namespace

// Finds the anchorages in the scene, then builds tack and head, the clew from these, the peak from
// all three or from its own anchorage, then the corner frame, and last publishes everything in
// local coordinates. Once f_calcul_ok is set a further call returns at once, so readers can call
// it at will.
void t_tri_ancrages::calculer_triangulation() {
  if (f_calcul_ok) return;
  f_calcul_ok = false;
  t_ptri_ancrages& p = pTriAncrages();
  // A geometry waiting for the rig elements it names retries at every read.
  if (p.f_RefEc.empty() || p.f_RefAm.empty() || p.f_RefDr.empty()) return;
  try {
    t_vect3 ec, am, dr, co;
    RechercherAncrages(ec, am, dr, co);
    // Anchorages that coincide are not treated as a failure: the computation ends with f_calcul_ok
    // set, f_trianguValide false and the error message not shown.
    f_trianguValide = distance_carre_3d(ec, am) > kDistanceCarreeAncragesMin &&
                      distance_carre_3d(ec, dr) > kDistanceCarreeAncragesMin &&
                      distance_carre_3d(am, dr) > kDistanceCarreeAncragesMin;
    if (f_trianguValide) {
      CoinsAncrages c{};
      if (p.f_ForSymmetricalVizad) {
        amureDrisseSymetriques(p, ec, am, dr, c);
        c.ecoute = ecouteSymetrique(p, ec, am, dr);
      } else {
        amureDrisseNormales(p, ec, am, dr, co, c);
        c.ecoute = ecouteNormale(p, ec, c);
      }

      if (p.f_longueur_corne < kLongueurCorneMin) p.f_longueur_corne = kLongueurCorneRemplacement;
      if (!p.f_RefCo.empty()) {
        // Must stay ahead of the assignment of the corner frame to f_position, which this lookup
        // uses.
        co = ancrageEnScene(p.f_RefCo, p.f_RefInterneCo, f_position);
        const t_vect3 g = asy_outils::unitaire(genesp::Moins(co, dr));
        const t_vect3 k = asy_outils::unitaire(genesp::Vectoriel(g, asy_outils::unitaire(genesp::Moins(ec, co))));
        t_vect3 pic = genesp::PlusK(co, g, p.f_marge_Corne);
        // The quarter turn makes an angle of zero mean a margin at right angles to the head line
        // g, and the twist then turns it about that line. A zero margin leaves the peak on its
        // anchorage.
        pic = asy_outils::tourner(pic, co, k, p.f_angle_marge_corne + float(std::numbers::pi / 2));
        c.corne = asy_outils::tourner(pic, co, g, p.f_twist_marge_corne);
        c.ancrageCorne = co;
      } else {
        // Built on the three finished corners, so it comes after the clew. Having no anchorage of
        // its own, the peak serves as one.
        c.corne = PointParAnglesDansTriangle3d(c.amure, c.drisse, c.ecoute, p.f_longueur_corne,
                                               p.f_angle_corne, p.f_twist_corne, 1);
        c.ancrageCorne = c.corne;
      }

      // The corner frame: origin at the clew, x toward the tack, the head in the xy plane.
      const t_vect3 x = asy_outils::unitaire(genesp::Moins(c.amure, c.ecoute));
      const t_vect3 z = asy_outils::unitaire(genesp::Vectoriel(x, asy_outils::unitaire(genesp::Moins(c.drisse, c.ecoute))));
      // x and z are perpendicular unit vectors, so y is a unit vector without scaling.
      const t_vect3 y = genesp::Vectoriel(z, x);
      t_mat44 repere;
      MatriceRepere44(c.ecoute, x, y, z, repere);
      t_mat44 inverse;
      InverserMatrice44(repere, inverse);
      // Tested before f_position and the corners are written, so a bad frame is not published. y
      // needs no test, as it follows from x and z. The exception leads to the catch below, which
      // notifies.
      if (!coinsAncragesFinis(c) || !genesp::EstFini(x) || !genesp::EstFini(z)) {
        f_trianguValide = false;
        throw std::domain_error("attachment corners");
      }

      f_position = repere;
      // Outside the generic placement nobody else turns the frame by the foot angle.
      if (!f_placementEnCours) {
        // Only the direction of the luff counts: the turn goes through the local origin, the clew,
        // and as the right-hand factor it acts in corner-frame coordinates.
        const t_vect3 axe = genesp::Moins(versLocal(inverse, c.drisse), versLocal(inverse, c.amure));
        f_position = Produit44(f_position, RotationAutourAxe(axe, f_angleBo));
      }
      // In the corner frame the clew is at the origin and the tack on the x axis, at the length of
      // the foot.
      SetTriangle(versLocal(inverse, c.amure), versLocal(inverse, c.drisse),
                  versLocal(inverse, c.corne), versLocal(inverse, c.ecoute));
      SetAncragesTri(versLocal(inverse, am), versLocal(inverse, dr),
                     versLocal(inverse, c.ancrageCorne), versLocal(inverse, ec));
      f_AmureAvantSlidesOffset = versLocal(inverse, c.amureAvantOffset);
      f_DrisseAvantSlidesOffset = versLocal(inverse, c.drisseAvantOffset);
      f_CorneAvantSlidesOffset = versLocal(inverse, c.ancrageCorne);
      f_DrisseSym = versLocal(inverse, c.drisseSym);
    }
    f_calcul_ok = true;
  } catch (...) {
    // Anchorages in a line (or any other input that leaves no corner frame) end here
    // too, invalid: nothing is published while the corners are not finite.
    f_calcul_ok = false;
    // f_calcul_ok stays false, so each read tries again; the flag keeps that from repeating the
    // message until this class's invalider3D clears it.
    if (!f_messageMontre) Notice(kMessageAncrages);
    f_messageMontre = true;
  }
}

// ---- Wire figure

void t_tri_ancrages::ConstruireMaillage() {
  // Emptied first because the eleven points below must become nodes 0 to 10.
  ViderMaillage();
  f_positionnementGlobal = true;
  calculer_triangulation();
  const t_ptri_ancrages& p = pTriAncrages();
  const bool avecCorne = !p.f_RefCo.empty();
  const bool symSansCorne = p.f_ForSymmetricalVizad && !avecCorne;
  t_vect3 milieuCorne;
  milieu_3d(f_tri.drisse, f_tri.corne, milieuCorne);
  // The order matters: entry n becomes node n, and the enum below names these numbers.
  const t_vect3 locaux[11] = {f_tri.ecoute,        f_tri.corne,          f_tri.drisse,
                              f_tri.amure,         f_ancragesTri.ecoute, f_ancragesTri.drisse,
                              f_ancragesTri.amure, f_AmureAvantSlidesOffset,
                              f_DrisseAvantSlidesOffset, f_CorneAvantSlidesOffset, milieuCorne};
  t_vect3 places[11];
  for (int32_t i = 0; i < 11; ++i) TransformerPoint44(f_position, locaux[i], places[i]);
  enum { kEc, kCo, kDr, kAm, kAncEc, kAncDr, kAncAm, kAmAv, kDrAv, kAncCo, kMilieu };

  if (f_trianguValide) {
    for (const t_vect3& q : places) Allouer_Noeud(q);
    Allouer_maille({kEc, kAncEc});
    // Here the head anchorage is joined to the middle of the head edge, as neither end of that
    // edge is the attached point.
    if (symSansCorne) {
      Allouer_maille({kMilieu, kAncDr});
      Allouer_maille({kCo, kDr});
    } else {
      Allouer_maille({kDr, kDrAv, kAncDr});
    }
    Allouer_maille({kAm, kAmAv, kAncAm});

    // Draws a short tick from node a toward node b and adds a node for its end: a fraction of 0.05
    // on a side of 10 gives a tick of 0.5.
    auto marque = [&](int32_t a, int32_t b, float fraction) {
      const t_vect3 q = genesp::PlusK(places[a], genesp::Moins(places[b], places[a]), fraction);
      Allouer_maille({a, Allouer_Noeud(q)});
    };
    constexpr float kFraction = 0.05f;
    marque(kAm, kEc, kFraction);
    marque(kAm, kDr, kFraction);
    marque(kEc, kAm, kFraction);
    marque(kDr, kAm, kFraction);
    if (symSansCorne) {
      marque(kAncAm, kAncEc, 0.01f);
      marque(kAncEc, kAncAm, 0.01f);
    } else {
      marque(kAncAm, kAncDr, kFraction);
      marque(kAncDr, kAncAm, kFraction);
    }
    // The last ticks follow the sides in use: head to peak and peak to clew with a fourth
    // anchorage, clew to peak in the symmetric case, clew to head otherwise.
    if (avecCorne) {
      Allouer_maille({kCo, Allouer_Noeud(places[kAncCo])});
      marque(kCo, kDr, kFraction);
      marque(kCo, kEc, kFraction);
      marque(kEc, kCo, kFraction);
      marque(kDr, kCo, kFraction);
    } else if (p.f_ForSymmetricalVizad) {
      marque(kEc, kCo, kFraction);
      marque(kCo, kEc, kFraction);
    } else {
      marque(kEc, kDr, kFraction);
      marque(kDr, kEc, kFraction);
    }
  }
  // Cleared even when the triangle is invalid, so that no anchorage of an earlier figure stays
  // available to other elements.
  ViderAncragesInduits();
  if (f_trianguValide) {
    AjouterAncrageInduit("Clew", places[kEc], mat44_identite);
    AjouterAncrageInduit("Tack", places[kAm], mat44_identite);
    AjouterAncrageInduit("HeadFwd", places[kDr], mat44_identite);
    AjouterAncrageInduit("HeadAft", places[kCo], mat44_identite);
  }
  // Set for an invalid triangle too: the empty figure is then the result.
  f_maillage_Ok = true;
}
