// The flat-panel block of the design stream. Every real is a 10-byte real and every text
// a 256-byte short string, whatever the stream's real width.

#include <utility>

#include "foundation/stream_primitives.h"
#include "sail/flat/image_base.h"

namespace {

// These marks decide which optional fields a stream of a given version holds. Writer and reader
// must test the same mark for the same fields: nothing in the block tags a value, so one field too
// many or too few shifts every read after it.
const char* const kDateCompteursSym = "23022017";
const char* const kDateDoubleRecou2 = "29012017";
// The end take-up values came with an earlier format than the start values.
const char* const kDateTakeUpFin = "30072017";
// The text order of the marks is not their age order: this one begins with 0 and the end-value
// mark with 3, yet the end values belong to the earlier format. Compare them through
// VersionPosterieureA, not as strings.
const char* const kDateTakeUpDebut = "02082017";
const char* const kDateTakeUpRecouIni = "14032019";

// Widening a float to a 10-byte real loses nothing, so a finite value written here and narrowed
// again by lireReel comes back unchanged.
void ecrireReel(TStream& s, float v) { WriteExtendedToStream(s, v); }
float lireReel(TStream& s) { return float(ReadExtendedFromStream(s)); }

}  // namespace

// The order of the statements is the file format. LireLaizeFromStream repeats it field by field,
// so a new field needs a matching read at the same place, plus a version test in both methods if
// older streams lack it. p_reelType only reaches the list of texts at the end, since the reals
// written here have a fixed width.
void t_ImageBase::ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  // One test governs two fields that lie far apart, f_nplaceeSym here and f_quantiteSymAPlacer
  // further down. A version that fails it gets neither, and both values are lost from that stream.
  const bool avecSym = VersionPosterieureA(kDateCompteursSym, p_version);
  WriteBooleanToStream(p_stream, f_placee);
  WriteIntegerToStream(p_stream, f_nplacee);
  if (avecSym) WriteIntegerToStream(p_stream, f_nplaceeSym);
  WriteIntegerToStream(p_stream, f_ftype);
  WriteBooleanToStream(p_stream, f_aff_num);
  WriteBooleanToStream(p_stream, f_aff_pts);
  f_ind_pt_select.Ecrire_sur_stream(p_stream);
  const t_indice_points_coutures& c = f_points_coutures;
  // The six indices go out lower seam first, then upper, and the two middle points last. The
  // reader lists their addresses in this same order.
  for (int32_t v : {c.point1_bas, c.point2_bas, c.point1_haut, c.point2_haut, c.pointmid_bas,
                    c.pointmid_haut})
    WriteIntegerToStream(p_stream, v);
  ecrireReel(p_stream, f_origine_RepVoile[0]);
  ecrireReel(p_stream, f_origine_RepVoile[1]);
  ecrireReel(p_stream, f_angle_RepVoile);
  WriteStringAsShortStringToStream(p_stream, f_identificateur);
  WriteStringAsShortStringToStream(p_stream, f_alias);
  WriteIntegerToStream(p_stream, f_numero);
  for (int32_t v : {f_idDroitFil1, f_idDroitFil2, f_idDroitFil3, f_idDroitFil4})
    WriteIntegerToStream(p_stream, v);
  ecrireReel(p_stream, f_OffsetAngleDroitFil);
  WriteStringAsShortStringToStream(p_stream, f_prefixe);
  WriteStringAsShortStringToStream(p_stream, f_suffixe);
  WriteStringAsShortStringToStream(p_stream, f_racine);
  WriteIntegerToStream(p_stream, f_quantiteAPlacer);
  if (avecSym) WriteIntegerToStream(p_stream, f_quantiteSymAPlacer);
  WriteStringAsShortStringToStream(p_stream, f_matiere);
  WriteStringAsShortStringToStream(p_stream, f_LargeurTissu);
  WriteStringAsShortStringToStream(p_stream, f_marquage.texte);
  ecrireReel(p_stream, f_marquage.posiTexte[0]);
  ecrireReel(p_stream, f_marquage.posiTexte[1]);
  ecrireReel(p_stream, f_marquage.widthTexte);
  ecrireReel(p_stream, f_marquage.textrot);
  ecrireReel(p_stream, f_marquage.car_rota);
  WriteIntegerToStream(p_stream, f_indicePosMarquage);
  WriteIntegerToStream(p_stream, f_indiceDirMarquage);
  WriteBooleanToStream(p_stream, f_MarquageOk);
  WriteIntegerToStream(p_stream, f_indicePosMarquage2);
  WriteIntegerToStream(p_stream, f_indiceDirMarquage2);
  WriteBooleanToStream(p_stream, f_Marquage2Ok);
  WriteBooleanToStream(p_stream, f_IsPatch);
  WriteBooleanToStream(p_stream, f_PanneauZoneRefendue);
  ecrireReel(p_stream, f_DoubleRecouLongueur);
  ecrireReel(p_stream, f_DoubleRecouLargeur);
  if (VersionPosterieureA(kDateDoubleRecou2, p_version)) {
    ecrireReel(p_stream, f_DoubleRecou2Longueur);
    ecrireReel(p_stream, f_DoubleRecou2Largeur);
  }
  // The start values precede the end values in the stream although their format is the later one.
  // The two tests are independent: a version that has the end values but not yet the start values
  // gets four reals here, not eight, and they are the end ones.
  if (VersionPosterieureA(kDateTakeUpDebut, p_version))
    for (float v : {f_TakeUpValue_Bas_StartPt, f_TakeUpDistance_Bas_StartPt,
                    f_TakeUpValue_Haut_StartPt, f_TakeUpDistance_Haut_StartPt})
      ecrireReel(p_stream, v);
  if (VersionPosterieureA(kDateTakeUpFin, p_version))
    for (float v : {f_TakeUpValue_Bas_EndPt, f_TakeUpDistance_Bas_EndPt, f_TakeUpValue_Haut_EndPt,
                    f_TakeUpDistance_Haut_EndPt})
      ecrireReel(p_stream, v);
  if (VersionPosterieureA(kDateTakeUpRecouIni, p_version)) {
    ecrireReel(p_stream, f_TakeUpRecouIni_Bas);
    ecrireReel(p_stream, f_TakeUpRecouIni_Haut);
  }
  WriteIntegerToStream(p_stream, f_unite);
  // Only the two point counts are written. The points themselves, held in f_points, are not part
  // of this block.
  WriteIntegerToStream(p_stream, f_NpointsContour);
  WriteIntegerToStream(p_stream, f_NpointsInterne);
  f_liste_ecriture.ecrire_sur_stream(p_stream, p_version, p_reelType);
}

// Fields are overwritten as they are read, and every optional one is given a value even when the
// stream lacks it, so nothing of the panel's former content shows through after loading an older
// version.
void t_ImageBase::LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) {
  const bool avecSym = VersionPosterieureA(kDateCompteursSym, p_version);
  f_placee = ReadBooleanFromStream(p_stream);
  f_nplacee = ReadIntegerFromStream(p_stream);
  // When the field is absent the call must not be made at all: it would consume the bytes of
  // f_ftype, the next value.
  f_nplaceeSym = avecSym ? ReadIntegerFromStream(p_stream) : 0;
  f_ftype = ReadIntegerFromStream(p_stream);
  f_aff_num = ReadBooleanFromStream(p_stream);
  f_aff_pts = ReadBooleanFromStream(p_stream);
  // The selection and the texts are taken only once the whole block is read.
  t_liste_indice selection;
  selection.Lire_Stream(p_stream);
  t_indice_points_coutures& c = f_points_coutures;
  // Addresses are listed so that the loop fills the fields strictly in stream order, one read per
  // turn.
  for (int32_t* v : {&c.point1_bas, &c.point2_bas, &c.point1_haut, &c.point2_haut,
                     &c.pointmid_bas, &c.pointmid_haut})
    *v = ReadIntegerFromStream(p_stream);
  f_origine_RepVoile[0] = lireReel(p_stream);
  f_origine_RepVoile[1] = lireReel(p_stream);
  f_angle_RepVoile = lireReel(p_stream);
  f_identificateur = ReadShortStringAsStringFromStream(p_stream);
  f_alias = ReadShortStringAsStringFromStream(p_stream);
  f_numero = ReadIntegerFromStream(p_stream);
  for (int32_t* v : {&f_idDroitFil1, &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4})
    *v = ReadIntegerFromStream(p_stream);
  f_OffsetAngleDroitFil = lireReel(p_stream);
  f_prefixe = ReadShortStringAsStringFromStream(p_stream);
  f_suffixe = ReadShortStringAsStringFromStream(p_stream);
  f_racine = ReadShortStringAsStringFromStream(p_stream);
  f_quantiteAPlacer = ReadIntegerFromStream(p_stream);
  f_quantiteSymAPlacer = avecSym ? ReadIntegerFromStream(p_stream) : 0;
  f_matiere = ReadShortStringAsStringFromStream(p_stream);
  f_LargeurTissu = ReadShortStringAsStringFromStream(p_stream);
  f_marquage.texte = ReadShortStringAsStringFromStream(p_stream);
  f_marquage.posiTexte[0] = lireReel(p_stream);
  f_marquage.posiTexte[1] = lireReel(p_stream);
  f_marquage.widthTexte = lireReel(p_stream);
  f_marquage.textrot = lireReel(p_stream);
  f_marquage.car_rota = lireReel(p_stream);
  f_indicePosMarquage = ReadIntegerFromStream(p_stream);
  f_indiceDirMarquage = ReadIntegerFromStream(p_stream);
  f_MarquageOk = ReadBooleanFromStream(p_stream);
  f_indicePosMarquage2 = ReadIntegerFromStream(p_stream);
  f_indiceDirMarquage2 = ReadIntegerFromStream(p_stream);
  f_Marquage2Ok = ReadBooleanFromStream(p_stream);
  f_IsPatch = ReadBooleanFromStream(p_stream);
  f_PanneauZoneRefendue = ReadBooleanFromStream(p_stream);
  // This pointer has no counterpart in the stream. Clearing it keeps the loaded panel from
  // pointing at the zone the object referred to before, even when the flag just read is true.
  f_RefZoneRefendue = nullptr;
  f_DoubleRecouLongueur = lireReel(p_stream);
  f_DoubleRecouLargeur = lireReel(p_stream);
  if (VersionPosterieureA(kDateDoubleRecou2, p_version)) {
    f_DoubleRecou2Longueur = lireReel(p_stream);
    f_DoubleRecou2Largeur = lireReel(p_stream);
  } else {
    // An absent second pair gets a length of -1 rather than 0, which keeps it distinct from a
    // stored length of zero. The width has no such marker and becomes 0.
    f_DoubleRecou2Longueur = -1;
    f_DoubleRecou2Largeur = 0;
  }
  const bool avecDebut = VersionPosterieureA(kDateTakeUpDebut, p_version);
  // The test sits inside the loop so that an older version still visits the four fields and sets
  // them to 0 without touching the stream.
  for (float* v : {&f_TakeUpValue_Bas_StartPt, &f_TakeUpDistance_Bas_StartPt,
                   &f_TakeUpValue_Haut_StartPt, &f_TakeUpDistance_Haut_StartPt})
    *v = avecDebut ? lireReel(p_stream) : 0;
  const bool avecFin = VersionPosterieureA(kDateTakeUpFin, p_version);
  for (float* v : {&f_TakeUpValue_Bas_EndPt, &f_TakeUpDistance_Bas_EndPt,
                   &f_TakeUpValue_Haut_EndPt, &f_TakeUpDistance_Haut_EndPt})
    *v = avecFin ? lireReel(p_stream) : 0;
  const bool avecRecouIni = VersionPosterieureA(kDateTakeUpRecouIni, p_version);
  f_TakeUpRecouIni_Bas = avecRecouIni ? lireReel(p_stream) : 0;
  f_TakeUpRecouIni_Haut = avecRecouIni ? lireReel(p_stream) : 0;
  f_unite = ReadIntegerFromStream(p_stream);
  f_NpointsContour = ReadIntegerFromStream(p_stream);
  f_NpointsInterne = ReadIntegerFromStream(p_stream);
  // The texts close the block and are read into a local list. If a read throws, up to and
  // including this one, the panel still has its former selection and texts.
  t_liste_ecriture textes;
  textes.Lire_Stream(p_stream, p_version, p_reelType);
  f_ind_pt_select.transfererFrom(selection);
  f_liste_ecriture = std::move(textes);
  // Neither flag is stored. Both are lowered because they were set for the content that has just
  // been replaced.
  f_surface_ok = false;
  f_Ldev_ok = false;
}
