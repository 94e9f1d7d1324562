// The wind sensor: its parameter block (description line, element record), copies,
// placement on its reference, sphere, references, DES text and report row.

#include "rig/capteur_vent.h"

#include <cmath>
#include <numbers>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"
#include "scene/resolution_ancrage.h"

namespace {

constexpr float kCoreRadiusDefautCapteur = 0.005f;
// The sphere: 7 rings from pole to pole, 13 nodes each (the last one closes the ring).
constexpr int32_t kNbAnneauxCapteur = 7;
constexpr int32_t kNbNoeudsAnneauCapteur = 13;

// Takes the next token off the front of the line, so two successive calls return the element name
// and then the anchorage name.
std::string lireReferenceCapteur(std::string& p_texte) {
  return UpperCase(LireJetonParentheses(p_texte));
}

}  // namespace

// ---- Parameter block

t_pWindSensor::t_pWindSensor() { teinte = {50, 50, 50}; }

t_pWindSensor::t_pWindSensor(const t_pWindSensor& p_source) = default;

// The base constructor consumes the common block first, so the stream stands at the sensor's own
// fields when the body starts. Nothing in the record names a field: each read relies on the
// previous one having taken exactly its own bytes, and the order must stay that of WriteToStream.
t_pWindSensor::t_pWindSensor(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  Longueur = ReadReelFromStream(p_stream, p_reelType);
  CoreRadius = ReadReelFromStream(p_stream, p_reelType);
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_pt);
  f_RefPt = ReadStringFromStream(p_stream);
  f_RefInternePt = ReadStringFromStream(p_stream);
  f_UseRefOrientation = ReadBooleanFromStream(p_stream);
  f_UseFixedPositionDesignState_ForQel = ReadBooleanFromStream(p_stream);
}

// Mirror of the stream constructor: same fields, same order, same real type. A field added here
// without its matching read shifts all those that follow it.
void t_pWindSensor::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, Longueur);
  WriteReelToStream(p_stream, p_reelType, CoreRadius);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteVect3ToStream(p_stream, p_reelType, f_pt);
  WriteStringToStream(p_stream, f_RefPt);
  WriteStringToStream(p_stream, f_RefInternePt);
  WriteBooleanToStream(p_stream, f_UseRefOrientation);
  WriteBooleanToStream(p_stream, f_UseFixedPositionDesignState_ForQel);
}

// The fields are recognised by their place alone, and each read shortens p_ligne, so these
// statements cannot be reordered. The order is the one GetLigneDescription writes, which differs
// from that of the binary record.
void t_pWindSensor::DES_InitFromLigneDescription(std::string& p_ligne) {
  Longueur = LireReelApresEgalPoint(p_ligne, true, true, 0);
  f_RefPt = lireReferenceCapteur(p_ligne);
  f_RefInternePt = lireReferenceCapteur(p_ligne);
  // Read as an integer and compared with 1, so any other number leaves the sensor not excluded.
  f_ExcludedFromTrimmingPreProcess = LireEntierApresEgalOption(p_ligne, false, 0, false) == 1;
  f_UseRefOrientation = LireBoolApresEgal(p_ligne, false, false);
  CoreRadius = LireReelApresEgalPoint(p_ligne, false, true, kCoreRadiusDefautCapteur);
  f_UseFixedPositionDesignState_ForQel = LireBoolApresEgal(p_ligne, false, false);
}

// The seven values go out in the order DES_InitFromLigneDescription takes them back. An empty name
// still keeps its comma: with no reference, the length is followed by three commas in a row before
// the exclusion flag.
std::string t_pWindSensor::GetLigneDescription() const {
  return "description=(" + ReelToStrPoint(Longueur) + "," + f_RefPt + "," + f_RefInternePt + "," +
         BoolToStr01(f_ExcludedFromTrimmingPreProcess) + "," + BoolToStr01(f_UseRefOrientation) +
         "," + ReelToStrPoint(CoreRadius) + "," + BoolToStr01(f_UseFixedPositionDesignState_ForQel) +
         ")";
}

// ---- Element: construction and copy

t_WindSensor::t_WindSensor() : t_WindSensor(std::make_unique<t_pWindSensor>()) {}

// Takes ownership of the block. A null pointer is replaced by a default block, so the other
// methods can dereference f_pWindSensor without testing it.
t_WindSensor::t_WindSensor(std::unique_ptr<t_pWindSensor> p_pWindSensor)
    : f_pWindSensor(p_pWindSensor ? std::move(p_pWindSensor) : std::make_unique<t_pWindSensor>()) {
  Initialiser();
}

t_WindSensor::~t_WindSensor() = default;

void t_WindSensor::Initialiser() {
  DemarrerRigDeforme(WINDSENSOR, "WINDSENSOR");
}

t_infosZones t_WindSensor::GetInfosZones() { return {2, 2}; }

// ---- Placement

void t_WindSensor::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  if (f_scene != nullptr) PositionnerSurReference();
  const t_pWindSensor& b = *f_pWindSensor;
  // Built after the placement, which may have rewritten posi and angles. Its result is not tested
  // because the matrix is needed in both cases: a sensor without a reference uses the values
  // already in its block.
  MatriceTransformation44(b.angles, b.posi, 1, f_position);
}

// Finds the reference element, brings it up to date, then writes the anchorage's position into the
// block. It changes only the block; both callers rebuild f_position from it afterwards.
bool t_WindSensor::PositionnerSurReference() {
  t_pWindSensor& b = *f_pWindSensor;
  if (b.f_RefPt.empty()) return false;
  // A sensor reached again through a reference cycle keeps its placement.
  ConstructionEnCours garde(f_placementEnCours);
  if (garde.DejaEnCours()) return false;
  // The element is looked up through the base class, not by name here. A name that leads to no
  // element, or back to the sensor itself, leaves the block as it was.
  t_element3D* reference = GetPremierElementDependant();
  if (reference == nullptr || reference == this) return false;

  // The reference must be recalculated before its anchorage is read, otherwise the sensor would be
  // put where the anchorage used to be. This call can lead back to this sensor when references
  // form a cycle, hence the guard taken above.
  reference->Recalculer3DSiNecessaire();
  // F carries the reference's coordinates into the frame the sensor is placed in. Without a scene,
  // or when no path to the reference is found, it is set back to identity, so nothing left by a
  // failed search is used.
  t_mat44 F = mat44_identite;
  if (f_scene == nullptr || !f_scene->trouve_chgt_repere_elem(reference, f_scene->f_position, F))
    F = mat44_identite;

  PoserBlocSurAncrage(b, reference, b.f_RefInternePt, F, b.f_pt, b.f_UseRefOrientation);
  return true;
}

// With a factor of 2, a length of 0.2 becomes 0.4, while a core radius of 0.005 stays 0.005.
void t_WindSensor::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pWindSensor& b = *f_pWindSensor;
  b.Longueur *= p_facteur;
  for (float& c : b.f_pt) c *= p_facteur;
  // The fixed element keeps its position while its size still changes.
  if (p_elemPosFixe != this)
    for (float& c : b.posi) c *= p_facteur;
  // Comes last, so that the matrix is worked out from the scaled values. A sensor with a reference
  // is placed again on its anchorage here, which replaces the scaled posi.
  ReInitFromParams(true);
}

// ---- Sphere

void t_WindSensor::ConstruireMaillage() {
  // Reached again through a reference cycle while placing itself: the outer build
  // makes the sphere once.
  ConstructionEnCours garde(f_maillageEnCours);
  if (garde.DejaEnCours()) return;
  // The qualified name makes this a direct call to the t_ElementRig version, whatever a class
  // further down overrides. It comes before the first node is allocated.
  t_ElementRig::invalider3D();
  // The reference may have moved since the last ReInitFromParams, so the placement is done again.
  // When it returns false the block has not changed and the present matrix still holds.
  if (PositionnerSurReference()) {
    const t_pWindSensor& b = *f_pWindSensor;
    MatriceTransformation44(b.angles, b.posi, 1, f_position);
  }
  ViderAncragesInduits();

  const double r = double(f_pWindSensor->Longueur) / 2;
  // -1 means no ring yet: the first ring has nothing below it to be joined to, so seven rings give
  // six bands of facets.
  int32_t anneauPrecedent = -1;
  std::vector<int32_t> indices;
  for (int32_t i = 0; i < kNbAnneauxCapteur; ++i) {
    // Latitude from -90 to +90 degrees in steps of 30: i = 0 is the lower pole, i = 3 the equator,
    // i = 6 the upper pole. For a length of 0.2, r is 0.1 and ring 4 has a radius of about 0.087
    // at height 0.05.
    const double a = i * std::numbers::pi / (kNbAnneauxCapteur - 1) - std::numbers::pi / 2;
    // (r, 0, 0) turned by a about z.
    const double x = r * std::cos(a);
    const double y = r * std::sin(a);
    indices.clear();
    for (int32_t j = 0; j < kNbNoeudsAnneauCapteur; ++j) {
      // Then turned about y.
      const double t = j * 2 * std::numbers::pi / (kNbNoeudsAnneauCapteur - 1);
      // Steps of 30 degrees about y. Node 12 falls back on node 0 but is a node of its own, which
      // is why the rings are passed below as not closed. At the poles x is practically zero and
      // the 13 nodes come together in one point.
      indices.push_back(Allouer_Noeud({float(x * std::cos(t)), float(y), float(-x * std::sin(t))}));
    }
    const int32_t anneau = Allouer_maille(indices);
    if (anneauPrecedent >= 0)
      faireFacettes_entreMailles(anneauPrecedent, anneau, /*p_sensInverse=*/false,
                                 /*p_symetrieFacettes=*/false, /*p_maillesFermees=*/false,
                                 /*p_nePasGenererFacettesAvecPtsConfondus=*/false,
                                 /*p_seuilPtsConfondus=*/-1.0f);
    anneauPrecedent = anneau;
  }
  // Set only once all the rings and facets exist.
  f_maillage_Ok = true;
}

// ---- Element record and DES text

void t_WindSensor::LignesDES(TStringList& p_liste) const {
  // No symmetry line: these elements have no mirror image.
  p_liste.Add(des_bloc::LigneCouleur(*f_pWindSensor, /*p_avecSpeculaire=*/false));
  for (const std::string& l : des_bloc::LignesPlacement(*f_pWindSensor)) p_liste.Add(l);
  des_bloc::AjouterLigneCode(*f_pWindSensor, /*p_avecSymetrique=*/false, p_liste);
  p_liste.Add(f_pWindSensor->GetLigneDescription());
}

void t_WindSensor::ExportToReport(TStringList& p_stringList, bool /*p_addHeader*/) {
  TStringList cellules;
  // The identifier is escaped because it goes into HTML, where a character such as < would
  // otherwise be taken as markup.
  AjouterLigneRapportHTML(cellules, HtmlEscape(GetIdentificateur()));
  AjouterLigneRapportHTML(cellules,
                          ReelToStrChiffres(6, false, 4, f_pWindSensor->Longueur, -1, -1, false, false));
  AjouterLigneRapportHTML(cellules, "");
  AjouterLigneTableauHTML(p_stringList, cellules, true);
}

// ---- References

t_referencesRig t_WindSensor::ReferencesRig() {
  t_pWindSensor& b = *f_pWindSensor;
  // Hands out the addresses of the block's own strings, so a caller can rename a reference in
  // place. They stay valid only as long as this block is neither replaced nor destroyed.
  return {{{&b.f_RefPt}}, {{&b.f_RefInternePt}}, b.nom};
}
