// The element base: defaults, copy, colours and material, the parameter block's
// application, and the operations that only concrete kinds provide.

#include "scene/element3d.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "scene/param_block.h"

// Virtual dispatch stops at this class during construction, and the qualified name makes that
// plain. A derived kind has to set the defaults of its own fields itself.
t_element3D::t_element3D() { t_element3D::InitDefaults(); }

// References only: the scene, the annex tree and the resource lists belong to others.
t_element3D::~t_element3D() = default;

std::string t_element3D::ClassName() const {
  // typeid on the object gives its dynamic type, so an error raised in this base names the
  // concrete kind.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the raw name is used. The text is copied into the string before the
  // buffer, which __cxa_demangle allocates with malloc, is freed; free accepts null.
  std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
  std::free(demangled);
  // Keeps what follows the last "::", so "scene::t_Tube" gives "t_Tube".
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Throws in every case; get_copy depends on this, having no return statement. A missing NbNoeuds
// in a class t_Tube would read "Abstract Error (t_Tube.NbNoeuds)".
void t_element3D::abstractError(const char* p_operation) const {
  throw std::logic_error("Abstract Error (" + ClassName() + "." + p_operation + ")");
}

// Puts the fields back to the state of a new element, for the constructor and for copie. Pointers
// are cleared without deleting what they point to. A field added to the class needs a line here
// and one in TransfererFrom, or copies will lose it.
void t_element3D::InitDefaults() {
  f_scene = nullptr;
  f_elementsAnnexes = nullptr;
  f_position = mat44_identite;
  f_numero = 0;
  f_identificateur.clear();
  f_code.clear();
  f_genre.clear();
  f_genreElt = ELTVIDE;
  f_couleur = CoulRGB(255, 0, 0);
  f_couleurAlpha = 255;
  f_couleurSpec = {0.95f, 0.95f, 0.95f, 0.99f};
  f_useLighting = true;
  f_couleurAmbiante = {};
  f_couleurDiffuse = {};
  f_couleurSpeculaire = {};
  f_couleurEmission = {};
  f_centre_local = {};
  f_rayon_Englobant = 0;
  f_dessinerCouleurs = true;
  f_aDessiner = true;
  f_ensemble_a_dessiner = kAllDrawKinds;
  f_vecteur_eclatement = {};
  f_exportable = true;
  f_useTransparency = true;
  f_draw3DOutline = false;
  f_aRendreSurTexture = false;
  f_identificateurDeVoile.clear();
  f_meshType = 0;
  f_layoutOffset = 0;
  InfosPourRenduSurTexture = {};
  f_estSelectionnable = true;
  f_dessinGroupe = false;
  f_dessinGroupeIsElemSecondaire = -1;
  f_layerEclatement = 0;
  f_positionnementGlobal = false;
  f_chemin.clear();
  f_listeRessourcesNames = nullptr;
  f_listeRessourcesStreams = nullptr;
}

// Copies field by field. The scene, the annex tree and the resource lists are shared by address,
// so both elements then refer to the same objects, which must outlive both. The parameter block is
// not copied here; t_elementABloc::copie does that after this base copy.
void t_element3D::TransfererFrom(const t_element3D& p_source) {
  f_scene = p_source.f_scene;
  f_elementsAnnexes = p_source.f_elementsAnnexes;
  f_position = p_source.f_position;
  f_numero = p_source.f_numero;
  f_identificateur = p_source.f_identificateur;
  f_code = p_source.f_code;
  f_genre = p_source.f_genre;
  // Asked through the accessor, not read from the field like its neighbours, so the copy stores
  // the kind that the source reports.
  f_genreElt = p_source.GetGenreElt();
  f_couleur = p_source.f_couleur;
  f_couleurAlpha = p_source.f_couleurAlpha;
  f_couleurSpec = p_source.f_couleurSpec;
  f_useLighting = p_source.f_useLighting;
  f_couleurAmbiante = p_source.f_couleurAmbiante;
  f_couleurDiffuse = p_source.f_couleurDiffuse;
  f_couleurSpeculaire = p_source.f_couleurSpeculaire;
  f_couleurEmission = p_source.f_couleurEmission;
  f_centre_local = p_source.f_centre_local;
  f_rayon_Englobant = p_source.f_rayon_Englobant;
  f_dessinerCouleurs = p_source.f_dessinerCouleurs;
  f_aDessiner = p_source.f_aDessiner;
  f_ensemble_a_dessiner = p_source.f_ensemble_a_dessiner;
  f_vecteur_eclatement = p_source.f_vecteur_eclatement;
  f_exportable = p_source.f_exportable;
  f_useTransparency = p_source.f_useTransparency;
  f_draw3DOutline = p_source.f_draw3DOutline;
  f_aRendreSurTexture = p_source.f_aRendreSurTexture;
  f_identificateurDeVoile = p_source.f_identificateurDeVoile;
  f_meshType = p_source.f_meshType;
  f_layoutOffset = p_source.f_layoutOffset;
  InfosPourRenduSurTexture = p_source.InfosPourRenduSurTexture;
  f_estSelectionnable = p_source.f_estSelectionnable;
  f_dessinGroupe = p_source.f_dessinGroupe;
  f_dessinGroupeIsElemSecondaire = p_source.f_dessinGroupeIsElemSecondaire;
  f_layerEclatement = p_source.f_layerEclatement;
  f_positionnementGlobal = p_source.f_positionnementGlobal;
  f_chemin = p_source.f_chemin;
  f_listeRessourcesNames = p_source.f_listeRessourcesNames;
  f_listeRessourcesStreams = p_source.f_listeRessourcesStreams;
}

void t_element3D::copie(const t_element3D& p_elt) {
  // The defaults are set before the source is read, so p_elt must be another element: copying an
  // element onto itself would wipe it first. t_elementABloc::copie returns early in that case.
  InitDefaults();
  TransfererFrom(p_elt);
}

// ---- Colours and material

void t_element3D::SetCouleur(const t_coulRGB& p_value) { f_couleur = p_value; }
// Changes only the stored alpha. The material colours used for ambient and diffuse keep their old
// values until UpdateMatiere recomputes them.
void t_element3D::SetCouleurAlpha(uint8_t p_value) { f_couleurAlpha = p_value; }
void t_element3D::SetCouleurSpec(const t_coul4& p_value) { f_couleurSpec = p_value; }
void t_element3D::SetDessinerCouleurs(bool p_value) { f_dessinerCouleurs = p_value; }

void t_element3D::UpdateCouleur(const t_coulRGB& p_couleur, uint8_t p_alpha,
                                const t_coul4& p_couleurSpec, bool /*p_recurse*/) {
  f_couleur = p_couleur;
  f_couleurAlpha = p_alpha;
  f_couleurSpec = p_couleurSpec;
  // The tint and alpha also go into the block, because ReInitFromParams takes them from there and
  // would otherwise bring the old ones back. A kind without a block returns null and keeps the
  // colour in its own fields alone.
  if (t_pElt* bloc = GetPElt()) {
    bloc->teinte = p_couleur;
    bloc->alpha = p_alpha;
  }
}

void t_element3D::UpdateMatiere(bool p_recurse) {
  // Scales the 0 to 255 components to 0 to 1: colour (255,0,51) with alpha 255 becomes (1, 0, 0.2,
  // 1). The same value serves as ambient and diffuse.
  const t_coul4 couleur{float(f_couleur.R) / 255.0f, float(f_couleur.G) / 255.0f,
                        float(f_couleur.B) / 255.0f, float(f_couleurAlpha) / 255.0f};
  const t_coul4 emission{0, 0, 0, 0};
  if (p_recurse)
    SetMatiere(couleur, couleur, f_couleurSpec, emission);
  else
    SetMatiereNonRecurse(couleur, couleur, f_couleurSpec, emission);
}

void t_element3D::SetMatiere(const t_coul4& p_ambiante, const t_coul4& p_diffuse,
                             const t_coul4& p_speculaire, const t_coul4& p_emission) {
  // Qualified, so this class's version runs even if a kind redefines SetMatiereNonRecurse. The
  // base holds no children, so there is nothing further to pass the material to.
  t_element3D::SetMatiereNonRecurse(p_ambiante, p_diffuse, p_speculaire, p_emission);
}

void t_element3D::SetMatiereNonRecurse(const t_coul4& p_ambiante, const t_coul4& p_diffuse,
                                       const t_coul4& p_speculaire, const t_coul4& p_emission) {
  f_couleurAmbiante = p_ambiante;
  f_couleurDiffuse = p_diffuse;
  f_couleurSpeculaire = p_speculaire;
  f_couleurEmission = p_emission;
}

// Brings the element's fields back in line with its parameter block, to be called once the block
// has changed. Without a block, only the material is rebuilt, from the colour the element already
// has.
void t_element3D::ReInitFromParams(bool p_updateMatiereRecurse) {
  if (t_pElt* bloc = GetPElt()) {
    f_identificateur = bloc->nom;
    // This class's version writes the tint and alpha back into the block they came from, which
    // leaves them unchanged.
    UpdateCouleur(bloc->teinte, bloc->alpha, bloc->coulSpec, false);
    // The first flag set wins: intersections together with Symetrique gives "INTERSECTIONS". When
    // none is set, f_code keeps the text it had.
    if (bloc->intersections)
      f_code = "INTERSECTIONS";
    else if (bloc->Developpement)
      f_code = "DEVELOPPEMENT";
    else if (bloc->Ecrire3DP)
      f_code = "ECRIRE3DP";
    else if (bloc->Symetrique)
      f_code = "SYMETRIQUE";
    // The whole matrix is rebuilt from the block's angles and position, so a change made directly
    // to f_position is lost here.
    MatriceTransformation44(bloc->angles, bloc->posi, 1, f_position);
    f_aDessiner = bloc->visible;
  }
  // Has to follow UpdateCouleur, since the material is computed from f_couleur, f_couleurAlpha and
  // f_couleurSpec.
  UpdateMatiere(p_updateMatiereRecurse);
}

// ---- Plain stores and answers

void t_element3D::set_vecteur_eclatement(const t_vect3& p_value) { f_vecteur_eclatement = p_value; }
void t_element3D::SetUseTransparency(bool p_value) { f_useTransparency = p_value; }
void t_element3D::SetDraw3dOutline(bool p_value) { f_draw3DOutline = p_value; }
void t_element3D::SetLayerEclatement(uint8_t p_value) { f_layerEclatement = p_value; }
void t_element3D::SetUseLighting(bool p_value) { f_useLighting = p_value; }
t_genreElt t_element3D::GetGenreElt() const { return f_genreElt; }
std::string t_element3D::GetIdentificateur() const { return f_identificateur; }
// Null means that the element has no parameter block; UpdateCouleur and ReInitFromParams test for
// it before they touch the block.
const t_pElt* t_element3D::GetPElt() const { return nullptr; }
// Forwards to the const overload, so a kind that overrides only that one answers here too. Without
// as_const the call would pick this same method and never end. Casting const away is valid because
// the element itself is not const here.
t_pElt* t_element3D::GetPElt() { return const_cast<t_pElt*>(std::as_const(*this).GetPElt()); }
// Adds bits to those already set: 4 and then 1 gives 5. It cannot clear any; InitDefaults puts the
// field back to 0.
void t_element3D::add_meshType(uint32_t p_value) { f_meshType |= p_value; }
void t_element3D::set_layoutOffset(float p_value) { f_layoutOffset = p_value; }
// Changes the reference only; the former scene is neither deleted nor told.
void t_element3D::reassigne_scene(t_element3D* p_scene) { f_scene = p_scene; }
void t_element3D::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
  f_elementsAnnexes = p_elementsAnnexes;
}

// The operations from here on have a harmless answer for an element with nothing to compute, so
// they do nothing instead of throwing as the abstract ones below do.
void t_element3D::invalider3D() {}
void t_element3D::Recalculer3D() {}
void t_element3D::Recalculer3DSiNecessaire() {}
void t_element3D::ScaleElem(float, t_element3D*) {}
// The output is set to false so that the caller can tell that no scaling took place.
void t_element3D::ScaleElemVect3(const t_vect3&, bool, bool, bool& pv_res) { pv_res = false; }
void t_element3D::FusionnerDans3DFilaire(const t_mat44&, t_3dFilaire*, bool) {}
void t_element3D::CompleterListeElementDXF2005(const t_mat44&, t_blocDxf2005*, bool, bool) {}
// Makes no list and returns null, which a caller has to expect from a kind that does not override
// this.
t_CST_listeObject* t_element3D::Create_CST_listeObject(const std::string&) { return nullptr; }
void t_element3D::FillNomsAncragesInduitsDependantNomElem(const std::string&, TStringList&) {}
void t_element3D::FillListDependantChildElems(ElementRefs&, const std::string&, TStringList&) {}
// By default an element takes part in the trimming pre-process. t_elementABloc asks the block
// instead when the kind sets kExclusionParBloc.
bool t_element3D::GetExcludedFromTrimmingPreProcess() { return false; }
void t_element3D::GetRefElementDependants(TStringList&, bool, bool, TStringList*) {}
void t_element3D::GetRefInterneElementDependants(TStringList&, bool, bool) {}
void t_element3D::SetNomRefElementDependant(int32_t, const std::string&) {}
void t_element3D::SetNomRefInterneElementDependant(int32_t, const std::string&) {}
t_infosZones t_element3D::GetInfosZones() { return {}; }
void t_element3D::setListeObjRigDeforme(t_elt3d_complexe*, t_liste_PointsAndQuats*, const t_mat44&,
                                        int32_t) {}
bool t_element3D::HasTexture() { return false; }
// Null goes with the false of HasTexture: a kind that overrides one needs to override the other to
// match.
TStream* t_element3D::GetStreamTexture() { return nullptr; }
void t_element3D::Eclater(const t_mat44&, t_elt3d_complexe*, const TFunctionVect3Parameter&, float) {}
void t_element3D::LisserNormalesFacettes(float) {}
// Adds no hit and leaves the caller's lists as they were, so results already gathered from other
// elements are kept.
void t_element3D::FillIntersectionAvecDroite(const t_mat44&, const t_vect3&, const t_vect3&, bool,
                                             bool, ElementRefs&, t_liste_vect3&, t_liste_reels&,
                                             float, bool, float, bool, float, float, bool, bool,
                                             bool, bool, bool) {}
// The last reference is not written either, so its value after the call is the one the caller gave
// it.
void t_element3D::FillIntersectionAvecConeBaseRect(const t_mat44&, const t_vect3&, const t_vect3&,
                                                   const t_vect3&, const t_vect3&, const t_vect3&,
                                                   const t_vect3&, const t_vect3&, const t_vect3&,
                                                   bool, bool, ElementRefs&, bool, bool, float,
                                                   float, bool, bool, bool, bool, bool, float,
                                                   int32_t&) {}
bool t_element3D::IsHiddenMesh() { return false; }
t_element3D* t_element3D::parent_element(const t_element3D*) { return nullptr; }
bool t_element3D::IsComposite() const { return false; }

void t_element3D::CalculeMasseEtBarycentre(const t_mat44&, bool, t_element3D*, float& pv_MasseKG,
                                           t_vect3& pv_BaryCentre) {
  // Both outputs are written, so a caller may pass uninitialised variables. The zero mass gives
  // this element no weight in a weighted sum, but a caller that divides by a total mass must allow
  // for 0.
  pv_MasseKG = 0;
  pv_BaryCentre = {0, 0, 0};
}

// The matrix argument is ignored: the angles are extracted from the element's own f_position, not
// from its place in the whole scene.
t_vect3 t_element3D::GetRotationLocale(const t_mat44&) {
  t_vect3 angles;
  AnglesDepuisMatrice44(f_position, true, angles);
  return angles;
}

// ---- What only the concrete kinds do

void t_element3D::ReadDataFromStream(TStream&, const t_chaine8&, t_ReelTypeEnum,
                                     const t_CreateNewElement&) {
  // Fails when called, not when compiled. t_elementABloc calls its Base's version before reading
  // the block, so that Base must be a class that overrides this one.
  abstractError("ReadDataFromStream");
}
// Reads nothing and leaves the stream where it is, matching WriteChildrenToStream, which writes
// nothing. A kind that overrides one has to override the other, or the data read next would be out
// of step.
void t_element3D::ReadChildrenFromStream(TStream&, const t_chaine8&, t_ReelTypeEnum,
                                         const t_CreateNewElement&) {}
void t_element3D::WriteDataToStream(TStream&, const t_chaine8&, t_ReelTypeEnum, bool) {
  abstractError("WriteDataToStream");
}
void t_element3D::WriteChildrenToStream(TStream&, const t_chaine8&, t_ReelTypeEnum,
                                        const t_SetOfGenreElt&, const ElementRefs*, bool) {}
// Needs no return value because abstractError throws. Kinds built on t_elementABloc get a working
// version from it.
std::unique_ptr<t_element3D> t_element3D::get_copy() const { abstractError("get_copy"); }
// A kind that can be drawn has to provide the drawing methods from here to glDessiner3d_Tout; each
// one throws separately, so overriding one does not cover the others.
void t_element3D::glDessiner3d_Mailles(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*,
                                       bool) {
  abstractError("glDessiner3d_Mailles");
}
void t_element3D::glDessiner3d_Facettes(const t_mat44&, bool, bool, bool, bool, int32_t,
                                        const t_arrayOfVect3*, bool) {
  abstractError("glDessiner3d_Facettes");
}
void t_element3D::glDessiner3d_FacettesFilaire(const t_mat44&, bool, bool, bool,
                                               const t_arrayOfVect3*, bool) {
  abstractError("glDessiner3d_FacettesFilaire");
}
void t_element3D::glDessiner3d_Points(const t_mat44&, bool, bool, bool) {
  abstractError("glDessiner3d_Points");
}
void t_element3D::glDessiner3d_Normales(const t_mat44&, bool, bool, bool) {
  abstractError("glDessiner3d_Normales");
}
void t_element3D::glDessiner3d_Shadow(const t_mat44&, const t_vect3&, const t_vect3&) {
  abstractError("glDessiner3d_Shadow");
}
void t_element3D::glDessiner3d_IndicesElems(const t_mat44&, bool, bool, bool, bool, bool, int32_t) {
  abstractError("glDessiner3d_IndicesElems");
}
void t_element3D::glDessiner3d_Tout(const t_mat44&, bool, bool, t_ensemble_a_dessiner, bool, bool,
                                    bool, bool, bool, bool, bool, int32_t, bool) {
  abstractError("glDessiner3d_Tout");
}
// The counting methods throw before they write their argument, so a caller that catches the error
// still has its former value.
void t_element3D::NbNoeuds(int32_t&) { abstractError("NbNoeuds"); }
void t_element3D::NbFacettes(int32_t&) { abstractError("NbFacettes"); }
void t_element3D::NbFacettesFilaires(int32_t&) { abstractError("NbFacettesFilaires"); }
void t_element3D::NbMailles(int32_t&) { abstractError("NbMailles"); }
void t_element3D::EcrireDAT3D(TStream&, bool) { abstractError("EcrireDAT3D"); }
void t_element3D::EcrireDXF3D(TStream&, bool) { abstractError("EcrireDXF3D"); }
void t_element3D::EcrireIGS3D(TStream&, bool, std::vector<t_liste_vect3>&, const std::string&) {
  abstractError("EcrireIGS3D");
}
void t_element3D::FillListePoly(t_liste_polygone_3d&, t_liste_Color*, const t_mat44&, bool) {
  abstractError("FillListePoly");
}

// ---- Facet area

float AireFacette(const t_liste_entiers& p_facette, const t_liste_vect3& p_noeuds) {
  // Entries 1, 3 and 5 of the facet are used as indices into p_noeuds, and the area is that of the
  // triangle on these three nodes. Other entries are not read, so further corners would not count.
  const t_vect3 P1 = p_noeuds.get_element(p_facette.get_valeur(1));
  const t_vect3 P2 = p_noeuds.get_element(p_facette.get_valeur(3));
  const t_vect3 P3 = p_noeuds.get_element(p_facette.get_valeur(5));
  t_vect3 direction;
  vecteur_2pts_3d(P1, P2, direction);
  const float base = norme_3d(direction);
  // When P1 and P2 coincide there is no line to project on, so the area is given as 0 before the
  // projection is tried.
  if (base == 0) return 0;
  t_vect3 pied;
  // The height is the distance from P3 to its foot on the line P1P2. For (0,0,0), (4,0,0) and
  // (1,3,0) the foot is (1,0,0), and the area 4 * 3 / 2 = 6. Three nodes in line give a height of
  // 0, up to rounding.
  projection_point_droite_3d(P3, P1, direction, pied);
  return base * distance_3d(P3, pied) / 2;
}
