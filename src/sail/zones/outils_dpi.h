#pragma once
// Thread density counters: a short control curve drawn on a sail's fibres plan that
// counts the yarns crossing it (deniers per inch), or the passes and deniers near a
// point. A zone keeps its counters in a t_listeTools stored with the zone record; the
// counting itself is sail/fibres/outils_dpi_calcul.h.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class TStringList;
class t_courbe;
class t_polygone_3d;
class t_liste_polygone_2d;
class t_liste_reels;
class t_liste_indice;
class t_voile_zones;

// Result kinds of a counter.
inline constexpr int32_t kResultatDensiteDPI = 0;
inline constexpr int32_t kResultatNbPasses = 1;
inline constexpr int32_t kResultatDenier = 2;

class t_toolDPICounter {
public:
  std::unique_ptr<t_courbe> f_courbeControl;  // a parabolic curve in the fibres plan
  float f_toleranceAngulaireOuSeuilDistance = 8;
  bool f_useToleranceAngulaire = true;
  std::string f_title = "Tool name...";  // a short string: at most 255 characters
  std::unique_ptr<t_polygone_3d> f_polygone_3d;
  float f_toolLength = 0;
  bool f_calculatedValuesOk = false;
  int32_t f_autoUpdateCalculationMethod = -1;
  std::unique_ptr<t_liste_polygone_2d> f_listePolysMesures;
  std::unique_ptr<TStringList> f_listeResultNames;
  std::unique_ptr<t_liste_reels> f_listeResultValues;
  std::unique_ptr<t_liste_indice> f_listeResultValueTypes;

  // p_withForm changes nothing.
  explicit t_toolDPICounter(bool p_withForm = false);
  ~t_toolDPICounter();
  t_toolDPICounter(const t_toolDPICounter&) = delete;
  t_toolDPICounter& operator=(const t_toolDPICounter&) = delete;

  // The tool record; a stamp up to "30052012" holds nothing, up to "21102015" no method
  // (read as -1). Writing a title over 255 characters raises the short-string error.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // The bytes a record holds at least at this stamp and width.
  static int64_t TailleMinimaleRecord(const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The control curve mapped on the sail through the fibres plan's root zone (its two
  // end points on the reference plane when the mapping finds nothing) and its developed
  // length. Nothing is mapped without a fibres plan.
  void CalculerPolygone3d(t_voile_zones* p_voile);

  t_courbe& courbeControl() const { return *f_courbeControl; }
  float toleranceAngulaireOuSeuilDistance() const { return f_toleranceAngulaireOuSeuilDistance; }
  void SettoleranceAngulaireOuSeuilDistance(float p_valeur) { f_toleranceAngulaireOuSeuilDistance = p_valeur; }
  bool useToleranceAngulaire() const { return f_useToleranceAngulaire; }
  void SetuseToleranceAngulaire(bool p_valeur) { f_useToleranceAngulaire = p_valeur; }
  const std::string& title() const { return f_title; }
  void Settitle(const std::string& p_valeur) { f_title = p_valeur; }
  float ToolLength() const { return f_toolLength; }
  t_polygone_3d& polygone_3d() const { return *f_polygone_3d; }
  int32_t autoUpdateCalculationMethod() const { return f_autoUpdateCalculationMethod; }
  void SetautoUpdateCalculationMethod(int32_t p_valeur) { f_autoUpdateCalculationMethod = p_valeur; }
  t_liste_polygone_2d& listePolysMesures() const { return *f_listePolysMesures; }
  TStringList& listeResultNames() const { return *f_listeResultNames; }
  t_liste_reels& listeResultValues() const { return *f_listeResultValues; }
  t_liste_indice& listeResultValueTypes() const { return *f_listeResultValueTypes; }
};

class t_listeTools : public t_ownedList<t_toolDPICounter> {
public:
  int32_t Ajouter(std::unique_ptr<t_toolDPICounter> p_tool) { return add(std::move(p_tool)); }
  // The list's index error outside it.
  t_toolDPICounter* get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  // From the last to the first.
  void vider() { clear(); }
  // Empties the list, then reads its record; a tool cut short is not kept.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The deviation from the perpendicular of the angle, in degrees, from the tool to a path.
float DeviationAngleToolChemin(float p_angleDeg);
// True when the trimmed, lower-cased identifier starts with the lower-case prefix.
bool IdentifiantCommencePar(const std::string& p_identifiant, const std::string& p_prefixe);
