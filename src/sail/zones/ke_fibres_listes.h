#pragma once
// The fibre-layout lists a zone owns: its fibre scripts, its laid tapes and its
// thread-density tools. Tapes are not stored in the design stream.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "sail/zones/liste_coquille.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"

class TStream;
class t_polygone_3d;
class t_elt3d_complexe;
class t_liste_3dAdevelopper;
class t_arbre_zones;
class t_voile_zones;

#define TRIMORA_TAPE_PROPRIETE(Type, Nom)  \
  Type Nom() const { return f_##Nom; } \
  void Set##Nom(Type p_valeur) { f_##Nom = p_valeur; }

// One straight piece of tape laid on a zone: its ends on the sail, its centre line on the
// surface with a normal per point, and what ties it to its script, pass and section.
class t_tape {
public:
  t_ScriptStringSail* f_SourceScript = nullptr;  // not owned
  t_vect3 f_Pt1{0, 0, 0};
  t_vect3 f_Pt2{0, 0, 0};
  t_vect3 f_NormalePt1{0, 0, 1};
  t_vect3 f_NormalePt2{0, 0, 1};
  std::unique_ptr<t_polygone_3d> f_polyPointsLigneCentrale;
  std::unique_ptr<t_polygone_3d> f_polyNormalesPointsLigneCentrale;
  int32_t f_idSection = -1;  // cutting section of its piece, or -1
  int32_t f_idPass = -1;     // number of its piece among its script's pieces
  t_vect2 f_prolongationTape{0, 0};  // how far it runs past its start and past its end
  bool f_Pt1IniOnMould = true;
  bool f_Pt2IniOnMould = true;
  int32_t f_tapeIsExtreme = -1;  // 0 reaches the 0 % side, 1 the 100 % side, 2 both, -1 neither

  t_tape();
  t_tape(const t_tape& p_source);
  t_tape& operator=(const t_tape& p_source);
  virtual ~t_tape();

  // The strip along the centre line in the script's colour, added to pv_maillage; moved by
  // p_explodeVect x (layer step + 1) with p_explode. Nothing for a hidden script or none.
  // p_type is not used.
  void calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, const t_vect3& p_explodeVect,
                         bool p_explode) const;
  // With p_type 3, the centre line as internal nodes joined by one internal line named
  // p_layerIdent; nothing for other types. p_calculs2d and p_couleur are not used.
  void Ajouter_points_marquage(t_liste_3dAdevelopper& p_liste_maillage, bool p_calculs2d, const t_coulRGB& p_couleur,
                               const std::string& p_layerIdent, int32_t p_type) const;

  t_ScriptStringSail* SourceScript() const { return f_SourceScript; }
  void SetSourceScript(t_ScriptStringSail* p_valeur) { f_SourceScript = p_valeur; }
  TRIMORA_TAPE_PROPRIETE(t_vect3, Pt1)
  TRIMORA_TAPE_PROPRIETE(t_vect3, Pt2)
  TRIMORA_TAPE_PROPRIETE(t_vect3, NormalePt1)
  TRIMORA_TAPE_PROPRIETE(t_vect3, NormalePt2)
  t_polygone_3d& polyPointsLigneCentrale() const { return *f_polyPointsLigneCentrale; }
  t_polygone_3d& polyNormalesPointsLigneCentrale() const { return *f_polyNormalesPointsLigneCentrale; }
  TRIMORA_TAPE_PROPRIETE(int32_t, idSection)
  TRIMORA_TAPE_PROPRIETE(int32_t, idPass)
  TRIMORA_TAPE_PROPRIETE(t_vect2, prolongationTape)
  TRIMORA_TAPE_PROPRIETE(bool, Pt1IniOnMould)
  TRIMORA_TAPE_PROPRIETE(bool, Pt2IniOnMould)
  TRIMORA_TAPE_PROPRIETE(int32_t, tapeIsExtreme)
};

#undef TRIMORA_TAPE_PROPRIETE

// The layer step of a tape script: the integer after the first "|" of its trimmed layer
// ident ("L1|2" gives 2), -1 without a "|" or an integer there.
int32_t TapeLayerStep(const std::string& p_tapeLayerID);

class t_liste_tape : public t_listeCoquille<t_tape> {
public:
  t_tape* get_tape(int32_t p_indice) const { return get(p_indice); }
  void SupprimerTape(int32_t p_indice) { remove(p_indice); }
  // Out of the list, handed back unfreed.
  [[nodiscard]] std::unique_ptr<t_tape> SupprimerTapeSansDetuire(int32_t p_indice);
  // Each tape's display mesh, in order.
  void calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, const t_vect3& p_explodeVect,
                         bool p_explode) const;
};
