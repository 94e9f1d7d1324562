// The wing's sections, section list and parameter block: copies, searches, scaling,
// element records, DES keyword lines and the description line.

#include "rig/aile_params.h"

#include <algorithm>
#include <string_view>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/paths.h"
#include "platform/text_basics.h"
#include "rig/champs_params.h"
#include "scene/des_lignes_bloc.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"
#include "scene/noms_fichiers.h"

namespace {

// The text lines hold the bend as percentages and the block holds fractions, so 12 in the text is
// 0.12 in f_vaCintre.
constexpr double kPourcentWing = 100.0;
// Smallest section record: two empty extended polygons (count and sort key), four empty
// texts, the name count, five Int32 and eleven reals.
constexpr int64_t kOctetsFixesSectionWing = 2 * (4 + 10) + 4 * 8 + 8 + 5 * 4;
// The eleven reals are the offset (2), the inclination, the orientation angle, the two computed 2D
// connections (4) and the computed 3D connection (3). They are counted apart because their size
// depends on the stream's real type: with 4-byte reals the minimum is 88 + 44 = 132 bytes.
constexpr int64_t kReelsSectionWing = 11;

std::string texteReelWing(float p_v) { return ReelToStrPoint(double(p_v)); }

// An Int64 count, then one long text per name; the count is checked before any read.
void nomsWing(t_LectureEnregistrement& f, TStringList& p_noms) {
  // The list is emptied first, so reading replaces names instead of adding to them. The 8 passed
  // to the check is the least a name can occupy, an empty text being its length alone.
  p_noms.Clear();
  const int64_t nb = ReadInt64FromStream(f.stream);
  CheckStreamCount(f.stream, nb, 8);
  for (int64_t i = 0; i < nb; ++i) p_noms.Add(ReadStringFromStream(f.stream));
}

// Counterpart of the reader above. The overload is picked by the type of the record object, which
// lets the same field walk serve for reading and writing.
void nomsWing(t_EcritureEnregistrement& f, const TStringList& p_noms) {
  WriteInt64ToStream(f.stream, p_noms.Count());
  for (const std::string& n : p_noms.Lines()) WriteStringToStream(f.stream, n);
}

void multiplierPolygone2dWing(t_polygone_2d& p_poly, float p_f) {
  p_poly.EditValues([&](std::vector<t_vect2>& points) {
    for (t_vect2& p : points)
      for (float& c : p) c *= p_f;
  });

}

// Parentheses and commas delimit the groups of a DES line, so a reference containing them would be
// split when read back. "A(1),B" becomes "A_1__B"; the substitution is not undone on reading.
std::string remplacerDelimiteursWing(std::string p_texte) {
  for (char& c : p_texte)
    if (c == '(' || c == ')' || c == ',') c = '_';
  return p_texte;
}

// One "sectionscustom" group as a new section.
std::unique_ptr<t_WingSection> sectionDepuisGroupeWing(const std::string& p_groupe) {
  // Values are consumed strictly in sequence, so the order of these reads must stay that of
  // groupeSectionWing. The section reference is not part of the group: it travels on the
  // "sectionsref" line.
  t_valeursGroupeDES v(p_groupe);
  auto s = std::make_unique<t_WingSection>();
  const int32_t n = v.nombre(2);
  for (int32_t k = 0; k < n; ++k) {
    // The first coordinate is read into a local before the second, which makes the order of the
    // two reads explicit.
    const float x = v.reel();
    s->f_PolySection.ajouter({x, v.reel()});
  }
  // Three values per entry here, a name and two coordinates, against two for an outline point.
  const int32_t m = v.nombre(3);
  for (int32_t k = 0; k < m; ++k) {
    s->f_listeConnexionsNames.Add(v.texte());
    const float x = v.reel();
    s->f_listeConnexions.ajouter({x, v.reel()});
  }
  s->f_inclinaison = v.reel();
  s->f_idLevel = v.entier();
  s->f_idPart = v.entier();
  s->f_ConnectedToPart = v.entier();
  s->f_ConnectedToConnexion = v.texte();
  s->f_OrientationMode = v.entier();
  s->f_OrientationAngle = v.reel();
  s->f_OrientationPart = v.entier();
  s->f_OrientationConnexion = v.texte();
  s->f_Offset[0] = v.reel();
  s->f_Offset[1] = v.reel();
  return s;
}

// Each list is preceded by its count. A section with outline points (0, 0) and (1, 0) and no
// connection starts with the values 2, 0, 0, 1, 0, 0, the last one being the number of
// connections, and goes on with the inclination. Computed positions are not written, unlike in the
// binary record.
std::string groupeSectionWing(const t_WingSection& s) {
  std::string g = "(" + std::to_string(s.f_PolySection.Count());
  for (const t_vect2& p : s.f_PolySection.Items())
    g += "," + texteReelWing(p[0]) + "," + texteReelWing(p[1]);
  g += "," + std::to_string(s.f_listeConnexions.Count());
  for (int32_t k = 0; k < s.f_listeConnexions.Count(); ++k) {
    const t_vect2 p = s.f_listeConnexions.get_element(k);
    // A connection without a name still writes an empty text, so the reader keeps finding three
    // values per entry.
    const std::string nom = k < s.f_listeConnexionsNames.Count() ? s.f_listeConnexionsNames[k] : "";
    g += "," + nom + "," + texteReelWing(p[0]) + "," + texteReelWing(p[1]);
  }
  g += "," + texteReelWing(s.f_inclinaison) + "," + std::to_string(s.f_idLevel) + "," +
       std::to_string(s.f_idPart) + "," + std::to_string(s.f_ConnectedToPart) + "," +
       s.f_ConnectedToConnexion + "," + std::to_string(s.f_OrientationMode) + "," +
       texteReelWing(s.f_OrientationAngle) + "," + std::to_string(s.f_OrientationPart) + "," +
       s.f_OrientationConnexion + "," + texteReelWing(s.f_Offset[0]) + "," +
       texteReelWing(s.f_Offset[1]) + ")";
  return g;
}

// A section's fields in stream order; no stamp gates.
template <class Flux, class Section>
void parcourirSectionWing(Flux& f, Section& x) {
  // One template walks the fields for both directions, so reader and writer cannot drift apart.
  // Inserting or moving a field changes the layout and makes existing records unreadable, as no
  // version test guards it; the size constants at the top would have to follow as well.
  f.etendu(x.f_PolySection);
  f.L(x.f_RefSection);
  f.P(x.f_Offset);
  f.etendu(x.f_listeConnexions);
  nomsWing(f, x.f_listeConnexionsNames);
  f.R(x.f_inclinaison);
  f.I(x.f_idLevel);
  f.I(x.f_idPart);
  f.I(x.f_ConnectedToPart);
  f.L(x.f_ConnectedToConnexion);
  f.I(x.f_OrientationMode);
  f.R(x.f_OrientationAngle);
  f.I(x.f_OrientationPart);
  f.L(x.f_OrientationConnexion);
  f.P(x.f_ConnectedToConnexionCalculated);
  f.V3(x.f_ConnectedToConnexion3DCalculated);
  f.P(x.f_OrientationConnexionCalculated);
  f.liste(x.f_listeConnexions3DCalculated);
}

// The wing's fields after the base block, in stream order; no stamp gates.
template <class Flux, class Wing>
void parcourirWing(Flux& f, Wing& m) {
  // Same principle as for the section: this order is the record's layout. The base block must
  // already have been read or written.
  f.I(m.f_WingNPtsPerSec);
  f.I(m.f_WingNbMeshSections);
  // The branch is settled at compile time because the wing is const when written, and a call to
  // the reading method would not compile there.
  if constexpr (Flux::kLecture) m.f_sections.ReadFromStream(f.stream, f.version, f.reelType);
  else m.f_sections.WriteToStream(f.stream, f.version, f.reelType);
  f.R(m.f_vaCintre);
  f.R(m.f_poCintre);
  f.R(m.diago);
  f.liste(m.listePoints);
  nomsWing(f, m.listeNoms);
  ParcourirConnexionsExtremites(f, m);
  ParcourirPointReference(f, m);
  f.B(m.SmoothSections);
  f.B(m.SectionsSym);
  f.etendu(m.CadreMappedOnPicture);
  f.L(m.PictureFilename);
  f.L(m.chemin);
  f.B(m.PictureChanged);
  f.B(m.f_ExcludedFromTrimmingPreProcess);
  f.I(m.f_StructureRotationMode);
}

}  // namespace

// ---- Section

t_WingSection::t_WingSection(const t_WingSection& p_source) { TransfererFrom(p_source); }

// Level and part indices go back to -1 rather than 0, since 0 is a real level or part. A negative
// f_ConnectedToPart is what FindSectionRef takes as hanging from nothing.
void t_WingSection::RAZ() {
  f_PolySection.vider();
  f_RefSection.clear();
  f_Offset = {0, 0};
  f_listeConnexions.vider();
  f_listeConnexionsNames.Clear();
  f_inclinaison = 0;
  f_idLevel = -1;
  f_idPart = -1;
  f_ConnectedToPart = -1;
  f_ConnectedToConnexion.clear();
  f_OrientationMode = 0;
  f_OrientationAngle = 0;
  f_OrientationPart = -1;
  f_OrientationConnexion.clear();
  f_ConnectedToConnexionCalculated = {0, 0};
  f_ConnectedToConnexion3DCalculated = {0, 0, 0};
  f_OrientationConnexionCalculated = {0, 0};
  f_listeConnexions3DCalculated.vider();
}

// The copy constructor relies on this method alone, so a field missing from this list would be
// lost in each copy of a section. Computed connections are copied along with the entered ones.
void t_WingSection::TransfererFrom(const t_WingSection& p_source) {
  if (&p_source == this) return;
  f_PolySection.transfererFrom(p_source.f_PolySection);
  f_RefSection = p_source.f_RefSection;
  f_Offset = p_source.f_Offset;
  f_listeConnexions.transfererFrom(p_source.f_listeConnexions);
  f_listeConnexionsNames = p_source.f_listeConnexionsNames;
  f_inclinaison = p_source.f_inclinaison;
  f_idLevel = p_source.f_idLevel;
  f_idPart = p_source.f_idPart;
  f_ConnectedToPart = p_source.f_ConnectedToPart;
  f_ConnectedToConnexion = p_source.f_ConnectedToConnexion;
  f_OrientationMode = p_source.f_OrientationMode;
  f_OrientationAngle = p_source.f_OrientationAngle;
  f_OrientationPart = p_source.f_OrientationPart;
  f_OrientationConnexion = p_source.f_OrientationConnexion;
  f_ConnectedToConnexionCalculated = p_source.f_ConnectedToConnexionCalculated;
  f_ConnectedToConnexion3DCalculated = p_source.f_ConnectedToConnexion3DCalculated;
  f_OrientationConnexionCalculated = p_source.f_OrientationConnexionCalculated;
  f_listeConnexions3DCalculated.transfererFrom(p_source.f_listeConnexions3DCalculated);
}

// Letter case is ignored and the first match wins. An unknown name gives {0, 0}, which a caller
// cannot tell from a connection placed at the origin. The shorter of the two lists bounds the
// search, so names without a point are not found.
t_vect2 t_WingSection::FindConnection(const std::string& p_nom) const {
  const int32_t n = std::min(f_listeConnexionsNames.Count(), f_listeConnexions.Count());
  for (int32_t i = 0; i < n; ++i)
    if (AnsiSameText(f_listeConnexionsNames[i], p_nom)) return f_listeConnexions.get_element(i);
  return {0, 0};
}

// Searches the same names but reads the points that CalculerPointsSections fills in. Until a
// section has been through that step its list may be empty, and the answer is then the origin.
t_vect3 t_WingSection::FindConnection3D(const std::string& p_nom) const {
  const int32_t n = std::min(f_listeConnexionsNames.Count(), f_listeConnexions3DCalculated.Count());
  for (int32_t i = 0; i < n; ++i)
    if (AnsiSameText(f_listeConnexionsNames[i], p_nom))
      return f_listeConnexions3DCalculated.get_element(i);
  return {0, 0, 0};
}

// Lengths are scaled, computed positions included, so they stay consistent with the outline
// without a new calculation. Angles, the inclination and the indices have no length in them and
// stay as they are.
void t_WingSection::Scale(float p_facteur) {
  multiplierPolygone2dWing(f_PolySection, p_facteur);
  for (float& c : f_Offset) c *= p_facteur;
  multiplierPolygone2dWing(f_listeConnexions, p_facteur);
  for (float& c : f_ConnectedToConnexionCalculated) c *= p_facteur;
  for (float& c : f_OrientationConnexionCalculated) c *= p_facteur;
  for (float& c : f_ConnectedToConnexion3DCalculated) c *= p_facteur;
  f_listeConnexions3DCalculated.Scale(p_facteur);
}

// The caller becomes the owner of the new section. The stream must stand at the start of a section
// record and is left just after it.
std::unique_ptr<t_WingSection> t_WingSection::CreateWingSectionFromStream(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  auto s = std::make_unique<t_WingSection>();
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirSectionWing(f, *s);
  return s;
}

void t_WingSection::WriteWingSectionToStream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirSectionWing(f, *this);
}

// ---- Section list

void t_WingSectionList::Vider(bool p_viderNiveaux) {
  clear();
  if (p_viderNiveaux) f_LevelHeights.vider();
}

// Ownership of the sections passes to the caller, who keeps them alive after the list has been
// emptied. Unlike Vider(false), this also removes the heights.
std::vector<std::unique_ptr<t_WingSection>> t_WingSectionList::ViderSansDetruire() {
  std::vector<std::unique_ptr<t_WingSection>> sections = std::move(f_items);
  f_items.clear();
  f_LevelHeights.vider();
  return sections;
}

// A deep copy: new sections are created, so changing one list leaves the other alone. Null entries
// are kept as null to preserve positions. Without the self test, clear() would destroy the source
// before it is read.
void t_WingSectionList::TransfererFrom(const t_WingSectionList& p_source) {
  if (&p_source == this) return;
  f_LevelHeights.transfererFrom(p_source.f_LevelHeights);
  clear();
  for (const auto& s : p_source.f_items)
    add(s ? std::make_unique<t_WingSection>(*s) : nullptr);
}

// Derived from the highest part index, not from a count of distinct parts: indices 0 and 2 give 3.
// An empty list gives 0. Loops from 0 to this value therefore reach all the part indices present,
// and must expect gaps.
int32_t t_WingSectionList::FindNbPart() const {
  int32_t maxPart = -1;
  for (const auto& s : f_items)
    if (s) maxPart = std::max(maxPart, s->f_idPart);
  return maxPart + 1;
}

// A level or part of -1 matches anything, and the first match in storage order is returned. The
// pointer still belongs to the list and is not const even though the method is, which lets
// CalculerPointsSections store computed connections through it.
t_WingSection* t_WingSectionList::FindWingSection(int32_t p_level, int32_t p_part) const {
  for (const auto& s : f_items)
    if (s && (p_level == -1 || s->f_idLevel == p_level) && (p_part == -1 || s->f_idPart == p_part))
      return s.get();
  return nullptr;
}

t_WingSection* t_WingSectionList::FindSectionRef(const t_WingSection& p_section) const {
  // The test on a negative part is essential: passed on to FindWingSection, -1 would match any
  // part and return an arbitrary section of the level.
  if (p_section.f_ConnectedToPart < 0 || p_section.f_ConnectedToConnexion.empty()) return nullptr;
  return FindWingSection(p_section.f_idLevel, p_section.f_ConnectedToPart);
}

// p_defaut is used when the section hangs from nothing or when its carrier does not exist at that
// level. If the carrier exists but lacks the named connection, the result is the origin given by
// FindConnection3D, not the default.
t_vect3 t_WingSectionList::FindConnection3DFromRef(const t_WingSection& p_section,
                                                   const t_vect3& p_defaut) const {
  const t_WingSection* porteuse = FindSectionRef(p_section);
  return porteuse ? porteuse->FindConnection3D(p_section.f_ConnectedToConnexion) : p_defaut;
}

// All the heights are scanned, so they need not be sorted. With heights 0, 2 and 5, a height of 3
// gives levels 1 and 2, while a height of 2 gives level 1 on both sides. The strict comparisons
// keep the first of several equal heights.
void t_WingSectionList::FindSectionLevelsAtHeight(float p_hauteur, int32_t& pv_dessous,
                                                  int32_t& pv_dessus) const {
  pv_dessous = -1;
  pv_dessus = -1;
  for (int32_t i = 0; i < f_LevelHeights.Count(); ++i) {
    const float h = f_LevelHeights.GET_valeur(i);
    if (h >= p_hauteur && (pv_dessus < 0 || h < f_LevelHeights.GET_valeur(pv_dessus))) pv_dessus = i;
    if (h <= p_hauteur && (pv_dessous < 0 || h > f_LevelHeights.GET_valeur(pv_dessous))) pv_dessous = i;
  }
  // Outside the range one side has found nothing and takes the other's level: with the same
  // heights, 7 gives level 2 twice. An empty list leaves both at -1, which callers must test.
  if (pv_dessus < 0) pv_dessus = pv_dessous;
  if (pv_dessous < 0) pv_dessous = pv_dessus;
}

// Heights and sections are scaled together; scaling one alone would change the proportions of the
// wing.
void t_WingSectionList::Scale(float p_facteur) {
  for (int32_t i = 0; i < f_LevelHeights.Count(); ++i)
    f_LevelHeights.SET_valeur(i, f_LevelHeights.GET_valeur(i) * p_facteur);
  for (const auto& s : f_items)
    if (s) s->Scale(p_facteur);
}

void t_WingSectionList::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) {
  // The old content goes first, heights included, so a read never mixes two wings.
  Vider(true);
  f_LevelHeights.Lire_Stream(p_stream, p_reelType);
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // The count is checked against the smallest possible record size before any section is created,
  // so an absurd count does not start a long series of allocations.
  CheckStreamCount(p_stream, nb,
                   kOctetsFixesSectionWing + kReelsSectionWing * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < nb; ++i)
    add(t_WingSection::CreateWingSectionFromStream(p_stream, p_version, p_reelType));
}

void t_WingSectionList::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  f_LevelHeights.Ecrire_sur_stream(p_stream, p_reelType);
  WriteIntegerToStream(p_stream, Count());
  // A null entry is written as a blank section, because the count just written includes it and the
  // reader expects that many records. It comes back as a real section.
  for (const auto& s : f_items) (s ? *s : t_WingSection()).WriteWingSectionToStream(p_stream, p_version, p_reelType);
}

// ---- Parameter block: construction and records

t_pWing::t_pWing() { CadreParDefaut(); }

// The base constructor copies the common fields, and TransfererFrom then adds those of the wing.
t_pWing::t_pWing(const t_pWing& p_source) : t_blocCopiable(p_source) { TransfererFrom(p_source); }

// The base constructor runs first and consumes its own block, which leaves the stream at the first
// wing field. The default picture corners are not set here, as the record brings its own.
t_pWing::t_pWing(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirWing(f, *this);
}

t_pWing::~t_pWing() = default;

void t_pWing::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  // The base block has to precede the wing's fields, as the constructor above reads them in that
  // order.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirWing(f, *this);
}

// Covers the wing's own fields only; fields held by the base class are not touched. A field added
// to the wing has to be added here and in parcourirWing, or it is lost on copy or on saving.
void t_pWing::TransfererFrom(const t_pWing& p_source) {
  if (&p_source == this) return;
  f_WingNPtsPerSec = p_source.f_WingNPtsPerSec;
  f_WingNbMeshSections = p_source.f_WingNbMeshSections;
  f_sections.TransfererFrom(p_source.f_sections);
  f_vaCintre = p_source.f_vaCintre;
  f_poCintre = p_source.f_poCintre;
  diago = p_source.diago;
  listePoints.transfererFrom(p_source.listePoints);
  listeNoms = p_source.listeNoms;
  f_SpecificLowerConnection = p_source.f_SpecificLowerConnection;
  f_SpecificUpperConnection = p_source.f_SpecificUpperConnection;
  f_LowerConnection = p_source.f_LowerConnection;
  f_UpperConnection = p_source.f_UpperConnection;
  f_SpecificLowerConnectionRef = p_source.f_SpecificLowerConnectionRef;
  f_SpecificUpperConnectionRef = p_source.f_SpecificUpperConnectionRef;
  f_pt1 = p_source.f_pt1;
  f_RefPt1 = p_source.f_RefPt1;
  f_RefInternePt1 = p_source.f_RefInternePt1;
  SmoothSections = p_source.SmoothSections;
  SectionsSym = p_source.SectionsSym;
  CadreMappedOnPicture.transfererFrom(p_source.CadreMappedOnPicture);
  chemin = p_source.chemin;
  PictureFilename = p_source.PictureFilename;
  PictureChanged = p_source.PictureChanged;
  f_ExcludedFromTrimmingPreProcess = p_source.Get_ExcludedFromTrimmingPreProcess();
  f_StructureRotationMode = p_source.f_StructureRotationMode;
}

// The corners of a 640 by 480 picture, listed row by row and not around the outline.
// ConstruireMaillage hands them to the destination points in this order, so reordering them would
// twist the picture. Emptying first keeps the count at four on repeated calls.
void t_pWing::CadreParDefaut() {
  CadreMappedOnPicture.vider();
  for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{640, 0}, t_vect2{0, 480}, t_vect2{640, 480}})
    CadreMappedOnPicture.ajouter(p);
}

// ---- DES lines

bool t_pWing::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
  // The base class sees the line first, and the wing's keywords are tried when it declines. The
  // return value tells whether the keyword was recognised. p_suiteSaisie works both ways: on entry
  // it marks a continuation line, on exit it says whether another is expected.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    // Two percentages in a single group: "cintre=(12,50)" gives 0.12 and 0.5. The division is done
    // in double and narrowed afterwards.
    case pa_cintre: {
      const std::vector<std::string> g = GroupesDES(p_ligne);
      t_valeursGroupeDES v(g.empty() ? std::string() : g.front());
      f_vaCintre = float(double(v.reel()) / kPourcentWing);
      f_poCintre = float(double(v.reel()) / kPourcentWing);
      return true;
    }
    case pa_sections:
      // A continuation line adds to what its first line started.
      if (!p_suiteSaisie) f_sections.f_LevelHeights.vider();
      // Updated only after the test above has used the incoming value; the other way round, a
      // first line asking for a continuation would keep the old heights.
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      for (const std::string& g : GroupesDES(p_ligne))
        f_sections.f_LevelHeights.Ajouter(t_valeursGroupeDES(g).reel());
      return true;
    // Name and point are appended together, so both lists stay paired by index, which is how
    // ConstruireMaillage reads them. Names are stored trimmed and in upper case.
    case pa_ancragesinduits:
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      for (const std::string& g : GroupesDES(p_ligne)) {
        t_valeursGroupeDES v(g);
        listeNoms.Add(Trim(UpperCase(v.texte())));
        t_vect3 p;
        for (float& c : p) c = v.reel();
        listePoints.ajouter(p);
      }
      return true;
    case pa_tailleancragesinduits:
      diago = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    case pa_sectionsCustom:
      // Only the sections are dropped, as the level heights come from the "sections" line.
      if (!p_suiteSaisie) f_sections.Vider(false);
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      for (const std::string& g : GroupesDES(p_ligne))
        f_sections.ajouterSection(sectionDepuisGroupeWing(g));
      return true;
    // References are matched to sections by position, so the "sectionscustom" line must have been
    // read before this one, which is the order EcrireLignesDES writes. References beyond the last
    // section are ignored.
    case pa_sectionsRef: {
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      const std::vector<std::string> g = GroupesDES(p_ligne);
      for (size_t i = 0; i < g.size() && int32_t(i) < f_sections.Count(); ++i)
        if (t_WingSection* s = f_sections.get_element(int32_t(i))) s->f_RefSection = Trim(g[i]);
      return true;
    }
    default:
      return false;
  }
}

// The values carry no names, so this sequence must mirror GetLigneDescription exactly; one read
// too many or too few shifts all that follows.
void t_pWing::DES_InitFromLigneDescription(std::string& p_ligne) {
  t_lecteurDescriptionDES l(p_ligne);
  f_SpecificLowerConnection = l.drapeau(0);
  for (float& c : f_LowerConnection) c = l.reel(0);
  f_SpecificUpperConnection = l.drapeau(0);
  for (float& c : f_UpperConnection) c = l.reel(0);
  f_SpecificLowerConnectionRef = UpperCase(Trim(l.texte()));
  f_SpecificUpperConnectionRef = UpperCase(Trim(l.texte()));
  f_RefPt1 = UpperCase(Trim(l.texte()));
  f_RefInternePt1 = UpperCase(Trim(l.texte()));
  SmoothSections = l.drapeau(0);

  const int32_t nbCadre = l.entier(0);
  // The pairs written are read even when they are not four, so the values after stay in
  // step; a count larger than the line is cut to it.
  const int32_t nbLus = std::clamp(nbCadre, 0, l.valeursRestantes() / 2);
  CadreMappedOnPicture.vider();
  for (int32_t k = 0; k < nbLus; ++k) {
    const float x = l.reel(0);
    CadreMappedOnPicture.ajouter({x, l.reel(0)});
  }
  // Just four corners make a usable mapping. With a count of 3, the six numbers are consumed to
  // reach the file name, then discarded in favour of the default frame.
  if (nbCadre != 4) CadreParDefaut();

  // The line carries a bare file name, joined here to the folder in chemin. That folder must
  // therefore be known beforehand, which is why EcrireLignesDES writes the folder line ahead of
  // the description.
  PictureFilename = CheminImageWing(chemin, Trim(l.texte()));
  f_ExcludedFromTrimmingPreProcess = l.drapeau(0);
  f_StructureRotationMode = l.entier(0);
  SectionsSym = l.drapeau(1);
  f_WingNPtsPerSec = l.entier(72);
  f_WingNbMeshSections = l.entier(30);
}

// The lines of the common block come first. Lists that are empty produce no line at all.
void t_pWing::EcrireLignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
  // Back to percentages, the inverse of the division made on reading: 0.12 is written as 12.
  p_liste.Add("cintre=(" + ReelToStrPoint(double(f_vaCintre) * kPourcentWing) + "," +
              ReelToStrPoint(double(f_poCintre) * kPourcentWing) + ")");
  p_liste.Add("tailleancragesinduits=" + texteReelWing(diago));
  if (f_sections.f_LevelHeights.Count() > 0) {
    std::string ligne = "sections=";
    for (int32_t i = 0; i < f_sections.f_LevelHeights.Count(); ++i)
      ligne += "(" + texteReelWing(f_sections.f_LevelHeights.GET_valeur(i)) + ")";
    p_liste.Add(ligne);
  }
  if (f_sections.Count() > 0) {
    // Both lines are built in the same loop so that they hold the same number of groups in the
    // same order, which the matching by position relies on. A null entry writes a blank group in
    // each to hold its place.
    std::string custom = "sectionscustom=";
    std::string refs = "sectionsref=";
    for (const auto& s : f_sections.Items()) {
      const t_WingSection vide;
      const t_WingSection& section = s ? *s : vide;
      custom += groupeSectionWing(section);
      refs += "(" + remplacerDelimiteursWing(section.f_RefSection) + ")";
    }
    p_liste.Add(custom);
    p_liste.Add(refs);
  }
  // Kept for older readers; nothing reads it back.
  p_liste.Add("longueur=" + texteReelWing(diago));
  if (listePoints.Count() > 0) {
    std::string ligne = "ancragesinduits=";
    for (int32_t i = 0; i < listePoints.Count(); ++i) {
      const t_vect3 p = listePoints.get_element(i);
      // A point whose name is missing is written with an empty one, so the coordinates keep their
      // place in the group.
      const std::string nom = i < listeNoms.Count() ? listeNoms[i] : std::string();
      ligne += "(" + nom + "," + texteReelWing(p[0]) + "," + texteReelWing(p[1]) + "," +
               texteReelWing(p[2]) + ")";
    }
    p_liste.Add(ligne);
  }
  p_liste.Add(des_bloc::LigneDossier(*this));
  p_liste.Add(GetLigneDescription());
}

// Written in the order DES_InitFromLigneDescription reads. A field added to one must be added to
// the other at the same place.
std::string t_pWing::GetLigneDescription() const {
  t_ecrivainDescriptionDES e;
  e.booleen(f_SpecificLowerConnection);
  for (float c : f_LowerConnection) e.reel(c);
  e.booleen(f_SpecificUpperConnection);
  for (float c : f_UpperConnection) e.reel(c);
  e(f_SpecificLowerConnectionRef);
  e(f_SpecificUpperConnectionRef);
  e(f_RefPt1);
  e(f_RefInternePt1);
  e.booleen(SmoothSections);
  // The number of corners goes ahead of the pairs, which tells the reader how many values to
  // consume before the file name.
  e.entier(CadreMappedOnPicture.Count());
  for (const t_vect2& p : CadreMappedOnPicture.Items()) {
    e.reel(p[0]);
    e.reel(p[1]);
  }
  // The folder is stripped because it is saved on its own line.
  e(NomFichierNu(PictureFilename));
  e.booleen(f_ExcludedFromTrimmingPreProcess);
  e.entier(f_StructureRotationMode);
  e.booleen(SectionsSym);
  e.entier(f_WingNPtsPerSec);
  e.entier(f_WingNbMeshSections);
  return e.ligne();
}

// ---- Picture file

std::string CheminImageWing(const std::string& p_chemin, const std::string& p_jeton) {
  // Outside text names the file: its folder part is never followed.
  const std::string nom = Trim(NomFichierNu(Trim(p_jeton)));
  // Names that designate a folder instead of a file are refused. The empty result makes
  // ConstruireMaillage skip the loading.
  if (nom.empty() || nom == "." || nom == "..") return {};
  const std::string dossier = NativePath(Trim(p_chemin));
  // A blank folder or the bare root also gives an empty path, so the name is not looked up
  // relative to the current directory or at the root.
  if (dossier.empty() || dossier == "/") return {};
  const std::string chemin = JoinStoredPath(dossier, nom);
  // The lookup ignores case, since a name saved on one system may differ in case from the file on
  // another. When nothing is found the plain joined path is returned, so a result does not prove
  // that the file exists.
  const std::string trouve = ResolvePathIgnoringCase(chemin);
  return trouve.empty() ? chemin : trouve;
}
