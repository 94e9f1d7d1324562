// Cutting-script seams that follow the fibre plan's real paths: the shape-curve block
// through the driver (one seam per listed path crossing the zone twice, paths passed
// over, a failing laying, a sail read back) and the parallel block steered between fibre
// segments. The fibre paths are laid by a laying of the test's own, except in one case
// where a real script lays them; crossings within 1e-4.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "script_pose_fixture.h"
#include "support/conteneur_memoire.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace script_chemins_fibres_test {

constexpr float kTol = 1e-4f;

// The paths the stand-in laying puts into the fibre plan's root cache, all of script "F".
std::vector<std::vector<t_vect3>>& CheminsPoses() {
  static std::vector<std::vector<t_vect3>> c;
  return c;
}
bool& PoseEnErreur() {
  static bool e = false;
  return e;
}

void PoserCheminsTest(t_arbre_zones& z, const zone_fibres::t_optionsPoseCheminsReels& o) {
  if (PoseEnErreur()) throw std::runtime_error("fibre script broken");
  if (o.tapes) return;
  for (const std::vector<t_vect3>& c : CheminsPoses()) {
    auto p = std::make_unique<t_polygone_3d>();
    for (const t_vect3& v : c) p->ajouter(v);
    z.f_donneesFibres.f_RealStringVizadPaths->ajouter(std::move(p));
    z.f_donneesFibres.f_RealStringVizadPathsNormales->ajouter(std::make_unique<t_polygone_3d>());
    z.f_donneesFibres.f_RealStringVizadId->Add("Yarn");
    z.f_donneesFibres.f_RealStringVizadRefScript->push_back(z.ListeScriptStringSail()->get_ScriptStringSail(0));
    z.f_donneesFibres.f_RealStringSailIdSection->ajouter(0);
    z.f_donneesFibres.f_RealStringSailIdPass->ajouter(0);
  }
}

// A straight path across the flat test sail at height y (the sail spans x from -5 to the
// luff at -0.375 y), turned by p_pente (dx per unit of y).
std::vector<t_vect3> Traversee(float y, float p_pente = 0) {
  return {{1, y + p_pente, 0}, {-2.5f, y, 0}, {-6, y - p_pente, 0}};
}

class JournalChemins : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == ERROR_LEVEL) lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

// The cutting plan's root zone of the flat test sail with one block, and a fibres plan
// whose root holds the script "F" and lays CheminsPoses().
struct ZoneCheminsFibres : script_pose_fixture::PoseScript {
  T_BlocScriptDecoupe* bloc;
  explicit ZoneCheminsFibres(T_TypeDecoupe p_type, bool p_planFibres = true) : PoseScript(p_type) {
    zone_fibres::s_poseCheminsReels = &PoserCheminsTest;
    CheminsPoses().clear();
    PoseEnErreur() = false;
    bloc = b.get();
    bloc->f_listeScriptStringVizadUsed.Add("F");
    // Shape curves are followed in free mode only.
    if (p_type == TD_ShapeCurveScript) bloc->f_typeSeparationZone = 0;
    bloc->f_largeurPanneau = 2;
    bloc->f_critereArretLargeurPanneauSuivant = 4;
    z.zone->scriptDecoupe()->Ajouter(std::move(b));
    z.zone->f_identificateurZone = "Z1";
    if (!p_planFibres) return;
    t_VoileSk& v = *z.sail.voile;
    v.f_PlanFibres = std::make_unique<t_plan_de_coupe>(&v, 3);
    auto s = std::make_unique<t_ScriptStringSail>();
    s->f_Identificateur = "F";
    v.f_PlanFibres->arbre_zones()->ListeScriptStringSail()->ajouter(std::move(s));
  }
  ~ZoneCheminsFibres() {
    zone_fibres::s_poseCheminsReels = nullptr;
    CheminsPoses().clear();
    PoseEnErreur() = false;
  }
  t_arbre_zones& Z() { return *z.zone; }
  // The crossings of the path's straight line with the zone outline, on the zone plane.
  t_res_idpoly Croisements(const std::vector<t_vect3>& p_chemin) {
    t_contour_zone& C = *Z().contour();
    const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef(p_chemin.front());
    const t_vect2 b = C.Projeter_Point3d_Sur_PlanRef(p_chemin.back());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C.Get_polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    return res;
  }
};

float Distance(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The seam joins the two crossings, in either order.
void ExpectJoint(t_couture& c, const t_res_idpoly& res, const std::string& p_trace) {
  SCOPED_TRACE(p_trace);
  ASSERT_TRUE(res.inter_Ok);
  const t_vect2 e0 = Script_ExtremiteCouture(c, 0), e1 = Script_ExtremiteCouture(c, 1);
  const bool direct = Distance(e0, res.point[0]) < Distance(e0, res.point[1]);
  EXPECT_LT(Distance(e0, res.point[direct ? 0 : 1]), kTol);
  EXPECT_LT(Distance(e1, res.point[direct ? 1 : 0]), kTol);
}

TEST(ScriptShapeCurve, OneSeamAlongEachListedPathAcrossTheZoneThenTheBlockCompletes) {
  ZoneCheminsFibres s(TD_ShapeCurveScript);
  for (float y : {2.0f, 4.0f, 6.0f, 8.0f, 10.0f}) CheminsPoses().push_back(Traversee(y));
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_EQ(s.Z().NbCoutures(), 5);
  for (int32_t i = 0; i < 5; ++i)
    ExpectJoint(*s.Z().get_couture(i), s.Croisements(CheminsPoses()[size_t(i)]), "seam " + std::to_string(i));
  EXPECT_EQ(s.bloc->f_idLastShapeCurve, -1);
}

TEST(ScriptShapeCurve, TheRealPassesOfAFibreScriptGiveOneSeamEach) {
  ZoneCheminsFibres s(TD_ShapeCurveScript);
  zone_fibres::s_poseCheminsReels = nullptr;
  // The script "F" lays 5 straight passes between two shape curves across the sail at
  // heights 4 and 8.
  t_arbre_zones& fibres = *s.z.sail.voile->PlanFibres()->arbre_zones();
  t_contour_zone& C = *fibres.contour();
  for (float y : {4.0f, 8.0f}) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C.Get_polygone_projete(), C.Projeter_Point3d_Sur_PlanRef({-2.5f, y, 0}), {1, 0},
                                   res);
    fibres.ajouter_courbeStringSail(std::make_unique<t_couture>(&fibres, res, 0.0f, cubik,
                                                                DispoContraintesParDefaut(), false, false, false, 0));
  }
  t_ScriptStringSail& f = *fibres.ListeScriptStringSail()->get_ScriptStringSail(0);
  f.f_StartPointA = {1, 0, 0};
  f.f_EndPointA = {1, 1, 0};
  f.f_StartPointB = {1, 0, 1};
  f.f_EndPointB = {1, 1, 1};
  for (int32_t c : {0, 1}) {
    t_RefCurveStringSailScript r;
    r.RefObjectType = 1;
    r.RefObjectId = c;
    f.f_liste_RefCurveStringSailScript->ajouter(r);
  }
  f.f_NbPassesReel = 5;
  const std::vector<t_polygone_3d*> chemins = zone_fibres::RecurseRealStringVizadPaths(fibres);
  ASSERT_EQ(chemins.size(), 5u);
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_EQ(s.Z().NbCoutures(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const std::vector<t_vect3>& p = chemins[size_t(i)]->Items();
    ExpectJoint(*s.Z().get_couture(i), s.Croisements(p), "seam " + std::to_string(i));
  }
  EXPECT_EQ(s.bloc->f_idLastShapeCurve, -1);
}

TEST(ScriptShapeCurve, BlocksAndPathsThatGiveNoSeam) {
  struct Cas {
    const char* nom;
    bool planFibres;
    const char* script;
    int32_t separation;
  };
  const Cas cas[] = {{"another script", true, "G", 0}, {"separation mode 1", true, "F", 1},
                     {"no fibres plan", false, "F", 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ZoneCheminsFibres s(TD_ShapeCurveScript, c.planFibres);
    s.bloc->f_listeScriptStringVizadUsed.Clear();
    s.bloc->f_listeScriptStringVizadUsed.Add(c.script);
    s.bloc->f_typeSeparationZone = c.separation;
    CheminsPoses().push_back(Traversee(4));
    zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
    EXPECT_EQ(s.Z().NbCoutures(), 0);
    EXPECT_EQ(s.bloc->f_idLastShapeCurve, -1);
  }
}

TEST(ScriptShapeCurve, PathsCrossingOnceOrTwiceTooCloseArePassedOver) {
  ZoneCheminsFibres s(TD_ShapeCurveScript);
  CheminsPoses() = {
      Traversee(3),
      {{-2.5f, 5, 0}, {1, 5, 0}},  // from inside across the luff once
      // A notch across the luff (x = -1.875 at y = 5) and back, crossings about 0.003 apart.
      {{-1.8765f, 4.999f, 0}, {-1.8735f, 5, 0}, {-1.8765f, 5.001f, 0}},
      Traversee(7)};
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_EQ(s.Z().NbCoutures(), 2);
  ExpectJoint(*s.Z().get_couture(0), s.Croisements(CheminsPoses()[0]), "first");
  ExpectJoint(*s.Z().get_couture(1), s.Croisements(CheminsPoses()[3]), "last");
}

TEST(ScriptShapeCurve, ALayingThatRaisesLaysNoSeamAndLogsOneLine) {
  auto journal = std::make_shared<JournalChemins>();
  TSingletonLogger* logger = TSingletonLogger::Create();
  logger->AddAppender(journal);
  {
    ZoneCheminsFibres s(TD_ShapeCurveScript);
    CheminsPoses().push_back(Traversee(4));
    PoseEnErreur() = true;
    zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
    EXPECT_EQ(s.Z().NbCoutures(), 0);
    EXPECT_EQ(s.bloc->f_idLastShapeCurve, -1);
  }
  logger->Free();
  ASSERT_EQ(journal->lignes.size(), 1u);
  EXPECT_NE(journal->lignes[0].find("fibre script broken"), std::string::npos);
}

// The flat test sail as a design file gives it, its cutting plan's root holding a
// shape-curve block listing "F" and its fibres plan's root the script "F".
std::unique_ptr<t_VoileSk> VoileShapeCurve() {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  v->ReconstruireSurfaces();
  v->InitPlans();
  auto b = std::make_unique<T_BlocScriptDecoupe>();
  b->f_typeDecoupe = TD_ShapeCurveScript;
  b->f_typeSeparationZone = 0;
  b->f_listeScriptStringVizadUsed.Add("F");
  v->PlanDeCoupe()->arbre_zones()->scriptDecoupe()->Ajouter(std::move(b));
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_Identificateur = "F";
  v->PlanFibres()->arbre_zones()->ListeScriptStringSail()->ajouter(std::move(s));
  return v;
}

std::vector<std::pair<t_vect2, t_vect2>> ExtremitesShapeCurve(t_VoileSk& v) {
  t_arbre_zones& z = *v.PlanDeCoupe()->arbre_zones();
  zone_coutures::Script_reconstruire_selon_script(z, false, nullptr);
  std::vector<std::pair<t_vect2, t_vect2>> e;
  for (int32_t i = 0; i < z.NbCoutures(); ++i)
    e.emplace_back(Script_ExtremiteCouture(*z.get_couture(i), 0), Script_ExtremiteCouture(*z.get_couture(i), 1));
  return e;
}

TEST(ScriptShapeCurve, ASailWrittenAndReadBackLaysTheSameSeams) {
  testsupport::ConteneurMemoireInstalle conteneur;
  testsupport::ScriptedDialogs dialogues;
  zone_fibres::s_poseCheminsReels = &PoserCheminsTest;
  PoseEnErreur() = false;
  CheminsPoses().clear();
  for (float y : {2.0f, 4.0f, 6.0f, 8.0f, 10.0f}) CheminsPoses().push_back(Traversee(y));
  std::unique_ptr<t_VoileSk> v = VoileShapeCurve();
  TMemoryStream m;
  v->Ecrire_StreamVoile(m, false, "", rtSingle);
  auto relue = std::make_unique<t_VoileSk>();
  m.SetPosition(0);
  ASSERT_TRUE(relue->Charger_Voile(m, OCV_Tout, false, false, false, false));
  const auto avant = ExtremitesShapeCurve(*v);
  const auto apres = ExtremitesShapeCurve(*relue);
  zone_fibres::s_poseCheminsReels = nullptr;
  CheminsPoses().clear();
  ASSERT_EQ(avant.size(), 5u);
  ASSERT_EQ(apres.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_LT(Distance(avant[i].first, apres[i].first), kTol) << i;
    EXPECT_LT(Distance(avant[i].second, apres[i].second), kTol) << i;
  }
}

TEST(ScriptParallele, SeamsFollowTheListedFibrePathsDirection) {
  constexpr float kPente = 0.2f;
  ZoneCheminsFibres s(TD_HorizontalHB);
  s.bloc->f_largeurPanneau = 1.5f;
  for (float y : {1.0f, 3.0f, 5.0f, 7.0f, 9.0f, 11.0f}) CheminsPoses().push_back(Traversee(y, kPente));
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_GE(s.Z().NbCoutures(), 2);
  const t_res_idpoly passe = s.Croisements(CheminsPoses()[0]);
  const float anglePasses = std::atan2(passe.point[1][1] - passe.point[0][1], passe.point[1][0] - passe.point[0][0]);
  for (int32_t i = 0; i < s.Z().NbCoutures(); ++i) {
    const t_vect2 e0 = Script_ExtremiteCouture(*s.Z().get_couture(i), 0);
    const t_vect2 e1 = Script_ExtremiteCouture(*s.Z().get_couture(i), 1);
    float ecart = std::atan2(e1[1] - e0[1], e1[0] - e0[0]) - anglePasses;
    ecart = std::remainder(ecart, script_recherche::kPi);
    EXPECT_NEAR(ecart, 0, 1e-3f) << i;
  }
}

}  // namespace script_chemins_fibres_test
