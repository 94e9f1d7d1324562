/*
 * Turns one parameter block of fifty numbers into a complete two-sail or one-sail dhow and moves
 * that block through streams and DES text. A single field visitor fixes the order for reading,
 * writing and describing the block, so the formats cannot drift apart. On the element side,
 * ReInitFromParams copies the block's placement to the frame, empties the group and calls
 * ConstruireParties, which creates the hull, spars and yard frames. Parts find each other by full
 * name and named anchorage, so a part has to be built after the one it hangs on. Stored children
 * are read and dropped, and the lock keeps the parts out of DES text.
 */
#include "rig/dhow_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "rig/coque_adv.h"
#include "rig/element_rig_references.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/repere_mat.h"
#include "scene/element_rig_outils.h"
#include "scene/param_ancrage_induit.h"

namespace {

using DhowReel = float t_pDhowRig::*;
using DhowEntier = int32_t t_pDhowRig::*;

// The fields in stream and DES order, in the four runs the formats share.
constexpr DhowReel kDhowReelsCoque[] = {&t_pDhowRig::longueurCoque, &t_pDhowRig::largeurCoque,
                                        &t_pDhowRig::hauteurCoque,
                                        &t_pDhowRig::largeurTabArrCoque};
// Position in these tables is the file format: moving, adding or removing an entry shifts every
// later value in streams and description lines already written.
constexpr DhowReel kDhowReelsMainEtDastor[] = {
    &t_pDhowRig::MainsailPosEcouteLongitudinale, &t_pDhowRig::MainsailPosEcouteTransversale,
    &t_pDhowRig::MainMastBottomSection,          &t_pDhowRig::MainMastTopSection,
    &t_pDhowRig::MainMastPositionFromBow,        &t_pDhowRig::MainMastStep,
    &t_pDhowRig::MainMastRakeRad,                &t_pDhowRig::MainMastLength,
    &t_pDhowRig::MainFarmanMinSection,           &t_pDhowRig::MainFarmanMaxSection,
    &t_pDhowRig::MainFarmanHeight,               &t_pDhowRig::MainFarmanUsedLength,
    &t_pDhowRig::MainFarmanPosition,             &t_pDhowRig::DastorBaseSection,
    &t_pDhowRig::DastorEndSection,               &t_pDhowRig::DastorLength,
    &t_pDhowRig::DastorHeight,                   &t_pDhowRig::DastorBowSupportWidth,
    &t_pDhowRig::DastorTrim,                     &t_pDhowRig::DastorBend};
// These two integers split the reals into separate runs because a stream stores the two kinds
// differently; visiting them out of place would misread everything after them.
constexpr DhowEntier kDhowEntiersDastor[] = {&t_pDhowRig::DastorSide, &t_pDhowRig::DastorBowSide};
constexpr DhowReel kDhowReelsFarmanEtSecond[] = {
    &t_pDhowRig::MainFarmanBend,          &t_pDhowRig::MainFarmanAngleRad,
    &t_pDhowRig::MainFarmanTwistRad,      &t_pDhowRig::MainFarmanRotationRad,
    &t_pDhowRig::SecondSailPosEcouteLongitudinale, &t_pDhowRig::SecondSailPosEcouteTransversale,
    &t_pDhowRig::SecondSailPosTackLongitudinale,   &t_pDhowRig::SecondSailPosTackTransversale,
    &t_pDhowRig::SecondMastBottomSection, &t_pDhowRig::SecondMastTopSection,
    &t_pDhowRig::SecondMastPositionFromBow, &t_pDhowRig::SecondMastStep,
    &t_pDhowRig::SecondMastRakeRad,       &t_pDhowRig::SecondMastLength,
    &t_pDhowRig::SecondFarmanMinSection,  &t_pDhowRig::SecondFarmanMaxSection,
    &t_pDhowRig::SecondFarmanHeight,      &t_pDhowRig::SecondFarmanUsedLength,
    &t_pDhowRig::SecondFarmanPosition,    &t_pDhowRig::SecondFarmanBend,
    &t_pDhowRig::SecondFarmanAngleRad,    &t_pDhowRig::SecondFarmanTwistRad,
    &t_pDhowRig::SecondFarmanRotationRad};

// Lengths a ratio or an angle divides by are taken as at least this, so that a rig
// typed with a zero length still builds finite parts.
constexpr float kDhowLongueurMinDiviseur = 0.001f;
constexpr float kDhowTailleAncrage = 0.02f;

// Zero and negative lengths both become 0.001, so the quotient stays finite though it can be
// large: a bend of 0.55 over a zero length gives 550.
float diviseurDhow(float p_longueur) { return std::max(p_longueur, kDhowLongueurMinDiviseur); }

// Visits every field in order: reals through p_reel, integers through p_entier.
template <class FReel, class FEntier>
void parcourirChampsDhow(FReel p_reel, FEntier p_entier) {
  // The runs give 4 reals, nbSail, 20 reals, 2 integers and 23 reals, fifty fields in all. The
  // callbacks receive member pointers, not values, so one walk serves both reading into a block
  // and writing from a const one.
  for (DhowReel r : kDhowReelsCoque) p_reel(r);
  p_entier(&t_pDhowRig::nbSail);
  for (DhowReel r : kDhowReelsMainEtDastor) p_reel(r);
  for (DhowEntier e : kDhowEntiersDastor) p_entier(e);
  for (DhowReel r : kDhowReelsFarmanEtSecond) p_reel(r);
}

}  // namespace

// ---- t_pDhowRig

t_pDhowRig::t_pDhowRig() { teinte = {83, 41, 0}; }

// The base constructor consumes the common block first, which leaves the stream at longueurCoque
// when the body starts reading.
t_pDhowRig::t_pDhowRig(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LoadfromStream(p_stream, p_version, p_reelType);
}

void t_pDhowRig::LoadfromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                t_ReelTypeEnum p_reelType) {
  // p_reelType has to be the real type used when writing, since it decides how each real is read
  // and therefore where the next field begins.
  parcourirChampsDhow([&](DhowReel r) { this->*r = ReadReelFromStream(p_stream, p_reelType); },
                      [&](DhowEntier e) { this->*e = ReadIntegerFromStream(p_stream); });
}

void t_pDhowRig::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  // The base part goes first because the stream constructor reads it first; the fifty fields
  // follow in the visitor's order.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  parcourirChampsDhow([&](DhowReel r) { WriteReelToStream(p_stream, p_reelType, this->*r); },
                      [&](DhowEntier e) { WriteIntegerToStream(p_stream, this->*e); });
}

// Every read works on the same p_ligne, so the visiting order alone decides which value lands in
// which field; the text carries no field names.
void t_pDhowRig::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  parcourirChampsDhow(
      [&](DhowReel r) { this->*r = LireReelApresEgalPoint(p_ligne, true, true, 0); },
      [&](DhowEntier e) { this->*e = LireEntierApresEgalOption(p_ligne, false, 0, true); });
}

// The base gets the first look at the keyword. Returning true for the three old keywords marks the
// line as handled without storing anything from it.
bool t_pDhowRig::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                   bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  // Lines older writers put in the block; the parts they described are now generated.
  return p_param == pa_Longueur || p_param == pa_cintre || p_param == pa_sections;
}

// Each value is followed by a comma, the last one included. nbSail and the two Dastor sides are
// written as plain integers in their places among the reals.
std::string t_pDhowRig::LigneDescriptionDES() const {
  std::string ligne = "description=(";
  parcourirChampsDhow([&](DhowReel r) { ligne += ReelToStrPoint(this->*r) + ","; },
                      [&](DhowEntier e) { ligne += std::to_string(this->*e) + ","; });
  return ligne;
}

// "Rig" and "Hull" give "Rig_Hull". Building, cross-references and renaming all go through this
// function, so a change of separator stays consistent between them.
std::string ConcatenerNomPartie(const std::string& p_nom, const std::string& p_suffixe) {
  return p_nom + "_" + p_suffixe;
}

// ---- Building the parts

namespace {

// A spar block in the rig's colour, hung on p_ref's anchorage p_refInterne when given.
std::unique_ptr<t_pMat> blocEsparDhow(const t_pDhowRig& p_P, const std::string& p_suffixe,
                                     const std::string& p_ref, const std::string& p_refInterne) {
  // p_suffixe is completed with the rig's name, but p_ref must already be a full part name. The
  // yards pass no reference because the frame that holds them carries it.
  auto b = std::make_unique<t_pMat>();
  b->nom = ConcatenerNomPartie(p_P.nom, p_suffixe);
  b->teinte = p_P.teinte;
  b->alpha = p_P.alpha;
  b->diago = kDhowTailleAncrage;
  b->f_RefPt1 = p_ref;
  b->f_RefInternePt1 = p_refInterne;
  return b;
}

// Sections and offsets are parallel lists, so each section needs its offset even when it is zero.
// p_a and p_b are half sizes: callers pass half of the block's section widths.
void ajouterSectionDhow(t_pMat& p_bloc, float p_a, float p_b, float p_hauteur,
                        const t_vect2& p_decalage = {0, 0}) {
  p_bloc.f_sectionsTube.ajouter({p_a, p_b, p_hauteur});
  p_bloc.f_OffsetSectionsTube.ajouter(p_decalage);
}

// The name and the point share an index in two lists; adding to one alone would attach later names
// to the wrong points.
void ajouterPointDhow(t_pMat& p_bloc, const std::string& p_nom, const t_vect3& p_point) {
  p_bloc.listeNoms.Add(p_nom);
  p_bloc.listePoints.ajouter(p_point);
}

// Both names must be among the points given to the same spar by ajouterPointDhow, as the
// connections are held by name, not by index.
void connexionsDhow(t_pMat& p_bloc, const std::string& p_basse, const std::string& p_haute) {
  p_bloc.f_SpecificLowerConnection = true;
  p_bloc.f_SpecificUpperConnection = true;
  p_bloc.f_SpecificLowerConnectionRef = p_basse;
  p_bloc.f_SpecificUpperConnectionRef = p_haute;
}

// The point is in the hull's own frame. Spars then refer to it by the hull's full name and p_nom.
void ajouterAncrageCoqueDhow(t_pCoqueAdv& p_bloc, const std::string& p_nom, const t_vect3& p_point) {
  auto a = std::make_unique<t_param_ancrage_induit>();
  a->nom = p_nom;
  a->PtRail1 = p_point;
  p_bloc.listeParamsAncragesInduits->ajouter(std::move(a));
}

// The mast and its yard of one sail (rows mast, frame and yard).
struct t_mastFarmanDhow {
  // Filled by position in ConstruireParties: eight strings, then thirteen floats. Swapping two
  // floats here or in an initialiser still compiles and quietly builds a different rig.
  std::string mast, ancrageMat, ref, farman, baseCon, endCon, headFwd, headAft;
  float bottom, top, length, rake, farmanMax, farmanHeight;
  float farmanBend, farmanLength, farmanMin, farmanRotation, farmanPosition, farmanTwist,
      farmanAngle;
};

}  // namespace

t_DhowRig::t_DhowRig() : t_DhowRig(std::make_unique<t_pDhowRig>()) {}

// Names and block are set before InitialiserDhowRig because building reads both. A null block is
// replaced by a default one, so f_pDhowRig is not null once construction ends.
t_DhowRig::t_DhowRig(std::unique_ptr<t_pDhowRig> p_pDhowRig) {
  InitialiserNoms();
  f_genreElt = DHOWRIG;
  f_genre = "DHOWRIG";
  f_pDhowRig = p_pDhowRig ? std::move(p_pDhowRig) : std::make_unique<t_pDhowRig>();
  InitialiserDhowRig();
}

t_DhowRig::~t_DhowRig() = default;

// The anchorage names are what sails refer to, and the part suffixes enter the full names.
// Changing a string here breaks references saved with the old one.
void t_DhowRig::InitialiserNoms() {
  f_nomElemCoque = "Hull";
  f_nomElemDastor = "Dastor";
  f_nomElemMainFarman = "MainFarman";
  f_nomElemSecondFarman = "SecondFarman";
  f_nomAncMainsailTack = "MainsailTackAnc";
  f_nomAncMainsailHeadFwd = "MainsailHeadFwdAnc";
  f_nomAncMainsailHeadAft = "MainsailHeadAftAnc";
  f_nomAncMainsailClew = "MainsailClewBlock";
  f_nomAncSecondSailTack = "SecondSailTackAnc";
  f_nomAncSecondSailHeadFwd = "SecondSailHeadFwdAnc";
  f_nomAncSecondSailHeadAft = "SecondSailHeadAftAnc";
  f_nomAncSecondSailClew = "SecondSailClewBlock";
}

void t_DhowRig::InitialiserDhowRig() {
  DemarrerElementRig(*this, DHOWRIG, "DHOWRIG");
  MatriceTransformation44(f_pDhowRig->angles, f_pDhowRig->posi, 1, f_position);
  // The lock is what makes Ecrire_ElementsDansStringList leave the generated parts out of the DES
  // text, while the rig itself stays selectable.
  f_locked = true;
  f_enableSelectIfLocked = true;
}

t_genreElt t_DhowRig::GetGenreElt() const { return DHOWRIG; }

// Copying onto itself is a no-op. The genre is set again after the base copy, so it ends as
// DHOWRIG whatever that copy put there.
void t_DhowRig::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  InitialiserNoms();
  t_elementABloc::copie(p_elt);
  f_genreElt = DHOWRIG;
  f_genre = "DHOWRIG";
}

// The suffixes are in place before the base read, so any building done during it finds them.
void t_DhowRig::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType,
                                   const t_CreateNewElement& p_createElement) {
  InitialiserNoms();
  t_elementABloc::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
}

void t_DhowRig::ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType,
                                       const t_CreateNewElement& p_createElement) {
  // The stored children must be read to bring the stream to the data after them, but they
  // duplicate generated ones. With 8 parts already built and 8 read, removing from the end stops
  // at 8 and keeps the generated set.
  const int32_t nbGeneres = NbEnfants();
  t_repere_cplx::ReadChildrenFromStream(p_stream, p_version, p_reelType, p_createElement);
  while (NbEnfants() > nbGeneres) retirer_element_at_indice(NbEnfants() - 1);
}

// Pointers to parts taken before this call are invalid after it; look the parts up again by name.
void t_DhowRig::ReInitFromParams(bool p_updateMatiereRecurse) {
  // The block places the rig: the frame follows it, so that a rig read back from a
  // stream or DES text stays where it was.
  f_translation = f_pDhowRig->posi;
  f_rotation = f_pDhowRig->angles;
  t_repere_cplx::ReInitFromParams(p_updateMatiereRecurse);
  while (NbEnfants() > 0) retirer_element_at_indice(NbEnfants() - 1);
  // The group is empty at this point. Building without clearing it would leave two parts under
  // each name, and references by name would become ambiguous.
  ConstruireParties();
}

// Order matters: the hull comes first since it carries the mast, bow and Dastor base anchorages,
// each mast precedes its yard frame, and the Dastor's support precedes the Dastor. Two sails give
// 8 direct children, one sail gives 6; the yards sit one level lower, inside their frames.
void t_DhowRig::ConstruireParties() {
  const t_pDhowRig& P = *f_pDhowRig;
  const auto nomPartie = [&](const std::string& p_suffixe) {
    return ConcatenerNomPartie(P.nom, p_suffixe);
  };
  // Each part joins the rig's scene, then places itself on its reference.
  const auto attacher = [&](t_elt3d_complexe& p_parent, std::unique_ptr<t_element3D> p_partie) {
    // The reference is taken before ownership moves to the parent. Placement comes last because
    // the part must be in the scene to resolve its reference; with no scene it is added but not
    // placed.
    t_element3D& partie = *p_partie;
    partie.reassigne_scene(f_scene);
    p_parent.ajouter_element(std::move(p_partie));
    if (f_scene != nullptr) partie.ReInitFromParams(true);
    return &partie;
  };
  // Sideways distance that lets the Dastor's support touch the main mast: half of each section,
  // 0.1 + 0.1 = 0.2 with the defaults, or -0.2 when DastorSide is 1.
  const float sCote = (P.MainMastBottomSection / 2 + P.DastorBaseSection / 2) *
                      (P.DastorSide == 1 ? -1.0f : 1.0f);
  // The bow is x = 0 and aft is negative. The position is given to the mast's near face, so half
  // the section is added to reach its axis: -6.3 - 0.1 = -6.4.
  const float xMainMast = -P.MainMastPositionFromBow - P.MainMastBottomSection / 2;

  // Hull
  auto blocCoque = std::make_unique<t_pCoqueAdv>();
  blocCoque->CreerCoqueDhowParDefaut(P.longueurCoque, P.largeurCoque, P.hauteurCoque,
                                     P.largeurTabArrCoque);
  blocCoque->nom = nomPartie(f_nomElemCoque);
  blocCoque->diago = kDhowTailleAncrage;
  blocCoque->teinte = P.teinte;
  blocCoque->alpha = P.alpha;
  // Raising the hull by its own height makes y = 0 in the anchorages below count from that level;
  // a MainMastStep of 0.5 sinks the mast foot to -0.5.
  blocCoque->posi = {0, P.hauteurCoque, 0};
  ajouterAncrageCoqueDhow(*blocCoque, "MainMastAnc", {xMainMast, -P.MainMastStep, 0});
  ajouterAncrageCoqueDhow(*blocCoque, "DastorBasePosAnc", {xMainMast, 0, sCote});
  ajouterAncrageCoqueDhow(*blocCoque, "BowPos", {0, 0, 0});
  // Clew positions are measured from the stern, so the hull length is subtracted to count from the
  // bow: 0.3 - 18.288 = -17.988.
  ajouterAncrageCoqueDhow(*blocCoque, f_nomAncMainsailClew,
                          {P.MainsailPosEcouteLongitudinale - P.longueurCoque, 0,
                           P.MainsailPosEcouteTransversale});
  // Must use the same test as the second mast and yard at the end of this method, because that
  // mast hangs on SecondMastAnc.
  if (P.nbSail > 1) {
    ajouterAncrageCoqueDhow(
        *blocCoque, "SecondMastAnc",
        {-P.SecondMastPositionFromBow - P.SecondMastBottomSection / 2, -P.SecondMastStep, 0});
    ajouterAncrageCoqueDhow(*blocCoque, f_nomAncSecondSailClew,
                            {P.SecondSailPosEcouteLongitudinale - P.longueurCoque, 0,
                             P.SecondSailPosEcouteTransversale});
    // The second sail's tack is fixed to the hull, measured from the stern like the clews, whereas
    // the main sail's tack is a point at the Dastor's end.
    ajouterAncrageCoqueDhow(*blocCoque, f_nomAncSecondSailTack,
                            {P.SecondSailPosTackLongitudinale - P.longueurCoque, 0,
                             P.SecondSailPosTackTransversale});
  }
  // Copied now because the block is moved away on the next statement, and the later spars need the
  // hull's name.
  const std::string nomCoque = blocCoque->nom;
  attacher(*this, std::make_unique<t_CoqueAdv>(std::move(blocCoque)));

  // A mast on the hull.
  const auto construireMat = [&](const t_mastFarmanDhow& m) {
    auto mat = blocEsparDhow(P, m.mast, nomCoque, m.ancrageMat);
    mat->f_vaCintre = 0;
    mat->f_poCintre = 0.5f;
    ajouterSectionDhow(*mat, m.bottom / 2, m.bottom / 2, 0);
    ajouterSectionDhow(*mat, m.top / 2, m.top / 2, m.length);
    mat->angles = {0, 0, m.rake};
    // The yard hangs clear of the mast's axis by half the mast's top section plus half the yard's
    // largest one: 0.075 + 0.1 = 0.175, at 11.35 along the mast.
    ajouterPointDhow(*mat, "FarmanHeightAnc", {0, m.top / 2 + m.farmanMax / 2, m.farmanHeight});
    attacher(*this, std::make_unique<t_Mat>(std::move(mat)));
  };
  // The frame at the yard's hanging point on the mast, and the yard in it.
  const auto construireFarman = [&](const t_mastFarmanDhow& m) {
    auto blocRepere = std::make_unique<t_pRepere_Mat>();
    blocRepere->nom = nomPartie(m.ref);
    blocRepere->teinte = P.teinte;
    blocRepere->alpha = P.alpha;
    // Refers to the mast by the full name blocEsparDhow gave it, so construireMat has to run first
    // for the same sail.
    blocRepere->f_RefPt1 = nomPartie(m.mast);
    blocRepere->f_RefInternePt1 = "FarmanHeightAnc";
    auto repere = std::make_unique<t_repere_mat>(std::move(blocRepere));
    // The angle is turned into its complement: 0.759 rad gives about 0.812. This is set on the
    // frame, and the yard's own rotation is applied separately inside it.
    repere->f_rotation = {0, m.farmanTwist, float(std::numbers::pi / 2 - double(m.farmanAngle))};
    t_repere_mat& cadre = *repere;
    // The frame is added by hand instead of through attacher, because its placement is left until
    // the yard is inside it.
    cadre.reassigne_scene(f_scene);
    ajouter_element(std::move(repere));

    auto farman = blocEsparDhow(P, m.farman, "", "");
    // The curvature is a ratio, so the bend is divided by the length: 0.55 / 19.81 is about 0.028.
    farman->f_vaCintre = m.farmanBend / diviseurDhow(m.farmanLength);
    farman->f_poCintre = 0.5f;
    ajouterSectionDhow(*farman, m.farmanMin / 2, m.farmanMin / 2, 0);
    ajouterSectionDhow(*farman, m.top / 2, m.top / 2, m.farmanLength / 2);
    ajouterSectionDhow(*farman, m.farmanMin / 2, m.farmanMin / 2, m.farmanLength);
    farman->angles = {0, m.farmanRotation, 0};
    // The lower connection lies farmanPosition along the yard, so that point, not the yard's end,
    // meets the frame: 9.91 of 19.81 hangs it near its middle. The upper connection is the yard's
    // start.
    ajouterPointDhow(*farman, m.baseCon, {0, 0, m.farmanPosition});
    ajouterPointDhow(*farman, m.endCon, {0, 0, 0});
    // Both head points sit half the end section off the axis, on the yard's surface, one at each
    // end.
    ajouterPointDhow(*farman, m.headFwd, {-m.farmanMin / 2, 0, 0});
    ajouterPointDhow(*farman, m.headAft, {-m.farmanMin / 2, 0, m.farmanLength});
    connexionsDhow(*farman, m.baseCon, m.endCon);
    attacher(cadre, std::make_unique<t_Mat>(std::move(farman)));
    // The frame's placement follows its rotation and the mast's anchorage.
    cadre.ReInitFromParams(true);
  };

  const t_mastFarmanDhow principal{
      "MainMast", "MainMastAnc", "MainFarmanRef", f_nomElemMainFarman, "MainFarmanBaseCon",
      "MainFarmanEndCon", f_nomAncMainsailHeadFwd, f_nomAncMainsailHeadAft,
      P.MainMastBottomSection, P.MainMastTopSection, P.MainMastLength, P.MainMastRakeRad,
      P.MainFarmanMaxSection, P.MainFarmanHeight, P.MainFarmanBend, P.MainFarmanUsedLength,
      P.MainFarmanMinSection, P.MainFarmanRotationRad, P.MainFarmanPosition,
      P.MainFarmanTwistRad, P.MainFarmanAngleRad};
  construireMat(principal);

  // Bow support
  const float w = P.DastorBowSupportWidth;
  auto bow = blocEsparDhow(P, "Bow", nomCoque, "BowPos");
  bow->f_vaCintre = 0;
  bow->f_poCintre = 0.5f;
  // The offset equals the half size, which keeps one face at 0 at both heights. With w = 0.1 the
  // foot spans -0.15 to 0 and the top -0.1 to 0, so the taper is all on the other face.
  ajouterSectionDhow(*bow, 0.75f * w, w / 2, 0, {-0.75f * w, 0});
  ajouterSectionDhow(*bow, w / 2, w / 2, 1.5f * P.DastorEndSection, {-w / 2, 0});
  bow->setSquareSections();
  attacher(*this, std::make_unique<t_Mat>(std::move(bow)));

  // Dastor base support
  auto base = blocEsparDhow(P, "DastorBaseSupport", nomCoque, "DastorBasePosAnc");
  base->f_vaCintre = 0;
  base->f_poCintre = 0.5f;
  ajouterSectionDhow(*base, P.MainMastBottomSection / 2, P.MainMastBottomSection / 2, 0);
  ajouterSectionDhow(*base, P.MainMastTopSection / 2, P.MainMastTopSection / 2, P.DastorHeight);
  base->angles = {0, 0, 0};
  // The support's top, at DastorHeight, carries the anchorage the Dastor hangs on.
  ajouterPointDhow(*base, "DastorBaseAnc", {0, 0, P.DastorHeight});
  const std::string nomBase = base->nom;
  attacher(*this, std::make_unique<t_Mat>(std::move(base)));

  // Dastor: from its base support over the bow, beside the bow support.
  const float posMat = diviseurDhow(P.MainMastPositionFromBow);
  // Slope from the top of the support down to the bow: atan(0.45 / 6.3), about 0.071 rad.
  const float F = std::atan(P.DastorHeight / posMat);
  // Dastor section where it passes the bow, interpolated between base and end. The distance is 0.1
  // + 0.75 + 6.3 = 7.15 of 11.58, so 0.2 narrows to about 0.169.
  const float Q = (P.DastorEndSection - P.DastorBaseSection) / diviseurDhow(P.DastorLength) *
                      (P.MainMastBottomSection / 2 + P.DastorTrim + P.MainMastPositionFromBow) +
                  P.DastorBaseSection;
  // Sideways angle that makes the Dastor graze the bow support: half of each width is taken off or
  // added to the support's offset. By default (0.2 - 0.05 - 0.085) / 6.3 gives about 0.010 rad;
  // with DastorBowSide 1 the sum gives about 0.053.
  const float a = P.DastorBowSide == 1 ? std::atan((sCote + w / 2 + Q / 2) / posMat)
                                       : std::atan((sCote - w / 2 - Q / 2) / posMat);
  auto dastor = blocEsparDhow(P, f_nomElemDastor, nomBase, "DastorBaseAnc");
  dastor->f_vaCintre = P.DastorBend / diviseurDhow(P.DastorLength);
  dastor->f_poCintre = 0.55f;
  // As on the bow support, offsets of half the section keep one edge straight at 0, where the
  // connection points lie, and leave the taper to the opposite edge.
  ajouterSectionDhow(*dastor, P.DastorBaseSection / 2, P.DastorBaseSection / 2, 0,
                     {-P.DastorBaseSection / 2, 0});
  ajouterSectionDhow(*dastor, P.DastorEndSection / 2, P.DastorEndSection / 2, P.DastorLength,
                     {-P.DastorEndSection / 2, 0});
  // A quarter turn lays the spar down from its own length axis, and F tips it further to follow
  // the slope to the bow.
  dastor->angles = {0, a, float(-std::numbers::pi / 2 - double(F))};
  ajouterPointDhow(*dastor, "DastorBaseCon", {0, 0, P.DastorTrim});
  // Distance along the slope, not the horizontal one: 6.3 / cos(F) is about 6.316, plus the 0.75
  // of DastorTrim lying behind the base connection, so about 7.066.
  ajouterPointDhow(*dastor, "DastorEndCon",
                   {0, 0, P.MainMastPositionFromBow / std::cos(F) + P.DastorTrim});
  // The tack sits a full end section from the straight edge, hence on the opposite edge at the
  // Dastor's tip.
  ajouterPointDhow(*dastor, f_nomAncMainsailTack, {-P.DastorEndSection, 0, P.DastorLength});
  connexionsDhow(*dastor, "DastorBaseCon", "DastorEndCon");
  attacher(*this, std::make_unique<t_Mat>(std::move(dastor)));

  construireFarman(principal);

  if (P.nbSail > 1) {
    const t_mastFarmanDhow second{
        "SecondMast", "SecondMastAnc", "SecondFarmanRef", f_nomElemSecondFarman,
        "SecondFarmanBaseCon", "SecondFarmanEndCon", f_nomAncSecondSailHeadFwd,
        f_nomAncSecondSailHeadAft, P.SecondMastBottomSection, P.SecondMastTopSection,
        P.SecondMastLength, P.SecondMastRakeRad, P.SecondFarmanMaxSection, P.SecondFarmanHeight,
        P.SecondFarmanBend, P.SecondFarmanUsedLength, P.SecondFarmanMinSection,
        P.SecondFarmanRotationRad, P.SecondFarmanPosition, P.SecondFarmanTwistRad,
        P.SecondFarmanAngleRad};
    construireMat(second);
    construireFarman(second);
  }
}

// ---- Renaming

namespace {

// Searches all levels because the yards are inside frames, not directly under the rig. A match
// does not stop the search, so every part bearing the name is collected.
void chercherPartiesDhow(t_elt3d_complexe& p_groupe, const std::string& p_nom,
                         ElementRefs& p_trouves) {
  for (const auto& enfant : p_groupe.f_elements.Items()) {
    if (!enfant) continue;
    if (enfant->GetIdentificateur() == p_nom) p_trouves.push_back(enfant.get());
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      chercherPartiesDhow(*groupe, p_nom, p_trouves);
  }
}

}  // namespace

void t_DhowRig::FillListDependantChildElems(ElementRefs& p_liste_elems,
                                            const std::string& p_parentNewName,
                                            TStringList& p_liste_elems_NewNames) {
  t_repere_cplx::FillListDependantChildElems(p_liste_elems, p_parentNewName,
                                             p_liste_elems_NewNames);
  // Only these four kinds are proposed; the masts, frames and supports are not. A rig without a
  // second sail finds no SecondFarman and adds nothing for it.
  for (const std::string* suffixe :
       {&f_nomElemCoque, &f_nomElemMainFarman, &f_nomElemDastor, &f_nomElemSecondFarman}) {
    ElementRefs trouves;
    chercherPartiesDhow(*this, ConcatenerNomPartie(f_pDhowRig->nom, *suffixe), trouves);
    for (t_element3D* e : trouves) {
      // Element and new name are added together so that both lists keep the same index. Renaming
      // "Rig" to "Boat" pairs the part Rig_Hull with "Boat_Hull", the name a rebuild under the new
      // name would give.
      p_liste_elems.push_back(e);
      p_liste_elems_NewNames.Add(ConcatenerNomPartie(p_parentNewName, *suffixe));
    }
  }
}

// ---- DES text

void t_DhowRig::Ecrire_DebutDansStringList(TStringList& p_StringList, bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add("{DHOWRIG");
}

void t_DhowRig::Ecrire_ContenuDansStringList(TStringList& p_StringList,
                                             const std::string& p_destPath,
                                             const TStringList* p_ListeGenreNotSaved,
                                             bool p_SaveOnlyVisibleElements,
                                             bool p_includeHiddenMeshes) {
  t_repere_cplx::Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                              p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  EcrireLignesDESBloc(*f_pDhowRig, [&](const std::string& l) { p_StringList.Add(l); });
  // The description line comes after the block's keyword lines and closes what this element adds
  // to its content.
  p_StringList.Add(f_pDhowRig->LigneDescriptionDES());
}

void t_DhowRig::Ecrire_ElementsDansStringList(TStringList& p_StringList,
                                              const std::string& p_destPath,
                                              const TStringList* p_ListeGenreNotSaved,
                                              bool p_SaveOnlyVisibleElements,
                                              bool p_includeHiddenMeshes) {
  // Since the rig locks itself at initialisation, this normally returns at once; the description
  // line is enough to rebuild the parts.
  if (f_locked) return;
  t_repere_cplx::Ecrire_ElementsDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                               p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
}

void t_DhowRig::Ecrire_FinDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) {
  t_repere_cplx::Ecrire_FinDansStringList(p_StringList, p_includeHiddenMeshes);
}
