#pragma once
// Additional panels: extra pieces of cloth given by a flat outline in their own frame,
// attached once per copy to a batten, slide, reef, eyelet, tell-tale or seam of the sail,
// laid on the surface, displayed, numbered with the sail's panels and driven by variables.
// The patch plan's root zone holds the list.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class TStringList;
class t_arbre_zones;
class t_couture;
class t_elt3d_complexe;
class t_liste_3dAdevelopper;
class t_liste_polygone_3d;
class t_liste_ecriture;
class t_liste_polygone_2d;
class t_liste_triplet_entiers;
class t_liste_vect2;
class t_polygone_2d;
class t_polygone_3d;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

// Where one copy of a panel is attached.
class t_additionalPanelAttachmentInfo {
public:
  // -1 not attached; 0 batten; 1 slide; 2 reef; 3 reef eyelet; 4 tell-tale; 5 seam of the
  // cutting plan found by its curve identifier.
  int32_t f_AttachToType = -1;
  int32_t f_AttachToIndex = -1;
  int32_t f_AttachToSubIndex = -1;  // eyelet or tell-tale number (types 3 and 4)
  std::string f_AttachToCurveID;
  float f_AttachToRelativePos = 0;
  float f_AttachToRelativeAngle = 0;  // radians
  float f_AttachToOffsetX = 0, f_AttachToOffsetY = 0;
  std::string f_VariableRelativePos, f_VariableRelativeAngle, f_VariableOffsetX, f_VariableOffsetY;

  t_additionalPanelAttachmentInfo() = default;
  t_additionalPanelAttachmentInfo(const t_additionalPanelAttachmentInfo&) = default;
  t_additionalPanelAttachmentInfo& operator=(const t_additionalPanelAttachmentInfo&) = default;
  static std::unique_ptr<t_additionalPanelAttachmentInfo> copie(const t_additionalPanelAttachmentInfo& p_source) {
    return std::make_unique<t_additionalPanelAttachmentInfo>(p_source);
  }
  void RAZ() { *this = t_additionalPanelAttachmentInfo(); }
  void TransfererFrom(const t_additionalPanelAttachmentInfo& p_source) { *this = p_source; }
};

class t_listeAdditionalPanelAttachmentInfo : public t_ownedList<t_additionalPanelAttachmentInfo> {
public:
  int32_t ajouter(std::unique_ptr<t_additionalPanelAttachmentInfo> p_info) { return add(std::move(p_info)); }
  // nil out of range.
  t_additionalPanelAttachmentInfo* get_element(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
  }
  // Frees and replaces; an index past the end appends.
  void set_element(int32_t p_indice, std::unique_ptr<t_additionalPanelAttachmentInfo> p_info);
  // An index out of range is ignored.
  void supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
  }
  void vider() { clear(); }
  // Empties, then appends a copy of every entry; nil entries stay nil.
  void CopierValeursFrom(const t_listeAdditionalPanelAttachmentInfo& p_source) { assignFrom(p_source); }
};

class t_additionalPanel {
public:
  // Below this a size is taken as none.
  static constexpr float kTailleMinimale = 1e-6f;

  std::string f_ident;
  std::string f_comment;
  std::unique_ptr<t_polygone_2d> f_polyContour;
  std::unique_ptr<t_liste_polygone_2d> f_listeTracesInternes;
  std::unique_ptr<t_liste_polygone_2d> f_listeDecoupesInternes;
  std::unique_ptr<t_liste_ecriture> f_liste_ecriture;
  int32_t f_shapeType = 0;  // 0 custom outline, 1 ellipse, 2 triangle, 3 rectangle
  float f_sizeX = 0, f_sizeY = 0;
  int32_t f_Qty = 1;
  std::string f_materialID;
  bool f_PlotPanelNumber = true;
  bool f_PlotOutlineOnPanels = true;
  bool f_ExportFlipped = false;
  std::unique_ptr<t_listeAdditionalPanelAttachmentInfo> f_listeAttachmentInfo;
  bool f_delaunay_ok = false;
  std::unique_ptr<t_liste_vect2> f_delaunay_listeCoordNoeuds;
  std::unique_ptr<t_liste_triplet_entiers> f_delaunay_listeTriangles;
  std::string f_VariableSizeX, f_VariableSizeY, f_VariableQty;

  // create: empty outline, lists and texts, one default attachment.
  t_additionalPanel();
  // copie: every field as transfererFrom copies it.
  t_additionalPanel(const t_additionalPanel& p_source);
  t_additionalPanel& operator=(const t_additionalPanel&) = delete;
  ~t_additionalPanel();
  static std::unique_ptr<t_additionalPanel> copie(const t_additionalPanel& p_source) {
    return std::make_unique<t_additionalPanel>(p_source);
  }

  const std::string& Ident() const { return f_ident; }
  t_polygone_2d& PolyContour() { return *f_polyContour; }
  t_listeAdditionalPanelAttachmentInfo& listeAttachmentInfo() { return *f_listeAttachmentInfo; }

  // Back to the defaults of create.
  void RAZ();
  // Every field, polygons and texts copied, attachments by value; the triangulation is
  // not copied and is marked out of date.
  void transfererFrom(const t_additionalPanel& p_source);
  // Outline, tracings, cuttings and texts only.
  void transfererCustomPolys(const t_additionalPanel& p_source);
  // Built-in shapes replace the outline; then everything is scaled to the sizes.
  void GeneratePoly();
  void invalider_delaunay() { f_delaunay_ok = false; }
  // Exactly Qty attachments (one default one when Qty is 0 or less).
  void AdjustListeAttachmentInfoWithQtyParameter();

  // ---- Laying on the sail (UnitAdditionalPanels_pose.cpp)
  bool FindAttachToElem(t_arbre_zones& p_pointeurZone, const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                        t_couture*& pv_couture) const;
  // The attachment frame: P on the element, U along it, V across, N the surface normal.
  bool FindAttachToRefPtAndVec(t_arbre_zones& p_pointeurZone,
                               const t_additionalPanelAttachmentInfo& p_attachmentInfo, t_vect3& pv_PtRef,
                               t_vect3& pv_u, t_vect3& pv_v, t_vect3& pv_norm) const;
  // The outline in the attachment's frame (rotated, then shifted).
  void FillPolyLocal(const t_liste_vect2& p_source, const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                     t_liste_vect2& pv_dest) const;
  // Appends the outline laid on the mould surface along N.
  void FillPolyContour3d(t_arbre_zones& p_pointeurZone, const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                         t_polygone_3d& p_polyContour3d) const;
  // One wire element per attachment found, with the triangulated surface when it exists.
  void calculer_maillage(t_elt3d_complexe& p_elt3d_cplx, t_arbre_zones& p_pointeurZone);
  // With PlotOutlineOnPanels: each attachment's outline laid on the surface, as internal
  // nodes and one line on layer "AdditionalPanel" of every mesh (UnitAdditionalPanels_marquage.cpp).
  // The plan types, layer, colour, flip and export settings do not change the marks.
  void Ajouter_points_marquage_contour(t_liste_3dAdevelopper& p_liste_maillage, t_arbre_zones& p_pointeurZone,
                                       bool p_exportSettingsPoseMarquage, bool p_flipped, const t_coulRGB& p_couleur,
                                       t_liste_polygone_3d* p_listeExtra, int32_t p_typePlanSource,
                                       int32_t p_typePlanDest);

  // ---- Stream record
  void EcrireAPToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // Raises EReadError for a record cut short or a count larger than the bytes left.
  void LireAPFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // ---- Variables
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  // p_pointeurZone may be nil: no seam variables are then recomputed.
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc, t_arbre_zones* p_pointeurZone);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
};

class t_additionalPanelList : public t_ownedList<t_additionalPanel> {
public:
  int32_t f_indicePanneau0DansVoile = -1;

  t_additionalPanel* get_element(int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_additionalPanel> p_panel) { return add(std::move(p_panel)); }
  void vider() { clear(); }

  void calculer_maillage(t_elt3d_complexe& p_elt3d_cplx, t_arbre_zones& p_pointeurZone);
  // Integer count, then the panels; nothing before "28102019".
  void EcrireAPLToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // Empties the list first; nothing is read before "28102019".
  void LireAPLFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Each panel under the caller's reference, "_" and its Ident.
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc, t_arbre_zones* p_pointeurZone);
  // The first number takes the counter, which then grows by the count.
  void Raffraichir_identification_globale(int32_t& pv_indicePanneau);
  int32_t GetNumeroPanneauDansVoile(int32_t p_indiceLocal) const { return p_indiceLocal + f_indicePanneau0DansVoile; }
  // p_old comes upper-cased and trimmed; nothing unless p_Panels.
  void RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all, bool p_Panels,
                               bool p_InternalPatches);
  // Each panel's material in upper case unless listed; nothing for a nil list.
  void RemplirListeMaterialGroups(TStringList* p_stringList) const;
};
