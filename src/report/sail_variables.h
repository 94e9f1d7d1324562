#pragma once
// The variables of a sail with their current values, formula entries computed, for the
// production-details formulas; and the copy of a 32-bit picture into a platform picture.

class QImage;
class TStringList;
class t_VoileSk;
class t_liste_Boolean;
class t_liste_reels;
class t_listeTypeMesure;
class t_listeUniteMesure;
struct t_Bitmap32;

// Six parallel lists, emptied first; without a sail they stay empty. A formula entry ("="
// first) gets the value computed against the variables and the sail's generated ones,
// or keeps the listed value when it cannot be computed.
void CollectSailVariables(t_VoileSk* p_voile, TStringList& pv_noms, t_liste_reels& pv_valeurs, TStringList& pv_textes,
                          t_listeTypeMesure& pv_types, t_listeUniteMesure& pv_unites, t_liste_Boolean& pv_grandes);

// Through the 32-bit BMP stream form; false when the target cannot read it.
bool CopyBitmap32ToGraphic(const t_Bitmap32& p_bitmap, QImage& pv_image);
