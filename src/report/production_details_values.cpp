// The values of the production-details variables for the current sail, by catalogue
// position. Numbers stay in the model's units (metres, square metres, grams, degrees).

#include <cstdio>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "config/material_library.h"
#include "foundation/date_time.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/text_basics.h"
#include "report/check_lists.h"
#include "report/production_details_evaluation.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// Positions run from 0 to 3324. ComputeProdDetailVariableValue rejects anything else before it
// looks at the sail.
constexpr int32_t kNbVariables = 3325;
constexpr double kDegresParRadian = 57.29577951308232;

// First catalogue positions of the families computed here.
constexpr int32_t kPosTackAngle = 55;
constexpr int32_t kPosMaterialsNumber = 177;
// Start of ten consecutive families of kNbMateriaux values each, positions 178 to 377. The
// position is decoded by division and remainder, so the family order and the block size must stay
// as they are.
constexpr int32_t kPosMaterialId = 178;
constexpr int32_t kNbMateriaux = 20;
constexpr int32_t kPosTotalMaterialWeight = 2733;
constexpr int32_t kPosMouldCenter = 3213;
constexpr int32_t kPosLuffSag = 3127;  // six values of the luff sag section, empty here
constexpr int32_t kPosMouldArea = 13;
constexpr int32_t kPosClothArea = 14;
constexpr int32_t kPosSailArea = 2934;
constexpr int32_t kPosSeamTotals = 60;
constexpr int32_t kPosSlides = 64;
constexpr int32_t kPosBattensNumber = 65;
constexpr int32_t kPosBattenLength = 66;
constexpr int32_t kPosBattenLeechPos = 86;
constexpr int32_t kPosBattenLuffPos = 106;
constexpr int32_t kPosBattenType = 126;
constexpr int32_t kPosReefLeechPos = 157;
constexpr int32_t kPosReefLuffPos = 167;
constexpr int32_t kPosStripeLeechPos = 823;
constexpr int32_t kPosStripeLuffPos = 843;
constexpr int32_t kNbLattes = 20;
constexpr int32_t kPosReefsNumber = 146;
constexpr int32_t kPosReefLength = 147;
constexpr int32_t kNbRis = 10;
constexpr int32_t kPosStripesNumber = 802;
constexpr int32_t kPosStripeLength = 803;
constexpr int32_t kPosPocketWidth = 2943;
constexpr int32_t kPosFinishings = 2935;

// Lets callers pass a plan the sail may not have: a null plan gives a null tree, which they then
// test once.
t_arbre_zones* arbre(t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// Seam lengths of the cutting plan (0, 1) and of the patches plan (2, 3): seams, then zone seams.
t_ProdDetailValue valeurLongueurCoutures(t_VoileSk& p_voile, int32_t p_n) {
  t_arbre_zones* a = arbre(p_n < 2 ? p_voile.PlanDeCoupe() : p_voile.PlanDePatches());
  if (!a) return {};
  // Odd p_n selects zone seams, even p_n the ordinary ones. For example p_n = 3 reads the patches
  // plan and measures its zone seams only.
  const bool zones = p_n % 2 == 1;
  return t_ProdDetailValue::Reel(double(zone_requetes::GetTotalSeamLength(*a, !zones, zones, /*p_recurse=*/true)));
}

t_ProdDetailValue valeurNombre(t_plan_de_coupe* p_plan, t_setTypeCouture p_types) {
  t_arbre_zones* a = arbre(p_plan);
  // Without a plan the result is no value at all, which differs from a count of 0 for a plan
  // holding no element of these types.
  return a ? t_ProdDetailValue::Entier(zone_requetes::RetourneNbElems(*a, p_types)) : t_ProdDetailValue();
}

// Returns the element of rank p_n, from 0, among those of the given types, or null when the plan
// is missing or has too few. The count is tested before the element is fetched. p_n must not be
// negative; callers obtain it by subtracting the first position of a family they have already
// matched.
t_couture* elementN(t_plan_de_coupe* p_plan, t_setTypeCouture p_types, int32_t p_n) {
  t_arbre_zones* a = arbre(p_plan);
  return a && p_n < zone_requetes::RetourneNbElems(*a, p_types) ? zone_requetes::RetourneElem(*a, p_n, p_types)
                                                                : nullptr;
}

// Hemming widths of the cutting plan, then edge drawing sizes of the finishing plan; 0
// without the plan.
t_ProdDetailValue valeurFinition(t_VoileSk& p_voile, int32_t p_n) {
  t_arbre_zones* a = arbre(p_n < 4 ? p_voile.PlanDeCoupe() : p_voile.PlanHabillage());
  if (!a) return t_ProdDetailValue::Zero();
  // The order of this array is the order of the catalogue positions from kPosFinishings: four
  // hemmings, then four edge sizes. All eight are read from the plan chosen above, but only the
  // one at p_n belongs to that plan's half, so the split at 4 and the array order must change
  // together.
  const float valeurs[] = {a->f_reglages.f_LeechHemming,         a->f_reglages.f_HeadHemming,
                           a->f_reglages.f_LuffHemming,          a->f_reglages.f_FootHemming,
                           a->f_reglages.f_LeechEdgeDrawingSize, a->f_reglages.f_HeadEdgeDrawingSize,
                           a->f_reglages.f_LuffEdgeDrawingSize,  a->f_reglages.f_FootEdgeDrawingSize};
  return t_ProdDetailValue::Reel(double(valeurs[p_n]));
}

// The settings library and the project library, read afresh for each value.
struct t_bibliothequesMateriaux {
  std::unique_ptr<t_materialList> f_reglages;
  std::unique_ptr<t_materialList> f_projet;
};

// Builds both lists and fills them from their files. Each load has its own try block, so a failure
// on one file does not prevent the other from being used. Both lists exist on return, possibly
// empty, so the lookup can take their pointers without testing them.
t_bibliothequesMateriaux LoadMaterialLibraries(t_TrimoraSoftware& p_software, const std::string& p_fichierProjet) {
  t_bibliothequesMateriaux b;
  b.f_reglages = t_materialList::create(false);
  b.f_projet = t_materialList::create(false);
  std::string sep;
  // A missing or unreadable file leaves its list empty.
  try {
    b.f_reglages->LoadMaterialListFromFile(p_software.GetMaterialsFile(), sep);
  } catch (const std::exception&) {
    // Discards whatever entries were read before the failure, so that a half-read file is not
    // searched.
    b.f_reglages->vider();
  }
  try {
    b.f_projet->LoadMaterialListFromFile(p_fichierProjet, sep);
  } catch (const std::exception&) {
    b.f_projet->vider();
  }
  return b;
}

// The project library first, then the settings one, archived materials excluded; with
// the colour, then without it. -1 when none.
int32_t FindMaterialByNameAndColour(const t_bibliothequesMateriaux& p_bib, const t_groupTissu& p_groupe,
                                    t_material& pv_materiau) {
  int32_t indice = -1;
  FindMaterialInLists(p_groupe.tissu, p_groupe.nomCouleur, indice, pv_materiau, /*p_ignoreColor=*/false,
                      /*p_ExcludeArchiveMat=*/true, p_bib.f_projet.get(), p_bib.f_reglages.get());
  // The second pass runs only when the exact colour was not found, so a matching colour in either
  // library wins over a match on the name alone.
  if (indice < 0)
    FindMaterialInLists(p_groupe.tissu, p_groupe.nomCouleur, indice, pv_materiau, /*p_ignoreColor=*/true,
                        /*p_ExcludeArchiveMat=*/true, p_bib.f_projet.get(), p_bib.f_reglages.get());
  // The index does not say which of the two lists it refers to. Callers here test only its sign
  // and read the material from pv_materiau.
  return indice;
}

// Both outputs are zeroed first, so a sail without panel descriptions reports 0 panels and an area
// of 0.
void nbEtAireGroupe(t_VoileSk& p_voile, const std::string& p_nom, int32_t& pv_nb, float& pv_aire) {
  pv_nb = 0;
  pv_aire = 0;
  if (t_ListeDescriptionsPanneaux* panneaux = p_voile.ListeDescriptionsPanneaux())
    panneaux->getNbAndAreaTissu(p_nom, pv_nb, pv_aire);
}

// The cloth mass in grams; false when a group's material or its surface weight is unknown.
bool ComputeClothMass(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, const std::string& p_fichierProjet,
                      double& pv_masse) {
  pv_masse = 0;
  bool succes = true;
  t_listeGroupTissu* groupes = p_voile.ListeGroupeTissu();
  // No fabric group counts as success with a mass of 0, and the library files are not read in that
  // case.
  if (!groupes || groupes->Count() == 0) return true;
  // Loaded once before the loop, since each load reads two files.
  const t_bibliothequesMateriaux bib = LoadMaterialLibraries(p_software, p_fichierProjet);
  for (int32_t i = 0; i < groupes->Count(); ++i) {
    const t_groupTissu groupe = groupes->get_GroupTissu(i);
    t_material materiau;
    double poids = 0;
    // A material that is not found and one whose weight is blank both end up as empty text, so the
    // single test below handles them together.
    const std::string texte =
        FindMaterialByNameAndColour(bib, groupe, materiau) >= 0 ? Trim(materiau.f_surfaceWeightGrM2) : "";
    // ValReal returns non-zero when the text is not a number. The loop carries on with the other
    // groups, but the result stays false, so pv_masse then holds only a partial sum that callers
    // must ignore.
    if (texte.empty() || ValReal(texte, poids) != 0) {
      succes = false;
      continue;
    }
    int32_t nb = 0;
    float aire = 0;
    nbEtAireGroupe(p_voile, groupe.nom, nb, aire);
    // Surface weight in g/m2 times area in m2 gives grams: 10 m2 at 250 and 2 m2 at 400 add up to
    // 2500 + 800 = 3300 g. The area is looked up by the group's name, the weight by its fabric and
    // colour.
    pv_masse += poids * double(aire);
  }
  return succes;
}

// Families j = 3 (panels) to 9 (surface weight) of fabric group N.
t_ProdDetailValue valeurMateriau(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_famille, int32_t p_n,
                                 const std::string& p_fichierProjet) {
  t_listeGroupTissu* groupes = p_voile.ListeGroupeTissu();
  if (!groupes || p_n >= groupes->Count()) return {};
  const t_groupTissu groupe = groupes->get_GroupTissu(p_n);
  // Panel count and area come from the sail alone, so these two families return before the
  // material files are read.
  if (p_famille <= 4) {
    int32_t nb = 0;
    float aire = 0;
    nbEtAireGroupe(p_voile, groupe.nom, nb, aire);
    return p_famille == 3 ? t_ProdDetailValue::Entier(nb) : t_ProdDetailValue::Reel(double(aire));
  }
  t_material m;
  // The libraries are temporaries that disappear at the end of this condition. Only m is used
  // afterwards, and it holds its own strings.
  if (FindMaterialByNameAndColour(LoadMaterialLibraries(p_software, p_fichierProjet), groupe, m) < 0) return {};
  const std::string* champs[] = {&m.f_Company, &m.f_material, &m.f_category, &m.f_description, &m.f_surfaceWeightGrM2};
  // Families 5 to 9 map to entries 0 to 4 of the array. The surface weight is returned as the text
  // stored in the library, not as a number.
  return t_ProdDetailValue::Texte(*champs[p_famille - 5]);
}

// ---- Threads

constexpr int32_t kPosThreadGroupNumber = 378;
// The blocks leave no gaps: 7 x 60 values from 379 end at 798, just before the totals, and 7 x 140
// values from 1310 end at 2289, just before kPosDPIToolsNb. Changing a block size would make
// families overlap their neighbours.
constexpr int32_t kPosThreadFamilies = 379;       // seven families of 60 groups
constexpr int32_t kPosThreadFamiliesHigh = 1310;  // the same for groups 60-199
constexpr int32_t kGroupesBas = 60;
constexpr int32_t kGroupesHauts = 140;
constexpr int32_t kPosThreadTotals = 799;
constexpr int32_t kPosDPIToolsNb = 2290;
constexpr int32_t kPosQty0 = 2331;
constexpr int32_t kPosQty100 = 2531;
constexpr int32_t kNbGroupesFibres = 200;
constexpr int32_t kPosTotalFibreAndResin = 2731;
constexpr int32_t kPosSailTotalWeight = 2732;
constexpr int32_t kPosScriptFibreAndResin = 2734;

}  // namespace

// Works out which end of a line lies towards the leech, then measures that end to the clew and the
// other one to the tack, in straight 3D distance. The direction in which the line was drawn
// therefore does not matter.
void ProdDetailEndPositions(const t_triangle& p_triangle, const t_vect3& p_premier, const t_vect3& p_dernier,
                            double& pv_leechPos, double& pv_luffPos) {
  t_vect3 u{}, v{};
  for (size_t k = 0; k < 3; ++k) {
    u[k] = p_triangle.amure[k] - p_triangle.ecoute[k];
    v[k] = p_dernier[k] - p_premier[k];
  }
  // u points from the clew to the tack, and a positive product means the line runs the same way,
  // so its first point is the leech one. With the tack at (0,0,0), the clew at (5,0,0), and a line
  // from (5,3,0) to (0,4,0), the product is 25, the leech position 3 and the luff position 4. A
  // product of 0 takes the last point as the leech one.
  const bool premierCoteChute = produit_scalaire_3d(u, v) > 0;
  const t_vect3& chute = premierCoteChute ? p_premier : p_dernier;
  const t_vect3& guindant = premierCoteChute ? p_dernier : p_premier;
  pv_leechPos = double(distance_3d(chute, p_triangle.ecoute));
  pv_luffPos = double(distance_3d(guindant, p_triangle.amure));
}

// Mass in grams of one script, computed in one of three ways: tape scripts from the tape
// catalogue, scripts marked f_IsScriptSangles as 0, and the others from their fibre mass plus
// resin.
double ProdDetailScriptFibreAndResinMass(t_TrimoraSoftware& p_software, const t_ScriptStringSail& p_script) {
  const double longueur = double(p_script.f_Output_TotalPassLength);
  if (p_script.IsTapeScript()) {
    // The catalogue is loaded on first need, so asking for a value can change the state of
    // p_software. The pointer is fetched again after the load.
    if (!p_software.TapeCatalogue()) p_software.LoadTapeCatalogue();
    t_CatalogueTape* catalogue = p_software.TapeCatalogue();
    const int32_t i = catalogue ? catalogue->RetourneIndexRefAndTapeName(p_script.f_FiberName) : -1;
    // A tape whose name is not in the catalogue, or a catalogue that could not be obtained,
    // contributes 0 rather than an error.
    if (i < 0) return 0;
    const t_itemCatalogueTape* tape = catalogue->get_element(i);
    // Width times length is the laid area, multiplied by the mass per square metre of fibre and
    // glue together, so no resin is added. With a width of 0.01 m, 1000 m at 150 g/m2 weigh 1500
    // g.
    return double(tape->TapeWidth()) * longueur * double(tape->MasseTotaleFibreColleGrM2());
  }
  if (p_script.f_IsScriptSangles) return 0;
  const double m = MasseFibresScript(p_script, longueur);
  // The resin ratio is relative to the fibre mass, not to the total: 200 g of fibre with a ratio
  // of 0.4 gives 280 g.
  return m + m * double(p_script.f_ResinWeightRatio);
}

namespace {

t_ProdDetailValue valeurScript(t_TrimoraSoftware& p_software, t_arbre_zones& p_arbre, int32_t p_famille, int32_t p_n) {
  const t_ScriptStringSail* script = zone_fibres::ReturnStringVizadScriptById(p_arbre, p_n);
  // An absent script gives no value here; for the mass family, valeurFils replaces that with 0.
  if (!script) return {};
  switch (p_famille) {
    case 0: return t_ProdDetailValue::Texte(script->f_Identificateur);
    case 1: return t_ProdDetailValue::Texte(script->f_Output_FibreIdent);
    case 2: return t_ProdDetailValue::Entier(script->f_NbPassesReel);
    case 3: return t_ProdDetailValue::Entier(script->f_Output_FibreNumberPerPass);
    case 4: return t_ProdDetailValue::Reel(double(script->f_Output_FibreAverageDenier));
    case 5: return t_ProdDetailValue::Reel(double(script->f_Output_TotalPassLength));
    case 6: return t_ProdDetailValue::Reel(double(script->f_Output_TotalFibreLength));
    case 7: return t_ProdDetailValue::Entier(script->f_OutputTapeQtyCote0Percent);
    case 8: return t_ProdDetailValue::Entier(script->f_OutputTapeQtyCote100Percent);
  }
  // Reached by family 9, the only one valeurFils passes that has no case above.
  return t_ProdDetailValue::Reel(ProdDetailScriptFibreAndResinMass(p_software, *script));
}

// The positions of the "Threads" category: true with the value; false for the others.
bool valeurFils(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_position,
                const std::string& p_fichierMateriaux, t_ProdDetailValue& pv_valeur) {
  int32_t famille = -1, n = -1;
  if (p_position >= kPosThreadFamilies && p_position < kPosThreadFamilies + 7 * kGroupesBas) {
    famille = (p_position - kPosThreadFamilies) / kGroupesBas;
    n = (p_position - kPosThreadFamilies) % kGroupesBas;
  } else if (p_position >= kPosThreadFamiliesHigh && p_position < kPosThreadFamiliesHigh + 7 * kGroupesHauts) {
    famille = (p_position - kPosThreadFamiliesHigh) / kGroupesHauts;
    // The high block continues the numbering of the low one, hence the added 60. Position 1452 is
    // 142 past the start, which gives family 142 / 140 = 1 and group 2 + 60 = 62.
    n = (p_position - kPosThreadFamiliesHigh) % kGroupesHauts + kGroupesBas;
  } else if (p_position >= kPosQty0 && p_position < kPosQty0 + kNbGroupesFibres) {
    famille = 7;
    n = p_position - kPosQty0;
  } else if (p_position >= kPosQty100 && p_position < kPosQty100 + kNbGroupesFibres) {
    famille = 8;
    n = p_position - kPosQty100;
  } else if (p_position >= kPosScriptFibreAndResin && p_position < kPosScriptFibreAndResin + kNbGroupesFibres) {
    famille = 9;
    n = p_position - kPosScriptFibreAndResin;
  } else if (p_position != kPosThreadGroupNumber && p_position != kPosDPIToolsNb && p_position != kPosSailTotalWeight &&
             p_position != kPosTotalFibreAndResin && (p_position < kPosThreadTotals || p_position > kPosThreadTotals + 2)) {
    return false;
  }
  pv_valeur = {};
  t_arbre_zones* a = arbre(p_voile.PlanFibres());
  // The mass per script defaults to 0, whereas the other families default to no value. This must
  // be set before the test for a missing fibre plan.
  if (famille == 9) pv_valeur = t_ProdDetailValue::Zero();
  if (p_position == kPosSailTotalWeight) {
    pv_valeur = t_ProdDetailValue::Zero();
    double tissu = 0;
    // The resin mass starts at -1, so the threshold test below fails unless the call supplies a
    // real figure.
    float passes = 0, fibres = 0, masse = 0, masseResine = -1;
    if (a) zone_fibres::GetTotalFibreInfo(*a, passes, fibres, masse, masseResine);
    // The total is given only when both parts are known and not negligible; otherwise it stays 0,
    // so a partial weight is not shown as the sail's weight. The fibre plan is tested first, which
    // avoids reading the material files when there is none.
    if (a && ComputeClothMass(p_software, p_voile, p_fichierMateriaux, tissu) && tissu > 1e-6 && masseResine > 1e-6)
      pv_valeur = t_ProdDetailValue::Reel(tissu + double(masseResine));
    return true;
  }
  if (!a) return true;
  if (famille >= 0) {
    t_ProdDetailValue v = valeurScript(p_software, *a, famille, n);
    // An empty result does not overwrite the default set above, which keeps the 0 of family 9.
    if (!v.IsNone()) pv_valeur = v;
  } else if (p_position == kPosThreadGroupNumber) {
    pv_valeur = t_ProdDetailValue::Entier(zone_fibres::ReturnStringVizadScriptCount(*a));
  } else if (p_position == kPosDPIToolsNb) {
    pv_valeur = t_ProdDetailValue::Entier(a->listeDPITools() ? a->listeDPITools()->Count() : 0);
  } else {
    float totaux[4] = {0, 0, 0, -1};
    zone_fibres::GetTotalFibreInfo(*a, totaux[0], totaux[1], totaux[2], totaux[3]);
    // Index 3 is the total with resin; positions 799 to 801 map to indices 0 to 2. No other
    // position reaches this branch.
    pv_valeur = t_ProdDetailValue::Reel(double(totaux[p_position == kPosTotalFibreAndResin ? 3 : p_position - kPosThreadTotals]));
  }
  return true;
}

// LeechPos (p_luff false) or LuffPos of the seam, 3D distances to the clew or the tack.
t_ProdDetailValue valeurPosition(t_VoileSk& p_voile, t_couture* p_couture, bool p_luff) {
  // The skeleton supplies the tack and clew. Without it, or when elementN found no element, there
  // is no value to show.
  if (!p_couture || !p_voile.skeleton()) return {};
  const t_polygone_3d& poly = p_couture->polygone3d();
  if (poly.Count() == 0) return {};
  double leech = 0, luff = 0;
  // Only the two end points matter, not the path between them. For a polygon of one point both
  // distances are measured from that same point.
  ProdDetailEndPositions(p_voile.skeleton()->GetTriangle(), poly.get_element(0),
                         poly.get_element(poly.Count() - 1), leech, luff);
  return t_ProdDetailValue::Reel(p_luff ? luff : leech);
}

t_setTypeCouture typesRis() { return TypeCoutureSet(H_Ris); }
t_setTypeCouture typesBandes() { return TypeCoutureSet(H_BandeVisu); }

// The file-name part after the last "\", "/" or ":".
std::string partieNom(const std::string& p_chemin) {
  // The colon also counts as a separator, so "C:main.x" gives "main.x". A path ending in a
  // separator gives an empty name.
  const size_t p = p_chemin.find_last_of("\\/:");
  return p == std::string::npos ? p_chemin : p_chemin.substr(p + 1);
}

std::string deuxChiffres(int p_valeur) {
  char texte[8];
  // Pads to at least two digits: 7 gives "07", while a longer number is not cut to two.
  std::snprintf(texte, sizeof texte, "%02d", p_valeur);
  return texte;
}

// "mm/dd/yyyy", with " HH:mm" when asked, whatever the locale.
std::string texteDate(TDateTime p_date, bool p_heure) {
  const t_dateTimeParts d = DecodeDateTime(p_date);
  std::string texte = deuxChiffres(d.month) + "/" + deuxChiffres(d.day) + "/" + std::to_string(d.year);
  if (p_heure) texte += " " + deuxChiffres(d.hour) + ":" + deuxChiffres(d.minute);
  return texte;
}

std::string texteHeure(TDateTime p_date) {
  const t_dateTimeParts d = DecodeDateTime(p_date);
  return deuxChiffres(d.hour) + ":" + deuxChiffres(d.minute) + ":" + deuxChiffres(d.second);
}

t_ProdDetailValue valeurGenerale(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_position) {
  const t_proprietesVoile* proprietes = p_voile.ProprietesVoile();
  // Reads one text field through a pointer to member, so each sail property in the switch gets the
  // same handling of missing properties.
  auto champ = [&](std::string t_proprietesVoile::*p_champ) {
    return proprietes ? t_ProdDetailValue::Texte(proprietes->*p_champ) : t_ProdDetailValue();
  };
  const std::string& fichier = p_voile.f_filename;
  switch (p_position) {
    case 0: return t_ProdDetailValue::Texte(fichier);
    case 1: return t_ProdDetailValue::Texte(partieNom(fichier));
    case 2: {
      std::string nom = partieNom(fichier);
      // Only the last extension is removed: "Genoa.v2.sail" gives "Genoa.v2", and a name without a
      // dot is kept whole.
      const size_t point = nom.rfind('.');
      return t_ProdDetailValue::Texte(point == std::string::npos ? nom : nom.substr(0, point));
    }
    case 3: return t_ProdDetailValue::Texte(p_software.Config().FabrikSheet.DesignersName);
    case 4: return t_ProdDetailValue::Texte(p_software.Config().FabrikSheet.FabricsName);
    case 5: return champ(&t_proprietesVoile::f_FabSheet_OrderRef);
    case 6: return champ(&t_proprietesVoile::f_FabSheet_Customer);
    case 7: return champ(&t_proprietesVoile::f_FabSheet_EndUser);
    case 8: return champ(&t_proprietesVoile::f_FabSheet_Sail);
    case 9: return champ(&t_proprietesVoile::f_FabSheet_Boat);
  }
  if (!proprietes) return {};
  if (p_position == 10) return t_ProdDetailValue::Texte(texteDate(proprietes->f_FabSheet_Date, true));
  if (p_position == 11) return t_ProdDetailValue::Texte(texteDate(proprietes->f_FabSheet_Date, false));
  // Position 12, the last one the caller sends here, is the time of the same stored date.
  return t_ProdDetailValue::Texte(texteHeure(proprietes->f_FabSheet_Date));
}

t_ProdDetailValue valeurAngle(t_VoileSk& p_voile, int32_t p_n) {
  float angle = 0;
  switch (p_n) {
    case 0: angle = p_voile.GetTackAngle(); break;
    case 1: angle = p_voile.GetClewAngle(); break;
    case 2: angle = p_voile.GetHeadFwdAngle(); break;
    case 3: angle = p_voile.GetHeadAftAngle(); break;
    // p_n = 4, the whole head angle.
    default: angle = p_voile.GetHeadAngle(); break;
  }
  return t_ProdDetailValue::Reel(double(angle) * kDegresParRadian);
}

// Name, fabric and colour of fabric group N (families j = 0, 1, 2).
t_ProdDetailValue valeurGroupe(t_VoileSk& p_voile, int32_t p_famille, int32_t p_n) {
  t_listeGroupTissu* groupes = p_voile.ListeGroupeTissu();
  if (!groupes || p_n >= groupes->Count()) return {};
  const t_groupTissu groupe = groupes->get_GroupTissu(p_n);
  if (p_famille == 0) return t_ProdDetailValue::Texte(groupe.nom);
  if (p_famille == 1) return t_ProdDetailValue::Texte(groupe.tissu);
  return t_ProdDetailValue::Texte(groupe.nomCouleur);
}

}  // namespace

// Entry point: tests the position against each family in turn and returns at the first match. A
// result without value means the position is out of range, no sail is current, or the sail lacks
// the data. Some families return 0 instead in that last case, so the two are not interchangeable
// for callers.
t_ProdDetailValue ComputeProdDetailVariableValue(t_TrimoraSoftware& p_software, int32_t p_position,
                                                 const std::string& p_fichierMateriauxProjet) {
  if (p_position < 0 || p_position >= kNbVariables) return {};
  t_VoileSk* voile = HoteLogiciel().GetCurrentVoileSk();
  if (!voile) return {};
  if (p_position <= 12) return valeurGenerale(p_software, *voile, p_position);
  if (p_position >= kPosTackAngle && p_position < kPosTackAngle + 5)
    return valeurAngle(*voile, p_position - kPosTackAngle);
  if (p_position == kPosMaterialsNumber) {
    t_listeGroupTissu* groupes = voile->ListeGroupeTissu();
    // A sail without a group list reports 0 here rather than no value.
    return t_ProdDetailValue::Entier(groupes ? groupes->Count() : 0);
  }
  // Position 203 is 25 past the start, so family 1 and group 5: the fabric of the sixth group.
  if (p_position >= kPosMaterialId && p_position < kPosMaterialId + 3 * kNbMateriaux)
    return valeurGroupe(*voile, (p_position - kPosMaterialId) / kNbMateriaux, (p_position - kPosMaterialId) % kNbMateriaux);
  if (p_position >= kPosMaterialId + 3 * kNbMateriaux && p_position < kPosMaterialId + 10 * kNbMateriaux)
    return valeurMateriau(p_software, *voile, (p_position - kPosMaterialId) / kNbMateriaux,
                          (p_position - kPosMaterialId) % kNbMateriaux, p_fichierMateriauxProjet);
  if (p_position == kPosTotalMaterialWeight) {
    double masse = 0;
    // The flag must be tested because a failed computation leaves a partial sum in masse; 0 is
    // returned in its place.
    if (ComputeClothMass(p_software, *voile, p_fichierMateriauxProjet, masse)) return t_ProdDetailValue::Reel(masse);
    return t_ProdDetailValue::Zero();
  }
  if (p_position == kPosMouldArea || p_position == kPosSailArea) {
    t_surface_trimora* moule = voile->surfaceMoule();
    if (!moule) return {};
    double aire = double(moule->superficie(/*p_avecRecouvrement=*/false));
    // The sail area is the mould area less what the battens plan removes. Without a battens plan
    // the two areas are equal.
    if (p_position == kPosSailArea)
      if (t_arbre_zones* lattes = arbre(voile->PlanDeLattes()))
        aire -= double(zone_modifs_contour::SurfaceNegatifLattes(*lattes));
    return t_ProdDetailValue::Reel(aire);
  }
  if (p_position == kPosClothArea) {
    t_ListeDescriptionsPanneaux* panneaux = voile->ListeDescriptionsPanneaux();
    return panneaux ? t_ProdDetailValue::Reel(double(panneaux->SurfaceTotale(/*p_SiGroup=*/false)))
                    : t_ProdDetailValue();
  }
  t_ProdDetailValue fils;
  // The test is on the flag, not on the value: a thread position without data returns its empty
  // value here instead of going on to the later families.
  if (valeurFils(p_software, *voile, p_position, p_fichierMateriauxProjet, fils)) return fils;
  if (p_position >= kPosSeamTotals && p_position < kPosSeamTotals + 4)
    return valeurLongueurCoutures(*voile, p_position - kPosSeamTotals);
  if (p_position == kPosSlides) return valeurNombre(voile->PlanDeLattes(), TypeCoutureSet(H_Slide));
  if (p_position == kPosBattensNumber) return valeurNombre(voile->PlanDeLattes(), kTypesLattes);
  if (p_position >= kPosBattenLength && p_position < kPosBattenLength + kNbLattes) {
    t_couture* latte = elementN(voile->PlanDeLattes(), kTypesLattes, p_position - kPosBattenLength);
    return latte ? t_ProdDetailValue::Reel(double(couture_ops::LongueurLatteOrElemMesuree(*latte)))
                 : t_ProdDetailValue();
  }
  struct t_familleFin {
    int32_t premiere, nb;
    bool luff;
    t_plan_de_coupe* plan;
    t_setTypeCouture types;
  };
  // Each row gives a block of positions, the end to measure, and the plan and types to search.
  // Position 170 falls in the reef luff block from 167, so it is the fourth reef's distance to the
  // tack. Plans may be null, since elementN accepts that.
  const t_familleFin fins[] = {
      {kPosBattenLeechPos, kNbLattes, false, voile->PlanDeLattes(), kTypesLattes},
      {kPosBattenLuffPos, kNbLattes, true, voile->PlanDeLattes(), kTypesLattes},
      {kPosReefLeechPos, kNbRis, false, voile->PlanHabillage(), typesRis()},
      {kPosReefLuffPos, kNbRis, true, voile->PlanHabillage(), typesRis()},
      {kPosStripeLeechPos, kNbLattes, false, voile->PlanHabillage(), typesBandes()},
      {kPosStripeLuffPos, kNbLattes, true, voile->PlanHabillage(), typesBandes()},
  };
  for (const t_familleFin& f : fins)
    if (p_position >= f.premiere && p_position < f.premiere + f.nb)
      return valeurPosition(*voile, elementN(f.plan, f.types, p_position - f.premiere), f.luff);
  if (p_position >= kPosBattenType && p_position < kPosBattenType + kNbLattes) {
    t_couture* latte = elementN(voile->PlanDeLattes(), kTypesLattes, p_position - kPosBattenType);
    if (!latte) return {};
    // Whatever type of kTypesLattes is not H_FullBatten is reported as "Short".
    return t_ProdDetailValue::Texte(latte->TypeCouture() == H_FullBatten ? "Full" : "Short");
  }
  if (p_position >= kPosPocketWidth && p_position < kPosPocketWidth + kNbLattes) {
    t_couture* latte = elementN(voile->PlanDeLattes(), kTypesLattes, p_position - kPosPocketWidth);
    // The batten stores a radius, so the pocket width is twice that.
    return latte ? t_ProdDetailValue::Reel(2.0 * double(latte->f_rayonLatte)) : t_ProdDetailValue();
  }
  if (p_position == kPosReefsNumber) return valeurNombre(voile->PlanHabillage(), typesRis());
  if (p_position >= kPosReefLength && p_position < kPosReefLength + kNbRis) {
    t_couture* ris = elementN(voile->PlanHabillage(), typesRis(), p_position - kPosReefLength);
    return ris ? t_ProdDetailValue::Reel(double(couture_ops::LongueurLatteOrElemMesuree(*ris))) : t_ProdDetailValue();
  }
  if (p_position == kPosStripesNumber) return valeurNombre(voile->PlanHabillage(), typesBandes());
  if (p_position >= kPosStripeLength && p_position < kPosStripeLength + kNbLattes) {
    t_couture* bande = elementN(voile->PlanHabillage(), typesBandes(), p_position - kPosStripeLength);
    if (!bande) return {};
    // A stripe's length is the sum of its two measured lengths, unlike battens and reefs, which
    // use the first one only.
    return t_ProdDetailValue::Reel(double(couture_ops::LongueurLatteOrElemMesuree(*bande)) +
                                   double(couture_ops::LongueurLatteOrElemMesuree2(*bande)));
  }
  if (p_position >= kPosFinishings && p_position < kPosFinishings + 8)
    return valeurFinition(*voile, p_position - kPosFinishings);
  if (p_position >= kPosLuffSag && p_position < kPosLuffSag + 6) return t_ProdDetailValue::Reel(0);
  if (p_position >= kPosMouldCenter && p_position < kPosMouldCenter + 3)
    return t_ProdDetailValue::Reel(double(p_software.f_prodDetailsWorkData.f_mouldCenter[size_t(p_position - kPosMouldCenter)]));
  t_ProdDetailValue forme;
  // Last resort for positions no family above has claimed. If the shape computation does not
  // recognise the position either, the result has no value.
  if (ComputeProdDetailShapeValue(p_software, *voile, p_position, forme)) return forme;
  return {};
}
