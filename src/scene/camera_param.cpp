// The camera's parameter block: record stream and DES description.

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/camera.h"
#include "scene/des_valeurs.h"

namespace {

// Carries a camera block to and from its two outside forms, a binary record and one line of DES
// text. One template walks the fields for both loading and saving, so the two directions of the
// record cannot drift apart. The text has no such shared walk: the parser takes its values from
// the front of the line by position alone and the writer lists them separately, so the two lists
// must change together. The record and the text do not use the same field order.
constexpr float kLargeurChampOrthoDefaut = 10;
constexpr float kRatioNonDefini = -1;

t_vect3 LireVect3(std::string& p_ligne) {
  t_vect3 v;
  for (float& c : v) c = PrendreReelDES(p_ligne, 0);
  return v;
}

// The upper-cased form is the one stored and written back, so a name typed as "mat1" comes out as
// "MAT1" after a round trip.
std::string LireNom(std::string& p_ligne) { return UpperCase(LireJetonParentheses(p_ligne)); }

}  // namespace

namespace {

// The fields after the base block, in stream order.
template <class Flux, class Bloc>
void parcourirCamera(Flux& f, Bloc& m) {
  // The order of these calls is the record layout: moving, adding or dropping one shifts every
  // later field of records already saved.
  f.V3(m.f_ptOeil);
  f.L(m.f_RefPtOeil);
  f.L(m.f_RefInternePtOeil);
  f.V3(m.f_ptViseeOuDir);
  f.L(m.f_RefPtVisee);
  f.L(m.f_RefInternePtVisee);
  f.V3(m.f_vectHaut);
  f.R(m.f_angleVision);
  f.R(m.f_largeurChampOrtho);
  f.R(m.f_ratioLargeurHauteurImage);
  f.L(m.f_ratioLargeurHauteurImageStr);
  f.L(m.f_PositionnementPt1RefPt);
  f.L(m.f_PositionnementPt1RefInterne);
  f.L(m.f_PositionnementPt2RefPt);
  f.L(m.f_PositionnementPt2RefInterne);
  f.B(m.f_DirectionInsteadOfTarget);
  f.B(m.f_AutoUpdateFrom3DViewpointParams);
}

}  // namespace

t_pCamera::t_pCamera(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // Reading waits for the constructor body because the default member initialisers run after the
  // base constructor and would overwrite fields loaded any earlier.
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pCamera::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCamera(f, *this); }

// Here the block is deduced as const, so saving cannot alter its fields.
void t_pCamera::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirCamera(f, *this); }

void t_pCamera::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  f_ptOeil = LireVect3(p_ligne);
  f_RefPtOeil = LireNom(p_ligne);
  f_RefInternePtOeil = LireNom(p_ligne);
  f_ptViseeOuDir = LireVect3(p_ligne);
  f_RefPtVisee = LireNom(p_ligne);
  f_RefInternePtVisee = LireNom(p_ligne);
  f_vectHaut = LireVect3(p_ligne);
  // A missing angle becomes 0, not the 50 degrees of a freshly built block; a written 50 is stored
  // as about 0.8727.
  f_angleVision = DegresEnRadiansDES(PrendreReelDES(p_ligne, 0));
  f_DirectionInsteadOfTarget = LireBoolApresEgal(p_ligne, false, false);
  f_largeurChampOrtho = PrendreReelDES(p_ligne, kLargeurChampOrthoDefaut);
  f_AutoUpdateFrom3DViewpointParams = LireBoolApresEgal(p_ligne, false, false);
  f_PositionnementPt1RefPt = LireNom(p_ligne);
  f_PositionnementPt1RefInterne = LireNom(p_ligne);
  f_PositionnementPt2RefPt = LireNom(p_ligne);
  f_PositionnementPt2RefInterne = LireNom(p_ligne);
  f_ratioLargeurHauteurImage = PrendreReelDES(p_ligne, kRatioNonDefini);
  // Read without LireNom, so this text keeps its case.
  f_ratioLargeurHauteurImageStr = LireJetonParentheses(p_ligne);
}

std::string t_pCamera::LigneDescriptionDES() const {
  auto reel = [](float v) { return ReelToStrPoint(v); };
  // An empty name still takes its own entry, because a value is known only by its rank in the
  // list.
  return "description=(" +
         JoindreDES({reel(f_ptOeil[0]),
                     reel(f_ptOeil[1]),
                     reel(f_ptOeil[2]),
                     f_RefPtOeil,
                     f_RefInternePtOeil,
                     reel(f_ptViseeOuDir[0]),
                     reel(f_ptViseeOuDir[1]),
                     reel(f_ptViseeOuDir[2]),
                     f_RefPtVisee,
                     f_RefInternePtVisee,
                     reel(f_vectHaut[0]),
                     reel(f_vectHaut[1]),
                     reel(f_vectHaut[2]),
                     reel(RadiansEnDegresDES(f_angleVision)),
                     BoolToStr01(f_DirectionInsteadOfTarget),
                     reel(f_largeurChampOrtho),
                     BoolToStr01(f_AutoUpdateFrom3DViewpointParams),
                     f_PositionnementPt1RefPt,
                     f_PositionnementPt1RefInterne,
                     f_PositionnementPt2RefPt,
                     f_PositionnementPt2RefInterne,
                     reel(f_ratioLargeurHauteurImage),
                     f_ratioLargeurHauteurImageStr},
                    ",") +
         ")";
}
