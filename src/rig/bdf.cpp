// The spreader element: construction, copies, the element record, DES text,
// references, the report row and scaling.

#include "rig/bdf.h"

#include <numbers>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_basics.h"
#include "rig/bdf_params.h"
#include "scene/element_rig_outils.h"

namespace {

// The report's stiffness coefficient turns scientific above this.
constexpr float kLimiteScientifiqueRaideurBdf = 10000;
// Below this the structural default stiffness is used.
constexpr float kRaideurDefautBdf = 0.001f;

std::string nombreRapportBdf(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

// Angles are kept in radians and shown in degrees: π/2 prints as 90.
double degresRapportBdf(float p_radians) { return double(p_radians) * 180.0 / std::numbers::pi; }

void multiplierVect3Bdf(t_vect3& p_v, float p_f) {
  for (float& c : p_v) c *= p_f;
}

// Axis positions and lengths that are not given stay so.
void multiplierSiDonneBdf(float& p_valeur, float p_f) {
  if (BdfValeurDonnee(p_valeur)) p_valeur *= p_f;
}

}  // namespace

// ---- Construction and copy

t_Bdf::t_Bdf() : t_Bdf(std::make_unique<t_pBdf>()) {}

// A null block is replaced by a default one, because the other methods dereference f_pBdf without
// testing it. The default constructor also comes through here, so both share one initialisation.
t_Bdf::t_Bdf(std::unique_ptr<t_pBdf> p_pBdf)
    : f_pBdf(p_pBdf ? std::move(p_pBdf) : std::make_unique<t_pBdf>()) {
  InitialiserBdf();
}

// Defined here rather than in the header, where the types held by the unique_ptr members are only
// declared; deleting them needs their full definitions.
t_Bdf::~t_Bdf() = default;

void t_Bdf::InitialiserBdf() {
  DemarrerRigDeforme(BDF, "BDF");
  f_listePolysGeneratrices3DPourQel_0 = std::make_unique<t_liste_polygone_3d>();
  f_listePolysGeneratrices3DPourQel_1 = std::make_unique<t_liste_polygone_3d>();
  f_NbSecGlob = 0;
  f_NptsPerSec = 0;
}

void t_Bdf::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_Bdf*>(&p_elt);
  if (source == nullptr) return;
  f_NbSecGlob = source->f_NbSecGlob;
  f_NptsPerSec = source->f_NptsPerSec;
  auto copieListe = [](const std::unique_ptr<t_liste_polygone_3d>& p_liste) {
    // The lists are duplicated, so the two spreaders share no polygons. A null list in the source
    // becomes an empty one, as after InitialiserBdf.
    return p_liste ? t_liste_polygone_3d::copie(*p_liste) : std::make_unique<t_liste_polygone_3d>();
  };
  f_listePolysGeneratrices3DPourQel_0 = copieListe(source->f_listePolysGeneratrices3DPourQel_0);
  f_listePolysGeneratrices3DPourQel_1 = copieListe(source->f_listePolysGeneratrices3DPourQel_1);
}

t_infosZones t_Bdf::GetInfosZones() { return {2, 2}; }

// ---- Element record and DES text

void t_Bdf::LignesDES(TStringList& p_liste) const {
  // The block's parameter lines come first; its description line closes the text.
  EcrireLignesDESBloc(*f_pBdf, [&p_liste](const std::string& l) { p_liste.Add(l); });
  p_liste.Add(f_pBdf->GetLigneDescription());
}

// ---- Searches and references

void t_Bdf::trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                      bool p_onlyVisible, bool p_onlyUnlocked) {
  t_ElementRig::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  // The name is compared without regard to case. A spreader that is not drawn is listed only when
  // p_onlyVisible is false.
  if (SameText(f_pBdf->f_Qel_System, p_Qel_System) && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

t_EsparSurPied::t_refsPied t_Bdf::RefsPied() {
  return {f_pBdf->f_RefPt1, f_pBdf->f_RefInternePt1, f_pBdf->nom};
}


// ---- Report row

void t_Bdf::ExportToReport(TStringList& p_stringList, bool p_addHeader) {
  const t_pBdf& bloc = *f_pBdf;
  if (p_addHeader) {
    TStringList entetes;
    for (const char* titre :
         {"ID", "Length (m)", "Half mast width (m)", "Base - chord (m)", "Base - thickness (m)",
          "Tip - chord (m)", "Tip - thickness (m)", "Max bend (%)", "Max bend pos (%)",
          "Orientation", "Angle 1", "Angle 2", "Angle 3", "Linear mass (kg/m)",
          "Connection mode", "Rot. stiffness coeff."})
      entetes.Add(titre);
    AjouterEnteteTableauHTML(p_stringList, &entetes, false, nullptr, true);
  }

  // Cells follow the order of the titles above and must match them in number: 1 name, 6 lengths, 2
  // bend values, 1 method, 3 angles, mass, connection and stiffness make 16.
  TStringList cellules;
  cellules.Add(HtmlEscape(GetIdentificateur()));
  for (float v : {bloc.Longueur, bloc.Ecartement, bloc.SectionBase[0], bloc.SectionBase[1],
                  bloc.SectionSommet[0], bloc.SectionSommet[1]})
    cellules.Add(nombreRapportBdf(v, 6));
  // Bend depth and position are stored as fractions: 0.025 prints as 2.5.
  cellules.Add(nombreRapportBdf(double(bloc.f_cintreMax) * 100, 1));
  cellules.Add(nombreRapportBdf(double(bloc.f_posCintreMax) * 100, 1));
  // Stored methods count from 0, the printed names from 1; a value other than 1 or 2 prints as
  // Method 1.
  switch (bloc.ModeCalculDecalageAngulaire) {
    case 2: cellules.Add("Method 3"); break;
    case 1: cellules.Add("Method 2"); break;
    default: cellules.Add("Method 1"); break;
  }
  for (float a : bloc.DecalageAngulaire) cellules.Add(nombreRapportBdf(degresRapportBdf(a), 2));
  cellules.Add(nombreRapportBdf(bloc.get_MasseLineaireMoyenne(), 3));
  switch (bloc.f_BDFStructureRotationMode) {
    case 3: cellules.Add("Free, no twist (with 2 con. axis)"); break;
    case 2: cellules.Add("Free, no twist"); break;
    case 1: cellules.Add("Free up-down"); break;
    default: cellules.Add("Blocked"); break;
  }
  const float raideur = bloc.f_BDFStructureAttachmentRotationStiffnessCoeff;
  // A blocked connection has no stiffness to show, but its empty cell is still added to fill the
  // column.
  if (bloc.f_BDFStructureRotationMode < 1)
    cellules.Add("");
  else if (raideur < kRaideurDefautBdf)
    cellules.Add("Default");
  else
    cellules.Add(ReelToStrChiffres(3, false, 1, raideur, kLimiteScientifiqueRaideurBdf, -1, false, false));
  AjouterLigneTableauHTML(p_stringList, cellules, true);
}

// ---- Invalidation, scaling

void t_Bdf::invalider3D() {
  t_ElementRig::invalider3D();
  // Marks the section outline cached in the block as out of date, along with the 3D data.
  f_pBdf->f_polySection2D_ok = false;
}

void t_Bdf::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  EchelleParametresBdf(p_facteur, p_elemPosFixe);
}

void t_Bdf::EchelleParametresBdf(float p_facteur, t_element3D* p_elemPosFixe) {
  t_pBdf& bloc = *f_pBdf;
  const float f = p_facteur;
  // Only lengths are scaled. Bend fractions and angles do not depend on size: with a factor of 2,
  // a Longueur of 1.2 becomes 2.4 while a 3% bend stays 3%.
  bloc.Longueur *= f;
  for (float& c : bloc.SectionBase) c *= f;
  for (float& c : bloc.SectionSommet) c *= f;
  bloc.Ecartement *= f;
  multiplierVect3Bdf(bloc.f_pt1, f);
  for (auto& record : bloc.f_sectionsProperties.Items()) {
    if (!record) continue;
    record->Sec_Height *= f;
    for (float& c : record->Sec_BarySection) c *= f;
    // A negative thickness is left as it is; zero or more is treated as a length.
    if (record->Sec_Thickness >= 0) record->Sec_Thickness *= f;
  }
  // When this spreader is the element to hold fixed, it grows in place; otherwise its position is
  // scaled from the origin too.
  if (p_elemPosFixe != this) multiplierVect3Bdf(bloc.posi, f);
  for (float* v : {&bloc.f_FrontAxisPos, &bloc.f_FrontAxisIntLength, &bloc.f_FrontAxisExtLength,
                   &bloc.f_AftAxisPos, &bloc.f_AftAxisIntLength, &bloc.f_AftAxisExtLength})
    multiplierSiDonneBdf(*v, f);
  // Mode 0 trims by a length.
  if (bloc.f_FrontAxisTrimmingDT_mode == 0) bloc.f_FrontAxisTrimmingDT_value *= f;
  // Each axis has its own mode, so one trimming value may be scaled and the other not.
  if (bloc.f_AftAxisTrimmingDT_mode == 0) bloc.f_AftAxisTrimmingDT_value *= f;
  // Comes last, so that the element is reinitialised from a block whose values are all scaled.
  ReInitFromParams(true);
}
