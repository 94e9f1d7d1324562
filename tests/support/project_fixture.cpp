/*
 * Builds a complete sample project in code, with a boat, its rig and its cut sails, and hands it
 * to tests as an object, as bytes or as a file. FillSampleProject compiles the rig from
 * description lines, cuts each sail and fits it on a geometry of that rig, then fills in the
 * project's own fields. SampleProjectBytes writes such a project once per set of options and keeps
 * the bytes, from which ReadSampleProject and WriteSampleProject both start. The element kinds are
 * registered before a rig is compiled or read.
 */
#include "support/project_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "chart/UnitSailChart.h"
#include "config/material_library.h"
#include "des_compiler/ke_compiDes.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"
#include "rig/bateau.h"
#include "rig/coque_params.h"
#include "rig/rig_registration.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"

namespace testsupport {

namespace {

// Three decimals, so positions in the rig text are rounded to the millimetre.
std::string formatNumber(double p_valeur) { return FormatFixed(p_valeur, 3); }

std::string pointText(const t_vect3& p) {
  return "(" + formatNumber(p[0]) + "," + formatNumber(p[1]) + "," + formatNumber(p[2]) + ")";
}

t_vect3 offsetBy(const t_vect3& p_offset, float x, float y, float z) {
  return {p_offset[0] + x, p_offset[1] + y, p_offset[2] + z};
}

// Height of the deck at the mast above the waterline.
constexpr float kSampleFreeboard = 0.82f;

}  // namespace

// The folder is a string literal set by the build and joined to the rest at compile time.
std::string ShippedMaterialsFile() { return TRIMORA_SHIPPED_DATA_DIR "/Elements/Materials.csv"; }

t_viewPoint SampleViewPoint(const t_vect3& o) {
  // The boat spans 9 m along x and 14 m up: at 24 m a 45 degree view holds it with a margin.
  const t_vect3 cible = offsetBy(o, 0, 6, 0);
  const float direction[3] = {0.55f, 0.15f, 1.0f};
  // The direction is not a unit vector: its length is about 1.151. Dividing by it puts the eye
  // exactly kDistance from the target, here about 11.5, 3.1 and 20.9 m away along x, y and z.
  const float n = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  // At this distance a 45 degree opening shows 2 × 24 × tan(22.5°), about 19.9 m, against the 14 m
  // of the boat's height.
  constexpr float kDistance = 24;
  t_viewPoint v;
  v.modeProjection = MPPerspective;
  v.posVisee = cible;
  v.posOeil = {cible[0] + kDistance * direction[0] / n, cible[1] + kDistance * direction[1] / n,
               cible[2] + kDistance * direction[2] / n};
  v.posHaut = {0, 1, 0};
  v.anglePerspectiveY = 45;
  v.largeurChampOrtho = 20;
  return v;
}

// May be called before each use, from several threads too: the first call registers the kinds and
// the others wait for it to finish, then do nothing.
void RegisterSampleElementKinds() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterPlacementElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
}

// Every position goes through offsetBy, so the whole rig moves with the given offset, while
// sections, anchorages and angles keep their values. Cables hold no coordinates, only the names of
// elements, and each one is written after the elements it names.
std::vector<std::string> SampleRigDesText(const t_vect3& o) {
  // Scene axes: y up, the bow towards +x, starboard towards +z; the mast foot sits on the
  // deck at the origin. Cable descriptions name their two ends (element, then each end's
  // anchorage), the count of points between and those points, then the section's
  // properties, of which only the diameter (the eleventh value) matters here.
  const std::string proprietes = "0, 1, 0, 0.0000785, 9.82E-10, 207, 70, 0.3, 7910, ";
  std::vector<std::string> des = {
      "[MAT",
      "nom=MAST",
      "couleur=(180,180,190,255)",
      "position=" + pointText(offsetBy(o, 0, 0, 0)),
      "sections=(0.09,0.06,0,0,0)(0.09,0.06,13,0,0)",
      "ancragesinduits=(SPREADER,0,0,6.5)(HOUNDS,0,0,11)(TOP,0,0,13)(GOOSENECK,-0.1,0,0.6)",
      "]",
      // The boom lies aft from the gooseneck, under the mainsail's foot.
      "[MAT",
      "nom=BOOM",
      "couleur=(180,180,190,255)",
      "position=" + pointText(offsetBy(o, -0.1f, 0.6f, 0)),
      "angles=(0,0,90)",
      "sections=(0.07,0.05,0,0,0)(0.07,0.05,3.9,0,0)",
      "]",
  };
  // The hull: stem 4.4 m ahead of the mast, deck level with the mast foot, waterline below.
  t_pCoque coque;
  coque.cotesGen.InternalPointRefX = -4.4f;
  coque.cotesGen.InternalPointRefY = kSampleFreeboard;
  coque.cotesGen.DrawCentralLine = false;
  coque.cotesCoque.Pos_Pont_max = 4.4f;
  coque.cotesCoque.Pont_max = kSampleFreeboard;
  coque.teinte = {245, 245, 240};
  TStringList lignesCoque;
  // The hull writes its own parameter lines; only the block's brackets, name and position are
  // added around them.
  coque.EcrireLignesDES(lignesCoque);
  des.push_back("[COQUE");
  des.push_back("nom=HULL");
  for (int32_t i = 0; i < lignesCoque.Count(); ++i) des.push_back(lignesCoque[i]);
  des.push_back("position=" + pointText(offsetBy(o, 0, 0, 0)));
  des.push_back("]");
  auto point = [&](const std::string& p_nom, float x, float y, float z) {
    for (const std::string& l : {std::string("[ATTACHMENT_POINT"), "nom=" + p_nom,
                                 "position=" + pointText(offsetBy(o, x, y, z)), std::string("]")})
      des.push_back(l);
  };
  auto ajouterCable = [&](const std::string& p_nom, const std::string& p_couleur, const std::string& p_description) {
    for (const std::string& l : {std::string("[CABLE"), "nom=" + p_nom, "couleur=" + p_couleur,
                                 "description=" + p_description, std::string("]")})
      des.push_back(l);
  };
  point("BOW", 4.2f, 0, 0);
  point("STERN", -4.6f, 0.1f, 0);
  // Spreaders and shrouds on both sides: starboard (+z), then port.
  for (const auto& [cote, z] : {std::pair<std::string, float>{"STBD", 1}, {"PORT", -1}}) {
    // z is 1 or -1, so the same figures serve both sides: the tips stand at 0.9 and -0.9. Their
    // height of 6.5 is that of the mast's SPREADER anchorage; changing one without the other would
    // tilt the spreaders.
    point("SPREADER_TIP_" + cote, 0, 6.5f, 0.9f * z);
    point("CHAINPLATE_" + cote, 0, 0, 1.1f * z);
    ajouterCable("SPREADER_" + cote, "(180,180,190,255)",
                 "(MAST, SPREADER_TIP_" + cote + ", SPREADER, , 0, " + proprietes + "0.04)");
    // The shroud goes from the HOUNDS to the chainplate through one point between, the spreader
    // tip, hence the count of 1 followed by that name and an empty anchorage. The other cables run
    // straight and have a count of 0.
    ajouterCable("SHROUD_" + cote, "(40,40,40,255)",
                 "(MAST, CHAINPLATE_" + cote + ", HOUNDS, , 1, SPREADER_TIP_" + cote + ", , " + proprietes +
                     "0.008)");
  }
  ajouterCable("FORESTAY", "(40,40,40,255)", "(MAST, BOW, HOUNDS, , 0, " + proprietes + "0.01)");
  ajouterCable("BACKSTAY", "(40,40,40,255)", "(MAST, STERN, TOP, , 0, " + proprietes + "0.008)");
  // FillSampleProject looks these two geometries up by the same constants to place the sails. The
  // mainsail's sits at the gooseneck, where the boom also starts, and the genoa's just behind the
  // bow.
  for (const std::string& l : {std::string("[GEOMAIN"), "nom=" + std::string(kSampleMainGeometry),
                               "position=" + pointText(offsetBy(o, -0.1f, 0.6f, 0)), std::string("]"),
                               std::string("[GEOGENOA"), "nom=" + std::string(kSampleGenoaGeometry),
                               "position=" + pointText(offsetBy(o, 4.1f, 0.25f, 0)), std::string("angles=(0,0,4.5)"),
                               std::string("]")})
    des.push_back(l);
  return des;
}

namespace {

// The sail's own corners (tack at the origin, foot along -x, luff up y), near those of
// the geometry it is fitted on.
SailDesign sampleSailDesign(bool p_genois) {
  // The corners come as tack, top of the luff, clew, top of the leech. The mainsail has a 9.9 m
  // upright luff and a 3.7 m foot; the genoa's luff leans 2.05 m aft over 6.9 m of height, which
  // makes it about 7.2 m long.
  SailDesign d = CamberedSailDesign();
  if (p_genois) d.triangle = {{0, 0, 0}, {-2.05f, 6.9f, 0}, {-3.6f, 0, 0}, {-2.12f, 6.9f, 0}};
  else d.triangle = {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  // FillSampleProject stores the text of the measurement rules under this same name, so both must
  // use the one constant.
  d.mRulesFilename = kSampleRulesFile;
  d.couleur = p_genois ? t_coulRGB{200, 210, 240} : t_coulRGB{240, 235, 220};
  return d;
}

// The shipped material library, read once.
const t_materialList& shippedMaterials() {
  // The first caller loads the list and later ones share it. An empty list throws here, so a wrong
  // data folder shows up at once and not as a missing material later; after a throw the next call
  // tries to load again.
  static const std::unique_ptr<t_materialList> liste = [] {
    auto l = std::make_unique<t_materialList>(/*p_onlyReferenceToMaterial=*/false);
    std::string separateur;
    l->LoadMaterialListFromFile(ShippedMaterialsFile(), separateur);
    if (l->Count() == 0) throw std::runtime_error("no material in " + ShippedMaterialsFile());
    return l;
  }();
  return *liste;
}

// A fabric group of the sail cut from the library material of that full name, shown in
// the given colour (red, green, blue).
t_groupTissu groupeDuCatalogue(const std::string& p_groupe, const std::string& p_materiau, uint8_t r, uint8_t g,
                               uint8_t b) {
  const t_materialList& catalogue = shippedMaterials();
  // Only the full name decides, as the colour is left blank and ignored, and archived materials
  // are passed over. A negative index means the name is not there, and it throws, since a sail
  // without its cloth would be of no use to the tests.
  const int32_t k = catalogue.RetourneIndexMat(p_materiau, "", /*p_ignoreColor=*/true, /*p_ExcludeArchiveMat=*/true);
  if (k < 0) throw std::runtime_error("material " + p_materiau + " is not in the shipped library");
  t_material m;
  catalogue.get_material(k, m);
  t_groupTissu groupe;
  groupe.nom = p_groupe;
  groupe.tissu = m.f_FullName;
  groupe.nomCouleur = m.f_color;
  // Red takes the low byte, then green, then blue: 238, 238, 228 becomes 0xE4EEEE.
  groupe.couleur = int32_t(r) | int32_t(g) << 8 | int32_t(b) << 16;
  return groupe;
}

// A geodesic seam of the plan's root from the luff to the leech at those relative heights.
void poserCoutureTravers(t_VoileSk& v, t_plan_de_coupe& p_plan, float p_hauteurGuindant, float p_hauteurChute,
                         t_TypeCouture p_type) {
  // Works on the plan's root zone, which must already exist, as must the sail's skeleton: the
  // heights are taken on the skeleton's outline in 3D, then projected into the plane of the zone.
  t_arbre_zones* racine = p_plan.arbre_zones();
  t_Contour& bords = v.skeleton()->contour();
  t_contour_zone* contour = racine->contour();
  const t_vect2 a = contour->Projeter_Point3d_Sur_PlanRef(bords.Pt_Guindant_a(p_hauteurGuindant));
  const t_vect2 b = contour->Projeter_Point3d_Sur_PlanRef(bords.Pt_Chute_a(p_hauteurChute));
  t_res_idpoly res;
  // The two projected points only set a line. The seam is built from what the cut of that line
  // with the zone's projected polygon gives, not from the points themselves.
  IntersectionDroitePolyOrientee(*contour->polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
  auto couture = std::make_unique<t_couture_Geo>(racine, res, 0.0f, DispoContraintesParDefaut(), false, false, false, 0);
  couture->f_TypeCouture = p_type;
  // A reef holds no batten, so its batten radius is 0; the other seams laid here get 0.02.
  couture->f_rayonLatte = p_type == H_Ris ? 0 : 0.02f;
  // The zone takes ownership, so the type and radius are set beforehand; the local pointer is null
  // after this. The rebuild below then takes the seam in, so a next call starts from a zone that
  // already holds it.
  racine->ajouter_couture(std::move(couture));
  zone_reconstruction::reconstruireZone(*racine, INVALIDE_ALL, true, MR_ALL, nullptr, true, false, nullptr);
}

// p_liste is the name of a list of choices and is given only for a detail of type List; it stays
// empty for the rest.
void ajouterDetail(t_ListeElemSailProductionDetails& pv_liste, t_ProductionDetailDataType p_type,
                   const std::string& p_titre, const std::string& p_id, const std::string& p_valeur,
                   const std::string& p_liste = {}) {
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  e->f_datatype = p_type;
  e->f_title = p_titre;
  e->f_ID = p_id;
  e->f_value = p_valeur;
  e->f_comboRef = p_liste;
  pv_liste.ajouter(std::move(e));
}

// What the loft needs beside the panels: cloths, hardware, battens and reefs, a note.
void remplirDetailsProduction(t_VoileSk& v, bool p_genois) {
  using T = t_ProductionDetailDataType;
  t_proprietesVoile& proprietes = *v.ProprietesVoile();
  proprietes.f_FabSheet_Sail = v.f_identificateur;
  proprietes.f_FabSheet_SailType = p_genois ? "Genoa" : "Mainsail";
  proprietes.f_FabSheet_Boat = "Sample 30";
  proprietes.f_FabSheet_Customer = "Sample owner";
  proprietes.f_FabSheet_OrderRef = "SMP-0029";
  proprietes.f_FabSheet_MeasurementNotes = p_genois ? "Hanks every 0.9 m" : "Slides every 0.6 m";
  proprietes.f_SailProductionDetails = NewProductionDetails();
  t_ListeElemSailProductionDetails& l = *proprietes.f_SailProductionDetails;
  l.f_ident = v.f_identificateur;
  auto fixations = std::make_unique<t_comboElems>();
  // The "Luff attachment" detail below refers to this list by its name, so the two texts must stay
  // equal. Its value, "Hanks" or "Slides", is one of the items added here.
  fixations->f_ComboElemsName = "Luff attachments";
  for (const char* f : {"Slides", "Bolt rope", "Hanks", "Luff tape"}) fixations->AjouterElem(f, "", nullptr);
  l.f_listeComboElems.ajouter(std::move(fixations));
  const t_listeGroupTissu& groupes = *v.f_listeGroupeTissu;
  ajouterDetail(l, T::CategoryTitle, "Cloth", "cloth", "");
  // Group 0 is the body cloth and group 1 the head cloth, the order in which cutSail adds them.
  // Both must be there before this function runs.
  ajouterDetail(l, T::Text, "Body cloth", "body", groupes.get_GroupTissu(0).tissu);
  ajouterDetail(l, T::Text, "Head cloth", "head", groupes.get_GroupTissu(1).tissu);
  ajouterDetail(l, T::CategoryTitle, "Hardware", "hardware", "");
  ajouterDetail(l, T::List, "Luff attachment", "luff", p_genois ? "Hanks" : "Slides", "Luff attachments");
  ajouterDetail(l, T::Text, "Sail number", "number", "SMP 29");
  if (!p_genois) {
    ajouterDetail(l, T::Numeric, "Battens", "battens", "4");
    ajouterDetail(l, T::Numeric, "Reefs", "reefs", "1");
  }
  ajouterDetail(l, T::Note, "Remark", "remark",
                p_genois ? "UV strip on the leech and foot" : "Tell-tales at each batten pocket");
}

// The cutting plan's root zone cut across by 1.2 m panels, the upper ones in the head
// cloth, then developed flat; the mainsail gets four full battens and one reef.
std::unique_ptr<t_VoileSk> cutSail(const std::string& p_ident, bool p_genois, bool p_details) {
  // The steps build on each other: the skeleton gives the surfaces, the plans come after them, the
  // cutting script is in place before the plan is rebuilt, and the panels get their cloth only
  // once they exist.
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(sampleSailDesign(p_genois)), kFarFutureStamp, rtSingle, v.get()));
  v->f_identificateur = p_ident;
  v->ReconstruireSurfaces();
  v->InitPlans();
  t_listeGroupTissu& groupes = *v->f_listeGroupeTissu;
  if (p_genois) {
    groupes.Ajouter(groupeDuCatalogue(kSampleBodyGroup, "Polyester Woven 280", 238, 238, 228));
    groupes.Ajouter(groupeDuCatalogue(kSampleHeadGroup, "Polyester Woven 220 Blue", 70, 110, 190));
  } else {
    groupes.Ajouter(groupeDuCatalogue(kSampleBodyGroup, "Polyester Woven 340", 245, 240, 225));
    groupes.Ajouter(groupeDuCatalogue(kSampleHeadGroup, "Laminate Grey 12", 120, 120, 128));
  }
  t_plan_de_coupe& coupe = *v->PlanDeCoupe();
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_typeDecoupe = TD_CrossCut;
  bloc->f_typeSeparationZone = 1;
  bloc->f_largeurPanneau = 1.2f;
  bloc->f_groupeTissuScript = kSampleBodyGroup;
  bloc->f_CouleurMaillageCouture = {kSampleSeamColour[0], kSampleSeamColour[1], kSampleSeamColour[2]};
  coupe.arbre_zones()->scriptDecoupe()->Ajouter(std::move(bloc));
  // Applies the script just added: until this call the root zone is not yet cut into panels.
  coupe.reconstruire();
  if (!p_genois) {
    // Equal heights on luff and leech for the battens, at each fifth of the sail. The reef goes
    // into another plan and drops a little towards the leech, from 0.22 to 0.2.
    for (float h : {0.2f, 0.4f, 0.6f, 0.8f}) poserCoutureTravers(*v, *v->PlanDeLattes(), h, h, H_FullBatten);
    poserCoutureTravers(*v, *v->PlanHabillage(), 0.22f, 0.2f, H_Ris);
  }
  // Comes once all panels and seams are in place, and before the panels are searched by name
  // below.
  v->Raffraichir_identification_globale();
  // Called for its work on the plan; the result itself is not used.
  coupe.liste_panneaux_developpes();
  // The top third of the panels (by their place in the sail's list) in the head cloth.
  if (t_ListeDescriptionsPanneaux* panneaux = v->ListeDescriptionsPanneaux()) {
    const int32_t n = panneaux->Count();
    for (int32_t k = 0; k < n; ++k) {
      int32_t id = -1;
      t_infoPanneau* info = zone_identification::RechercheInfoPanneauOuPatchInterne(
          *coupe.arbre_zones(), panneaux->get_descriptionPanneau(k)->nomPanneau, id);
      // Whole-number form of k / n >= 2/3, free of rounding: with 9 panels, 6 to 8 get the head
      // cloth, and with 10 panels, 7 to 9 do. A panel whose name is not found keeps the group it
      // had.
      if (info) info->f_GroupeTissu = 3 * k >= 2 * n ? kSampleHeadGroup : kSampleBodyGroup;
    }
  }
  if (p_details) remplirDetailsProduction(*v, p_genois);
  return v;
}

t_Bitmap32 gradientPicture(int32_t w, int32_t h) {
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  // Four bytes per pixel, row after row without padding, so pixel (x, y) starts at (y × w + x) ×
  // 4.
  b.Pixels.resize(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &b.Pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // The values fit in a byte for the 48 × 32 picture used here, up to 161 and 122; from x = 79
      // on the first one would wrap round to small values.
      p[0] = uint8_t(20 + 3 * x);
      p[1] = uint8_t(60 + 2 * y);
      p[2] = 180;
      p[3] = 255;
    }
  return b;
}

// The zone is a rectangle, its corners given in turn round the edge: the two angles by wind speeds
// from 4 to 22. Each control point gets its type at the same time, so the two lists keep the same
// length.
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

// The luff and foot along the outline, twice the luff, the geodesic luff and leech and the
// widest section; one point, and an alert on the luff.
std::vector<std::string> rulesText() {
  // The 5 on the first row is the number of numbered rules that follow. The measurement list names
  // results of those rules, such as Foot and Twice, so a name changed in a rule must change there
  // too.
  return {"Sample rules", "v1", "5",
          "#1", "10{Tack<Clew}{Foot}",
          "#2", "5{[Luff]*2}{Twice<m<LENGTH}",
          "#3", "0{Tack<HeadFwd}{[Luff geodesic]}",
          "#4", "0{Clew<HeadAft}{[Leech geodesic]}",
          "#5", "4{}{SMW1<SMW2<[SMW]}",
          "#Measurements", "[Luff]<Foot<Twice<[Luff geodesic]<[Leech geodesic]<[SMW]",
          "#Points", "Tack<Clew", "#ConfigName", "Sample", "#NbLoops", "1", "#AdjustementsCount", "0",
          "#Adjustements", "#Alerts", "1", "[Luff]", "5", "20"};
}

}  // namespace

// The project should come in without a boat: the sail chart below reads the sails of boat 0, which
// is the one built here only if the list was empty.
void FillSampleProject(t_TrimoraViewerProject& p, const SampleProjectOptions& o) {
  RegisterSampleElementKinds();
  auto bateau = std::make_unique<t_bateau>();
  TStringList des;
  for (const std::string& l : SampleRigDesText(o.boatOffset)) des.Add(l);
  compiler_lignes_DES(des, "", bateau->Rig(), nullptr);
  bateau->Rig()->reassigne_scene(bateau->Rig());
  // The geometries are found from the compiled rig, so this has to come after the compilation and
  // before the two lookups by name.
  bateau->RetrouverTrianguFromRig();
  const int32_t indiceGv = bateau->liste_triangu().IndexNomTriangu(kSampleMainGeometry);
  const int32_t indiceGenois = bateau->liste_triangu().IndexNomTriangu(kSampleGenoaGeometry);
  for (int32_t i = 0; i < o.sailCount; ++i) {
    const bool genois = i % 2 == 1;
    // Sails alternate, even ranks being mainsails, and the first pair has no number: five sails
    // are named MAIN, GENOA, MAIN2, GENOA2 and MAIN3.
    const std::string ident = (genois ? "GENOA" : "MAIN") + (i < 2 ? std::string() : std::to_string(i / 2 + 1));
    std::unique_ptr<t_VoileSk> voile = cutSail(ident, genois, o.productionDetails);
    // Takes the shape of the sail's own triangle. It must be done while voile still holds the
    // sail, because the next statement moves both into the boat's list.
    auto native = std::make_unique<t_tri_Cordes>();
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native),
                                                             genois ? indiceGenois : indiceGv, "",
                                                             /*p_AttachmentsMode=*/1, /*p_fixe=*/0,
                                                             /*p_orientation=*/1));
  }
  // One pass after the last sail is added, and before the boat is handed to the project; bateau is
  // null from then on.
  bateau->AjusterToutesVoilesSurPropreTriangu();
  p.f_bateaux->ajouter(std::move(bateau));

  p.f_auteur = "Sample designer";
  p.f_commentaire = "Sample project: a cross-cut mainsail and genoa";
  p.f_emailConcepteur = "designer@example.org";
  // An empty password in the options means an unprotected project, so the flag and the text always
  // agree.
  p.f_protegeParMotDePasse = !o.password.empty();
  p.f_motDePasse = o.password;
  p.f_afficherReglesMesure = true;
  p.f_afficherOutilsMesure = true;
  p.f_afficherRapport = o.showReport;
  p.f_ombresActives = o.shadows;
  p.f_ObsLatitude = "46.15";
  p.f_ObsLongitude = "-1.15";
  p.f_ObsDateTime = "2025-06-21 12:00:00";
  p.f_ObsUTCOffset = "+02:00";
  p.f_selectionMateriauxActive = true;
  p.f_memeMateriauPanneauxPatchs = true;
  // Names and texts are two parallel lists matched by rank, so each name needs its text added with
  // it.
  p.f_nomsReglesMesure.Add(kSampleRulesFile);
  p.f_textesReglesMesure.push_back(std::make_unique<TStringList>());
  for (const std::string& l : o.rulesText.empty() ? rulesText() : o.rulesText) p.f_textesReglesMesure.back()->Add(l);
  // Each sail is the choice over its own wind range (apparent angle, wind speed).
  p.f_sailChart = std::make_unique<t_SailChart>();
  for (int32_t i = 0; i < p.f_bateaux->get_bateau(0)->liste_voiles().Count(); ++i) {
    // The same parity as in the loop that made the sails, so each zone gets the angles of its
    // kind: 25 to 80 for a genoa, 20 to 180 for a mainsail. The zone carries the sail's identifier
    // as its name.
    const bool genois = i % 2 == 1;
    p.f_sailChart->ajouter(chartZone(p.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(i)->f_identificateur,
                                     genois ? 25.0f : 20.0f, genois ? 80.0f : 180.0f));
  }
  p.f_afficherImage = true;
  p.f_image = gradientPicture(48, 32);
  p.f_afficherHTML = true;
  for (const char* l : {"<h1>Sample project</h1>",
                        "<p>A cross-cut mainsail with four full battens and one reef, and a cross-cut genoa.</p>"})
    p.f_texteHTML.Add(l);
  p.f_pointDeVue = SampleViewPoint(o.boatOffset);
  p.f_pointDeVueEnregistre = true;
  p.f_appliquerPointDeVue = true;
  // The designer's display, stored (100): depth test, lines, volume, battens, seams,
  // panels, every sail, the rig and the elements' own colours.
  for (int32_t k : {1, 2, 4, 13, 14, 15, 23, 24, 38}) p.SetOption(k, 1);
  p.SetOption(100, 1);
}

namespace {

std::vector<uint8_t> writeSampleProjectBytes(const SampleProjectOptions& o) {
  // Pictures are stored as JPEG through Qt's encoder.
  QtImageDecoder qt;
  // The decoder is shared by the whole program and this one lives on the stack, so the former one
  // is put back on both ways out; otherwise the program would keep a pointer to a destroyed
  // object.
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
  // Filled for the life of the program and searched in order by comparing options. The lock is
  // held while a project is written, so a second thread asking for the same options waits and then
  // finds it. Callers get copies, which stay valid when the vector grows.
  static std::vector<std::pair<SampleProjectOptions, std::vector<uint8_t>>> ecrits;
  std::lock_guard<std::mutex> garde(verrou);
  for (const auto& [options, octets] : ecrits)
    if (options == o) return octets;
  // The bytes are made before the vector is touched, so if writing throws, nothing is stored and
  // the next call starts again.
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
  // A load result other than 0 gives a null pointer, which the caller has to check.
  if (projet->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, largeur) != 0) return nullptr;
  return projet;
}

bool WriteSampleProject(const std::string& p_path, const SampleProjectOptions& o) {
  const std::vector<uint8_t> octets = SampleProjectBytes(o);
  std::error_code erreur;
  const std::filesystem::path chemin(p_path);
  // A bare file name has no parent folder to create. An error here is not looked at by itself: if
  // the folder is still missing, opening the file fails and the function returns false.
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), erreur);
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  return bool(f);
}

}  // namespace testsupport
