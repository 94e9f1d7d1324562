// The wing's sections, section list and parameter block: copies, searches, scaling,
// element records, DES keyword lines and the description line.

#include "rig/aile_params.h"

#include <algorithm>
#include <string_view>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/paths.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"
#include "scene/element_rig_outils.h"
#include "scene/noms_fichiers.h"

namespace {

constexpr double kPourcentWing = 100.0;
// Smallest section record: two empty extended polygons (count and sort key), four empty
// texts, the name count, five Int32 and eleven reals.
constexpr int64_t kOctetsFixesSectionWing = 2 * (4 + 10) + 4 * 8 + 8 + 5 * 4;
constexpr int64_t kReelsSectionWing = 11;

std::string texteReelWing(float p_v) { return ReelToStrPoint(double(p_v)); }

// An Int64 count, then one long text per name; the count is checked before any read.
void lireNomsWing(TStream& p_stream, TStringList& p_noms) {
  p_noms.Clear();
  const int64_t nb = ReadInt64FromStream(p_stream);
  CheckStreamCount(p_stream, nb, 8);
  for (int64_t i = 0; i < nb; ++i) p_noms.Add(ReadStringFromStream(p_stream));
}

void ecrireNomsWing(TStream& p_stream, const TStringList& p_noms) {
  WriteInt64ToStream(p_stream, p_noms.Count());
  for (const std::string& n : p_noms.Lines()) WriteStringToStream(p_stream, n);
}

void multiplierPolygone2dWing(t_polygone_2d& p_poly, float p_f) {
  p_poly.EditValues([&](std::vector<t_vect2>& points) {
    for (t_vect2& p : points)
      for (float& c : p) c *= p_f;
  });

}

// The contents of the outer "(...)" groups of a line's value; what lies between groups
// (a continuation "/", blanks) is skipped.
std::vector<std::string> groupesLigneWing(const std::string& p_ligne) {
  const size_t egal = p_ligne.find('=');
  const std::string valeur = egal == std::string::npos ? p_ligne : p_ligne.substr(egal + 1);
  std::vector<std::string> resultat;
  int profondeur = 0;
  size_t debut = 0;
  for (size_t i = 0; i < valeur.size(); ++i) {
    if (valeur[i] == '(') {
      if (profondeur++ == 0) debut = i + 1;
    } else if (valeur[i] == ')' && profondeur > 0) {
      if (--profondeur == 0) resultat.push_back(valeur.substr(debut, i - debut));
    }
  }
  return resultat;
}

// The values of one group, split at "," and trimmed, read in order. A missing or
// unreadable number takes its default.
class ValeursGroupeWing {
public:
  explicit ValeursGroupeWing(const std::string& p_groupe) {
    size_t debut = 0;
    for (;;) {
      const size_t virgule = p_groupe.find(',', debut);
      f_valeurs.push_back(Trim(std::string_view(p_groupe).substr(
          debut, virgule == std::string::npos ? std::string::npos : virgule - debut)));
      if (virgule == std::string::npos) break;
      debut = virgule + 1;
    }
  }
  std::string texte() { return f_i < f_valeurs.size() ? f_valeurs[f_i++] : std::string(); }
  float reel() {
    double v = 0;
    return TryStrToFloat(texte(), v, '.') ? float(v) : 0.0f;
  }
  int32_t entier() {
    int32_t v = 0;
    return TryStrToInt(texte(), v) ? v : 0;
  }
  // A count of records of p_taille values can be no larger than the values left, so a
  // wrong count cannot grow a list past the text.
  int32_t nombre(size_t p_taille) {
    const int32_t n = entier();
    const size_t restants = f_valeurs.size() - std::min(f_i, f_valeurs.size());
    return std::clamp<int32_t>(n, 0, int32_t(restants / p_taille));
  }

private:
  std::vector<std::string> f_valeurs;
  size_t f_i = 0;
};

// The values of the description line, one after the other.
class LecteurDescriptionWing {
public:
  explicit LecteurDescriptionWing(const std::string& p_ligne) {
    const size_t egal = p_ligne.find('=');
    f_reste = egal == std::string::npos ? p_ligne : p_ligne.substr(egal + 1);
  }
  std::string texte() { return Trim(LireJetonParentheses(f_reste)); }
  float reel() {
    double v = 0;
    return TryStrToFloat(texte(), v, '.') ? float(v) : 0.0f;
  }
  int32_t entier(int32_t p_defaut) {
    int32_t v = 0;
    return TryStrToInt(texte(), v) ? v : p_defaut;
  }
  bool drapeau(int32_t p_defaut) { return entier(p_defaut) == 1; }
  int32_t valeursRestantes() const {
    return int32_t(std::count(f_reste.begin(), f_reste.end(), ','));
  }

private:
  std::string f_reste;
};

void lireVect3DescriptionWing(LecteurDescriptionWing& p_l, t_vect3& p_v) {
  for (float& c : p_v) c = p_l.reel();
}

std::string remplacerDelimiteursWing(std::string p_texte) {
  for (char& c : p_texte)
    if (c == '(' || c == ')' || c == ',') c = '_';
  return p_texte;
}

// One "sectionscustom" group as a new section.
std::unique_ptr<t_WingSection> sectionDepuisGroupeWing(const std::string& p_groupe) {
  ValeursGroupeWing v(p_groupe);
  auto s = std::make_unique<t_WingSection>();
  const int32_t n = v.nombre(2);
  for (int32_t k = 0; k < n; ++k) {
    const float x = v.reel();
    s->f_PolySection.ajouter({x, v.reel()});
  }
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

std::string groupeSectionWing(const t_WingSection& s) {
  std::string g = "(" + std::to_string(s.f_PolySection.Count());
  for (const t_vect2& p : s.f_PolySection.Items())
    g += "," + texteReelWing(p[0]) + "," + texteReelWing(p[1]);
  g += "," + std::to_string(s.f_listeConnexions.Count());
  for (int32_t k = 0; k < s.f_listeConnexions.Count(); ++k) {
    const t_vect2 p = s.f_listeConnexions.get_element(k);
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

}  // namespace

// ---- Section

t_WingSection::t_WingSection(const t_WingSection& p_source) { TransfererFrom(p_source); }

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

t_vect2 t_WingSection::FindConnection(const std::string& p_nom) const {
  const int32_t n = std::min(f_listeConnexionsNames.Count(), f_listeConnexions.Count());
  for (int32_t i = 0; i < n; ++i)
    if (AnsiSameText(f_listeConnexionsNames[i], p_nom)) return f_listeConnexions.get_element(i);
  return {0, 0};
}

t_vect3 t_WingSection::FindConnection3D(const std::string& p_nom) const {
  const int32_t n = std::min(f_listeConnexionsNames.Count(), f_listeConnexions3DCalculated.Count());
  for (int32_t i = 0; i < n; ++i)
    if (AnsiSameText(f_listeConnexionsNames[i], p_nom))
      return f_listeConnexions3DCalculated.get_element(i);
  return {0, 0, 0};
}

void t_WingSection::Scale(float p_facteur) {
  multiplierPolygone2dWing(f_PolySection, p_facteur);
  for (float& c : f_Offset) c *= p_facteur;
  multiplierPolygone2dWing(f_listeConnexions, p_facteur);
  for (float& c : f_ConnectedToConnexionCalculated) c *= p_facteur;
  for (float& c : f_OrientationConnexionCalculated) c *= p_facteur;
  for (float& c : f_ConnectedToConnexion3DCalculated) c *= p_facteur;
  f_listeConnexions3DCalculated.Scale(p_facteur);
}

std::unique_ptr<t_WingSection> t_WingSection::CreateWingSectionFromStream(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  auto s = std::make_unique<t_WingSection>();
  s->f_PolySection.Lire_Stream_Extended(p_stream, p_version);
  s->f_RefSection = ReadStringFromStream(p_stream);
  ReadVect2FromStream(p_stream, p_reelType, s->f_Offset);
  s->f_listeConnexions.Lire_Stream_Extended(p_stream, p_version);
  lireNomsWing(p_stream, s->f_listeConnexionsNames);
  s->f_inclinaison = ReadReelFromStream(p_stream, p_reelType);
  s->f_idLevel = ReadIntegerFromStream(p_stream);
  s->f_idPart = ReadIntegerFromStream(p_stream);
  s->f_ConnectedToPart = ReadIntegerFromStream(p_stream);
  s->f_ConnectedToConnexion = ReadStringFromStream(p_stream);
  s->f_OrientationMode = ReadIntegerFromStream(p_stream);
  s->f_OrientationAngle = ReadReelFromStream(p_stream, p_reelType);
  s->f_OrientationPart = ReadIntegerFromStream(p_stream);
  s->f_OrientationConnexion = ReadStringFromStream(p_stream);
  ReadVect2FromStream(p_stream, p_reelType, s->f_ConnectedToConnexionCalculated);
  ReadVect3FromStream(p_stream, p_reelType, s->f_ConnectedToConnexion3DCalculated);
  ReadVect2FromStream(p_stream, p_reelType, s->f_OrientationConnexionCalculated);
  s->f_listeConnexions3DCalculated.ReadFromStream(p_stream, p_reelType, p_version);
  return s;
}

void t_WingSection::WriteWingSectionToStream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  f_PolySection.Ecrire_sur_stream_Extended(p_stream, p_version);
  WriteStringToStream(p_stream, f_RefSection);
  WriteVect2ToStream(p_stream, p_reelType, f_Offset);
  f_listeConnexions.Ecrire_sur_stream_Extended(p_stream, p_version);
  ecrireNomsWing(p_stream, f_listeConnexionsNames);
  WriteReelToStream(p_stream, p_reelType, f_inclinaison);
  WriteIntegerToStream(p_stream, f_idLevel);
  WriteIntegerToStream(p_stream, f_idPart);
  WriteIntegerToStream(p_stream, f_ConnectedToPart);
  WriteStringToStream(p_stream, f_ConnectedToConnexion);
  WriteIntegerToStream(p_stream, f_OrientationMode);
  WriteReelToStream(p_stream, p_reelType, f_OrientationAngle);
  WriteIntegerToStream(p_stream, f_OrientationPart);
  WriteStringToStream(p_stream, f_OrientationConnexion);
  WriteVect2ToStream(p_stream, p_reelType, f_ConnectedToConnexionCalculated);
  WriteVect3ToStream(p_stream, p_reelType, f_ConnectedToConnexion3DCalculated);
  WriteVect2ToStream(p_stream, p_reelType, f_OrientationConnexionCalculated);
  f_listeConnexions3DCalculated.WriteToStream(p_stream, p_reelType, p_version);
}

// ---- Section list

void t_WingSectionList::Vider(bool p_viderNiveaux) {
  clear();
  if (p_viderNiveaux) f_LevelHeights.vider();
}

std::vector<std::unique_ptr<t_WingSection>> t_WingSectionList::ViderSansDetruire() {
  std::vector<std::unique_ptr<t_WingSection>> sections = std::move(f_items);
  f_items.clear();
  f_LevelHeights.vider();
  return sections;
}

void t_WingSectionList::TransfererFrom(const t_WingSectionList& p_source) {
  if (&p_source == this) return;
  f_LevelHeights.transfererFrom(p_source.f_LevelHeights);
  clear();
  for (const auto& s : p_source.f_items)
    add(s ? std::make_unique<t_WingSection>(*s) : nullptr);
}

int32_t t_WingSectionList::FindNbPart() const {
  int32_t maxPart = -1;
  for (const auto& s : f_items)
    if (s) maxPart = std::max(maxPart, s->f_idPart);
  return maxPart + 1;
}

t_WingSection* t_WingSectionList::FindWingSection(int32_t p_level, int32_t p_part) const {
  for (const auto& s : f_items)
    if (s && (p_level == -1 || s->f_idLevel == p_level) && (p_part == -1 || s->f_idPart == p_part))
      return s.get();
  return nullptr;
}

t_WingSection* t_WingSectionList::FindSectionRef(const t_WingSection& p_section) const {
  if (p_section.f_ConnectedToPart < 0 || p_section.f_ConnectedToConnexion.empty()) return nullptr;
  return FindWingSection(p_section.f_idLevel, p_section.f_ConnectedToPart);
}

t_vect3 t_WingSectionList::FindConnection3DFromRef(const t_WingSection& p_section,
                                                   const t_vect3& p_defaut) const {
  const t_WingSection* porteuse = FindSectionRef(p_section);
  return porteuse ? porteuse->FindConnection3D(p_section.f_ConnectedToConnexion) : p_defaut;
}

void t_WingSectionList::FindSectionLevelsAtHeight(float p_hauteur, int32_t& pv_dessous,
                                                  int32_t& pv_dessus) const {
  pv_dessous = -1;
  pv_dessus = -1;
  for (int32_t i = 0; i < f_LevelHeights.Count(); ++i) {
    const float h = f_LevelHeights.GET_valeur(i);
    if (h >= p_hauteur && (pv_dessus < 0 || h < f_LevelHeights.GET_valeur(pv_dessus))) pv_dessus = i;
    if (h <= p_hauteur && (pv_dessous < 0 || h > f_LevelHeights.GET_valeur(pv_dessous))) pv_dessous = i;
  }
  if (pv_dessus < 0) pv_dessus = pv_dessous;
  if (pv_dessous < 0) pv_dessous = pv_dessus;
}

void t_WingSectionList::Scale(float p_facteur) {
  for (int32_t i = 0; i < f_LevelHeights.Count(); ++i)
    f_LevelHeights.SET_valeur(i, f_LevelHeights.GET_valeur(i) * p_facteur);
  for (const auto& s : f_items)
    if (s) s->Scale(p_facteur);
}

void t_WingSectionList::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) {
  Vider(true);
  f_LevelHeights.Lire_Stream(p_stream, p_reelType);
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb,
                   kOctetsFixesSectionWing + kReelsSectionWing * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < nb; ++i)
    add(t_WingSection::CreateWingSectionFromStream(p_stream, p_version, p_reelType));
}

void t_WingSectionList::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  f_LevelHeights.Ecrire_sur_stream(p_stream, p_reelType);
  WriteIntegerToStream(p_stream, Count());
  for (const auto& s : f_items) (s ? *s : t_WingSection()).WriteWingSectionToStream(p_stream, p_version, p_reelType);
}

// ---- Parameter block: construction and records

t_pWing::t_pWing() { CadreParDefaut(); }

t_pWing::t_pWing(const t_pWing& p_source) : t_pElt(p_source) { TransfererFrom(p_source); }

t_pWing::t_pWing(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  f_WingNPtsPerSec = ReadIntegerFromStream(p_stream);
  f_WingNbMeshSections = ReadIntegerFromStream(p_stream);
  f_sections.ReadFromStream(p_stream, p_version, p_reelType);
  f_vaCintre = ReadReelFromStream(p_stream, p_reelType);
  f_poCintre = ReadReelFromStream(p_stream, p_reelType);
  diago = ReadReelFromStream(p_stream, p_reelType);
  listePoints.ReadFromStream(p_stream, p_reelType, p_version);
  lireNomsWing(p_stream, listeNoms);
  f_SpecificLowerConnection = ReadBooleanFromStream(p_stream);
  f_SpecificUpperConnection = ReadBooleanFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_LowerConnection);
  ReadVect3FromStream(p_stream, p_reelType, f_UpperConnection);
  f_SpecificLowerConnectionRef = ReadStringFromStream(p_stream);
  f_SpecificUpperConnectionRef = ReadStringFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_pt1);
  f_RefPt1 = ReadStringFromStream(p_stream);
  f_RefInternePt1 = ReadStringFromStream(p_stream);
  SmoothSections = ReadBooleanFromStream(p_stream);
  SectionsSym = ReadBooleanFromStream(p_stream);
  CadreMappedOnPicture.Lire_Stream_Extended(p_stream, p_version);
  PictureFilename = ReadStringFromStream(p_stream);
  chemin = ReadStringFromStream(p_stream);
  PictureChanged = ReadBooleanFromStream(p_stream);
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_StructureRotationMode = ReadIntegerFromStream(p_stream);
}

t_pWing::~t_pWing() = default;

void t_pWing::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteIntegerToStream(p_stream, f_WingNPtsPerSec);
  WriteIntegerToStream(p_stream, f_WingNbMeshSections);
  f_sections.WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, f_vaCintre);
  WriteReelToStream(p_stream, p_reelType, f_poCintre);
  WriteReelToStream(p_stream, p_reelType, diago);
  listePoints.WriteToStream(p_stream, p_reelType, p_version);
  ecrireNomsWing(p_stream, listeNoms);
  WriteBooleanToStream(p_stream, f_SpecificLowerConnection);
  WriteBooleanToStream(p_stream, f_SpecificUpperConnection);
  WriteVect3ToStream(p_stream, p_reelType, f_LowerConnection);
  WriteVect3ToStream(p_stream, p_reelType, f_UpperConnection);
  WriteStringToStream(p_stream, f_SpecificLowerConnectionRef);
  WriteStringToStream(p_stream, f_SpecificUpperConnectionRef);
  WriteVect3ToStream(p_stream, p_reelType, f_pt1);
  WriteStringToStream(p_stream, f_RefPt1);
  WriteStringToStream(p_stream, f_RefInternePt1);
  WriteBooleanToStream(p_stream, SmoothSections);
  WriteBooleanToStream(p_stream, SectionsSym);
  CadreMappedOnPicture.Ecrire_sur_stream_Extended(p_stream, p_version);
  WriteStringToStream(p_stream, PictureFilename);
  WriteStringToStream(p_stream, chemin);
  WriteBooleanToStream(p_stream, PictureChanged);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteIntegerToStream(p_stream, f_StructureRotationMode);
}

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

std::unique_ptr<t_pElt> t_pWing::get_copy() const { return std::make_unique<t_pWing>(*this); }

void t_pWing::Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) {
  f_ExcludedFromTrimmingPreProcess = p_ExcludedFromTrimmingPreProcess;
}

bool t_pWing::Get_ExcludedFromTrimmingPreProcess() const { return f_ExcludedFromTrimmingPreProcess; }

void t_pWing::CadreParDefaut() {
  CadreMappedOnPicture.vider();
  for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{640, 0}, t_vect2{0, 480}, t_vect2{640, 480}})
    CadreMappedOnPicture.ajouter(p);
}

// ---- DES lines

bool t_pWing::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_cintre: {
      const std::vector<std::string> g = groupesLigneWing(p_ligne);
      ValeursGroupeWing v(g.empty() ? std::string() : g.front());
      f_vaCintre = float(double(v.reel()) / kPourcentWing);
      f_poCintre = float(double(v.reel()) / kPourcentWing);
      return true;
    }
    case pa_sections:
      // A continuation line adds to what its first line started.
      if (!p_suiteSaisie) f_sections.f_LevelHeights.vider();
      p_suiteSaisie = FinitPar('/', Trim(p_ligne));
      for (const std::string& g : groupesLigneWing(p_ligne))
        f_sections.f_LevelHeights.Ajouter(ValeursGroupeWing(g).reel());
      return true;
    case pa_ancragesinduits:
      p_suiteSaisie = FinitPar('/', Trim(p_ligne));
      for (const std::string& g : groupesLigneWing(p_ligne)) {
        ValeursGroupeWing v(g);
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
      if (!p_suiteSaisie) f_sections.Vider(false);
      p_suiteSaisie = FinitPar('/', Trim(p_ligne));
      for (const std::string& g : groupesLigneWing(p_ligne))
        f_sections.ajouterSection(sectionDepuisGroupeWing(g));
      return true;
    case pa_sectionsRef: {
      p_suiteSaisie = FinitPar('/', Trim(p_ligne));
      const std::vector<std::string> g = groupesLigneWing(p_ligne);
      for (size_t i = 0; i < g.size() && int32_t(i) < f_sections.Count(); ++i)
        if (t_WingSection* s = f_sections.get_element(int32_t(i))) s->f_RefSection = Trim(g[i]);
      return true;
    }
    default:
      return false;
  }
}

void t_pWing::DES_InitFromLigneDescription(std::string& p_ligne) {
  LecteurDescriptionWing l(p_ligne);
  f_SpecificLowerConnection = l.drapeau(0);
  lireVect3DescriptionWing(l, f_LowerConnection);
  f_SpecificUpperConnection = l.drapeau(0);
  lireVect3DescriptionWing(l, f_UpperConnection);
  f_SpecificLowerConnectionRef = UpperCase(l.texte());
  f_SpecificUpperConnectionRef = UpperCase(l.texte());
  f_RefPt1 = UpperCase(l.texte());
  f_RefInternePt1 = UpperCase(l.texte());
  SmoothSections = l.drapeau(0);

  const int32_t nbCadre = l.entier(0);
  // The pairs written are read even when they are not four, so the values after stay in
  // step; a count larger than the line is cut to it.
  const int32_t nbLus = std::clamp(nbCadre, 0, l.valeursRestantes() / 2);
  CadreMappedOnPicture.vider();
  for (int32_t k = 0; k < nbLus; ++k) {
    const float x = l.reel();
    CadreMappedOnPicture.ajouter({x, l.reel()});
  }
  if (nbCadre != 4) CadreParDefaut();

  PictureFilename = CheminImageWing(chemin, l.texte());
  f_ExcludedFromTrimmingPreProcess = l.drapeau(0);
  f_StructureRotationMode = l.entier(0);
  SectionsSym = l.drapeau(1);
  f_WingNPtsPerSec = l.entier(72);
  f_WingNbMeshSections = l.entier(30);
}

void t_pWing::EcrireLignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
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
      const std::string nom = i < listeNoms.Count() ? listeNoms[i] : std::string();
      ligne += "(" + nom + "," + texteReelWing(p[0]) + "," + texteReelWing(p[1]) + "," +
               texteReelWing(p[2]) + ")";
    }
    p_liste.Add(ligne);
  }
  p_liste.Add(des_bloc::LigneDossier(*this));
  p_liste.Add(GetLigneDescription());
}

std::string t_pWing::GetLigneDescription() const {
  std::vector<std::string> v;
  v.push_back(BoolToStr01(f_SpecificLowerConnection));
  for (float c : f_LowerConnection) v.push_back(texteReelWing(c));
  v.push_back(BoolToStr01(f_SpecificUpperConnection));
  for (float c : f_UpperConnection) v.push_back(texteReelWing(c));
  v.push_back(f_SpecificLowerConnectionRef);
  v.push_back(f_SpecificUpperConnectionRef);
  v.push_back(f_RefPt1);
  v.push_back(f_RefInternePt1);
  v.push_back(BoolToStr01(SmoothSections));
  v.push_back(std::to_string(CadreMappedOnPicture.Count()));
  for (const t_vect2& p : CadreMappedOnPicture.Items()) {
    v.push_back(texteReelWing(p[0]));
    v.push_back(texteReelWing(p[1]));
  }
  v.push_back(NomFichierNu(PictureFilename));
  v.push_back(BoolToStr01(f_ExcludedFromTrimmingPreProcess));
  v.push_back(std::to_string(f_StructureRotationMode));
  v.push_back(BoolToStr01(SectionsSym));
  v.push_back(std::to_string(f_WingNPtsPerSec));
  v.push_back(std::to_string(f_WingNbMeshSections));
  std::string ligne = "description=(";
  for (size_t i = 0; i < v.size(); ++i) ligne += (i > 0 ? "," : "") + v[i];
  return ligne + ")";
}

// ---- Picture file

std::string CheminImageWing(const std::string& p_chemin, const std::string& p_jeton) {
  // Outside text names the file: its folder part is never followed.
  const std::string nom = Trim(NomFichierNu(Trim(p_jeton)));
  if (nom.empty() || nom == "." || nom == "..") return {};
  const std::string dossier = NativePath(Trim(p_chemin));
  if (dossier.empty() || dossier == "/") return {};
  const std::string chemin = JoinStoredPath(dossier, nom);
  const std::string trouve = ResolvePathIgnoringCase(chemin);
  return trouve.empty() ? chemin : trouve;
}
