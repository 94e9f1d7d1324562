// The mast's block of the rig report: attributes, tube-section table and named points.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"

namespace {

// A centroid coordinate beyond this is the "not given" value of a section record.
constexpr double kBaryNonDonneRapportMat = 100000;
// Below this the structural default rotation stiffness is used.
constexpr float kRaideurDefautRapportMat = 0.001f;
// Above this the rotation stiffness is written in scientific form.
constexpr float kLimiteScientifiqueRaideurMat = 10000;

// Decimals drop as the magnitude grows.
std::string nombreRapportMat(double p_valeur, int32_t p_decimales) {
  // Shared by the bend text and both tables so that their numbers follow one format; the rotation
  // stiffness has its own call because it needs a scientific limit.
  return ReelToStrChiffres(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

void ligneAttributRapportMat(TStringList& p_sortie, const std::string& p_libelle,
                             const std::string& p_valeur) {
  // Texts and tags are parallel lists: the label goes with "b", the value with "i". The strings
  // are passed on as they come, so a caller with free text escapes it first, as ExportToReport
  // does for the identifier.
  TStringList textes;
  textes.Add(p_libelle);
  textes.Add(p_valeur);
  TStringList balises;
  balises.Add("b");
  balises.Add("i");
  AjouterTableauSansBordureHTML(p_sortie, &textes, true, &balises);
}

std::string texteCintreRapportMat(const t_pMat& p_bloc) {
  // Any type other than 0 is reported as a custom curve, without its points. For type 0 the stored
  // fractions are shown as percentages: 0.02 and 0.5 appear as 2 % at 50 %.
  if (p_bloc.f_typeCourbeCintre != 0) return "Custom curve";
  return nombreRapportMat(double(p_bloc.f_vaCintre) * 100, 2) + "% @ " +
         nombreRapportMat(double(p_bloc.f_poCintre) * 100, 2) + "%";
}

std::string texteTranslationRapportMat(int32_t p_mode) {
  // An unknown mode gives an empty text; the attribute row is still printed, with its label alone.
  switch (p_mode) {
    case 0: return "Blocked";
    case 1: return "Free";
    default: return "";
  }
}

std::string texteRotationRapportMat(int32_t p_mode, float p_raideur) {
  // The position in this table is the stored mode number, so entries must not be reordered, and
  // the range test below has to follow its size.
  static const char* const kModes[] = {"Blocked",
                                       "Free (all directions)",
                                       "Free, no twist",
                                       "Free, only fore-aft",
                                       "Free, only sideways",
                                       "Free, only twist",
                                       "Free, fore-aft & twist",
                                       "Free, sideways & twist"};
  // Tested before the table is indexed, since the mode comes from the design data and may hold any
  // integer.
  if (p_mode < 0 || p_mode > 7) return "";
  std::string texte = kModes[p_mode];
  // The stiffness is added from mode 2 on; "Blocked" and "Free (all directions)" are shown without
  // it.
  if (p_mode >= 2) {
    texte += " (Rot. stiffness coeff.: ";
    // A stiffness of 0, the block's initial value, is shown as "Default", as is 0.0005 or a
    // negative one.
    texte += p_raideur >= kRaideurDefautRapportMat
                 ? ReelToStrChiffres(3, false, 1, p_raideur, kLimiteScientifiqueRaideurMat, -1,
                                     false, false)
                 : "Default";
    texte += ")";
  }
  return texte;
}

std::string texteDeformationRapportMat(int32_t p_mode) {
  switch (p_mode) {
    case 0: return "Non-deformable";
    case 1: return "Deformable";
    default: return "";
  }
}

std::string baryRapportMat(float p_valeur) {
  // The magnitude is compared, so a large negative value is blank too. The 1e10 that the
  // description reader stores for a missing centroid ends up here as an empty cell.
  if (std::fabs(double(p_valeur)) > kBaryNonDonneRapportMat) return "";
  return nombreRapportMat(p_valeur, 6);
}

void titreRapportMat(TStringList& p_sortie, const std::string& p_titre) {
  AjouterTexteBaliseHTML(p_sortie, "", "", true);
  AjouterTexteBaliseHTML(p_sortie, p_titre, "b", true);
}

void entetesRapportMat(TStringList& p_sortie, std::initializer_list<const char*> p_titres) {
  TStringList entetes;
  for (const char* titre : p_titres) entetes.Add(titre);
  AjouterEnteteTableauHTML(p_sortie, &entetes, true, nullptr, true);
}

void tableSectionsRapportMat(TStringList& p_sortie, const t_pMat& p_bloc) {
  titreRapportMat(p_sortie, "Tube sections");
  // Thirteen titles, matched by position with the thirteen cells added per section below; a column
  // has to be added or moved in both places.
  entetesRapportMat(p_sortie, {"Id", "Height/Pos (m)", "Chord(Y) (m)", "Thickness(Z) (m)",
                               "Chord offset (m)", "Thickness offset (m)", "ES (N)", "EIy (Nm²)",
                               "EIz (Nm²)", "GJ (Nm²)", "Linear mass (Kg/m)", "Neutral Y (m)",
                               "Neutral Z (m)"});
  // One list serves all rows and is not cleared in the loop, which therefore depends on the row
  // call, given true, leaving it empty for the next section.
  TStringList cellules;
  for (int32_t i = 0; i < p_bloc.f_sectionsTube.Count(); ++i) {
    const t_vect3 s = p_bloc.f_sectionsTube.get_element(i);
    // The parallel lists may be shorter in a damaged record; missing entries read as 0.
    const t_vect2 decalage = i < p_bloc.f_OffsetSectionsTube.Count()
                                 ? p_bloc.f_OffsetSectionsTube.get_element(i)
                                 : t_vect2{0, 0};
    const t_sectionProperties prop = i < p_bloc.f_sectionsProperties.Count()
                                         ? p_bloc.f_sectionsProperties.get_element(i)
                                         : t_sectionProperties{};
    // Ids shown to the reader start at 1, while the lists are indexed from 0.
    cellules.Add(std::to_string(i + 1));
    cellules.Add(nombreRapportMat(s[2], 6));
    // The block stores half-sizes and the table shows full ones: 0.1 becomes a chord of 0.2.
    cellules.Add(nombreRapportMat(2 * double(s[0]), 6));
    cellules.Add(nombreRapportMat(2 * double(s[1]), 6));
    cellules.Add(nombreRapportMat(decalage[0], 6));
    cellules.Add(nombreRapportMat(decalage[1], 6));
    for (double v : {prop.Sec_ES, prop.Sec_EIy, prop.Sec_EIz, prop.Sec_GJ})
      cellules.Add(nombreRapportMat(v, 2));
    cellules.Add(nombreRapportMat(prop.Sec_ML, 3));
    cellules.Add(baryRapportMat(prop.Sec_BarySection[0]));
    cellules.Add(baryRapportMat(prop.Sec_BarySection[1]));
    AjouterLigneTableauHTML(p_sortie, cellules, true);
  }
  FermerTableauHTML(p_sortie);
}

void tablePointsRapportMat(TStringList& p_sortie, const t_pMat& p_bloc) {
  const int32_t n = p_bloc.listePoints.Count();
  // Without points, neither title nor table is written; the section table, by contrast, is written
  // with its headings even when empty.
  if (n == 0) return;
  titreRapportMat(p_sortie, "Internal points");
  entetesRapportMat(p_sortie, {"Id", "Height/Pos (m)", "Y (m)", "Z (m)"});
  // Indices are sorted instead of the points, so each name stays with its coordinates and the
  // block is not modified.
  std::vector<int32_t> ordre(size_t(n), 0);
  std::iota(ordre.begin(), ordre.end(), 0);
  // Ascending height, the z coordinate. The stable sort keeps points at the same height in stored
  // order: heights 5, 2, 2 give the order 1, 2, 0.
  std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
    return p_bloc.listePoints.get_element(a)[2] < p_bloc.listePoints.get_element(b)[2];
  });
  TStringList cellules;
  for (int32_t i : ordre) {
    const t_vect3 p = p_bloc.listePoints.get_element(i);
    // Point names are free text, so they are escaped before going into HTML; a point beyond the
    // end of the name list gets an empty cell.
    cellules.Add(HtmlEscape(i < p_bloc.listeNoms.Count() ? p_bloc.listeNoms[i] : std::string()));
    cellules.Add(nombreRapportMat(p[2], 6));
    // The report's axes differ from the block's: its Y is the stored x, and its Z is the stored y
    // with the sign reversed. A point (0.1, 0.2, 5) is shown as height 5, Y 0.1, Z -0.2.
    cellules.Add(nombreRapportMat(p[0], 6));
    cellules.Add(nombreRapportMat(-double(p[1]), 6));
    AjouterLigneTableauHTML(p_sortie, cellules, true);
  }
  FermerTableauHTML(p_sortie);
  p_sortie.Add("(Pos, Y and Z in local coordinate system)" + RetourLigneHTML());
}

}  // namespace

// The header option is ignored, so the output is the same for both values. Text is added to
// p_stringList in reading order: attribute rows, section table, then points. f_pMat is
// dereferenced at once and must point to a block.
void t_Mat::ExportToReport(TStringList& p_stringList, bool /*p_addHeader*/) {
  const t_pMat& b = *f_pMat;
  ligneAttributRapportMat(p_stringList, "Tube ID:", HtmlEscape(GetIdentificateur()));
  ligneAttributRapportMat(p_stringList, "Tube curvature:", texteCintreRapportMat(b));
  ligneAttributRapportMat(p_stringList, "Translation mode:",
                          texteTranslationRapportMat(b.f_StructureTranslationMode));
  ligneAttributRapportMat(p_stringList, "Rotation mode:",
                          texteRotationRapportMat(b.f_StructureRotationMode,
                                                  b.f_StructureAttachmentRotationStiffnessCoeff));
  ligneAttributRapportMat(p_stringList, "Deformation mode:",
                          texteDeformationRapportMat(b.f_StructureDeformationMode));
  tableSectionsRapportMat(p_stringList, b);
  tablePointsRapportMat(p_stringList, b);
}
