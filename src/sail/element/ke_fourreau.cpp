// The luff sleeve's data, records, numbering and names.

#include "sail/element/ke_fourreau.h"

#include <algorithm>

#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/infos_panneau.h"

namespace {

// Smallest bytes of one stored constraint entry and one mast section point.
int64_t tailleMinEntreeContrainte(const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // One old entry is the point's two reals. A later one adds two integers (8 bytes) and two
  // ratios, and the newest adds a margin to both the point and the record. With 4-byte reals that
  // gives 8, 24 and 32 bytes. Any field added to t_cams::lire_stream must be counted here too.
  const int64_t r = int64_t(ReelSize(p_reelType));
  if (!VersionPosterieureA("31032002", p_version)) return 2 * r;
  return VersionPosterieureA("02042007", p_version) ? 6 * r + 8 : 4 * r + 8;
}

}  // namespace

// ---- Constraint records

void t_liste_CamContraintes::set_element(int32_t p_indice, const t_CamContraintes& p_valeur) {
  // The new record lands at Count(), not at p_indice: index 5 on a list of two creates record 2.
  // Callers therefore fill the list in ascending order.
  if (p_indice >= Count()) {
    add(std::make_unique<t_CamContraintes>(p_valeur));
    return;
  }
  *get(p_indice) = p_valeur;
}

// ---- Mast

t_mast::t_mast(t_fourreau* p_parent) : f_parent(p_parent), f_listeSections(std::make_unique<t_liste_vect2>()) {
  // Each point holds the relative luff height in x and the diameter in y, so the defaults describe
  // a straight taper from 0.05 at 0 to 0.03 at 1.
  f_listeSections->ajouter({0, f_sectionBase});
  f_listeSections->ajouter({1, f_sectionTete});
}

// Defined here rather than in the header because the unique_ptr members point to types that are
// only forward-declared there.
t_mast::~t_mast() = default;

void t_mast::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  // Nine zero reals and a zero integer hold places in the record. lire_stream skips the same ten
  // values, so both loops must change together.
  for (int32_t i = 0; i < 9; ++i) WriteReelToStream(p_stream, p_reelType, 0);
  WriteIntegerToStream(p_stream, 0);
  WriteReelToStream(p_stream, p_reelType, f_sectionBase);
  WriteReelToStream(p_stream, p_reelType, f_sectionTete);
  // The section list follows base and top, which are written for older versions as well.
  if (VersionPosterieureA("29122020", p_version)) {
    WriteIntegerToStream(p_stream, f_listeSections->Count());
    for (const t_vect2& p : f_listeSections->Items()) WriteVect2ToStream(p_stream, p_reelType, p);
  }
}

void t_mast::lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  for (int32_t i = 0; i < 9; ++i) (void)ReadReelFromStream(p_stream, p_reelType);
  (void)ReadIntegerFromStream(p_stream);
  f_sectionBase = ReadReelFromStream(p_stream, p_reelType);
  f_sectionTete = ReadReelFromStream(p_stream, p_reelType);
  // The constructor has already put two points in the list; without this they would stay in front
  // of the stored ones.
  f_listeSections->vider();
  if (VersionPosterieureA("29122020", p_version)) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    // The count is checked against two reals a point before the loop relies on it.
    CheckStreamCount(p_stream, n, 2 * int64_t(ReelSize(p_reelType)));
    for (int32_t i = 0; i < n; ++i) {
      t_vect2 p{};
      ReadVect2FromStream(p_stream, p_reelType, p);
      f_listeSections->ajouter(p);
    }
  } else {
    // Older streams carry no list, so the taper is rebuilt from the two diameters just read, as in
    // the constructor.
    f_listeSections->ajouter({0, f_sectionBase});
    f_listeSections->ajouter({1, f_sectionTete});
  }
  // A tube already meshed was built from the previous sections.
  invalider();
}

// Picks two neighbouring sections and interpolates between them, which expects the list in
// ascending height. With the default sections, p_h = 0.25 gives 0.05 + 0.25 * (0.03 - 0.05) =
// 0.045.
float t_mast::DiametreA(float p_h) const {
  const t_liste_vect2& L = *f_listeSections;
  // One stored point: a constant diameter; none: from base to top.
  if (L.Count() == 0) return f_sectionBase + p_h * (f_sectionTete - f_sectionBase);
  if (L.Count() == 1) return L.get_element(0)[1];
  // The nearest section may lie on either side of p_h, so the tests below choose its partner. With
  // heights 0, 0.4 and 1, p_h = 0.5 finds section 1 and uses 1 and 2, while p_h = 0.3 also finds
  // section 1 but uses 0 and 1.
  const int32_t k = L.Rechercher_indice_coordX_la_plus_proche(p_h);
  const int32_t dernier = L.Count() - 1;
  int32_t a, b;
  // At both ends the outermost pair is used, so a height beyond the list continues the slope of
  // that pair instead of being clamped.
  if (k <= 0) {
    a = 0, b = 1;
  } else if (k >= dernier) {
    a = dernier - 1, b = dernier;
  } else if (p_h > L.get_element(k)[0]) {
    a = k, b = k + 1;
  } else {
    a = k - 1, b = k;
  }
  const t_vect2 A = L.get_element(a), B = L.get_element(b);
  // Two sections at the same height would divide by zero; the lower index wins.
  if (B[0] == A[0]) return A[1];
  return A[1] + (p_h - A[0]) * (B[1] - A[1]) / (B[0] - A[0]);
}

// ---- Cam objects

t_cams::t_cams(t_fourreau* p_parent)
    : f_parent(p_parent),
      f_contraintes(std::make_unique<t_liste_vect3>()),
      f_visu_contraintes(std::make_unique<t_liste_vect3>()),
      f_CamAuto(std::make_unique<t_liste_CamContraintes>()) {
  // Lc() goes through the sleeve to its sail, so the sleeve's f_parent must be set before this
  // constructor runs. It is 0 without a sail or skeleton.
  const float Lc = p_parent ? p_parent->Lc() : 0;
  // A depth of 0.001 stays below the threshold of est_utilise(), so a new object counts as not in
  // use although f_utilise starts true.
  f_contraintes->ajouter({0, 0.001f, 0});
  f_contraintes->ajouter({Lc - 0.01f, 0.001f, 0});
  // One record for each of the two points: the lists are matched by index.
  f_CamAuto->set_element(0, {});
  f_CamAuto->set_element(1, {});
}

t_cams::~t_cams() = default;

// f_ip1 and f_ip2 are not touched here; their getters go through Polygone3d() first, which
// recomputes a dropped polygon.
void t_cams::invalider() {
  f_polygone3d.reset();
  f_Polygone3d_ok = false;
  f_polygone3dMargeFourreau.reset();
  f_polygone3dMargeFourreau_ok = false;
  f_Polygone3dMargeFourreauSurMoule.reset();
  f_Polygone3dMargeFourreauSurMoule_ok = false;
  f_visu_contraintes->vider();
  f_panneau_calcule = false;
  f_maillage_LigneCams_ok = false;
}

bool t_cams::est_utilise() const {
  if (!f_utilise) return false;
  // A single depth above the default is enough: depths 0.001 and 0.12 give true, 0.001 and 0.001
  // give false.
  for (const t_vect3& c : f_contraintes->Items())
    if (c[1] > 0.00101f) return true;
  return false;
}

void t_cams::SetRafBattu(bool p_valeur) {
  f_RafBattu = p_valeur;
  invalider();
}
void t_cams::SetCarenageIsMastDiameter(bool p_valeur) {
  f_carenageIsMastDiameter = p_valeur;
  invalider();
}
void t_cams::SetSleeveMarginForFrontSeamWidth(float p_valeur) {
  f_SleeveMarginForFrontSeamWidth = p_valeur;
  invalider();
}

// The sequence and the version tests mirror lire_stream field by field; the stream carries no
// tags, so a change of order here needs the same change there.
void t_cams::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  if (VersionPosterieureA("06062007", p_version)) WriteBooleanToStream(p_stream, f_utilise);
  if (VersionPosterieureA("23122020", p_version)) WriteBooleanToStream(p_stream, f_carenageIsMastDiameter);
  if (VersionPosterieureA("28122020", p_version))
    WriteReelToStream(p_stream, p_reelType, f_SleeveMarginForFrontSeamWidth);
  const bool avecMarge = VersionPosterieureA("02042007", p_version);
  const float Lc = f_parent ? f_parent->Lc() : 0;
  const int32_t n = f_contraintes->Count();
  WriteIntegerToStream(p_stream, n);
  for (int32_t i = 0; i < n; ++i) {
    const t_vect3 c = f_contraintes->get_element(i);
    // A point without a record is written with a default one, which keeps the entries equal in
    // size.
    const t_CamContraintes r = i < f_CamAuto->Count() ? f_CamAuto->get_element(i) : t_CamContraintes{};
    WriteReelToStream(p_stream, p_reelType, c[0]);
    WriteReelToStream(p_stream, p_reelType, c[1]);
    if (avecMarge) WriteReelToStream(p_stream, p_reelType, c[2]);
    WriteIntegerToStream(p_stream, r.modeHauteur);
    WriteIntegerToStream(p_stream, r.modeValeur);
    // The ratios are written so that they give back the point.
    const float ratioH = r.modeHauteur == 1 ? c[0] : r.modeHauteur == 2 ? Lc - c[0] : (Lc != 0 ? c[0] / Lc : 0);
    // With Lc = 4, a height of 1 is stored as 1, 3 or 0.25 for mode 1, mode 2 or a fraction, and a
    // depth of 0.2 as 0.2 or 0.05. A zero Lc stores 0 for a fraction instead of dividing.
    const float ratioV = r.modeValeur == 1 ? c[1] : (Lc != 0 ? c[1] / Lc : 0);
    WriteReelToStream(p_stream, p_reelType, ratioH);
    WriteReelToStream(p_stream, p_reelType, ratioV);
    if (avecMarge) WriteReelToStream(p_stream, p_reelType, r.MargeLargeur);
  }
}

// A field the stream's version does not hold keeps the value the object already has, which is the
// default when called from LoadFromStream.
void t_cams::lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (VersionPosterieureA("06062007", p_version)) f_utilise = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA("23122020", p_version)) f_carenageIsMastDiameter = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA("28122020", p_version))
    f_SleeveMarginForFrontSeamWidth = ReadReelFromStream(p_stream, p_reelType);
  // In streams up to this version, a fairing set to the mast diameter turns the switch on whatever
  // value was read for it.
  if (!VersionPosterieureA("10012021", p_version) && f_carenageIsMastDiameter) f_utilise = true;

  const bool avecMarge = VersionPosterieureA("02042007", p_version);
  const bool avecRecord = VersionPosterieureA("31032002", p_version);
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, tailleMinEntreeContrainte(p_version, p_reelType));
  // Both lists still hold the constructor's two entries. Emptying them together keeps point i and
  // record i paired in the loop below.
  f_contraintes->vider();
  f_CamAuto->vider();
  for (int32_t i = 0; i < n; ++i) {
    t_vect3 c{0, 0, 0};
    c[0] = ReadReelFromStream(p_stream, p_reelType);
    c[1] = ReadReelFromStream(p_stream, p_reelType);
    if (avecMarge) c[2] = ReadReelFromStream(p_stream, p_reelType);
    t_CamContraintes r;
    if (avecRecord) {
      r.modeHauteur = ReadIntegerFromStream(p_stream);
      r.modeValeur = ReadIntegerFromStream(p_stream);
      r.ratioHauteur = ReadReelFromStream(p_stream, p_reelType);
      r.ratioValeur = ReadReelFromStream(p_stream, p_reelType);
      if (avecMarge) r.MargeLargeur = ReadReelFromStream(p_stream, p_reelType);
    } else {
      // An old entry becomes two plain lengths, so calculerPolygone3d gets the same height and
      // depth back whatever Lc is.
      r = {1, 1, c[0], c[1], 0};
    }
    f_contraintes->ajouter(c);
    // Index i equals the current count here, so this appends.
    f_CamAuto->set_element(i, r);
  }
  invalider();
}

// ---- Sleeve

t_fourreau::t_fourreau(t_VoileSk* p_parent)
    : f_parent(p_parent), f_liste_infosPanneaux(std::make_unique<t_listeInfoPanneau>()) {
  // The three parts keep a raw pointer back to this sleeve, and t_cams uses it at once to ask for
  // Lc(), so f_parent has to be initialised before them.
  f_mast = std::make_unique<t_mast>(this);
  f_cams = std::make_unique<t_cams>(this);
  f_carenage = std::make_unique<t_cams>(this);
  // The list always needs this entry: RechercheInfoPanneauOuPatchInterne returns number 0 without
  // looking at the count.
  f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
}

t_fourreau::~t_fourreau() = default;

std::unique_ptr<t_fourreau> t_fourreau::LoadFromStream(t_VoileSk* p_parent, TStream& p_stream,
                                                       const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Starting from a complete sleeve means that whatever an old stream lacks has a default. The
  // parts are read in the order ecrire_sur_stream writes them.
  auto f = std::make_unique<t_fourreau>(p_parent);
  f->f_mast->lire_stream(p_stream, p_version, p_reelType);
  f->f_cams->lire_stream(p_stream, p_version, p_reelType);
  f->f_carenage->lire_stream(p_stream, p_version, p_reelType);
  if (VersionPosterieureA("01042007", p_version)) {
    std::unique_ptr<t_listeInfoPanneau> lue = t_listeInfoPanneau::LoadFromStream(p_stream, p_version, p_reelType);
    t_listeInfoPanneau& propre = *f->f_liste_infosPanneaux;
    const bool memeLongueur = lue->Count() == propre.Count();
    for (int32_t i = 0; i < std::min(lue->Count(), propre.Count()); ++i) {
      // The stored list is merged, not adopted, so the sleeve keeps its own number of entries. A
      // stored list of three gives its first f_GroupeTissu to the single entry here, and
      // f_positionDroitFil is left at its default because the lengths differ.
      propre.get_InfoPanneau(i)->f_GroupeTissu = lue->get_InfoPanneau(i)->f_GroupeTissu;
      if (memeLongueur) propre.get_InfoPanneau(i)->f_positionDroitFil = lue->get_InfoPanneau(i)->f_positionDroitFil;
    }
  }
  return f;
}

void t_fourreau::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  f_mast->ecrire_sur_stream(p_stream, p_version, p_reelType);
  f_cams->ecrire_sur_stream(p_stream, p_version, p_reelType);
  f_carenage->ecrire_sur_stream(p_stream, p_version, p_reelType);
  if (VersionPosterieureA("01042007", p_version)) f_liste_infosPanneaux->EcrireSurStream(p_stream, p_version, p_reelType);
}

void t_fourreau::invalider() {
  f_cams->invalider();
  f_carenage->invalider();
  f_mast->invalider();
  // The outline contains the fairing's polygon, so it cannot outlive it.
  f_liste_poly_Contour.reset();
}

void t_fourreau::Setparent(t_VoileSk* p_parent) {
  // Skeleton, mould and Lc come from the parent, so geometry built for the previous sail no longer
  // applies.
  f_parent = p_parent;
  invalider();
}

bool t_fourreau::GeneratePanneauxFourreau() const {
  // A fairing that follows the mast diameter yields no panel of its own, even when in use.
  return f_carenage->est_utilise() && !f_carenage->f_carenageIsMastDiameter;
}

bool t_fourreau::UseCamLine() const { return f_cams->est_utilise(); }

t_3dFilaire* t_fourreau::Maillage_mast() { return f_mast->maillage_mast(); }
t_3dFilaire* t_fourreau::Maillage_ligneCams() { return f_cams->maillage_LineCams(); }

t_polygone_3d* t_fourreau::Get_Contour3D(int32_t p_index) {
  if (!f_liste_poly_Contour) {
    f_liste_poly_Contour = std::make_unique<t_liste_polygone_3d>();
    auto poly = std::make_unique<t_polygone_3d>();
    t_surface_trimora* moule = Moule();
    t_polygone_3d* F = moule ? moule->GetContour3D() : nullptr;
    // Both calls build the fairing's polygon if needed, since the indices are found along with it.
    const int32_t ip1 = f_carenage->ip1(), ip2 = f_carenage->ip2();
    if (F && F->Count() > 0) {
      // With ip2 = 3 and ip1 = 7 the points 3 to 7 are taken; with ip2 above ip1 the loop adds the
      // point at ip2 alone.
      const int32_t fin = std::max(ip1, ip2);
      for (int32_t i = ip2; i <= fin; ++i) poly->ajouter(F->get_element(i));
    }
    if (t_polygone_3d* cam = f_carenage->Polygone3d())
      for (const t_vect3& p : cam->Items()) poly->ajouter(p);
    f_liste_poly_Contour->ajouter(std::move(poly));
  }
  return f_liste_poly_Contour->get_element(p_index);
}

// Both arguments are running counters shared with the caller. From panel 12 and zone 3, a sleeve
// with a panel takes both numbers and leaves 13 and 4; one without a panel leaves them unchanged
// and its zone at -1.
void t_fourreau::Raffraichir_identification_globale(int32_t& p_indicePanneau, int32_t& p_indiceZone) {
  f_indiceZoneDansVoile = -1;
  if (!GeneratePanneauxFourreau()) return;
  f_indiceZoneDansVoile = p_indiceZone++;
  f_indicePanneau0DansVoile = p_indicePanneau;
  p_indicePanneau += NbPanneauxFourreau();
}

std::string t_fourreau::identificateurZoneGlobal() const {
  return f_indiceZoneDansVoile < 0 ? std::string("-") : "Z" + std::to_string(f_indiceZoneDansVoile);
}

std::string t_fourreau::GetNomPanneau(int32_t p_idPanneauInterne) const {
  // Zone 3 and internal panel 0 give "Z3_0"; without a zone the prefix is "-".
  return identificateurZoneGlobal() + "_" + std::to_string(p_idPanneauInterne);
}

void t_fourreau::RemplirListeMaterialGroups(TStringList* p_stringList) const {
  if (!p_stringList) return;
  for (const auto& info : f_liste_infosPanneaux->Items()) {
    // Names are compared in upper case, so spellings that differ only in case are added once.
    const std::string nom = UpperCase(info->f_GroupeTissu);
    if (p_stringList->IndexOf(nom) < 0) p_stringList->Add(nom);
  }
}

t_infoPanneau* t_fourreau::RechercheInfoPanneauOuPatchInterne(const std::string&) const {
  // The name is ignored because the sleeve has one panel at most.
  return f_liste_infosPanneaux->get_InfoPanneau(0);
}

t_skeleton* t_fourreau::Squelette() const { return f_parent ? f_parent->skeleton() : nullptr; }

t_surface_trimora* t_fourreau::Moule() const { return f_parent ? f_parent->surfaceMoule() : nullptr; }

float t_fourreau::Lc() const {
  t_skeleton* sk = Squelette();
  // Callers treat 0 as no usable luff and build no geometry.
  return sk ? sk->contour().guindant().rond().Lc() : 0;
}
