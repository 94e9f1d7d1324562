// The content block of a zone record: slide scripts, mesh-control seam, laying settings,
// cutting script and its seams, outline modifications, Orvane pairs, fibre curves and
// scripts, internal patches, and the stored panel settings merged into the lists that
// adding the seams rebuilt.

#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/panels/zone_flux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_coutureOrvane.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// How one seam kind of the content block is read.
struct t_lectureCoutureContenu {
  const char* description;
  bool contourNonFlatZone;
  // Handed to the loaders unchanged. The settings in this unit use 0 or 150, and for shape curves
  // the value depends on the plan type of the zone.
  int32_t precisionPolygone;
  bool ancrageContourEtendu;
};

// Both loaders take the same arguments, so the seam kind decides only which one builds the object.
// The caller owns the result and hands it to the zone. The loader receives the zone itself, so
// what the zone holds at that moment is visible to it, which is why the callers care about the
// order of their steps.
std::unique_ptr<t_couture> LireCoutureContenuZone(t_arbre_zones& p_zone, TStream& p_stream,
                                                  const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                                  int32_t p_type, const t_lectureCoutureContenu& p_args,
                                                  bool p_useCornerIds) {
  int32_t erreur = 0;
  // Only 1 selects the geometric seam. Any other stored value falls through to the general loader,
  // as does the 0 that callers pass when the stream layout has no kind item.
  if (p_type == 1)
    return t_couture_Geo::loadCouturefromStream(&p_zone, p_stream, p_version, p_reelType, p_args.contourNonFlatZone,
                                                erreur, p_args.ancrageContourEtendu, p_args.precisionPolygone,
                                                p_useCornerIds, true, p_args.description);
  return couture_ops::loadCouturefromStream(&p_zone, p_stream, p_version, p_reelType, p_args.contourNonFlatZone, erreur,
                                            p_args.ancrageContourEtendu, p_args.precisionPolygone, p_useCornerIds, true,
                                            p_args.description);
}

constexpr t_lectureCoutureContenu kLectureMailleur{"Mesh control curve", true, 0, false};
constexpr t_lectureCoutureContenu kLectureCouture{"Seam", false, 0, false};
constexpr t_lectureCoutureContenu kLecturePatchInterne{"Internal patch curve", false, 150, false};

// The smallest seam record: its version item and its curve kind.
constexpr int64_t kOctetsMinCoutureFlux = 8;
// Sub-patches of one internal-patch seam; a larger stored count is a damaged stream.
constexpr int32_t kMaxSousPatchsFlux = 10000;

// This is the inverse of the choice made in LireCoutureContenuZone: the number returned here must
// select the loader that understands the record written for the same object.
int32_t TypeCoutureFlux(const t_couture& p_couture) {
  return dynamic_cast<const t_couture_Geo*>(&p_couture) ? 1 : 0;
}

// The kind goes in front of the record because the reader has to pick a loader before it consumes
// any byte of the seam. The mesher seam and the Orvane pairs are written without this item, so
// they must not go through here.
void EcrireCoutureTypeeFlux(TStream& p_stream, t_couture& p_couture, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType, const t_liste_vect3* p_refs, const TStringList* p_refIds) {
  WriteIntegerToStream(p_stream, TypeCoutureFlux(p_couture));
  couture_ops::ecrire_sur_stream(p_couture, p_stream, p_version, p_reelType, p_refs, p_refIds);
}

// A counted list: the count, refused when the bytes left cannot hold that many items of
// p_octetsMin bytes, then each item read by p_lire(i).
template <class Lire>
void LireCompte(TStream& p_stream, int64_t p_octetsMin, Lire p_lire) {
  // The check comes before the loop so that a wrong count is caught before any item is built. With
  // a minimum of 8 bytes, for example, a count of 100 needs at least 800 bytes left. Each p_lire
  // call must consume its whole item even when it drops the value, or the next item would start at
  // the wrong place.
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, p_octetsMin);
  for (int32_t i = 0; i < n; ++i) p_lire(i);
}

}  // namespace

// The items have no tags, so the order of the reads is the format and must stay in step with
// EcrireContenuZoneToStream. Each version test decides whether an item is present: a read that is
// skipped or added by mistake shifts everything after it. Seams are added to the zone as they are
// read, and the stored panel settings come last because they are matched by position with the
// records those additions create.
void zone_flux::LireContenuZoneFromStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType, bool p_optimisation_NoYarnScriptCalculation,
                                          bool p_useSeamCornerIdsFromFile) {
  // C1, C2: slide scripts.
  p_zone.f_donneesCoutures.f_scriptSlidesHead.reset();
  p_zone.f_donneesCoutures.f_scriptSlidesLuff.reset();
  p_zone.f_donneesCoutures.f_scriptSlidesFoot.reset();
  p_zone.f_donneesCoutures.f_scriptSlidesLeech.reset();
  p_zone.f_donneesCoutures.f_scriptSlidesActifs =
      VersionPosterieureA("21062006", p_version) ? ReadBooleanFromStream(p_stream) : false;
  // There are three layouts. The oldest has neither flag nor scripts. The middle one has the flag
  // and always the scripts, even when the flag is false. The newest has the scripts only when the
  // flag is true. Testing the flag alone would leave the scripts of an inactive middle-layout zone
  // unread and misplace all later reads.
  if (VersionPosterieureA("21062006", p_version) &&
      (!VersionPosterieureA("22012013", p_version) || p_zone.f_donneesCoutures.f_scriptSlidesActifs)) {
    p_zone.f_donneesCoutures.f_scriptSlidesHead = T_ScriptSlides::LoadFromStream(p_stream, p_version, p_reelType);
    p_zone.f_donneesCoutures.f_scriptSlidesLuff = T_ScriptSlides::LoadFromStream(p_stream, p_version, p_reelType);
    p_zone.f_donneesCoutures.f_scriptSlidesFoot = T_ScriptSlides::LoadFromStream(p_stream, p_version, p_reelType);
    // The leech script joined the block later than the other three, so it has its own version test
    // inside the block.
    if (VersionPosterieureA("17012016", p_version))
      p_zone.f_donneesCoutures.f_scriptSlidesLeech = T_ScriptSlides::LoadFromStream(p_stream, p_version, p_reelType);
  }
  // Whatever the stream held, all four pointers refer to an object from here on; a script that was
  // not stored becomes an empty one.
  for (auto* script : {&p_zone.f_donneesCoutures.f_scriptSlidesHead, &p_zone.f_donneesCoutures.f_scriptSlidesLuff,
                       &p_zone.f_donneesCoutures.f_scriptSlidesFoot, &p_zone.f_donneesCoutures.f_scriptSlidesLeech})
    if (!*script) *script = std::make_unique<T_ScriptSlides>();

  // The oldest layout has just a seam list after the slide part. Its seams carry no kind item,
  // hence the fixed 0, and the function ends here without touching the mesher seam, the laying
  // settings or the fibre data.
  if (!VersionPosterieureA("29122002", p_version)) {
    // C3': the old seam list.
    LireCompte(p_stream, kOctetsMinCoutureFlux, [&](int32_t) {
      p_zone.ajouter_couture(LireCoutureContenuZone(p_zone, p_stream, p_version, p_reelType, 0, kLectureCouture,
                                                    p_useSeamCornerIdsFromFile));
    });
    // Slides are rebuilt once the seams are in place. The early return needs its own call because
    // it bypasses the one at the end of the function.
    if (p_zone.f_donneesCoutures.f_scriptSlidesActifs) zone_coutures::Script_reconstruire_Slides(p_zone);
    return;
  }

  // C3 to C9.
  zone_delimitation::Set_couture_mailleur(p_zone, nullptr);
  // The argument is evaluated before the call, so the loader runs while the zone has no mesher
  // seam, the old one having been cleared just above. No kind item precedes this record, so it is
  // read as kind 0.
  zone_delimitation::Set_couture_mailleur(p_zone, LireCoutureContenuZone(p_zone, p_stream, p_version, p_reelType, 0,
                                                                     kLectureMailleur, p_useSeamCornerIdsFromFile));
  p_zone.f_reglages.f_angle_decalage_generatrice = ReadReelFromStream(p_stream, p_reelType);
  if (VersionPosterieureA("24032003", p_version)) {
    const int32_t methode = ReadIntegerFromStream(p_stream);
    // The integer is range-checked before it becomes an enum value. Anything outside
    // MAILLAGE_ORTHOGONAL to MAILLAGE_COUTURE_PLUS becomes MAILLAGE_ORTHOGONAL, and the item has
    // been consumed either way.
    p_zone.f_reglages.f_methodeMailleur = methode >= MAILLAGE_ORTHOGONAL && methode <= MAILLAGE_COUTURE_PLUS
                                              ? t_methode_maillage(methode)
                                              : MAILLAGE_ORTHOGONAL;
  } else {
    p_zone.f_reglages.f_methodeMailleur = MAILLAGE_ORTHOGONAL;
  }
  p_zone.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose =
      VersionPosterieureA("18032003", p_version) ? ReadIntegerFromStream(p_stream) : 0;
  p_zone.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 0;
  p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = t_vect2{};
  if (VersionPosterieureA("06052012", p_version))
    ReadVect2FromStream(p_stream, p_reelType,
                        p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose);
  // The index is not part of the stream. It goes back to -1 so that an index belonging to the
  // previous reference point is not kept beside the one just read; the second point below is
  // treated the same way.
  p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
  p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = t_vect2{};
  if (VersionPosterieureA("29122016", p_version))
    ReadVect2FromStream(p_stream, p_reelType,
                        p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2);
  p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = -1;
  // The list stays empty when the layout has no identifiers. When present, they are consumed
  // whether or not the cutting script needs them: only the rebuild from the script uses them,
  // since seams read from the stream come from their own records.
  TStringList identifiants;
  if (VersionPosterieureA("02052024", p_version)) {
    LireCompte(p_stream, 256, [&](int32_t) { identifiants.Add(ReadShortStringAsStringFromStream(p_stream)); });
  }

  // C10, C11: the cutting script, and the seams when it has no block.
  p_zone.f_donneesCoutures.f_scriptDecoupe.reset();
  p_zone.f_donneesCoutures.f_scriptDecoupe = T_ScriptDecoupe::LoadFromStream(p_stream, p_version, p_reelType);
  // The script just read decides what follows in the stream. With at least one block the seams are
  // rebuilt from it and no seam list is stored; with none, a counted seam list comes next.
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0) {
    zone_coutures::Script_reconstruire_selon_script(p_zone, false, &identifiants);
  } else {
    LireCompte(p_stream, kOctetsMinCoutureFlux, [&](int32_t) {
      // Earlier layouts of this list have no kind item, and reading one there would eat the start
      // of the seam record.
      const int32_t type = VersionPosterieureA("03022003", p_version) ? ReadIntegerFromStream(p_stream) : 0;
      p_zone.ajouter_couture(LireCoutureContenuZone(p_zone, p_stream, p_version, p_reelType, type, kLectureCouture,
                                                    p_useSeamCornerIdsFromFile));
    });
  }

  // C12, C13.
  if (VersionPosterieureA("07012003", p_version)) {
    // The stored list replaces the current one, so it is emptied first. For a layout without this
    // list the zone keeps what it had, flags included.
    p_zone.f_donneesContour.f_coutures_modifs_contour->vider();
    LireCompte(p_stream, 4, [&](int32_t) {
      p_zone.f_donneesContour.f_coutures_modifs_contour->ajouter(
          t_modifContour::loadfromStream(p_zone.f_parent, p_stream, p_version, p_reelType));
    });
    // Both flags drop with the old list, so that results worked out from the previous
    // modifications no longer count as valid.
    p_zone.f_donneesContour.f_ListeNoeudPourModifContour_ok = false;
    p_zone.f_donneesContour.f_Polygone_Contour_modifie_ok = false;
  }
  if (VersionPosterieureA("23022003", p_version)) {
    // Removal goes from the last pair down, so no index shifts under the loop, and the count is
    // asked again on each pass.
    while (zone_coutures::NbCouturesOrvane(p_zone) > 0)
      zone_coutures::retirer_coutureOrvane(p_zone, zone_coutures::NbCouturesOrvane(p_zone) - 1);
    // An item is a pair of seams, so its smallest size is twice that of one seam: 16 bytes.
    LireCompte(p_stream, 2 * kOctetsMinCoutureFlux, [&](int32_t) {
      zone_coutures::ajouter_coutureOrvane(
          p_zone, t_coutureOrvane::loadfromStream(&p_zone, p_stream, p_version, p_reelType, false));
    });
  }

  // C14: fibre-layout curves, then the fibre scripts.
  if (VersionPosterieureA("16052004", p_version)) {
    const bool planPatchs = zone_delimitation::Type_Plan(p_zone) == 2;
    // Plan type 2 gives precision 0 without the extended outline anchoring; every other type gives
    // 150 with it. The two settings switch together.
    const t_lectureCoutureContenu lectureCourbe{"Shape curve", false, planPatchs ? 0 : 150, !planPatchs};
    LireCompte(p_stream, kOctetsMinCoutureFlux, [&](int32_t) {
      const int32_t type = VersionPosterieureA("08122005", p_version) ? ReadIntegerFromStream(p_stream) : 0;
      p_zone.ajouter_courbeStringSail(LireCoutureContenuZone(p_zone, p_stream, p_version, p_reelType, type,
                                                             lectureCourbe, p_useSeamCornerIdsFromFile));
    });
    // The adjustments wait until the whole list is read, so they see every curve, and they run
    // before the fibre rebuild below, which then starts from adjusted curves.
    zone_coutures::AjusterShapeCurvesControlPointsWithVariables(p_zone, true, p_zone.contour());
    zone_coutures::AjusterShapeCurvesAvecLienCourbes(p_zone, true, p_zone.contour(), false);
    // The scripts are read even when the caller asks for no yarn calculation. That option skips
    // only the rebuild, so the stream position is the same in both cases.
    p_zone.f_donneesFibres.f_ListeScriptStringSail->Lire_Stream(p_stream, p_version, p_reelType);
    if (p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() > 0 && !p_optimisation_NoYarnScriptCalculation)
      zone_fibres::Reconstruire_StringSail(p_zone, false);
  }

  // C15, C16: internal patches and their sub-patch counts.
  if (VersionPosterieureA("18032003", p_version)) {
    bool avertir = false;
    // Here the kind item is present in every layout that has the list, so the smallest item is 4 +
    // 8 = 12 bytes.
    LireCompte(p_stream, 4 + kOctetsMinCoutureFlux, [&](int32_t) {
      const int32_t type = ReadIntegerFromStream(p_stream);
      auto couture = LireCoutureContenuZone(p_zone, p_stream, p_version, p_reelType, type, kLecturePatchInterne,
                                            p_useSeamCornerIdsFromFile);
      // The test must precede the move below, which empties the pointer. It catches a seam with a
      // non-zero patch type in a layout too old to store sub-patch counts. The seam is still
      // added, and the message is shown once after the loop rather than once per seam.
      if (!VersionPosterieureA("26062003", p_version) && couture->f_type_couture_patch_interne != 0) avertir = true;
      p_zone.ajouter_couture_patchInterne(std::move(couture));
    });
    if (avertir) HoteLogiciel().Informer("This sail is damaged and must not be used any more.");
  }
  if (VersionPosterieureA("26062003", p_version)) {
    // This must follow the seam list, because the entries being filled are those that exist once
    // the seams are added. With 2 entries and 3 stored values, the third value is read and
    // dropped.
    LireCompte(p_stream, 4, [&](int32_t i) {
      const int32_t valeur = ReadIntegerAtMostFromStream(p_stream, kMaxSousPatchsFlux);
      // Values beyond the internal-patch seams have no entry to go to.
      if (i < p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->Count())
        p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(i, valeur);
    });
  }

  // C17.
  if (VersionPosterieureA("17032003", p_version)) {
    // Both lists are temporary: the merge copies values out of them into the zone's own records,
    // and they are freed at the end of this block.
    auto panneaux = t_listeInfoPanneau::LoadFromStream(p_stream, p_version, p_reelType);
    auto patchs = t_listeInfoPanneau::LoadFromStream(p_stream, p_version, p_reelType);
    zone_flux::FusionnerInfosPanneauxLues(p_zone, *panneaux, *patchs);
  }

  if (p_zone.f_donneesCoutures.f_scriptSlidesActifs) zone_coutures::Script_reconstruire_Slides(p_zone);
}

// Records are matched by position only, so the zone's lists must already be rebuilt. Stored
// records beyond the end of the zone's panel list are ignored, and panels beyond the end of the
// stored list keep the settings they have.
void zone_flux::FusionnerInfosPanneauxLues(t_arbre_zones& p_zone, const t_listeInfoPanneau& p_panneaux,
                                           const t_listeInfoPanneau& p_patchs) {
  const bool scriptAvecBlocs =
      p_zone.f_donneesCoutures.f_scriptDecoupe && p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0;
  // Equal counts are the condition for trusting that position i means the same panel on both
  // sides. With 5 rebuilt panels and 4 stored, the first 4 take only the fabric group and the
  // fifth is left alone.
  const bool memeNombre = p_panneaux.Count() == p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count();
  for (int32_t i = 0; i < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count() && i < p_panneaux.Count(); ++i) {
    t_infoPanneau& info = *p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(i);
    const t_infoPanneau& lue = *p_panneaux.get_InfoPanneau(i);
    // The comparison needs the group that the rebuild gave, so it must come before the next line
    // overwrites it; after that the two would always be equal. The flag is true only when a
    // cutting script with blocks produced the same group as the stored one.
    info.f_GroupeTissuFromScript = scriptAvecBlocs && info.f_GroupeTissu == lue.f_GroupeTissu;
    info.f_GroupeTissu = lue.f_GroupeTissu;
    // With script blocks, these settings keep the values from the rebuild, and only the fabric
    // group comes from the stream.
    if (memeNombre && !scriptAvecBlocs) {
      info.f_positionDroitFil = lue.f_positionDroitFil;
      info.f_directionDroitFil = lue.f_directionDroitFil;
      info.f_offsetAngleDroitFil = lue.f_offsetAngleDroitFil;
      info.f_FlipPanel = lue.f_FlipPanel;
      info.f_RotatePanel = lue.f_RotatePanel;
      info.f_ThreadPatch = lue.f_ThreadPatch;
      info.f_QtyPanel = lue.f_QtyPanel;
    }
  }

  // Sub-patch 0 of each internal-patch seam got its record when the seam was added.
  std::vector<std::unique_ptr<t_infoPanneau>>& infosPatchs =
      p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->Items();
  // k is the position in the flat list over all seams, while m restarts at each seam. With
  // sub-patch counts 2, 1 and 3, the seams take positions 0-1, 2 and 3-5. The list starts with 3
  // records, and new ones are inserted at 1, 4 and 5, giving 6.
  int32_t k = 0;
  for (int32_t j = 0; j < p_zone.NbPatchesInternes(); ++j) {
    // A seam without a stored count is taken as having one sub-patch, which is the record it
    // already owns.
    const int32_t c = j < p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->Count()
                          ? p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(j)
                          : 1;
    for (int32_t m = 0; m < c; ++m, ++k) {
      if (m > 0) {
        // The position is capped at the list size because an iterator past the end would be
        // invalid; at the cap, the insertion is an append.
        const size_t position = std::min(size_t(k), infosPatchs.size());
        infosPatchs.insert(infosPatchs.begin() + std::ptrdiff_t(position), std::make_unique<t_infoPanneau>());
      }
      // When the stored list is shorter, the remaining records, inserted ones included, keep their
      // current values.
      if (k < p_patchs.Count() && k < int32_t(infosPatchs.size())) {
        t_infoPanneau& info = *infosPatchs[size_t(k)];
        const t_infoPanneau& lue = *p_patchs.get_InfoPanneau(k);
        info.f_GroupeTissu = lue.f_GroupeTissu;
        info.f_FlipPanel = lue.f_FlipPanel;
        info.f_RotatePanel = lue.f_RotatePanel;
        info.f_QtyPanel = lue.f_QtyPanel;
      }
    }
  }
}

// The sequence must mirror LireContenuZoneFromStream item by item. Only the more recent version
// tests are repeated here; items the reader guards with older ones are written unconditionally, so
// p_version must be a version that passes those tests. The zone is not const because a missing
// mesher seam may be created on the way.
void zone_flux::EcrireContenuZoneToStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType, bool p_allManual, const t_liste_vect3* p_refs,
                                          const TStringList* p_refIds) {
  // A fully manual record declares its slide scripts inactive, whatever the zone holds, so the
  // reader will not rebuild slides from them.
  const bool actifs = p_zone.f_donneesCoutures.f_scriptSlidesActifs && !p_allManual;
  WriteBooleanToStream(p_stream, actifs);
  // Same rule as in the reader: the older layout always has the scripts, the newer one only when
  // the flag is true. An empty script fills the place of a missing one, because the reader expects
  // a fixed number of them.
  if (!VersionPosterieureA("22012013", p_version) || actifs) {
    T_ScriptSlides vide;
    for (const T_ScriptSlides* script :
         {p_zone.f_donneesCoutures.f_scriptSlidesHead.get(), p_zone.f_donneesCoutures.f_scriptSlidesLuff.get(),
          p_zone.f_donneesCoutures.f_scriptSlidesFoot.get()})
      (script ? *script : vide).ecrire_sur_stream(p_stream, p_version, p_reelType);
    if (VersionPosterieureA("17012016", p_version))
      (p_zone.f_donneesCoutures.f_scriptSlidesLeech ? *p_zone.f_donneesCoutures.f_scriptSlidesLeech : vide)
          .ecrire_sur_stream(p_stream, p_version, p_reelType);
  }

  // A zone never rebuilt has no mesher seam yet: it gets the default one its rebuild would
  // give, so that what is read back is what the zone holds. Without an outline to lay it
  // on there is nothing the reader could take.
  if (!p_zone.f_couture_mailleur && p_zone.f_donneesContour.f_contour_zone)
    zone_delimitation::creerCoutureMailleurDefaut(p_zone);
  // By now the slide part is already in the stream, so this exception leaves an incomplete record
  // behind.
  if (!p_zone.f_couture_mailleur) throw EWriteError("Zone " + p_zone.f_identificateurZone + " without a mesher seam");
  couture_ops::ecrire_sur_stream(*p_zone.f_couture_mailleur, p_stream, p_version, p_reelType, p_refs, p_refIds);
  WriteReelToStream(p_stream, p_reelType, p_zone.f_reglages.f_angle_decalage_generatrice);
  WriteIntegerToStream(p_stream, int32_t(p_zone.f_reglages.f_methodeMailleur));
  WriteIntegerToStream(p_stream, zone_delimitation::TypeDelimitationPanneau(p_zone));
  if (VersionPosterieureA("06052012", p_version))
    WriteVect2ToStream(p_stream, p_reelType,
                       p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose);
  if (VersionPosterieureA("29122016", p_version))
    WriteVect2ToStream(p_stream, p_reelType,
                       p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2);
  if (VersionPosterieureA("02052024", p_version)) {
    // Identifiers are written in seam order and whatever the state of the cutting script, since
    // the reader always consumes them before it knows whether the script has blocks.
    WriteIntegerToStream(p_stream, p_zone.NbCoutures());
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
      WriteStringAsShortStringToStream(p_stream, p_zone.get_couture(i)->f_CurveID);
  }

  p_zone.f_donneesCoutures.f_scriptDecoupe->ecrire_sur_stream(p_stream, p_version, p_reelType, p_allManual);
  // The reader looks for a seam list exactly when the script it has just read has no block. This
  // condition must therefore agree with what the script writes for p_allManual on the line before.
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0 || p_allManual) {
    // Seams that the fibre scripts lay are laid again from them.
    const bool depuisFibres = p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() > 0 &&
                              !p_zone.f_donneesFibres.f_ListeScriptStringSail->CustomMode();
    // The count is written even when it is 0, because the reader expects one here. With 12 seams
    // and fibre scripts outside custom mode, 0 is written and no seam follows.
    const int32_t n = depuisFibres ? 0 : p_zone.NbCoutures();
    WriteIntegerToStream(p_stream, n);
    for (int32_t i = 0; i < n; ++i)
      EcrireCoutureTypeeFlux(p_stream, *p_zone.get_couture(i), p_version, p_reelType, p_refs, p_refIds);
  }

  WriteIntegerToStream(p_stream, p_zone.f_donneesContour.f_coutures_modifs_contour->Count());
  for (int32_t i = 0; i < p_zone.f_donneesContour.f_coutures_modifs_contour->Count(); ++i)
    p_zone.f_donneesContour.f_coutures_modifs_contour->get_element(i)->ecrire_sur_stream(p_stream, p_version,
                                                                                         p_reelType);
  WriteIntegerToStream(p_stream, zone_coutures::NbCouturesOrvane(p_zone));
  for (int32_t i = 0; i < zone_coutures::NbCouturesOrvane(p_zone); ++i)
    zone_coutures::get_coutureOrvane(p_zone, i)->ecrire_sur_stream(p_stream, p_version, p_reelType);

  // Curves come before the fibre scripts, because the reader adjusts the curves and then rebuilds
  // the fibres from both.
  WriteIntegerToStream(p_stream, p_zone.NbCourbeStringSail());
  for (int32_t i = 0; i < p_zone.NbCourbeStringSail(); ++i)
    EcrireCoutureTypeeFlux(p_stream, *p_zone.get_courbeStringSail(i), p_version, p_reelType, p_refs, p_refIds);
  p_zone.f_donneesFibres.f_ListeScriptStringSail->ecrire_sur_stream(p_stream, p_version, p_reelType);

  WriteIntegerToStream(p_stream, p_zone.NbPatchesInternes());
  for (int32_t i = 0; i < p_zone.NbPatchesInternes(); ++i)
    EcrireCoutureTypeeFlux(p_stream, *p_zone.get_PatchInterne(i), p_version, p_reelType, p_refs, p_refIds);
  // The counts follow the patch seams because the reader can store them only once those seams have
  // created their entries.
  WriteIntegerToStream(p_stream, p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->Count());
  for (int32_t i = 0; i < p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->Count(); ++i)
    WriteIntegerToStream(p_stream, p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(i));

  // Panels first, patches second: the reader loads two lists of the same type one after the other,
  // so only their order tells them apart.
  p_zone.f_donneesPanneaux.f_liste_infosPanneaux->EcrireSurStream(p_stream, p_version, p_reelType);
  p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->EcrireSurStream(p_stream, p_version, p_reelType);
}
