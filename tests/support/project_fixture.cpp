#include "support/project_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "files/des/ke_compiDes.h"
#include "foundation/number_format.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rig/placement/placement_registration.h"
#include "rig/placement/tri_cordes.h"
#include "rig/placement/triangulation.h"
#include "rig/rig_registration.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/script_decoupe.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "view2d/chart/UnitSailChart.h"

namespace testsupport {

namespace {

std::string formatNumber(double p_valeur) { return FormatFixed(p_valeur, 3); }

std::string pointText(const t_vect3& p) {
  return "(" + formatNumber(p[0]) + "," + formatNumber(p[1]) + "," + formatNumber(p[2]) + ")";
}

t_vect3 offsetBy(const t_vect3& p_offset, float x, float y, float z) {
  return {p_offset[0] + x, p_offset[1] + y, p_offset[2] + z};
}

}  // namespace

void RegisterSampleElementKinds() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterPlacementElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
}

std::vector<std::string> SampleRigDesText(const t_vect3& o) {
  // Scene axes: y up, the bow towards +x. Cable descriptions name their two ends (element,
  // then each end's anchorage), the count of points between and those points, then the
  // section's properties, of which only the diameter (the eleventh value) matters here.
  const std::string proprietes = "0, 1, 0, 0.0000785, 9.82E-10, 207, 70, 0.3, 7910, ";
  return {
      "[MAT",
      "nom=MAST",
      "couleur=(180,180,190,255)",
      "position=" + pointText(offsetBy(o, 0, 0, 0)),
      "sections=(0.09,0.06,0,0,0)(0.09,0.06,13,0,0)",
      "ancragesinduits=(SPREADER,0,0,6.5)(HOUNDS,0,0,11)(TOP,0,0,13)",
      "]",
      "[ATTACHMENT_POINT",
      "nom=BOW",
      "position=" + pointText(offsetBy(o, 4.2f, 0, 0)),
      "]",
      "[ATTACHMENT_POINT",
      "nom=SPREADER_TIP",
      "position=" + pointText(offsetBy(o, 0, 6.5f, 0.9f)),
      "]",
      "[ATTACHMENT_POINT",
      "nom=CHAINPLATE",
      "position=" + pointText(offsetBy(o, 0, 0, 1.1f)),
      "]",
      "[CABLE",
      "nom=SPREADER_BAR",
      "couleur=(180,180,190,255)",
      "description=(MAST, SPREADER_TIP, SPREADER, , 0, " + proprietes + "0.04)",
      "]",
      "[CABLE",
      "nom=SHROUD",
      "couleur=(40,40,40,255)",
      "description=(MAST, CHAINPLATE, HOUNDS, , 1, SPREADER_TIP, , " + proprietes + "0.008)",
      "]",
      "[CABLE",
      "nom=FORESTAY",
      "couleur=(40,40,40,255)",
      "description=(MAST, BOW, HOUNDS, , 0, " + proprietes + "0.01)",
      "]",
      "[GEOMAIN",
      "nom=" + std::string(kSampleMainGeometry),
      "position=" + pointText(offsetBy(o, -0.1f, 0.6f, 0)),
      "]",
      "[GEOGENOA",
      "nom=" + std::string(kSampleGenoaGeometry),
      "position=" + pointText(offsetBy(o, 4.1f, 0.25f, 0)),
      "angles=(0,0,4.5)",
      "]",
  };
}

namespace {

// The sail's own corners (tack at the origin, foot along -x, luff up y), near those of
// the geometry it is fitted on.
SailDesign sampleSailDesign(bool p_genois) {
  SailDesign d = CamberedSailDesign();
  if (p_genois) d.triangle = {{0, 0, 0}, {-2.05f, 6.9f, 0}, {-3.6f, 0, 0}, {-2.12f, 6.9f, 0}};
  else d.triangle = {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  d.mRulesFilename = kSampleRulesFile;
  d.couleur = p_genois ? t_coulRGB{200, 210, 240} : t_coulRGB{240, 235, 220};
  return d;
}

// The cutting plan's root zone cut across by 1.2 m panels, then developed flat.
std::unique_ptr<t_VoileSk> cutSail(const std::string& p_ident, bool p_genois) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(sampleSailDesign(p_genois)), kFarFutureStamp, rtSingle, v.get()));
  v->f_identificateur = p_ident;
  v->ReconstruireSurfaces();
  v->InitPlans();
  t_plan_de_coupe& coupe = *v->PlanDeCoupe();
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_typeDecoupe = TD_CrossCut;
  bloc->f_typeSeparationZone = 1;
  bloc->f_largeurPanneau = 1.2f;
  bloc->f_CouleurMaillageCouture = {kSampleSeamColour[0], kSampleSeamColour[1], kSampleSeamColour[2]};
  coupe.arbre_zones()->scriptDecoupe()->Ajouter(std::move(bloc));
  coupe.reconstruire();
  v->Raffraichir_identification_globale();
  coupe.liste_panneaux_developpes();
  return v;
}

t_Bitmap32 gradientPicture(int32_t w, int32_t h) {
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  b.Pixels.resize(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &b.Pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(20 + 3 * x);
      p[1] = uint8_t(60 + 2 * y);
      p[2] = 180;
      p[3] = 255;
    }
  return b;
}

std::unique_ptr<t_ZoneSailChart> chartZone(const std::string& p_nom, float p_angleMin, float p_angleMax) {
  auto z = std::make_unique<t_ZoneSailChart>();
  z->f_nomZone = p_nom;
  for (const t_vect2& p : {t_vect2{p_angleMin, 4}, t_vect2{p_angleMax, 4}, t_vect2{p_angleMax, 22},
                           t_vect2{p_angleMin, 22}}) {
    z->PtsControleContour().ajouter(p);
    z->TypePtsControleContour().ajouter(0);
  }
  return z;
}

// A rules text of two measurements and one point, with an alert on the luff.
std::vector<std::string> rulesText() {
  return {"Sample rules", "v1", "2", "#1", "10{Tack<Clew}{Foot}", "#2", "5{[Luff]*2}{Twice<m<LENGTH}",
          "#Measurements", "[Luff]<Foot<Twice",
          "#Points", "Tack<Clew", "#ConfigName", "Sample", "#NbLoops", "1", "#AdjustementsCount", "0",
          "#Adjustements", "#Alerts", "1", "[Luff]", "5", "20"};
}

}  // namespace

void FillSampleProject(t_TrimoraViewerProject& p, const SampleProjectOptions& o) {
  RegisterSampleElementKinds();
  auto bateau = std::make_unique<t_bateau>();
  TStringList des;
  for (const std::string& l : SampleRigDesText(o.boatOffset)) des.Add(l);
  compiler_lignes_DES(des, "", bateau->Rig(), nullptr);
  bateau->Rig()->reassigne_scene(bateau->Rig());
  bateau->RetrouverTrianguFromRig();
  const int32_t indiceGv = bateau->liste_triangu().IndexNomTriangu(kSampleMainGeometry);
  const int32_t indiceGenois = bateau->liste_triangu().IndexNomTriangu(kSampleGenoaGeometry);
  for (int32_t i = 0; i < o.sailCount; ++i) {
    const bool genois = i % 2 == 1;
    const std::string ident = (genois ? "GENOA" : "MAIN") + (i < 2 ? std::string() : std::to_string(i / 2 + 1));
    std::unique_ptr<t_VoileSk> voile = cutSail(ident, genois);
    auto native = std::make_unique<t_tri_Cordes>();
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native),
                                                             genois ? indiceGenois : indiceGv, "",
                                                             /*p_AttachmentsMode=*/1, /*p_fixe=*/0,
                                                             /*p_orientation=*/1));
  }
  bateau->AjusterToutesVoilesSurPropreTriangu();
  p.f_bateaux->ajouter(std::move(bateau));

  p.f_auteur = "Sample designer";
  p.f_commentaire = "Sample project: a mainsail and a genoa";
  p.f_emailConcepteur = "designer@example.org";
  p.f_protegeParMotDePasse = !o.password.empty();
  p.f_motDePasse = o.password;
  p.f_afficherReglesMesure = true;
  p.f_afficherOutilsMesure = true;
  p.f_ombresActives = true;
  p.f_ObsLatitude = "46.15";
  p.f_ObsLongitude = "-1.15";
  p.f_ObsDateTime = "2025-06-21 12:00:00";
  p.f_ObsUTCOffset = "+02:00";
  p.f_nomsReglesMesure.Add(kSampleRulesFile);
  p.f_textesReglesMesure.push_back(std::make_unique<TStringList>());
  for (const std::string& l : o.rulesText.empty() ? rulesText() : o.rulesText) p.f_textesReglesMesure.back()->Add(l);
  p.f_sailChart = std::make_unique<t_SailChart>();
  p.f_sailChart->ajouter(chartZone("Genoa", 30, 110));
  p.f_sailChart->ajouter(chartZone("Code 0", 70, 140));
  p.f_afficherImage = true;
  p.f_image = gradientPicture(48, 32);
  p.f_afficherHTML = true;
  p.f_afficherRapport = o.showReport;
  for (const char* l : {"<h1>Sample project</h1>", "<p>A mainsail and a genoa, cross-cut.</p>"}) p.f_texteHTML.Add(l);
  // The designer's display, stored (100): depth test, lines, volume, seams, panels, every
  // sail, the rig and the elements' own colours.
  for (int32_t k : {1, 2, 4, 14, 15, 23, 24, 38}) p.SetOption(k, 1);
  p.SetOption(100, 1);
}

namespace {

std::vector<uint8_t> writeSampleProjectBytes(const SampleProjectOptions& o) {
  // Pictures are stored as JPEG through Qt's encoder.
  QtImageDecoder qt;
  ImageDecoderService* precedent = setImageDecoder(&qt);
  std::vector<uint8_t> octets;
  try {
    t_TrimoraViewerProject projet;
    FillSampleProject(projet, o);
    TMemoryStream flux;
    projet.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, kSampleTrdStamp, "",
                        o.realWidth);
    octets = flux.Bytes();
  } catch (...) {
    setImageDecoder(precedent);
    throw;
  }
  setImageDecoder(precedent);
  return octets;
}

}  // namespace

std::vector<uint8_t> SampleProjectBytes(const SampleProjectOptions& o) {
  // Building the sails (cutting, developing) costs far more than the copy: the window
  // tests open the same few samples in almost every case.
  static std::mutex verrou;
  static std::vector<std::pair<SampleProjectOptions, std::vector<uint8_t>>> ecrits;
  std::lock_guard<std::mutex> garde(verrou);
  for (const auto& [options, octets] : ecrits)
    if (options == o) return octets;
  ecrits.emplace_back(o, writeSampleProjectBytes(o));
  return ecrits.back().second;
}

std::unique_ptr<t_TrimoraViewerProject> ReadSampleProject(const SampleProjectOptions& o) {
  RegisterSampleElementKinds();
  TMemoryStream flux;
  flux.SetBytes(SampleProjectBytes(o));
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  t_chaine8 version;
  t_ReelTypeEnum largeur = rtExtended;
  if (projet->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, largeur) != 0) return nullptr;
  return projet;
}

bool WriteSampleProject(const std::string& p_path, const SampleProjectOptions& o) {
  const std::vector<uint8_t> octets = SampleProjectBytes(o);
  std::error_code erreur;
  const std::filesystem::path chemin(p_path);
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), erreur);
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  return bool(f);
}

}  // namespace testsupport
