#pragma once
// A DXF drawing in memory: blocks of entities, placed instances of blocks and the layer
// table. It is read from the group-code / value line pairs of an ASCII DXF file,
// flattened into 3D polylines and mesh facets, and written back as a DXF text file.
// Everything is single precision.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dxf_colours.h"
#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"

class t_liste_polygone_3d;
class t_polygone_3d;

enum t_fonction2005 : uint8_t {
  F_LINE2005 = 0,
  F_CIRCLE2005 = 1,
  F_ARC2005 = 2,
  F_POINT2005 = 3,
  F_POLYLINE2005 = 4,
  F_TEXT2005 = 5,
  F_ELLIPSE2005 = 6,
  F_INSTANCEBLOC2005 = 7
};

// A mesh face: four 0-based indices into the points of its polyline; −1 marks an unused
// corner (a triangle has −1 in the fourth).
struct t_facette {
  int32_t id1 = -1;
  int32_t id2 = -1;
  int32_t id3 = -1;
  int32_t id4 = -1;
  bool operator==(const t_facette& other) const = default;
};

class t_liste_facette : public t_valueList<t_facette> {
public:
  int32_t ajouter(const t_facette& p_element) { return add(p_element); }
  // An index outside the list leaves pv_facette as it was.
  void get_element(int32_t p_indice, t_facette& pv_facette) const;
  // An index at or past the end appends.
  void set_element(int32_t p_indice, const t_facette& p_element) { setOrAppend(p_indice, p_element); }
  // An index outside the list is ignored.
  void supprimer(int32_t p_indice);
  void vider() { clear(); }
};

class t_liste_liste_facette : public t_ownedList<t_liste_facette> {
public:
  int32_t ajouter(std::unique_ptr<t_liste_facette> p_liste) { return add(std::move(p_liste)); }
  // Null outside the list.
  const t_liste_facette* get_element(int32_t p_indice) const;
  t_liste_facette* get_element(int32_t p_indice);
  // An index outside the list is ignored.
  void supprimer(int32_t p_indice);
  void vider() { clear(); }
};

class t_instanceBloc;
class t_blocDxf2005;

// One entity. The points used depend on the kind: a line runs from f_pt1 to f_pt2; a
// point, a text and a circle, arc or ellipse centre are f_pt1; a circle's f_pt2 is its
// point at angle 0, an arc's f_pt2 and f_pt3 its ends, an ellipse's f_pt2 the end of its
// major axis; f_pt4 is the normal of circles, arcs and ellipses. Polylines hold their
// points and, for meshes, their facets.
class t_elementDxf2005 {
public:
  t_elementDxf2005();
  ~t_elementDxf2005();
  t_elementDxf2005(const t_elementDxf2005&) = delete;
  t_elementDxf2005& operator=(const t_elementDxf2005&) = delete;

  std::string f_identificateur;
  std::string f_tag;
  std::string f_layer;
  t_fonction2005 f_fonction = F_LINE2005;
  t_vect3 f_pt1{}, f_pt2{}, f_pt3{}, f_pt4{};
  std::unique_ptr<t_liste_vect3> f_listePoint;
  std::unique_ptr<t_liste_facette> f_listeFacette;
  t_coulRGB f_color{0, 0, 0};
  std::string f_text;
  float f_textHeight = 0.01f;
  float f_textRot = 0;  // degrees
  float f_param1 = 0;   // ellipse: minor / major axis
  float f_param2 = 0;   // ellipse: start parameter
  float f_param3 = 0;   // ellipse: end parameter
  // The nested insert of a block; it does not own its block.
  std::unique_ptr<t_instanceBloc> f_instanceBloc;
  // The block name a nested insert asked for, kept to resolve blocks defined later.
  std::string f_instanceBlocName;
  bool f_visible = true;

  // Box of the points (a circle, arc or ellipse by its polyline); false, with the
  // outputs untouched, for texts, nested inserts and polylines without points.
  bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
  // Appends the entity's lines; circles, arcs, ellipses and nested inserts write none.
  void SaveToDXFStringList(TStringList& p_stringList, int32_t p_precision, bool p_forceDefaultDigits) const;
  // Removes repeated points of a polyline and renumbers its facets; a triangle left
  // with two equal corners is dropped.
  void supprimerDoublons();

  // The polyline of a circle, arc or ellipse; null for the other kinds.
  std::unique_ptr<t_polygone_3d> PolyligneCourbe() const;
  int32_t NbPoints() const { return f_listePoint ? f_listePoint->Count() : 0; }
  int32_t NbFacettes() const { return f_listeFacette ? f_listeFacette->Count() : 0; }
};

// A block: an owning list of entities, with its name, layer and base point.
class t_blocDxf2005 : public t_ownedList<t_elementDxf2005> {
public:
  t_blocDxf2005() = default;
  t_blocDxf2005(const t_blocDxf2005&) = delete;
  t_blocDxf2005& operator=(const t_blocDxf2005&) = delete;

  std::string f_identificateur;
  std::string f_tag;
  std::string f_layer = "0";
  t_vect3 f_BasePoint{};

  int32_t ajouter(std::unique_ptr<t_elementDxf2005> p_elementDXF) { return add(std::move(p_elementDXF)); }
  t_elementDxf2005* get_elementDxf2005(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // Union of the boxes of the entities that have one (block coordinates).
  bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
};

// A placed block: P goes to T + Rz(θ)·(S ⊙ (P − base point)), then through the
// extrusion direction's axes when one was given. An original instance creates, owns
// and frees its block; the others only refer to one (or to none).
class t_instanceBloc {
public:
  explicit t_instanceBloc(bool p_isBlocOriginal);
  ~t_instanceBloc();
  t_instanceBloc(const t_instanceBloc&) = delete;
  t_instanceBloc& operator=(const t_instanceBloc&) = delete;

  std::string f_identificateur;
  std::string f_tag;
  std::string f_layer = "0";
  // The block drawn: the instance's own block when it is the original, else a block of
  // the drawing's list (or none when its name was not found).
  t_blocDxf2005* f_bloc = nullptr;
  t_vect3 f_translation{};
  float f_rotation = 0;  // degrees about Z
  t_vect3 f_echelle{1, 1, 1};
  bool f_symX = false;
  bool f_symY = false;
  const bool f_isBlocOriginal;
  t_vect3 f_instanceExtrusionDir{0, 0, 1};
  bool f_instanceExtrusionDirDefined = false;
  bool f_visible = true;

  // The block's box, placement not applied.
  bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;

private:
  std::unique_ptr<t_blocDxf2005> f_blocPossede;
};

class t_listeInstanceBloc : public t_ownedList<t_instanceBloc> {
public:
  int32_t Ajouter(std::unique_ptr<t_instanceBloc> p_instance) { return add(std::move(p_instance)); }
  t_instanceBloc* get_instanceBloc(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // The first instance whose block is named so, trimmed and ignoring case; null when none.
  t_instanceBloc* FindInstanceBloc(const std::string& p_identificateurBloc) const;
  t_blocDxf2005* FindBloc(const std::string& p_identificateurBloc) const;
};

// The blocks already expanded within one top-level instance.
using t_listeBlocsVisites = std::vector<const t_blocDxf2005*>;

class t_fichierDxf2005 {
public:
  // Holds the default block "DEFAULT_BLOC" in its instance "INST_DEFAULT_BLOC".
  t_fichierDxf2005();
  ~t_fichierDxf2005();
  t_fichierDxf2005(const t_fichierDxf2005&) = delete;
  t_fichierDxf2005& operator=(const t_fichierDxf2005&) = delete;

  // One owning instance per block; entry 0 is the default block, which receives the
  // entities of the ENTITIES section.
  t_listeInstanceBloc f_listeBloc;
  // The inserts of the ENTITIES section.
  t_listeInstanceBloc f_listeInstanceBloc;
  TStringList f_liste_Layers;
  t_liste_indice f_listeColor;  // colour number of each layer

  // False, the drawing untouched, when the file does not exist. A second read adds its
  // blocks and inserts to those already there. A code line that is not an integer skips
  // its pair, a bad real reads as 1e9, a bad integer raises EConvertError (what was read
  // stays).
  bool LireDXFFromFile(const std::string& p_filename);
  // The same on lines in memory; false for a null list.
  bool LireDXFFromStringList(const TStringList* p_StringList);
  // Builds every line, then writes the file (platform file errors: EFCreateError,
  // EWriteError), so that a failure leaves any former file as it was.
  void SaveToDXFFile(const std::string& p_filename, bool p_useInstancesBlocs, int32_t p_precision,
                     bool p_forceDefaultDigits) const;
  // The box of every block in block coordinates; false with zero vectors when nothing
  // has a box.
  bool GetRange(t_vect3& p_min, t_vect3& p_max) const;

  // The inserts of the ENTITIES section, then the default block, as polylines (placed)
  // and facets numbering the points of all polylines in order. Every list but the
  // first may be null.
  void ExtraireListePolyLines3DEtListeFacettes(t_liste_polygone_3d& p_listePolylines,
                                               TStringList* p_listePolylinesLayers,
                                               t_liste_CoulRGB* p_listeColorPoly, t_liste_facette* p_liste_facettes,
                                               t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh);
  // The same with one facet list per polyline, numbering its own points.
  void ExtraireListePolyLines3DEtListeFacettesSepare(t_liste_polygone_3d& p_listePolylines,
                                                     TStringList* p_listePolylinesLayers,
                                                     t_liste_CoulRGB* p_listeColorPoly,
                                                     t_liste_liste_facette* p_liste_liste_facettes);
  // Flattens one instance; p_idNoeud counts the points emitted so far. A block is
  // expanded at most once within one top-level call (p_listeBlocAntiRecurse null),
  // which also ends self-inserting blocks.
  void AjouterInstance(t_instanceBloc* p_instanceBloc, int32_t& p_idNoeud, t_liste_polygone_3d* p_listePolylines,
                       TStringList* p_listePolylinesLayers, t_liste_CoulRGB* p_listeColorPoly,
                       t_liste_liste_facette* p_liste_liste_facettes, t_liste_facette* p_liste_facettes,
                       t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh, int32_t p_level,
                       t_listeBlocsVisites* p_listeBlocAntiRecurse);

  // Colour number 256 takes the number of the element's layer (nothing changes when the
  // layer is unknown); a negative number hides; the colour is that of |number|.
  void SetCoulElementDXF(int32_t p_colorIndex, t_elementDxf2005& p_element) const;
  // The same, setting only the instance's visibility.
  void SetCoulInstanceDXF(int32_t p_colorIndex, t_instanceBloc& p_instanceBloc) const;

private:
  // The number a colour number stands for once "by layer" is resolved; false when the
  // layer is unknown.
  bool resoudreCouleur(int32_t p_colorIndex, const std::string& p_layer, int32_t& pv_numero) const;
};

// The fixed TABLES section.
void AjouterTablesDXF2005(TStringList& p_stringList);
// The model-space and paper-space blocks; without p_avecZ their " 30" pairs are left out.
void AjouterBlocsDXF2005(TStringList& p_stringList, bool p_avecZ);
// Characters DXF names cannot hold become blanks, and blanks "_" when asked.
std::string NomValideDXF2005(const std::string& p_nom, bool p_blancsEnSoulignes);
