#pragma once
// A fibres plan on a flat mould: the square root (0, 0)-(2, 2) in z = 0 cut into two
// branches, with one layer; every zone is the same square with its two shape curves
// (x = 0.6 and 1.4) and one fibre script of 3 passes between them, identified "R", "A",
// "B" and "L". A spy stands in for the laying of the path caches: it records each call
// and its options, forwards to the real laying or lays counted polylines of its own, and
// can make the laying of one zone raise.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace testsupport {

// A polyline that counts the live ones of its kind.
class PolyCompte : public t_polygone_3d {
public:
  PolyCompte() { ++vivants; }
  ~PolyCompte() override { --vivants; }
  inline static int32_t vivants = 0;
};

class EspionPoseChemins {
public:
  struct Appel {
    t_arbre_zones* zone;
    zone_fibres::t_optionsPoseCheminsReels options;
  };
  // With p_reelle the real laying runs; otherwise each fibre call lays p_nbFaux counted
  // polylines with the zone's first script.
  explicit EspionPoseChemins(bool p_reelle = true, int32_t p_nbFaux = 2) : reelle(p_reelle), nbFaux(p_nbFaux) {
    actif() = this;
    zone_fibres::s_poseCheminsReels = &Poser;
  }
  ~EspionPoseChemins() {
    zone_fibres::s_poseCheminsReels = nullptr;
    actif() = nullptr;
  }
  EspionPoseChemins(const EspionPoseChemins&) = delete;
  EspionPoseChemins& operator=(const EspionPoseChemins&) = delete;

  int32_t NbPoses(const t_arbre_zones* p_zone = nullptr) const {
    int32_t n = 0;
    for (const Appel& a : appels) n += !a.options.tapes && (!p_zone || a.zone == p_zone);
    return n;
  }

  bool reelle;
  int32_t nbFaux;
  t_arbre_zones* zoneEnErreur = nullptr;
  std::vector<Appel> appels;

private:
  static EspionPoseChemins*& actif() {
    static EspionPoseChemins* e = nullptr;
    return e;
  }
  static void Poser(t_arbre_zones& z, const zone_fibres::t_optionsPoseCheminsReels& o) {
    EspionPoseChemins& e = *actif();
    e.appels.push_back({&z, o});
    if (!e.reelle && !o.tapes) {
      t_ScriptStringSail* s = z.ListeScriptStringSail()->get_ScriptStringSail(0);
      for (int32_t i = 0; i < e.nbFaux; ++i) {
        auto p = std::make_unique<PolyCompte>();
        p->ajouter({float(i), 0, 0});
        p->ajouter({float(i), 1, 0});
        z.f_donneesFibres.f_RealStringVizadPaths->ajouter(std::move(p));
        z.f_donneesFibres.f_RealStringVizadPathsNormales->ajouter(std::make_unique<PolyCompte>());
        z.f_donneesFibres.f_RealStringVizadId->Add(z.f_identificateurZone);
        z.f_donneesFibres.f_RealStringVizadRefScript->push_back(s);
        z.f_donneesFibres.f_RealStringSailIdSection->ajouter(0);
        z.f_donneesFibres.f_RealStringSailIdPass->ajouter(0);
      }
    }
    // Half laid when it raises, so that the clean-up shows.
    if (&z == e.zoneEnErreur && o.tapes) throw std::runtime_error("laying failed");
    if (e.reelle) zone_fibres::PoserCheminsReels(z, o);
  }
};

struct ArbreCheminsFibres {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* racine = nullptr;
  t_arbre_zones* A = nullptr;
  t_arbre_zones* B = nullptr;
  t_arbre_zones* L = nullptr;

  explicit ArbreCheminsFibres(int32_t p_passes = 3) {
    SailDesign d = FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(LoadSkeleton(d));
    voile.skeleton()->f_parent = &voile;
    OptionsSurfaceTest o;
    o.nS = o.nT = 9;
    DonnerMouleTest(voile, PlanHorizontal(2, 2), o);
    voile.f_PlanFibres = std::make_unique<t_plan_de_coupe>(&voile, 3);
    plan = voile.f_PlanFibres.get();
    plan->f_arbre_zones = Zone("R", p_passes);
    racine = plan->arbre_zones();
    racine->f_couture_fille = std::make_unique<CoutureComptage>(racine);
    racine->f_branche_a = Zone("A", p_passes);
    racine->f_branche_b = Zone("B", p_passes);
    A = racine->branche_a();
    B = racine->branche_b();
    auto layer = Zone("L", p_passes);
    layer->f_LayerReference = racine;
    L = layer.get();
    racine->Layers()->ajouter(std::move(layer));
  }

  std::vector<t_arbre_zones*> Zones() const { return {racine, A, B, L}; }
  static t_ScriptStringSail* Script(const t_arbre_zones* z) { return z->ListeScriptStringSail()->get_ScriptStringSail(0); }

private:
  std::unique_ptr<t_arbre_zones> Zone(const std::string& p_nom, int32_t p_passes) {
    auto contour = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : ContourCarreFibres()) contour->ajouter(p);
    auto coins = std::make_unique<t_polygone_3d>();
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 0, 0}})
      coins->ajouter(p);
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t i : {0, 4, 8, 12, 16}) indices->ajouter(i);
    auto z = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour), plan, nullptr,
                                             nullptr);
    z->f_identificateurZone = p_nom;
    for (float x : {0.6f, 1.4f}) {
      auto c = std::make_unique<CoutureComptage>(z.get());
      c->Poser({x, 0, 0}, 0, {x, 2, 0}, 0, {{x, 0, 0}, {x, 0.5f, 0}, {x, 1, 0}, {x, 1.5f, 0}, {x, 2, 0}});
      z->ajouter_courbeStringSail(std::move(c));
    }
    auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
    s->f_NbPassesReel = p_passes;
    s->f_Identificateur = p_nom;
    z->ListeScriptStringSail()->ajouter(std::move(s));
    return z;
  }
};

}  // namespace testsupport
