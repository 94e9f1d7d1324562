// The mast's parameter block: defaults, DES keyword lines and description line, the
// element record, square sections and the section-property records.

#include "rig/mat_params.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "rig/champs_params.h"
#include "scene/des_lignes_bloc.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"

namespace {

// Section properties are written in the text scaled to mm²-like magnitudes.
constexpr double kEchelleProprietes = 1000000.0;
// Factor between the bend fractions held in the block and the percentages in the text: 0.5 is
// written as 50 by EcrireLignesDES and divided back by LireParamValueFromLigneFichierDES.
constexpr double kPourcent = 100.0;

std::string R(float v) { return ReelToStrPoint(double(v)); }
std::string D(double v) { return ReelToStrPoint(v); }
std::string I(int32_t v) { return std::to_string(v); }
std::string B(bool v) { return BoolToStr01(v); }

// Reads a count of points from the values from p_i on; points past the group's values
// are not made up, so a wrong count cannot grow a list past the text.
int32_t nombrePoints(const std::vector<std::string>& p_v, size_t p_i) {
  // p_i is the position of the count itself, not of the first coordinate; a missing or unreadable
  // count reads as 0 points.
  const int32_t n = EntierDES(p_v, p_i, 0);
  // The size test comes first because the subtraction is unsigned and would wrap if p_i lay past
  // the end. The count's own slot is part of the difference, so a trailing x without its y still
  // counts as a point: a count followed by 5 values gives 6 / 2 = 3 points, the last with y = 0.
  const size_t disponibles = p_v.size() > p_i + 1 ? (p_v.size() - p_i) / 2 : 0;
  return std::clamp<int32_t>(n, 0, int32_t(disponibles));
}

// n (x, y) pairs from p_i on; a coordinate that is not a number is 0.
void lirePoints(const std::vector<std::string>& p_v, size_t& p_i, int32_t p_n,
                t_polygone_2d& p_poly) {
  // p_i is advanced in the caller, two values per point, and ends on the value after the last
  // pair. The inner-outline reader depends on this to find the next outline's count.
  for (int32_t k = 0; k < p_n; ++k, p_i += 2)
    p_poly.ajouter({ReelDES(p_v, p_i, 0), ReelDES(p_v, p_i + 1, 0)});
}

// Works on its own copy, so the caller's text is unchanged. The replacement is one character for
// one, which keeps the length.
std::string remplacer(std::string p_texte, std::string_view p_de, char p_par) {
  for (char& c : p_texte)
    if (p_de.find(c) != std::string_view::npos) c = p_par;
  return p_texte;
}
// Material texts may hold none of the description line's delimiters.
std::string texteMateriau(const std::string& p_texte) {
  // The three passes turn "E=70,(x)" into "E_70_{x}". Reading does not turn the characters back,
  // so a text holding delimiters comes back in its replaced form.
  return remplacer(remplacer(remplacer(p_texte, "=,;", '_'), "([", '{'), ")]", '}');
}

// The mast's fields after the base block, in stream order: no stamp gates.
template <class Flux, class Mat>
void parcourirMat(Flux& f, Mat& m) {
  // The stream constructor and WriteToStream both run this one sequence, f being a reader or a
  // writer, so the two directions cannot drift apart. The fields carry no tags here: moving,
  // inserting or removing a call shifts what follows it and makes records already written
  // unreadable.
  f.liste(m.f_sectionsTube);
  f.etendu(m.f_listePolySections);
  NomsEnregistrement(f, m.f_listeRefSections);
  f.etendu(m.f_listePolySectionsInternes);
  f.drapeaux(m.f_listeRediscretiseSections);
  f.liste(m.f_OffsetSectionsTube);
  f.R(m.f_vaCintre);
  f.R(m.f_poCintre);
  f.I(m.f_typeCourbeCintre);
  f.liste(m.f_polylineCintre3d);
  f.R(m.diago);
  f.liste(m.listePoints);
  NomsEnregistrement(f, m.listeNoms);
  f.liste(m.listeCouleurs);
  f.drapeaux(m.listeCouleursDefault);
  ParcourirConnexionsExtremites(f, m);
  f.I(m.f_StructureTranslationMode);
  f.I(m.f_StructureRotationMode);
  f.R(m.f_StructureAttachmentTranslationStiffnessCoeff);
  f.R(m.f_StructureAttachmentRotationStiffnessCoeff);
  f.I(m.f_StructureDeformationMode);
  f.I(m.f_StructureTrackMode);
  f.I(m.f_StructureTrackCustomGenID);
  f.I(m.f_StructureBendMeasurementCurve);
  f.I(m.f_StructureBendMeasurementCurveCustomGenID);
  f.I(m.f_StructureIntegratedMastJackSystem);
  f.R(m.f_StructureMastJackSystemLoadingN);
  f.R(m.f_StructureYoungCoeff);
  f.B(m.f_ExcludedFromTrimmingPreProcess);
  ParcourirPointReference(f, m);
  f.B(m.f_UseRefOrientation);
  f.liste(m.f_sectionsProperties);
  f.I(m.f_typeInfoSectionProperties);
  f.R(m.f_StructureYoungModulusGPa);
  f.R(m.f_StructureShearModulusGPa);
  f.R(m.f_StructurePoissonRatio);
  f.R(m.f_StructureMassDensity);
  f.B(m.f_StructureShowInitialMesh);
  f.I(m.f_StructureSubElemsNumber);
  f.I(m.f_StructureEFBeamModel);
  f.B(m.f_StructureIntegrateMastInFlowCalculation);
  f.R(m.f_StructureFluidMeshWidthFactor);
  f.B(m.f_StructureMergeVOI);
  f.R(m.f_StructureFluidMeshYoungModulus);
  f.R(m.f_StructureCalculateDragCd0);
  f.I(m.f_StructureCalculateDragNGauss);
  f.R(m.f_StructureSailLinkMeshStretchCoef);
  f.I(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition);
  f.I(m.f_StructureNbPtsToDescribeHalfSection);
  f.I(m.f_SectionDiscretizationMethod);
  f.B(m.f_StructureUseConstantSectionBeamElements);
  f.B(m.f_StructureForceBeamDivisionAtUserDefinedSections);
  f.R(m.f_StructureFluidMeshChordRatio);
  f.I(m.f_StructureFluidMeshAftFaceWakeMode);
  f.L(m.f_Structure_MaterialRef);
  f.L(m.f_Structure_Material_Description);
  f.R(m.f_Structure_Material_E);
  f.R(m.f_Structure_Material_G);
  f.R(m.f_Structure_Material_nu);
  f.R(m.f_Structure_Material_Density);
  f.B(m.f_ShowNeutralAxis);
  f.B(m.f_ShowSkin);
  f.L(m.f_Qel_System);
  f.L(m.f_Qel_BeamReleaseStart);
  f.L(m.f_Qel_BeamReleaseEnd);
  f.B(m.f_UsedForDTConvergence_ForQel);
}

}  // namespace

// ---- Construction

t_pMat::t_pMat() { teinte = {50, 50, 50}; }

// The base constructor consumes its part of the stream before this body runs, so the mast's fields
// start where it stopped. The default constructor is not involved, so its grey is not set here.
t_pMat::t_pMat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirMat(f, *this);
}

void t_pMat::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  // The base part has to be written first, since the stream constructor reads it before
  // parcourirMat takes over.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirMat(f, *this);
}

// ---- DES lines

void t_pMat::EcrireLignesDES(TStringList& p_liste) const {
  // The base block's lines go through a callback into the same list, ahead of the mast's own
  // keywords.
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
  // The multiplication is done in double before formatting. The order inside the group is
  // f_vaCintre then f_poCintre, and the reader takes them by position.
  p_liste.Add("cintre=(" + D(double(f_vaCintre) * kPourcent) + "," +
              D(double(f_poCintre) * kPourcent) + ")");
  p_liste.Add("tailleancragesinduits=" + R(diago));

  // The five section lines are written together or not at all. The number of tube sections drives
  // the loop; the parallel lists are checked against their own length, so a shorter one gives
  // neutral values instead of a read past its end.
  const int32_t nbSections = f_sectionsTube.Count();
  if (nbSections > 0) {
    std::string sections = "sections=";
    std::string custom = "sectionscustom=";
    std::string prop = "propsectionscustom=";
    std::string refs = "sectionsref=";
    // Starts with a placeholder group, so the inner outlines of section i are in group i + 1. The
    // reader skips group 0 for the same reason.
    std::string internes = "sectionscustominternalpoly=(0)";
    for (int32_t i = 0; i < nbSections; ++i) {
      const t_vect3 s = f_sectionsTube.get_element(i);
      const t_vect2 o = i < f_OffsetSectionsTube.Count() ? f_OffsetSectionsTube.get_element(i)
                                                         : t_vect2{0, 0};
      sections += "(" + R(s[0]) + "," + R(s[1]) + "," + R(s[2]) + "," + R(o[0]) + "," +
                  R(o[1]) + ")";

      const t_polygone_2d* poly =
          i < f_listePolySections.Count() ? f_listePolySections.get_element(i) : nullptr;
      // A group holds the point count and then the x, y pairs, such as (2,x1,y1,x2,y2). A nil
      // outline still writes "(0)" because groups are matched to sections by position; it is read
      // back as an empty outline, not as nil.
      if (poly) {
        custom += "(" + I(poly->Count());
        for (const t_vect2& p : poly->Items()) custom += "," + R(p[0]) + "," + R(p[1]);
        custom += ")";
      } else {
        custom += "(0)";
      }

      // LireParamValueFromLigneFichierDES uses just the first value of each group, the flag; the
      // two zeros after it are fixed filler.
      if (i < f_listeRediscretiseSections.Count())
        prop += "(" + B(f_listeRediscretiseSections.GET_valeur(i)) + ",0,0)";

      const t_liste_polygone_2d* liste = i < f_listePolySectionsInternes.Count()
                                             ? f_listePolySectionsInternes.get_element(i)
                                             : nullptr;
      // Nested counts: first the number of outlines, then for each one its point count and its
      // pairs. Two outlines, the first with one point and the second empty, give (2,1,x,y,0). A
      // nil outline writes the count 0 so that the outer count stays right.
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
    // "sections=" must come before the other four lines. Reading it creates the entries of the
    // parallel lists, and the following keywords fill those entries by index, ignoring groups for
    // which no section exists yet.
    p_liste.Add(sections);
    p_liste.Add(custom);
    p_liste.Add(prop);
    p_liste.Add(refs);
    p_liste.Add(internes);
  }

  // The same diago value as in "tailleancragesinduits=", under a second keyword. The mast's own
  // reader takes diago from the first keyword.
  p_liste.Add("longueur=" + R(diago));

  if (listePoints.Count() > 0) {
    std::string ligne = "ancragesinduits=";
    for (int32_t i = 0; i < listePoints.Count(); ++i) {
      const t_vect3 p = listePoints.get_element(i);
      // The four lists are meant to be parallel, but names and colours are checked against their
      // own length, so a point without a name is still written, with an empty first value.
      const std::string nomPoint = i < listeNoms.Count() ? listeNoms[i] : std::string();
      ligne += "(" + nomPoint + "," + R(p[0]) + "," + R(p[1]) + "," + R(p[2]);
      // A point beyond the end of the flag list counts as default coloured. Nothing is written
      // after its coordinates, and the reader takes a group of four values as "default colour".
      const bool parDefaut =
          i >= listeCouleursDefault.Count() || listeCouleursDefault.GET_valeur(i);
      if (!parDefaut) {
        // A point flagged as not default but without a stored colour takes the block's own teinte
        // and alpha.
        const t_coul4Byte c = i < listeCouleurs.Count()
                                  ? listeCouleurs.get_element(i)
                                  : t_coul4Byte{teinte.R, teinte.G, teinte.B, alpha};
        // The 0 is the "default colour" flag set to false. With it the group has nine values:
        // name, three coordinates, flag and four colour bytes, which the reader picks up at
        // positions 4 to 8.
        ligne += ",0," + I(c[0]) + "," + I(c[1]) + "," + I(c[2]) + "," + I(c[3]);
      }
      ligne += ")";
    }
    p_liste.Add(ligne);
  }

  p_liste.Add(des_bloc::LigneDossier(*this));
  p_liste.Add(GetLigneDescription());

  // Written even when the polyline is empty, in which case the line ends after the equals sign.
  std::string pts = "listepts=";
  for (const t_vect3& p : f_polylineCintre3d.Items())
    pts += "(" + R(p[0]) + "," + R(p[1]) + "," + R(p[2]) + ")";
  p_liste.Add(pts);
}

std::string t_pMat::GetLigneDescription() const {
  // The values have no names in the text: position alone tells them apart, so this sequence and
  // that of DES_InitFromLigneDescription must be changed together. A new value belongs at the end,
  // where an older line simply runs out and the reader falls back on its default; one inserted
  // earlier would shift what follows in existing lines.
  t_ecrivainDescriptionDES e;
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
  // This count is written once and governs the four passes over the records: height and area terms
  // here, then stiffnesses, centroids and thicknesses further on. The passes must cover the same
  // records in the same order.
  e(I(int32_t(records.size())));
  for (const auto& r : records) {
    e(R(r->Sec_Height));
    // Widened to double before scaling; an area of 0.002 is written as 2000. The reader divides by
    // the same factor.
    for (float v : {r->Sec_Area, r->Sec_I1, r->Sec_I2, r->Sec_I12, r->Sec_J})
      e(D(double(v) * kEchelleProprietes));
  }
  e(R(f_StructureYoungModulusGPa));
  e(R(f_StructureShearModulusGPa));
  e(R(f_StructurePoissonRatio));
  e(R(f_StructureMassDensity));
  e(I(f_typeInfoSectionProperties));
  for (const auto& r : records) {
    // Unlike the area and inertia terms above, these values are written as stored, without the
    // scale factor.
    for (double v : {r->Sec_ES, r->Sec_EIy, r->Sec_EIz, r->Sec_GJ}) e(D(v));
    for (float v : {r->Sec_ML, r->Sec_kCisy, r->Sec_kCisz}) e(R(v));
  }
  e(B(f_UseRefOrientation));
  e(I(f_typeCourbeCintre));
  e(I(f_StructureSubElemsNumber));
  e(I(f_StructureIntegratedMastJackSystem));
  e(R(f_StructureMastJackSystemLoadingN));
  // Not the usual 0/1 flag: true is "0" and false is "-1", since the reader tests for a value of 0
  // or more. B() here would make false read back as true.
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
  // These two texts can hold free wording, so delimiters are replaced first; a comma left in would
  // shift the values that follow.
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
  // The calls on l take the values one after the other, so statement order below is the text's
  // order. Even a value of no interest has to be read to reach the next one.
  t_lecteurDescriptionDES l(p_ligne);
  // References are trimmed and put in upper case, as the point and section names are when read
  // from their own DES lines.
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

  // Emptied first, so reading a description into a block that already has records replaces them
  // instead of adding to them.
  f_sectionsProperties.vider();
  const int32_t n = l.nombre();
  for (int32_t i = 0; i < n; ++i) {
    t_sectionProperties r;
    r.Sec_Height = l.reel(0);
    // Undoes the scaling of GetLigneDescription: 2000 in the text becomes 0.002. The division is
    // done in double and then narrowed to the float field.
    for (float* v : {&r.Sec_Area, &r.Sec_I1, &r.Sec_I2, &r.Sec_I12, &r.Sec_J})
      *v = float(l.reel8(0) / kEchelleProprietes);
    f_sectionsProperties.ajouter(r);
  }
  // From here on the records are completed in place through this reference. Their number is
  // settled by the loop above; adding or removing one during the later passes would put them out
  // of step with the text.
  auto& records = f_sectionsProperties.Items();
  // Missing elastic constants and density read as 0, not as the 70, 25.5, 0.34 and 2700 of a new
  // block.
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
    // A shear-centre style coefficient missing from the line reads as 0.5, whereas the stiffnesses
    // and mass before it read as 0.
    r->Sec_kCisy = l.reel(0.5f);
    r->Sec_kCisz = l.reel(0.5f);
  }
  f_UseRefOrientation = l.drapeau();
  f_typeCourbeCintre = l.entier(0);
  f_StructureSubElemsNumber = l.entier(50);
  f_StructureIntegratedMastJackSystem = l.entier(0);
  f_StructureMastJackSystemLoadingN = l.reel(0);
  // Any value of 0 or more means true. A missing value reads as -1, so a line without this option
  // leaves it off.
  f_StructureIntegrateMastInFlowCalculation = l.entier(-1) >= 0;
  for (auto& r : records) {
    // 1e10 marks a centroid that was not given. The rig report shows coordinates beyond 100000 in
    // magnitude as blank cells, so this default must stay above that limit.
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
  // Last of the passes over the records. A thickness missing from the text is -1, which keeps it
  // distinct from a written 0.
  for (auto& r : records) r->Sec_Thickness = l.reel(-1.0f);
  // Trimmed but kept in its original case, unlike the references above.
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
  // The fallbacks of this value and the one before it are fields read earlier from the same line,
  // so both must stay after f_StructureTrackMode and f_StructureTrackCustomGenID. With track mode
  // 2 and no bend values, the measurement curve becomes 2.
  f_StructureBendMeasurementCurveCustomGenID = l.entier(f_StructureTrackCustomGenID);
  f_UsedForDTConvergence_ForQel = l.drapeau();
}

bool t_pMat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                               bool& p_suiteSaisie) {
  // The base block gets the keyword first; the switch below sees just those it did not handle.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_cintre: {
      const auto g = GroupesDES(p_ligne);
      // A line without a group gives an empty value list, so both bend values become 0. The
      // position f_poCintre is then 0 too, not the 0.5 of a new block.
      const auto v = g.empty() ? std::vector<std::string>{} : ValeursDES(g[0]);
      f_vaCintre = float(Reel8DES(v, 0, 0) / kPourcent);
      f_poCintre = float(Reel8DES(v, 1, 0) / kPourcent);
      return true;
    }
    case pa_tailleancragesinduits:
      diago = LireReelApresEgalPoint(p_ligne, true, true, diago);
      return true;
    case pa_sections:
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      // Each group adds one entry to all six parallel lists, so that the same index means the same
      // section everywhere. A list left out here would make the later keywords, which fill by
      // index, miss or misplace their data. Nothing is cleared, so sections already in the block
      // stay.
      for (const std::string& g : GroupesDES(p_ligne)) {
        const auto v = ValeursDES(g);
        f_sectionsTube.ajouter({ReelDES(v, 0, 0), ReelDES(v, 1, 0), ReelDES(v, 2, 0)});
        f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
        f_listeRefSections.Add("");
        f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
        f_listeRediscretiseSections.ajouter(true);
        // The offsets are the fourth and fifth values; a group with just x, y and z gets a zero
        // offset.
        f_OffsetSectionsTube.ajouter({ReelDES(v, 3, 0), ReelDES(v, 4, 0)});
      }
      return true;
    case pa_ancragesinduits:
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      for (const std::string& g : GroupesDES(p_ligne)) {
        const auto v = ValeursDES(g);
        listeNoms.Add(UpperCase(Trim(v[0])));
        listePoints.ajouter({ReelDES(v, 1, 0), ReelDES(v, 2, 0), ReelDES(v, 3, 0)});
        // More than four values means that a colour part follows the name and coordinates.
        if (v.size() > 4) {
          listeCouleursDefault.ajouter(BooleenDES(v, 4, true));
          listeCouleurs.ajouter({uint8_t(EntierDES(v, 5, 0)), uint8_t(EntierDES(v, 6, 0)),
                                 uint8_t(EntierDES(v, 7, 0)), uint8_t(EntierDES(v, 8, 0))});
        } else {
          // Placeholders that keep the colour lists in step with the points. With the flag true,
          // EcrireLignesDES does not look at the colour.
          listeCouleursDefault.ajouter(true);
          listeCouleurs.ajouter({0, 0, 0, 0});
        }
      }
      return true;
    case pa_sectionsCustom: {
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      const auto g = GroupesDES(p_ligne);
      // Bounded by the outlines that "sections=" created: extra groups are dropped, and sections
      // without a group keep the outline they have.
      for (int32_t j = 0; j < int32_t(g.size()) && j < f_listePolySections.Count(); ++j) {
        const auto v = ValeursDES(g[size_t(j)]);
        auto poly = std::make_unique<t_polygone_2d>();
        // Value 0 is the point count, so the coordinates start at 1.
        size_t i = 1;
        lirePoints(v, i, nombrePoints(v, 0), *poly);
        f_listePolySections.set_element(j, std::move(poly));
      }
      return true;
    }
    case pa_propSectionsCustom: {
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      const auto g = GroupesDES(p_ligne);
      for (int32_t j = 0; j < int32_t(g.size()); ++j)
        f_listeRediscretiseSections.SET_valeur(j, BooleenDES(ValeursDES(g[size_t(j)]), 0, true));
      // Cut first, then filled up with true, so the flags end up exactly as many as the outlines
      // whatever the number of groups.
      while (f_listeRediscretiseSections.Count() > f_listePolySections.Count())
        f_listeRediscretiseSections.supprime(f_listeRediscretiseSections.Count() - 1);
      while (f_listeRediscretiseSections.Count() < f_listePolySections.Count())
        f_listeRediscretiseSections.ajouter(true);
      return true;
    }
    case pa_listePts:
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      for (const std::string& g : GroupesDES(p_ligne)) {
        const auto v = ValeursDES(g);
        // Points are added to the polyline, not substituted for those already there.
        f_polylineCintre3d.ajouter({ReelDES(v, 0, 0), ReelDES(v, 1, 0), ReelDES(v, 2, 0)});
      }
      return true;
    case pa_sectionsCustomInternalPoly: {
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      const auto g = GroupesDES(p_ligne);
      // The first group is a placeholder.
      for (int32_t j = 1; j < int32_t(g.size()); ++j) {
        // Group 1 belongs to section 0, because of the placeholder that EcrireLignesDES puts in
        // front.
        const int32_t section = j - 1;
        if (section >= f_listePolySectionsInternes.Count()) break;
        const auto v = ValeursDES(g[size_t(j)]);
        auto liste = std::make_unique<t_liste_polygone_2d>();
        // Limited to the number of values, so a wrong outline count cannot run away; the loop also
        // stops as soon as the values are used up.
        const int32_t k = std::clamp<int32_t>(EntierDES(v, 0, 0), 0, int32_t(v.size()));
        size_t i = 1;
        for (int32_t p = 0; p < k && i < v.size(); ++p) {
          auto poly = std::make_unique<t_polygone_2d>();
          // i stands on an outline's count, steps over it, and lirePoints moves it past the pairs.
          // For (2,1,x,y,0) it goes from 1 to 2, then to 4 after the point, reads the count 0
          // there and ends at 5 with one single-point outline and one empty one.
          const int32_t m = nombrePoints(v, i);
          ++i;
          lirePoints(v, i, m, *poly);
          liste->Ajouter(std::move(poly));
        }
        // The section's previous list is released by this assignment; ownership of the new one
        // moves into the slot.
        f_listePolySectionsInternes.Items()[size_t(section)] = std::move(liste);
      }
      return true;
    }
    case pa_sectionsRef: {
      p_suiteSaisie = DemandeSuiteDES(p_ligne);
      const auto g = GroupesDES(p_ligne);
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
    // The outline starts and ends at (x, 0), the repeated point closing it. Half-sizes 0.1 and
    // 0.05 give seven points: (0.1, 0), the corners (0.1, 0.05) and (-0.1, 0.05), (-0.1, 0), the
    // corners (-0.1, -0.05) and (0.1, -0.05), then (0.1, 0) again.
    for (const t_vect2& p : {t_vect2{x, 0}, t_vect2{x, y}, t_vect2{-x, y}, t_vect2{-x, 0},
                             t_vect2{-x, -y}, t_vect2{x, -y}, t_vect2{x, 0}})
      poly->ajouter(p);
    while (f_listePolySections.Count() < i) f_listePolySections.Ajouter(nullptr);
    f_listePolySections.set_element(i, std::move(poly));
    // Padded up to and including i, because the next statement indexes the slot directly and needs
    // it to exist.
    while (f_listePolySectionsInternes.Count() <= i)
      f_listePolySectionsInternes.ajouter(nullptr);
    f_listePolySectionsInternes.Items()[size_t(i)] = std::make_unique<t_liste_polygone_2d>();
    while (f_listeRediscretiseSections.Count() <= i) f_listeRediscretiseSections.ajouter(true);
    // False keeps the corners: a resampled outline could lose them. Entries missing before this
    // section were filled with true just above.
    f_listeRediscretiseSections.SET_valeur(i, false);
  }
}

void t_pMat::SynchroniserProprietesSections() {
  // Records and sections are paired by index, not by height, so a section inserted in the middle
  // takes over the record that stood there. Records beyond the last section are left in place.
  for (int32_t i = 0; i < f_sectionsTube.Count(); ++i) {
    const float z = f_sectionsTube.get_element(i)[2];
    if (i < f_sectionsProperties.Count()) {
      // The record is changed as a copy and stored back, so its other properties survive and only
      // the height follows the section.
      t_sectionProperties r = f_sectionsProperties.get_element(i);
      r.Sec_Height = z;
      f_sectionsProperties.set_element(i, r);
    } else {
      // A section without a record gets one with default properties. As i grows by one each time,
      // the added record lands at index i.
      t_sectionProperties r;
      r.Sec_Height = z;
      f_sectionsProperties.ajouter(r);
    }
  }
}
