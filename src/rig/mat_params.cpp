// The mast's parameter block: defaults, DES keyword lines and description line, the
// element record, square sections and the section-property records.

#include "rig/mat_params.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"
#include "scene/element_rig_outils.h"

namespace {

// Section properties are written in the text scaled to mm²-like magnitudes.
constexpr double kEchelleProprietes = 1000000.0;
constexpr double kPourcent = 100.0;

std::string R(float v) { return ReelToStrPoint(double(v)); }
std::string D(double v) { return ReelToStrPoint(v); }
std::string I(int32_t v) { return std::to_string(v); }
std::string B(bool v) { return BoolToStr01(v); }

bool finitParSuite(const std::string& p_ligne) {
  const std::string t = Trim(p_ligne);
  return !t.empty() && t.back() == '/';
}

// The text after the first "=" (the whole line without one).
std::string valeurApresEgal(const std::string& p_ligne) {
  const size_t egal = p_ligne.find('=');
  return egal == std::string::npos ? p_ligne : p_ligne.substr(egal + 1);
}

// The contents of the outer "(...)" groups of a line's value; what lies between groups
// (a continuation "/", blanks) is skipped.
std::vector<std::string> groupes(const std::string& p_ligne) {
  const std::string valeur = valeurApresEgal(p_ligne);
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

// The values of a group, split at ",".
std::vector<std::string> valeurs(const std::string& p_groupe) {
  std::vector<std::string> resultat;
  size_t debut = 0;
  for (;;) {
    const size_t virgule = p_groupe.find(',', debut);
    resultat.push_back(Trim(std::string_view(p_groupe).substr(
        debut, virgule == std::string::npos ? std::string::npos : virgule - debut)));
    if (virgule == std::string::npos) break;
    debut = virgule + 1;
  }
  return resultat;
}

double reel8(const std::vector<std::string>& p_v, size_t p_i, double p_defaut) {
  double valeur = 0;
  return p_i < p_v.size() && TryStrToFloat(p_v[p_i], valeur, '.') ? valeur : p_defaut;
}
float reel(const std::vector<std::string>& p_v, size_t p_i, float p_defaut) {
  return float(reel8(p_v, p_i, p_defaut));
}
int32_t entier(const std::vector<std::string>& p_v, size_t p_i, int32_t p_defaut) {
  int32_t valeur = 0;
  return p_i < p_v.size() && TryStrToInt(p_v[p_i], valeur) ? valeur : p_defaut;
}
// "1" is true, any other value false, a missing one the default.
bool booleen(const std::vector<std::string>& p_v, size_t p_i, bool p_defaut) {
  return p_i < p_v.size() && !p_v[p_i].empty() ? p_v[p_i] == "1" : p_defaut;
}

// Reads a count of points from the values from p_i on; points past the group's values
// are not made up, so a wrong count cannot grow a list past the text.
int32_t nombrePoints(const std::vector<std::string>& p_v, size_t p_i) {
  const int32_t n = entier(p_v, p_i, 0);
  const size_t disponibles = p_v.size() > p_i + 1 ? (p_v.size() - p_i) / 2 : 0;
  return std::clamp<int32_t>(n, 0, int32_t(disponibles));
}

// n (x, y) pairs from p_i on; a coordinate that is not a number is 0.
void lirePoints(const std::vector<std::string>& p_v, size_t& p_i, int32_t p_n,
                t_polygone_2d& p_poly) {
  for (int32_t k = 0; k < p_n; ++k, p_i += 2)
    p_poly.ajouter({reel(p_v, p_i, 0), reel(p_v, p_i + 1, 0)});
}

std::string remplacer(std::string p_texte, std::string_view p_de, char p_par) {
  for (char& c : p_texte)
    if (p_de.find(c) != std::string_view::npos) c = p_par;
  return p_texte;
}
// Material texts may hold none of the description line's delimiters.
std::string texteMateriau(const std::string& p_texte) {
  return remplacer(remplacer(remplacer(p_texte, "=,;", '_'), "([", '{'), ")]", '}');
}

// The values of the description line, one after the other.
class LecteurDescription {
public:
  explicit LecteurDescription(const std::string& p_ligne) : f_reste(valeurApresEgal(p_ligne)) {}
  std::string texte() { return LireJetonParentheses(f_reste); }
  double reel8(double p_defaut) {
    double valeur = 0;
    return TryStrToFloat(Trim(texte()), valeur, '.') ? valeur : p_defaut;
  }
  float reel(float p_defaut) { return float(reel8(p_defaut)); }
  int32_t entier(int32_t p_defaut) {
    int32_t valeur = 0;
    return TryStrToInt(Trim(texte()), valeur) ? valeur : p_defaut;
  }
  bool drapeau() { return entier(0) == 1; }
  // A record count cannot exceed the values left on the line.
  int32_t nombre() {
    const int32_t n = entier(0);
    const int32_t valeursRestantes = int32_t(std::count(f_reste.begin(), f_reste.end(), ','));
    return std::clamp(n, 0, valeursRestantes);
  }

private:
  std::string f_reste;
};

class EcrivainDescription {
public:
  void operator()(const std::string& p_valeur) {
    if (!f_premier) f_texte += ',';
    f_texte += p_valeur;
    f_premier = false;
  }
  std::string ligne() const { return "description=(" + f_texte + ")"; }

private:
  std::string f_texte;
  bool f_premier = true;
};

}  // namespace

// ---- Construction

t_pMat::t_pMat() { teinte = {50, 50, 50}; }

t_pMat::t_pMat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  f_sectionsTube.ReadFromStream(p_stream, p_reelType, p_version);
  f_listePolySections.Lire_Stream_Extended(p_stream, p_version);
  LireNomsDepuisStream(p_stream, f_listeRefSections);
  f_listePolySectionsInternes.Lire_Stream_Extended(p_stream, p_version);
  f_listeRediscretiseSections.Lire_Stream(p_stream);
  f_OffsetSectionsTube.ReadFromStream(p_stream, p_reelType, p_version);
  f_vaCintre = ReadReelFromStream(p_stream, p_reelType);
  f_poCintre = ReadReelFromStream(p_stream, p_reelType);
  f_typeCourbeCintre = ReadIntegerFromStream(p_stream);
  f_polylineCintre3d.ReadFromStream(p_stream, p_reelType, p_version);
  diago = ReadReelFromStream(p_stream, p_reelType);
  listePoints.ReadFromStream(p_stream, p_reelType, p_version);
  LireNomsDepuisStream(p_stream, listeNoms);
  listeCouleurs.ReadFromStream(p_stream, p_reelType, p_version);
  listeCouleursDefault.Lire_Stream(p_stream);
  f_SpecificLowerConnection = ReadBooleanFromStream(p_stream);
  f_SpecificUpperConnection = ReadBooleanFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_LowerConnection);
  ReadVect3FromStream(p_stream, p_reelType, f_UpperConnection);
  f_SpecificLowerConnectionRef = ReadStringFromStream(p_stream);
  f_SpecificUpperConnectionRef = ReadStringFromStream(p_stream);
  f_StructureTranslationMode = ReadIntegerFromStream(p_stream);
  f_StructureRotationMode = ReadIntegerFromStream(p_stream);
  f_StructureAttachmentTranslationStiffnessCoeff = ReadReelFromStream(p_stream, p_reelType);
  f_StructureAttachmentRotationStiffnessCoeff = ReadReelFromStream(p_stream, p_reelType);
  f_StructureDeformationMode = ReadIntegerFromStream(p_stream);
  f_StructureTrackMode = ReadIntegerFromStream(p_stream);
  f_StructureTrackCustomGenID = ReadIntegerFromStream(p_stream);
  f_StructureBendMeasurementCurve = ReadIntegerFromStream(p_stream);
  f_StructureBendMeasurementCurveCustomGenID = ReadIntegerFromStream(p_stream);
  f_StructureIntegratedMastJackSystem = ReadIntegerFromStream(p_stream);
  f_StructureMastJackSystemLoadingN = ReadReelFromStream(p_stream, p_reelType);
  f_StructureYoungCoeff = ReadReelFromStream(p_stream, p_reelType);
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_pt1);
  f_RefPt1 = ReadStringFromStream(p_stream);
  f_RefInternePt1 = ReadStringFromStream(p_stream);
  f_UseRefOrientation = ReadBooleanFromStream(p_stream);
  f_sectionsProperties.ReadFromStream(p_stream, p_reelType, p_version);
  f_typeInfoSectionProperties = ReadIntegerFromStream(p_stream);
  f_StructureYoungModulusGPa = ReadReelFromStream(p_stream, p_reelType);
  f_StructureShearModulusGPa = ReadReelFromStream(p_stream, p_reelType);
  f_StructurePoissonRatio = ReadReelFromStream(p_stream, p_reelType);
  f_StructureMassDensity = ReadReelFromStream(p_stream, p_reelType);
  f_StructureShowInitialMesh = ReadBooleanFromStream(p_stream);
  f_StructureSubElemsNumber = ReadIntegerFromStream(p_stream);
  f_StructureEFBeamModel = ReadIntegerFromStream(p_stream);
  f_StructureIntegrateMastInFlowCalculation = ReadBooleanFromStream(p_stream);
  f_StructureFluidMeshWidthFactor = ReadReelFromStream(p_stream, p_reelType);
  f_StructureMergeVOI = ReadBooleanFromStream(p_stream);
  f_StructureFluidMeshYoungModulus = ReadReelFromStream(p_stream, p_reelType);
  f_StructureCalculateDragCd0 = ReadReelFromStream(p_stream, p_reelType);
  f_StructureCalculateDragNGauss = ReadIntegerFromStream(p_stream);
  f_StructureSailLinkMeshStretchCoef = ReadReelFromStream(p_stream, p_reelType);
  f_StructurePlanarMeshForAeroLoadHorizontalDefinition = ReadIntegerFromStream(p_stream);
  f_StructureNbPtsToDescribeHalfSection = ReadIntegerFromStream(p_stream);
  f_SectionDiscretizationMethod = ReadIntegerFromStream(p_stream);
  f_StructureUseConstantSectionBeamElements = ReadBooleanFromStream(p_stream);
  f_StructureForceBeamDivisionAtUserDefinedSections = ReadBooleanFromStream(p_stream);
  f_StructureFluidMeshChordRatio = ReadReelFromStream(p_stream, p_reelType);
  f_StructureFluidMeshAftFaceWakeMode = ReadIntegerFromStream(p_stream);
  f_Structure_MaterialRef = ReadStringFromStream(p_stream);
  f_Structure_Material_Description = ReadStringFromStream(p_stream);
  f_Structure_Material_E = ReadReelFromStream(p_stream, p_reelType);
  f_Structure_Material_G = ReadReelFromStream(p_stream, p_reelType);
  f_Structure_Material_nu = ReadReelFromStream(p_stream, p_reelType);
  f_Structure_Material_Density = ReadReelFromStream(p_stream, p_reelType);
  f_ShowNeutralAxis = ReadBooleanFromStream(p_stream);
  f_ShowSkin = ReadBooleanFromStream(p_stream);
  f_Qel_System = ReadStringFromStream(p_stream);
  f_Qel_BeamReleaseStart = ReadStringFromStream(p_stream);
  f_Qel_BeamReleaseEnd = ReadStringFromStream(p_stream);
  f_UsedForDTConvergence_ForQel = ReadBooleanFromStream(p_stream);
}

void t_pMat::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  f_sectionsTube.WriteToStream(p_stream, p_reelType, p_version);
  f_listePolySections.Ecrire_sur_stream_Extended(p_stream, p_version);
  EcrireNomsDansStream(p_stream, f_listeRefSections);
  f_listePolySectionsInternes.Ecrire_sur_stream_Extended(p_stream, p_version);
  f_listeRediscretiseSections.Ecrire_sur_stream(p_stream);
  f_OffsetSectionsTube.WriteToStream(p_stream, p_reelType, p_version);
  WriteReelToStream(p_stream, p_reelType, f_vaCintre);
  WriteReelToStream(p_stream, p_reelType, f_poCintre);
  WriteIntegerToStream(p_stream, f_typeCourbeCintre);
  f_polylineCintre3d.WriteToStream(p_stream, p_reelType, p_version);
  WriteReelToStream(p_stream, p_reelType, diago);
  listePoints.WriteToStream(p_stream, p_reelType, p_version);
  EcrireNomsDansStream(p_stream, listeNoms);
  listeCouleurs.WriteToStream(p_stream, p_reelType, p_version);
  listeCouleursDefault.Ecrire_sur_stream(p_stream);
  WriteBooleanToStream(p_stream, f_SpecificLowerConnection);
  WriteBooleanToStream(p_stream, f_SpecificUpperConnection);
  WriteVect3ToStream(p_stream, p_reelType, f_LowerConnection);
  WriteVect3ToStream(p_stream, p_reelType, f_UpperConnection);
  WriteStringToStream(p_stream, f_SpecificLowerConnectionRef);
  WriteStringToStream(p_stream, f_SpecificUpperConnectionRef);
  WriteIntegerToStream(p_stream, f_StructureTranslationMode);
  WriteIntegerToStream(p_stream, f_StructureRotationMode);
  WriteReelToStream(p_stream, p_reelType, f_StructureAttachmentTranslationStiffnessCoeff);
  WriteReelToStream(p_stream, p_reelType, f_StructureAttachmentRotationStiffnessCoeff);
  WriteIntegerToStream(p_stream, f_StructureDeformationMode);
  WriteIntegerToStream(p_stream, f_StructureTrackMode);
  WriteIntegerToStream(p_stream, f_StructureTrackCustomGenID);
  WriteIntegerToStream(p_stream, f_StructureBendMeasurementCurve);
  WriteIntegerToStream(p_stream, f_StructureBendMeasurementCurveCustomGenID);
  WriteIntegerToStream(p_stream, f_StructureIntegratedMastJackSystem);
  WriteReelToStream(p_stream, p_reelType, f_StructureMastJackSystemLoadingN);
  WriteReelToStream(p_stream, p_reelType, f_StructureYoungCoeff);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteVect3ToStream(p_stream, p_reelType, f_pt1);
  WriteStringToStream(p_stream, f_RefPt1);
  WriteStringToStream(p_stream, f_RefInternePt1);
  WriteBooleanToStream(p_stream, f_UseRefOrientation);
  f_sectionsProperties.WriteToStream(p_stream, p_reelType, p_version);
  WriteIntegerToStream(p_stream, f_typeInfoSectionProperties);
  WriteReelToStream(p_stream, p_reelType, f_StructureYoungModulusGPa);
  WriteReelToStream(p_stream, p_reelType, f_StructureShearModulusGPa);
  WriteReelToStream(p_stream, p_reelType, f_StructurePoissonRatio);
  WriteReelToStream(p_stream, p_reelType, f_StructureMassDensity);
  WriteBooleanToStream(p_stream, f_StructureShowInitialMesh);
  WriteIntegerToStream(p_stream, f_StructureSubElemsNumber);
  WriteIntegerToStream(p_stream, f_StructureEFBeamModel);
  WriteBooleanToStream(p_stream, f_StructureIntegrateMastInFlowCalculation);
  WriteReelToStream(p_stream, p_reelType, f_StructureFluidMeshWidthFactor);
  WriteBooleanToStream(p_stream, f_StructureMergeVOI);
  WriteReelToStream(p_stream, p_reelType, f_StructureFluidMeshYoungModulus);
  WriteReelToStream(p_stream, p_reelType, f_StructureCalculateDragCd0);
  WriteIntegerToStream(p_stream, f_StructureCalculateDragNGauss);
  WriteReelToStream(p_stream, p_reelType, f_StructureSailLinkMeshStretchCoef);
  WriteIntegerToStream(p_stream, f_StructurePlanarMeshForAeroLoadHorizontalDefinition);
  WriteIntegerToStream(p_stream, f_StructureNbPtsToDescribeHalfSection);
  WriteIntegerToStream(p_stream, f_SectionDiscretizationMethod);
  WriteBooleanToStream(p_stream, f_StructureUseConstantSectionBeamElements);
  WriteBooleanToStream(p_stream, f_StructureForceBeamDivisionAtUserDefinedSections);
  WriteReelToStream(p_stream, p_reelType, f_StructureFluidMeshChordRatio);
  WriteIntegerToStream(p_stream, f_StructureFluidMeshAftFaceWakeMode);
  WriteStringToStream(p_stream, f_Structure_MaterialRef);
  WriteStringToStream(p_stream, f_Structure_Material_Description);
  WriteReelToStream(p_stream, p_reelType, f_Structure_Material_E);
  WriteReelToStream(p_stream, p_reelType, f_Structure_Material_G);
  WriteReelToStream(p_stream, p_reelType, f_Structure_Material_nu);
  WriteReelToStream(p_stream, p_reelType, f_Structure_Material_Density);
  WriteBooleanToStream(p_stream, f_ShowNeutralAxis);
  WriteBooleanToStream(p_stream, f_ShowSkin);
  WriteStringToStream(p_stream, f_Qel_System);
  WriteStringToStream(p_stream, f_Qel_BeamReleaseStart);
  WriteStringToStream(p_stream, f_Qel_BeamReleaseEnd);
  WriteBooleanToStream(p_stream, f_UsedForDTConvergence_ForQel);
}

std::unique_ptr<t_pElt> t_pMat::get_copy() const { return std::make_unique<t_pMat>(*this); }

void t_pMat::Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) {
  f_ExcludedFromTrimmingPreProcess = p_ExcludedFromTrimmingPreProcess;
}

bool t_pMat::Get_ExcludedFromTrimmingPreProcess() const { return f_ExcludedFromTrimmingPreProcess; }

// ---- DES lines

void t_pMat::EcrireLignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
  p_liste.Add("cintre=(" + D(double(f_vaCintre) * kPourcent) + "," +
              D(double(f_poCintre) * kPourcent) + ")");
  p_liste.Add("tailleancragesinduits=" + R(diago));

  const int32_t nbSections = f_sectionsTube.Count();
  if (nbSections > 0) {
    std::string sections = "sections=";
    std::string custom = "sectionscustom=";
    std::string prop = "propsectionscustom=";
    std::string refs = "sectionsref=";
    std::string internes = "sectionscustominternalpoly=(0)";
    for (int32_t i = 0; i < nbSections; ++i) {
      const t_vect3 s = f_sectionsTube.get_element(i);
      const t_vect2 o = i < f_OffsetSectionsTube.Count() ? f_OffsetSectionsTube.get_element(i)
                                                         : t_vect2{0, 0};
      sections += "(" + R(s[0]) + "," + R(s[1]) + "," + R(s[2]) + "," + R(o[0]) + "," +
                  R(o[1]) + ")";

      const t_polygone_2d* poly =
          i < f_listePolySections.Count() ? f_listePolySections.get_element(i) : nullptr;
      if (poly) {
        custom += "(" + I(poly->Count());
        for (const t_vect2& p : poly->Items()) custom += "," + R(p[0]) + "," + R(p[1]);
        custom += ")";
      } else {
        custom += "(0)";
      }

      if (i < f_listeRediscretiseSections.Count())
        prop += "(" + B(f_listeRediscretiseSections.GET_valeur(i)) + ",0,0)";

      const t_liste_polygone_2d* liste = i < f_listePolySectionsInternes.Count()
                                             ? f_listePolySectionsInternes.get_element(i)
                                             : nullptr;
      if (liste) {
        internes += "(" + I(liste->Count());
        for (const auto& p : liste->Items()) {
          internes += "," + I(p ? p->Count() : 0);
          if (p)
            for (const t_vect2& pt : p->Items()) internes += "," + R(pt[0]) + "," + R(pt[1]);
        }
        internes += ")";
      } else {
        internes += "(0)";
      }
    }
    for (int32_t i = 0; i < f_listeRefSections.Count(); ++i)
      if (i < f_listePolySections.Count() && f_listePolySections.get_element(i))
        refs += "(" + remplacer(f_listeRefSections[i], "(),", '_') + ")";
    p_liste.Add(sections);
    p_liste.Add(custom);
    p_liste.Add(prop);
    p_liste.Add(refs);
    p_liste.Add(internes);
  }

  p_liste.Add("longueur=" + R(diago));

  if (listePoints.Count() > 0) {
    std::string ligne = "ancragesinduits=";
    for (int32_t i = 0; i < listePoints.Count(); ++i) {
      const t_vect3 p = listePoints.get_element(i);
      const std::string nomPoint = i < listeNoms.Count() ? listeNoms[i] : std::string();
      ligne += "(" + nomPoint + "," + R(p[0]) + "," + R(p[1]) + "," + R(p[2]);
      const bool parDefaut =
          i >= listeCouleursDefault.Count() || listeCouleursDefault.GET_valeur(i);
      if (!parDefaut) {
        const t_coul4Byte c = i < listeCouleurs.Count()
                                  ? listeCouleurs.get_element(i)
                                  : t_coul4Byte{teinte.R, teinte.G, teinte.B, alpha};
        ligne += ",0," + I(c[0]) + "," + I(c[1]) + "," + I(c[2]) + "," + I(c[3]);
      }
      ligne += ")";
    }
    p_liste.Add(ligne);
  }

  p_liste.Add(des_bloc::LigneDossier(*this));
  p_liste.Add(GetLigneDescription());

  std::string pts = "listepts=";
  for (const t_vect3& p : f_polylineCintre3d.Items())
    pts += "(" + R(p[0]) + "," + R(p[1]) + "," + R(p[2]) + ")";
  p_liste.Add(pts);
}

std::string t_pMat::GetLigneDescription() const {
  EcrivainDescription e;
  const auto& records = f_sectionsProperties.Items();
  e(B(f_SpecificLowerConnection));
  for (float v : f_LowerConnection) e(R(v));
  e(B(f_SpecificUpperConnection));
  for (float v : f_UpperConnection) e(R(v));
  e(I(f_StructureRotationMode));
  e(I(f_StructureDeformationMode));
  e(I(f_StructureTrackMode));
  e(R(f_StructureYoungCoeff));
  e(f_SpecificLowerConnectionRef);
  e(f_SpecificUpperConnectionRef);
  e(f_RefPt1);
  e(f_RefInternePt1);
  e(B(f_ExcludedFromTrimmingPreProcess));
  e(I(int32_t(records.size())));
  for (const auto& r : records) {
    e(R(r->Sec_Height));
    for (float v : {r->Sec_Area, r->Sec_I1, r->Sec_I2, r->Sec_I12, r->Sec_J})
      e(D(double(v) * kEchelleProprietes));
  }
  e(R(f_StructureYoungModulusGPa));
  e(R(f_StructureShearModulusGPa));
  e(R(f_StructurePoissonRatio));
  e(R(f_StructureMassDensity));
  e(I(f_typeInfoSectionProperties));
  for (const auto& r : records) {
    for (double v : {r->Sec_ES, r->Sec_EIy, r->Sec_EIz, r->Sec_GJ}) e(D(v));
    for (float v : {r->Sec_ML, r->Sec_kCisy, r->Sec_kCisz}) e(R(v));
  }
  e(B(f_UseRefOrientation));
  e(I(f_typeCourbeCintre));
  e(I(f_StructureSubElemsNumber));
  e(I(f_StructureIntegratedMastJackSystem));
  e(R(f_StructureMastJackSystemLoadingN));
  e(f_StructureIntegrateMastInFlowCalculation ? "0" : "-1");
  for (const auto& r : records) {
    e(R(r->Sec_BarySection[0]));
    e(R(r->Sec_BarySection[1]));
  }
  e(R(f_StructureFluidMeshWidthFactor));
  e(B(f_StructureMergeVOI));
  e(R(f_StructureFluidMeshYoungModulus));
  e(I(f_StructurePlanarMeshForAeroLoadHorizontalDefinition));
  e(I(f_StructureNbPtsToDescribeHalfSection));
  e(R(f_StructureAttachmentRotationStiffnessCoeff));
  e(I(f_SectionDiscretizationMethod));
  e(R(f_StructureFluidMeshChordRatio));
  e(f_Qel_System);
  e(f_Qel_BeamReleaseStart);
  e(f_Qel_BeamReleaseEnd);
  e(I(f_StructureTrackCustomGenID));
  e(R(f_StructureSailLinkMeshStretchCoef));
  e(R(f_StructureCalculateDragCd0));
  e(I(f_StructureTranslationMode));
  for (const auto& r : records) e(R(r->Sec_Thickness));
  e(texteMateriau(f_Structure_MaterialRef));
  e(texteMateriau(f_Structure_Material_Description));
  e(R(f_Structure_Material_E));
  e(R(f_Structure_Material_G));
  e(R(f_Structure_Material_nu));
  e(R(f_Structure_Material_Density));
  e(I(f_StructureCalculateDragNGauss));
  e(B(f_StructureUseConstantSectionBeamElements));
  e(B(f_StructureForceBeamDivisionAtUserDefinedSections));
  e(I(f_StructureEFBeamModel));
  e(I(f_StructureFluidMeshAftFaceWakeMode));
  e(R(f_StructureAttachmentTranslationStiffnessCoeff));
  e(I(f_StructureBendMeasurementCurve));
  e(I(f_StructureBendMeasurementCurveCustomGenID));
  e(B(f_UsedForDTConvergence_ForQel));
  return e.ligne();
}

void t_pMat::DES_InitFromLigneDescription(std::string& p_ligne) {
  LecteurDescription l(p_ligne);
  auto reference = [&l] { return UpperCase(Trim(l.texte())); };
  f_SpecificLowerConnection = l.drapeau();
  for (float& v : f_LowerConnection) v = l.reel(0);
  f_SpecificUpperConnection = l.drapeau();
  for (float& v : f_UpperConnection) v = l.reel(0);
  f_StructureRotationMode = l.entier(0);
  f_StructureDeformationMode = l.entier(0);
  f_StructureTrackMode = l.entier(0);
  f_StructureYoungCoeff = l.reel(1.0f);
  f_SpecificLowerConnectionRef = reference();
  f_SpecificUpperConnectionRef = reference();
  f_RefPt1 = reference();
  f_RefInternePt1 = reference();
  f_ExcludedFromTrimmingPreProcess = l.drapeau();

  f_sectionsProperties.vider();
  const int32_t n = l.nombre();
  for (int32_t i = 0; i < n; ++i) {
    t_sectionProperties r;
    r.Sec_Height = l.reel(0);
    for (float* v : {&r.Sec_Area, &r.Sec_I1, &r.Sec_I2, &r.Sec_I12, &r.Sec_J})
      *v = float(l.reel8(0) / kEchelleProprietes);
    f_sectionsProperties.ajouter(r);
  }
  auto& records = f_sectionsProperties.Items();
  f_StructureYoungModulusGPa = l.reel(0);
  f_StructureShearModulusGPa = l.reel(0);
  f_StructurePoissonRatio = l.reel(0);
  f_StructureMassDensity = l.reel(0);
  f_typeInfoSectionProperties = l.entier(0);
  for (auto& r : records) {
    r->Sec_ES = l.reel8(0);
    r->Sec_EIy = l.reel8(0);
    r->Sec_EIz = l.reel8(0);
    r->Sec_GJ = l.reel8(0);
    r->Sec_ML = l.reel(0);
    r->Sec_kCisy = l.reel(0.5f);
    r->Sec_kCisz = l.reel(0.5f);
  }
  f_UseRefOrientation = l.drapeau();
  f_typeCourbeCintre = l.entier(0);
  f_StructureSubElemsNumber = l.entier(50);
  f_StructureIntegratedMastJackSystem = l.entier(0);
  f_StructureMastJackSystemLoadingN = l.reel(0);
  f_StructureIntegrateMastInFlowCalculation = l.entier(-1) >= 0;
  for (auto& r : records) {
    r->Sec_BarySection[0] = l.reel(1e10f);
    r->Sec_BarySection[1] = l.reel(1e10f);
  }
  f_StructureFluidMeshWidthFactor = l.reel(1.0f);
  f_StructureMergeVOI = l.drapeau();
  f_StructureFluidMeshYoungModulus = l.reel(2.0f);
  // Lines older than this option read 21, not the 2 of a new block.
  f_StructurePlanarMeshForAeroLoadHorizontalDefinition = l.entier(21);
  f_StructureNbPtsToDescribeHalfSection = l.entier(19);
  f_StructureAttachmentRotationStiffnessCoeff = l.reel(0);
  f_SectionDiscretizationMethod = l.entier(0);
  f_StructureFluidMeshChordRatio = l.reel(1.0f);
  f_Qel_System = l.texte();
  f_Qel_BeamReleaseStart = l.texte();
  f_Qel_BeamReleaseEnd = l.texte();
  f_StructureTrackCustomGenID = l.entier(-1);
  f_StructureSailLinkMeshStretchCoef = l.reel(1.5f);
  f_StructureCalculateDragCd0 = l.reel(0);
  f_StructureTranslationMode = l.entier(0);
  for (auto& r : records) r->Sec_Thickness = l.reel(-1.0f);
  f_Structure_MaterialRef = Trim(l.texte());
  f_Structure_Material_Description = Trim(l.texte());
  f_Structure_Material_E = l.reel(0);
  f_Structure_Material_G = l.reel(0);
  f_Structure_Material_nu = l.reel(0);
  f_Structure_Material_Density = l.reel(0);
  f_StructureCalculateDragNGauss = l.entier(5);
  f_StructureUseConstantSectionBeamElements = l.drapeau();
  f_StructureForceBeamDivisionAtUserDefinedSections = l.drapeau();
  f_StructureEFBeamModel = l.entier(-1);
  f_StructureFluidMeshAftFaceWakeMode = l.entier(0);
  f_StructureAttachmentTranslationStiffnessCoeff = l.reel(0);
  // Lines older than the bend-measurement options measure along the track.
  f_StructureBendMeasurementCurve = l.entier(f_StructureTrackMode);
  f_StructureBendMeasurementCurveCustomGenID = l.entier(f_StructureTrackCustomGenID);
  f_UsedForDTConvergence_ForQel = l.drapeau();
}

bool t_pMat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                               bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_cintre: {
      const auto g = groupes(p_ligne);
      const auto v = g.empty() ? std::vector<std::string>{} : valeurs(g[0]);
      f_vaCintre = float(reel8(v, 0, 0) / kPourcent);
      f_poCintre = float(reel8(v, 1, 0) / kPourcent);
      return true;
    }
    case pa_tailleancragesinduits:
      diago = LireReelApresEgalPoint(p_ligne, true, true, diago);
      return true;
    case pa_sections:
      p_suiteSaisie = finitParSuite(p_ligne);
      for (const std::string& g : groupes(p_ligne)) {
        const auto v = valeurs(g);
        f_sectionsTube.ajouter({reel(v, 0, 0), reel(v, 1, 0), reel(v, 2, 0)});
        f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
        f_listeRefSections.Add("");
        f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
        f_listeRediscretiseSections.ajouter(true);
        f_OffsetSectionsTube.ajouter({reel(v, 3, 0), reel(v, 4, 0)});
      }
      return true;
    case pa_ancragesinduits:
      p_suiteSaisie = finitParSuite(p_ligne);
      for (const std::string& g : groupes(p_ligne)) {
        const auto v = valeurs(g);
        listeNoms.Add(UpperCase(Trim(v[0])));
        listePoints.ajouter({reel(v, 1, 0), reel(v, 2, 0), reel(v, 3, 0)});
        if (v.size() > 4) {
          listeCouleursDefault.ajouter(booleen(v, 4, true));
          listeCouleurs.ajouter({uint8_t(entier(v, 5, 0)), uint8_t(entier(v, 6, 0)),
                                 uint8_t(entier(v, 7, 0)), uint8_t(entier(v, 8, 0))});
        } else {
          listeCouleursDefault.ajouter(true);
          listeCouleurs.ajouter({0, 0, 0, 0});
        }
      }
      return true;
    case pa_sectionsCustom: {
      p_suiteSaisie = finitParSuite(p_ligne);
      const auto g = groupes(p_ligne);
      for (int32_t j = 0; j < int32_t(g.size()) && j < f_listePolySections.Count(); ++j) {
        const auto v = valeurs(g[size_t(j)]);
        auto poly = std::make_unique<t_polygone_2d>();
        size_t i = 1;
        lirePoints(v, i, nombrePoints(v, 0), *poly);
        f_listePolySections.set_element(j, std::move(poly));
      }
      return true;
    }
    case pa_propSectionsCustom: {
      p_suiteSaisie = finitParSuite(p_ligne);
      const auto g = groupes(p_ligne);
      for (int32_t j = 0; j < int32_t(g.size()); ++j)
        f_listeRediscretiseSections.SET_valeur(j, booleen(valeurs(g[size_t(j)]), 0, true));
      while (f_listeRediscretiseSections.Count() > f_listePolySections.Count())
        f_listeRediscretiseSections.supprime(f_listeRediscretiseSections.Count() - 1);
      while (f_listeRediscretiseSections.Count() < f_listePolySections.Count())
        f_listeRediscretiseSections.ajouter(true);
      return true;
    }
    case pa_listePts:
      p_suiteSaisie = finitParSuite(p_ligne);
      for (const std::string& g : groupes(p_ligne)) {
        const auto v = valeurs(g);
        f_polylineCintre3d.ajouter({reel(v, 0, 0), reel(v, 1, 0), reel(v, 2, 0)});
      }
      return true;
    case pa_sectionsCustomInternalPoly: {
      p_suiteSaisie = finitParSuite(p_ligne);
      const auto g = groupes(p_ligne);
      // The first group is a placeholder.
      for (int32_t j = 1; j < int32_t(g.size()); ++j) {
        const int32_t section = j - 1;
        if (section >= f_listePolySectionsInternes.Count()) break;
        const auto v = valeurs(g[size_t(j)]);
        auto liste = std::make_unique<t_liste_polygone_2d>();
        const int32_t k = std::clamp<int32_t>(entier(v, 0, 0), 0, int32_t(v.size()));
        size_t i = 1;
        for (int32_t p = 0; p < k && i < v.size(); ++p) {
          auto poly = std::make_unique<t_polygone_2d>();
          const int32_t m = nombrePoints(v, i);
          ++i;
          lirePoints(v, i, m, *poly);
          liste->Ajouter(std::move(poly));
        }
        f_listePolySectionsInternes.Items()[size_t(section)] = std::move(liste);
      }
      return true;
    }
    case pa_sectionsRef: {
      p_suiteSaisie = finitParSuite(p_ligne);
      const auto g = groupes(p_ligne);
      for (int32_t j = 0; j < int32_t(g.size()) && j < f_listeRefSections.Count(); ++j)
        f_listeRefSections.SetStrings(j, UpperCase(Trim(g[size_t(j)])));
      return true;
    }
    default:
      return false;
  }
}

// ---- Sections

void t_pMat::setSquareSections() {
  for (int32_t i = 0; i < f_sectionsTube.Count(); ++i) {
    const t_vect3 s = f_sectionsTube.get_element(i);
    const float x = s[0], y = s[1];
    auto poly = std::make_unique<t_polygone_2d>();
    for (const t_vect2& p : {t_vect2{x, 0}, t_vect2{x, y}, t_vect2{-x, y}, t_vect2{-x, 0},
                             t_vect2{-x, -y}, t_vect2{x, -y}, t_vect2{x, 0}})
      poly->ajouter(p);
    while (f_listePolySections.Count() < i) f_listePolySections.Ajouter(nullptr);
    f_listePolySections.set_element(i, std::move(poly));
    while (f_listePolySectionsInternes.Count() <= i)
      f_listePolySectionsInternes.ajouter(nullptr);
    f_listePolySectionsInternes.Items()[size_t(i)] = std::make_unique<t_liste_polygone_2d>();
    while (f_listeRediscretiseSections.Count() <= i) f_listeRediscretiseSections.ajouter(true);
    f_listeRediscretiseSections.SET_valeur(i, false);
  }
}

void t_pMat::SynchroniserProprietesSections() {
  for (int32_t i = 0; i < f_sectionsTube.Count(); ++i) {
    const float z = f_sectionsTube.get_element(i)[2];
    if (i < f_sectionsProperties.Count()) {
      t_sectionProperties r = f_sectionsProperties.get_element(i);
      r.Sec_Height = z;
      f_sectionsProperties.set_element(i, r);
    } else {
      t_sectionProperties r;
      r.Sec_Height = z;
      f_sectionsProperties.ajouter(r);
    }
  }
}
