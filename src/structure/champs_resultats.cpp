/*
 * Moves single fields between memory and a stream for the walks that list a record's fields. The
 * reader and the writer have one overload per field type, each handing the field to the primitive
 * or method that knows its stored form, and the resetter empties containers without touching a
 * stream. No overload adds a tag or a length of its own around a field, so the two sides stay in
 * step only if each read call mirrors its write call and the walk visits the fields in the same
 * order. A change to one overload here therefore needs the same change in its twin.
 */
#include "structure/champs_resultats.h"

#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "structure/qel_inputs.h"

// ---- Reading

void t_LecteurChampsResultat::operator()(float& x) const { x = ReadReelFromStream(s, w); }
// Integers, booleans and strings are not given w: the real width chosen for a record affects only
// fields made of reals.
void t_LecteurChampsResultat::operator()(int32_t& x) const { x = ReadIntegerFromStream(s); }
void t_LecteurChampsResultat::operator()(bool& x) const { x = ReadBooleanFromStream(s); }
void t_LecteurChampsResultat::operator()(std::string& x) const { x = ReadStringFromStream(s); }
void t_LecteurChampsResultat::operator()(t_vect2& x) const { ReadVect2FromStream(s, w, x); }
void t_LecteurChampsResultat::operator()(t_vect3& x) const { ReadVect3FromStream(s, w, x); }
void t_LecteurChampsResultat::operator()(t_vect4& x) const { ReadVect4FromStream(s, w, x); }
// Three raw bytes with no width or version. The braces fill the colour by position, so they must
// agree with the order R, G, B that the writer takes by name: 255, 128, 0 is stored as FF 80 00.
void t_LecteurChampsResultat::operator()(t_coulRGB& x) const {
  uint8_t o[3];
  s.ReadBuffer(o, 3);
  x = {o[0], o[1], o[2]};
}
// A free function does the reading here; its twin on the writing side is EcrireObjetDansStream,
// and the two must agree on the layout.
void t_LecteurChampsResultat::operator()(TStringList& x) const { LireStringListRemplacee(x, s); }
void t_LecteurChampsResultat::operator()(t_liste_entiers& x) const { x.Lire_Stream(s); }
void t_LecteurChampsResultat::operator()(t_liste_shortInt& x) const { x.ReadFromStream(s); }
void t_LecteurChampsResultat::operator()(t_Mat_entiers& x) const {
  // The only overload that empties its target itself; the others leave the treatment of earlier
  // content to the read they call.
  x.vider();
  x.ReadFromStream(s);
}
void t_LecteurChampsResultat::operator()(t_liste_vect2& x) const { x.ReadFromStream(s, w, v); }
void t_LecteurChampsResultat::operator()(t_liste_vect3& x) const { x.ReadFromStream(s, w, v); }
void t_LecteurChampsResultat::operator()(t_liste_vect4& x) const { x.ReadFromStream(s, w, v); }
void t_LecteurChampsResultat::operator()(t_liste_vect5& x) const { x.ReadFromStream(s, w, v); }
void t_LecteurChampsResultat::operator()(t_liste_Boolean& x) const { x.Lire_Stream(s); }
void t_LecteurChampsResultat::operator()(t_liste_reels& x) const { x.Lire_Stream(s, w); }
void t_LecteurChampsResultat::operator()(t_liste_liste_reels& x) const { x.ReadFromStream(s, w, v); }
// A matrix receives the version but not w, so the record's real width does not reach it. The
// writer makes the same choice, as both do for the 2D polygon lists.
void t_LecteurChampsResultat::operator()(t_matrice& x) const { x.LoadFromStream(s, v); }
void t_LecteurChampsResultat::operator()(t_liste_polygone_2d& x) const { x.Lire_Stream_Extended(s, v); }
void t_LecteurChampsResultat::operator()(t_liste_liste_polygone_2d& x) const { x.Lire_Stream_Extended(s, v); }
void t_LecteurChampsResultat::operator()(t_liste_liste_polygone_3d& x) const { x.ReadFromStream(s, w, v); }

// ---- Writing

void t_EcrivainChampsResultat::operator()(float x) const { WriteReelToStream(s, w, x); }
// Scalars arrive by value, so a smaller integer such as uint8_t would be promoted and written as
// an int32_t, while the reader, which takes references, would not accept it. Declare a field with
// one of the listed types so that both directions compile and match.
void t_EcrivainChampsResultat::operator()(int32_t x) const { WriteIntegerToStream(s, x); }
void t_EcrivainChampsResultat::operator()(bool x) const { WriteBooleanToStream(s, x); }
// Pass a real std::string: a bare character pointer would prefer the bool overload, because a
// built-in conversion wins over the string constructor.
void t_EcrivainChampsResultat::operator()(const std::string& x) const { WriteStringToStream(s, x); }
void t_EcrivainChampsResultat::operator()(const t_vect2& x) const { WriteVect2ToStream(s, w, x); }
void t_EcrivainChampsResultat::operator()(const t_vect3& x) const { WriteVect3ToStream(s, w, x); }
void t_EcrivainChampsResultat::operator()(const t_vect4& x) const { WriteVect4ToStream(s, w, x); }
void t_EcrivainChampsResultat::operator()(const t_coulRGB& x) const {
  const uint8_t o[3] = {x.R, x.G, x.B};
  s.WriteBuffer(o, 3);
}
void t_EcrivainChampsResultat::operator()(const TStringList& x) const { EcrireObjetDansStream(x, s); }
void t_EcrivainChampsResultat::operator()(const t_liste_entiers& x) const { x.Ecrire_sur_stream(s); }
void t_EcrivainChampsResultat::operator()(const t_liste_shortInt& x) const { x.WriteToStream(s); }
void t_EcrivainChampsResultat::operator()(const t_Mat_entiers& x) const { x.WriteToStream(s); }
void t_EcrivainChampsResultat::operator()(const t_liste_vect2& x) const { x.WriteToStream(s, w, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_vect3& x) const { x.WriteToStream(s, w, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_vect4& x) const { x.WriteToStream(s, w, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_vect5& x) const { x.WriteToStream(s, w, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_Boolean& x) const { x.Ecrire_sur_stream(s); }
void t_EcrivainChampsResultat::operator()(const t_liste_reels& x) const { x.Ecrire_sur_stream(s, w); }
void t_EcrivainChampsResultat::operator()(const t_liste_liste_reels& x) const { x.WriteToStream(s, w, v); }
void t_EcrivainChampsResultat::operator()(const t_matrice& x) const { x.WriteToStream(s, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_polygone_2d& x) const { x.Ecrire_sur_stream_Extended(s, v); }
void t_EcrivainChampsResultat::operator()(const t_liste_liste_polygone_2d& x) const {
  x.Ecrire_sur_stream_Extended(s, v);
}
void t_EcrivainChampsResultat::operator()(const t_liste_liste_polygone_3d& x) const { x.WriteToStream(s, w, v); }

// ---- Resetting

void t_RazeurChampsResultat::operator()(TStringList& x) const { x.Clear(); }
// This visitor covers fewer types than the reader and the writer: short integer lists, integer
// matrices, colours and the two- and four-component vectors have no overload of their own. A
// record with such a field needs one added before it can be reset through its walk.
void t_RazeurChampsResultat::operator()(t_liste_entiers& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_vect2& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_vect3& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_vect4& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_vect5& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_Boolean& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_reels& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_liste_reels& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_matrice& x) const { x.Set_matrice_nulle(); }
void t_RazeurChampsResultat::operator()(t_liste_polygone_2d& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_liste_polygone_2d& x) const { x.vider(); }
void t_RazeurChampsResultat::operator()(t_liste_liste_polygone_3d& x) const { x.vider(); }
// The resetter has no general template for nested records, unlike the reader and the writer, so
// this type has to be named.
void t_RazeurChampsResultat::operator()(t_CST_Trimming& x) const { x.Vider(); }
