#pragma once
// A seam whose 3D line is the surface geodesic between its ends; its parabolic curve
// only carries the ends and their outline indices.

#include <cstdint>
#include <memory>
#include <string>

#include "sail/seams/couture.h"

class t_couture_Geo : public t_couture {
public:
  t_couture_Geo(t_arbre_zones* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
                const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript, bool p_hautePrecision,
                bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique);
  ~t_couture_Geo() override = default;
  // The seam record read as a geodesic seam (couture_flux.cpp).
  static std::unique_ptr<t_couture_Geo> loadCouturefromStream(
      t_arbre_zones* p_parent, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
      bool p_ContourNonFlatZone, int32_t& pv_ErrorCode, bool p_ancragePossibleSurContourEtendu,
      int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile,
      bool p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment, const std::string& p_descriptionCouturePourMsgErreur);

  void copie(const t_couture& p_couture) override;
  void CalculerPolygone3d() override;
  std::unique_ptr<t_couture> get_copie() const override;

  bool CoutureHautePrecision() const { return f_hautePrecision; }
  void SetCoutureHautePrecision(bool p_valeur);
  int32_t methodUsedForGeodCalculation() const { return f_methodUsedForGeodCalculation; }
  const std::string& infoGeodCalc() const { return f_infoGeodCalc; }

  // Removes every point closer than p_distanceMin to the point before it, with its triangle.
  void SupprimerPointsTropProches(float p_distanceMin);
  // Thins the polyline: angles count only when p_seuilAngle > 0, no spacing when
  // p_espacementMax <= 0.
  void SimplifierPolygone3d(float p_seuilAngle, float p_espacementMax, float p_tolerance);

  bool f_hautePrecision = false;
  int32_t f_methodUsedForGeodCalculation = 0;
  std::string f_infoGeodCalc;

private:
  t_couture_Geo() = default;
  void reparerExtremite(bool p_fin);
  void limiterAuContour();
  void verifierExtremites();
};
