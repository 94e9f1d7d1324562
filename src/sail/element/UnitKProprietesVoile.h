#pragma once
// The descriptive data of a sail design that is not geometry: comments, fabrication sheet,
// export settings, measurement-rule adjustments, texture and logo pictures, production
// details, nesting previews, outside order ids and spreader patches; and the part of it
// that travels with a production-details file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/production_details_link.h"
#include "scene/projection_texture.h"

class TStream;
class TMemoryStream;
class t_NestingPreviewList;
class t_proprietesPartielVoile;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

// Designer records that this program neither shows nor uses; kept as read so that a
// save gives them back (in the layout of the stamp written).
struct t_UninterpretedBlock {
  struct Entry {
    int64_t id = 0;
    double valeur = 0;
    int32_t entier = 0;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;
  bool drapeau = false;
  int32_t entier1 = 0;
  int32_t entier2 = 0;
  int32_t entier3 = 0;

  bool operator==(const t_UninterpretedBlock&) const = default;
};

class t_proprietesVoile {
public:
  std::string f_commentaireDesign;
  std::string f_commentairePrivate;
  std::string f_FabSheet_OrderRef;
  std::string f_FabSheet_Customer;
  std::string f_FabSheet_EndUser;
  std::string f_FabSheet_Sail;
  std::string f_FabSheet_SailType;
  std::string f_FabSheet_Boat;
  TDateTime f_FabSheet_Date = 0;
  std::string f_FabSheet_MeasurementNotes;  // several lines, CR LF between them
  std::string f_FabSheet_Config;
  t_liste_vect2 f_ExportSettings_PanelPos;
  t_liste_reels f_ExportSettings_PanelRot;
  t_liste_liste_polygone_2d f_ExportSettings_StringSailOutline;
  t_liste_Boolean f_ExportSettings_3DString;
  t_liste_Boolean f_ExportSettings_NoExport;
  t_liste_polygone_2d f_ExportSettings_Frame2DString;
  t_liste_liste_polygone_2d f_ExportSettings_StringSailShapeCurvesControlPoints;
  t_liste_liste_polygone_2d f_ExportSettings_StringSailBattenSlidesControlPoints;
  TStringList f_defaultMRulesAjustementList;
  TStringList f_customMRulesAjustementList;
  t_projectionTexture f_projectionTexture;
  std::unique_ptr<TMemoryStream> f_LogoBitmapMemoryStream;
  t_vect2 f_TextureCompo_Pos{0, 0};
  t_vect2 f_TextureCompo_Size{0, 0};
  // The six composition lists exist together or not at all.
  std::unique_ptr<TStringList> f_TextureCompo_listeIdent;
  std::unique_ptr<std::vector<std::unique_ptr<TMemoryStream>>> f_TextureCompo_listeLogoBitmapMemoryStream;
  std::unique_ptr<t_liste_vect2> f_TextureCompo_listePosBitmap;
  std::unique_ptr<t_liste_vect2> f_TextureCompo_listeScaleBitmap;
  std::unique_ptr<t_liste_reels> f_TextureCompo_listeAngleBitmap;
  std::unique_ptr<t_liste_reels> f_TextureCompo_listeAlphaBitmap;
  float f_SpreaderPatchesInfos_MaxHoist = -1;
  t_liste_vect3 f_SpreaderPatchesMeasurements;
  t_ProductionDetailsPtr f_SailProductionDetails;
  std::unique_ptr<t_NestingPreviewList> f_NestingPreviewList;
  int32_t f_Zelt_OrderId = -1;
  int32_t f_Zelt_System = -1;
  std::string f_fileVersion;  // stamp of the file the sail was read from
  t_UninterpretedBlock f_uninterpretedBlock;

  t_proprietesVoile();
  ~t_proprietesVoile();
  t_proprietesVoile(const t_proprietesVoile&) = delete;
  t_proprietesVoile& operator=(const t_proprietesVoile&) = delete;

  // A new object at its defaults, then the properties section read. EReadError when the
  // section is truncated or holds a count the stream cannot hold.
  static std::unique_ptr<t_proprietesVoile> LoadPropFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                               t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // The nine fabrication-sheet fields and a copy of the production details.
  void copierValeursFrom(const t_proprietesPartielVoile& p_source);
  void ViderTextureCompo();

  // The nesting previews' variables, when there are any.
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);

private:
  void lireSection(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void lireExportSettings(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrireExportSettings(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void lireTextureCompo(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrireTextureCompo(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

class t_proprietesPartielVoile {
public:
  std::string f_identificateur;
  std::string f_FabSheet_OrderRef;
  std::string f_FabSheet_Customer;
  std::string f_FabSheet_EndUser;
  std::string f_FabSheet_Sail;
  std::string f_FabSheet_SailType;
  std::string f_FabSheet_Boat;
  TDateTime f_FabSheet_Date = 0;
  std::string f_FabSheet_MeasurementNotes;
  std::string f_FabSheet_Config;
  t_ProductionDetailsPtr f_SailProductionDetails;

  // Empty texts, the date 1970-01-01 00:00:00 and a new production-details list.
  t_proprietesPartielVoile();
  // The identifier, the sail's nine sheet fields and a copy of its production details.
  t_proprietesPartielVoile(const std::string& p_identificateur, const t_proprietesVoile& p_proprietesVoile);
  ~t_proprietesPartielVoile();
  t_proprietesPartielVoile(const t_proprietesPartielVoile&) = delete;
  t_proprietesPartielVoile& operator=(const t_proprietesPartielVoile&) = delete;

  // The partial stream has no version gate; the stamp and width go to the production details.
  static std::unique_ptr<t_proprietesPartielVoile> CreateFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                    t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
