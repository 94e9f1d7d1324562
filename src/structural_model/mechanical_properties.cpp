/*
 * Keeps the material, section and tapering data of a batten, copies them and moves them to and
 * from a binary stream. The stream holds no field names, so the order of the calls is the format,
 * and the format version passed in decides which fields exist; writer and reader must test the
 * same versions at the same places. Material and section each use one walk for both directions,
 * while the batten has a separate writer and reader that must be changed together. A batten's
 * sub-objects may be absent, which the stream records with a boolean before each.
 */
#include "structural_model/mechanical_properties.h"

#include <algorithm>

#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"

namespace {

// Every record of this unit appeared with this format version.
constexpr const char* kVersionRecords = "21052014";
// Gates the calculation method, the five lengths and the EIy values of a batten as one block.
// Older streams go without all of them.
constexpr const char* kVersionLongueurs = "06072016";
// Gates a single byte at the very end of the batten record.
constexpr const char* kVersionEIySurLongueurTest = "10072016";
// Changes only the form of the description: a short string before this version, a long one from it
// on. The identifier keeps the short form in both cases.
constexpr const char* kVersionTextesLongs = "13022025";

bool RecordsPresents(const t_chaine8& p_version) { return VersionPosterieureA(kVersionRecords, p_version); }

void EcrireDescription(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  if (VersionPosterieureA(kVersionTextesLongs, p_version)) WriteStringToStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

// Must branch on the same test as EcrireDescription. The two forms are read by different calls, so
// a mismatch would put the fields after the description out of step.
std::string LireDescription(TStream& p_stream, const t_chaine8& p_version) {
  if (VersionPosterieureA(kVersionTextesLongs, p_version)) return ReadStringFromStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}

// The material: its name as a short text, then five reals.
template <class Flux, class Materiau>
void parcourirMateriau(Flux& f, Materiau& m) {
  // The same walk writes and reads, depending on the type of f: the object comes in const for
  // writing and modifiable for reading. Adding or moving a field here changes both directions
  // together, and also the layout of existing streams, so a new field needs a version test.
  f.S(m.f_identificateur);
  for (auto* v : {&m.f_YoungModulusLongitudinal, &m.f_CoefPoissonPrincipal, &m.f_Density,
                  &m.f_FiberVolumeRatio, &m.f_ShearModulus})
    f.R(*v);
}

// The section: its shape as Int32, then seven reals.
template <class Flux, class Section>
void parcourirSection(Flux& f, Section& s) {
  // The shape leads the record, and the reals follow in the order of the list below, which is the
  // order in the stream.
  f.I(s.f_shape);
  for (auto* v : {&s.f_width, &s.f_thickness, &s.f_EA, &s.f_EIy, &s.f_EIz, &s.f_GJ, &s.f_ML})
    f.R(*v);
}

// A record of one of the two walks above: nothing before its format version; read, a new
// object with the defaults where the record is absent.
template <class Objet, class Parcours>
void ecrireEnregistrement(const Objet& p_objet, TStream& p_stream, const t_chaine8& p_version,
                          t_ReelTypeEnum p_reelType, Parcours p_parcourir) {
  // The batten's writer makes the same test before it starts, so this one matters when a material
  // or a section is written on its own.
  if (!RecordsPresents(p_version)) return;
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  p_parcourir(f, p_objet);
}

template <class Objet, class Parcours>
std::unique_ptr<Objet> lireEnregistrement(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType, Parcours p_parcourir) {
  auto objet = std::make_unique<Objet>();
  // Returns before touching the stream, so an absent record consumes nothing and the caller gets
  // default values, not null.
  if (!RecordsPresents(p_version)) return objet;
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  p_parcourir(f, *objet);
  return objet;
}

}  // namespace

// ---- Material

void t_MaterialMechProp::RAZ() { *this = t_MaterialMechProp(); }

void t_MaterialMechProp::TransfererFrom(const t_MaterialMechProp& p_source) { *this = p_source; }

void t_MaterialMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  // The walk is a template and cannot be passed by its bare name, hence the generic lambda, which
  // lets the stream and object types be deduced at the call.
  ecrireEnregistrement(*this, p_stream, p_version, p_reelType,
                       [](auto& f, auto& m) { parcourirMateriau(f, m); });
}

std::unique_ptr<t_MaterialMechProp> t_MaterialMechProp::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                       t_ReelTypeEnum p_reelType) {
  // The object type is spelled out because no argument carries it.
  return lireEnregistrement<t_MaterialMechProp>(p_stream, p_version, p_reelType,
                                                [](auto& f, auto& m) { parcourirMateriau(f, m); });
}

// ---- Section

void t_SectionMechProp::RAZ() { *this = t_SectionMechProp(); }

void t_SectionMechProp::TransfererFrom(const t_SectionMechProp& p_source) { *this = p_source; }

void t_SectionMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  ecrireEnregistrement(*this, p_stream, p_version, p_reelType,
                       [](auto& f, auto& s) { parcourirSection(f, s); });
}

std::unique_ptr<t_SectionMechProp> t_SectionMechProp::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                     t_ReelTypeEnum p_reelType) {
  return lireEnregistrement<t_SectionMechProp>(p_stream, p_version, p_reelType,
                                               [](auto& f, auto& s) { parcourirSection(f, s); });
}

// ---- Batten

t_BattenMechProp::t_BattenMechProp(SansObjets) {}

// A batten made this way owns all three sub-objects from the start. LoadFromStream uses the other
// constructor, which creates none of them.
t_BattenMechProp::t_BattenMechProp()
    : f_MaterialProp(std::make_unique<t_MaterialMechProp>()),
      f_NonTaperedSectionProp(std::make_unique<t_SectionMechProp>()),
      f_TaperingParameters(std::make_unique<t_liste_vect3>()) {
  RAZ();
}

// Defaulted here, where vector_lists.h is included, since deleting through a unique_ptr needs the
// complete type.
t_BattenMechProp::~t_BattenMechProp() = default;

// The copy starts from a full batten, so it has all three sub-objects even when the source lacks
// some.
std::unique_ptr<t_BattenMechProp> t_BattenMechProp::copie(const t_BattenMechProp& p_source) {
  auto b = std::make_unique<t_BattenMechProp>();
  b->TransfererFrom(p_source);
  return b;
}

void t_BattenMechProp::RAZ() {
  f_identificateur.clear();
  f_description.clear();
  // Sub-objects are reset in place, and one that is absent stays absent, so the pointers do not
  // change here. The tests are needed for a batten loaded from a stream that lacked some of them.
  if (f_MaterialProp) f_MaterialProp->RAZ();
  if (f_NonTaperedSectionProp) f_NonTaperedSectionProp->RAZ();
  f_methodeCalculSectionProp = 0;
  if (f_TaperingParameters) f_TaperingParameters->vider();
  f_ManufacturingLength = 0;
  f_TestLengthMarginStart = 0;
  f_TestLengthMarginEnd = 0;
  f_TrimOffStart = 0;
  f_TrimOffEnd = 0;
  f_EIyValuesInput = {};
  f_EIyValuesDefinedOnTestLength = false;
}

void t_BattenMechProp::TransfererFrom(const t_BattenMechProp& p_source) {
  // Without this test a self-copy would lose data: the resets below would clear the material, the
  // section and the tapering list just before they are copied from.
  if (&p_source == this) return;
  f_identificateur = p_source.f_identificateur;
  f_description = p_source.f_description;
  // The target's sub-object is created if needed and reset first, so a source without a material
  // leaves defaults and not the old values. The section and the tapering list follow the same
  // pattern. A copy written to a stream therefore marks all three as present, whatever the source
  // held.
  if (!f_MaterialProp) f_MaterialProp = std::make_unique<t_MaterialMechProp>();
  f_MaterialProp->RAZ();
  if (p_source.f_MaterialProp) f_MaterialProp->TransfererFrom(*p_source.f_MaterialProp);
  if (!f_NonTaperedSectionProp) f_NonTaperedSectionProp = std::make_unique<t_SectionMechProp>();
  f_NonTaperedSectionProp->RAZ();
  if (p_source.f_NonTaperedSectionProp) f_NonTaperedSectionProp->TransfererFrom(*p_source.f_NonTaperedSectionProp);
  f_methodeCalculSectionProp = p_source.f_methodeCalculSectionProp;
  if (!f_TaperingParameters) f_TaperingParameters = std::make_unique<t_liste_vect3>();
  f_TaperingParameters->vider();
  if (p_source.f_TaperingParameters) f_TaperingParameters->transfererFrom(*p_source.f_TaperingParameters);
  f_ManufacturingLength = p_source.f_ManufacturingLength;
  f_TestLengthMarginStart = p_source.f_TestLengthMarginStart;
  f_TestLengthMarginEnd = p_source.f_TestLengthMarginEnd;
  f_TrimOffStart = p_source.f_TrimOffStart;
  f_TrimOffEnd = p_source.f_TrimOffEnd;
  f_EIyValuesInput = p_source.f_EIyValuesInput;
  f_EIyValuesDefinedOnTestLength = p_source.f_EIyValuesDefinedOnTestLength;
}

void t_BattenMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  if (!RecordsPresents(p_version)) return;
  WriteStringAsShortStringToStream(p_stream, f_identificateur);
  EcrireDescription(p_stream, p_version, f_description);

  // The boolean is written even for an absent sub-object, as the reader needs it to know whether a
  // record follows.
  WriteBooleanToStream(p_stream, f_MaterialProp != nullptr);
  if (f_MaterialProp) f_MaterialProp->ecrire_sur_stream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_NonTaperedSectionProp != nullptr);
  if (f_NonTaperedSectionProp) f_NonTaperedSectionProp->ecrire_sur_stream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_TaperingParameters != nullptr);
  if (f_TaperingParameters) {
    // The count precedes the vectors and may be 0: an empty list is stored as present with no
    // entries, and so stays distinct from an absent one.
    WriteIntegerToStream(p_stream, f_TaperingParameters->Count());
    for (const t_vect3& v : f_TaperingParameters->Items()) WriteVect3ToStream(p_stream, p_reelType, v);
  }

  if (VersionPosterieureA(kVersionLongueurs, p_version)) {
    WriteByteToStream(p_stream, f_methodeCalculSectionProp);
    // LoadFromStream fills the five members one by one in this same order.
    const float longueurs[] = {f_ManufacturingLength, f_TestLengthMarginStart, f_TestLengthMarginEnd, f_TrimOffStart,
                               f_TrimOffEnd};
    WriteReelsToStream(p_stream, p_reelType, longueurs, 5);
    WriteVect5ToStream(p_stream, p_reelType, f_EIyValuesInput);
  }
  if (VersionPosterieureA(kVersionEIySurLongueurTest, p_version))
    WriteByteToStream(p_stream, f_EIyValuesDefinedOnTestLength ? 1 : 0);
}

std::unique_ptr<t_BattenMechProp> t_BattenMechProp::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                   t_ReelTypeEnum p_reelType) {
  // Starts without sub-objects so that an absent one stays null after loading. When the version
  // has no records, the batten comes back in this state, unlike a material or a section, which
  // come back with defaults.
  std::unique_ptr<t_BattenMechProp> b(new t_BattenMechProp(SansObjets{}));
  if (!RecordsPresents(p_version)) return b;
  b->f_identificateur = ReadShortStringAsStringFromStream(p_stream);
  b->f_description = LireDescription(p_stream, p_version);

  if (ReadBooleanFromStream(p_stream)) b->f_MaterialProp = t_MaterialMechProp::LoadFromStream(p_stream, p_version, p_reelType);
  if (ReadBooleanFromStream(p_stream))
    b->f_NonTaperedSectionProp = t_SectionMechProp::LoadFromStream(p_stream, p_version, p_reelType);
  if (ReadBooleanFromStream(p_stream)) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    // The count comes from the stream, so it is checked before SetCapacity reserves room for it.
    // Each vector takes three reals, 12 bytes with reals of 4 bytes; the max keeps the size passed
    // on at 1 or more.
    CheckStreamCount(p_stream, n, std::max<int64_t>(1, 3 * int64_t(ReelSize(p_reelType))));
    auto liste = std::make_unique<t_liste_vect3>();
    liste->SetCapacity(n);
    for (int32_t i = 0; i < n; ++i) {
      t_vect3 v{};
      ReadVect3FromStream(p_stream, p_reelType, v);
      liste->ajouter(v);
    }
    // The list is attached once it is complete; an error during the loop drops it together with
    // the batten.
    b->f_TaperingParameters = std::move(liste);
  }

  if (VersionPosterieureA(kVersionLongueurs, p_version)) {
    // The block has to be read whole and in the writer's order, since the next byte is found only
    // by having consumed these values.
    b->f_methodeCalculSectionProp = ReadByteFromStream(p_stream);
    for (float* champ : {&b->f_ManufacturingLength, &b->f_TestLengthMarginStart, &b->f_TestLengthMarginEnd,
                         &b->f_TrimOffStart, &b->f_TrimOffEnd})
      *champ = ReadReelFromStream(p_stream, p_reelType);
    ReadVect5FromStream(p_stream, p_reelType, b->f_EIyValuesInput);
  }
  // Only the byte 1 means true.
  if (VersionPosterieureA(kVersionEIySurLongueurTest, p_version))
    b->f_EIyValuesDefinedOnTestLength = ReadByteFromStream(p_stream) == 1;
  return b;
}
