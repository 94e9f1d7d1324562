// The report window's filling of the two check-list pages from the sail it shows.

#include "report/window/UnitFormFabricSheet.h"

#include <exception>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_interpolation.h"
#include "geometry/ke_courbe_mesures.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/log_hook.h"
#include "report/check_list_pages.h"
#include "report/check_lists.h"
#include "report/production_details_page.h"
#include "report/report_data.h"
#include "report/report_document.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones_donnees.h"
#include "sail/zones/zone_modifs_contour.h"
#include "structure/material_library_logic.h"

namespace {

// Eight divisions leave seven points between the two ends. Code below that restores a division
// count from a point count therefore adds 1.
constexpr int32_t kPointsRoachFiche = 7;
constexpr int32_t kDivisionsRoachFiche = 8;

// Passes a null plan on as a null tree, so callers test one pointer instead of two.
t_arbre_zones* arbreFiche(t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// Copies the points, so the result no longer depends on the sail's list; a null list gives an
// empty vector.
std::vector<t_vect2> pointsFiche(const t_liste_vect2* p_liste) {
  return p_liste ? p_liste->Items() : std::vector<t_vect2>();
}

// Straight distance from the first point to the last, not the length along the line: (0, 0) to (3,
// 4) gives 5. A null list or one with fewer than two points gives 0.
double cordeFiche(const t_liste_vect2* p_poly) {
  if (!p_poly || p_poly->Count() < 2) return 0;
  const t_vect2 a = p_poly->Items().front(), b = p_poly->Items().back();
  return std::hypot(double(b[0] - a[0]), double(b[1] - a[1]));
}

// Sets the sail's edge division count; a count the sail does not take is logged once.
t_valeursCourbeContour valeursCourbeFiche(t_courbe* p_courbe) {
  t_valeursCourbeContour v;
  // The cast gives null for a null curve as well as for another kind of curve; the values then go
  // back without presente being set.
  auto* c = dynamic_cast<t_courbe_cubik*>(p_courbe);
  if (!c) return v;
  v.presente = true;
  const t_vect3 a = c->Point1(), b = c->Point2();
  v.corde = std::sqrt(double((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2])));
  v.va = c->f_Va;
  v.po = c->f_Po;
  v.c1 = c->f_c1;
  v.c2 = c->f_c2;
  v.tav = c->f_tav;
  v.tar = c->f_tar;
  // The exit angle uses the same formula seen from the other end, hence 1 - f_Po: with f_Po at 0.4
  // the entry call gets 0.4 and the exit call 0.6.
  v.angleEntree = AngleDepuisCoefTangente(c->f_mode, c->f_PoTav, c->f_c1, c->f_Po, c->f_Va, c->f_tav);
  v.angleSortie = AngleDepuisCoefTangente(c->f_mode, c->f_PoTar, c->f_c2, 1 - c->f_Po, c->f_Va, c->f_tar);
  return v;
}

}  // namespace

// Turns the display units into the sheets' number format; without units the format's own defaults
// are returned.
t_formatFiche TFormFabricSheet::FormatFicheControle() const {
  t_formatFiche f;
  const t_configRecord_Units* unites = DisplayUnits();
  if (!unites) return f;
  f.uniteGrande = unites->Large;
  f.unitePetite = unites->Small;
  // A mass unit that is none (settings never written, or damaged) would print grams as
  // lengths: the format's kilograms stay.
  if (unites->MassLarge >= TU_MASS_GR && unites->MassLarge <= TU_MASS_LBS) f.uniteMasse = unites->MassLarge;
  f.chiffresGrands = unites->DigitsLarge;
  f.chiffresPetits = unites->DigitsSmall;
  f.chiffresMasse = unites->DigitsMassLarge;
  return f;
}

// Built at the first call and kept. It refers to *f_document, so the document must exist by then.
t_pageDetailsProduction& TFormFabricSheet::PageDetails() {
  if (!f_pageDetails) f_pageDetails = std::make_unique<t_pageDetailsProduction>(*f_document);
  return *f_pageDetails;
}

// Without a sail or its properties the page is filled from null rather than skipped, so this call
// is made in both cases.
void TFormFabricSheet::FillProductionDetailsPage() {
  const t_proprietesVoile* p = f_voile ? f_voile->ProprietesVoile() : nullptr;
  PageDetails().Remplir(p ? p->f_SailProductionDetails.get() : nullptr);
}

// Created on first use like PageDetails. The same object serves both check lists, so the format
// and rows stored in it are shared between them.
t_fichesControle& TFormFabricSheet::FichesControle() {
  if (!f_fiches) f_fiches = std::make_unique<t_fichesControle>(*f_document);
  return *f_fiches;
}

// The leading :: selects the free function; without it this method's own name would hide it. The
// counter starts at 0 on each call and is dropped afterwards.
void TFormFabricSheet::CollecterRecouvrements() {
  int32_t compteur = 0;
  ::CollecterRecouvrements(f_voile ? arbreFiche(f_voile->PlanDeCoupe()) : nullptr, true, compteur,
                           FichesControle().recouvrements);
}

// Builds the material rows and returns the weight texts through pv_poids. It reads fiches.format,
// so the caller must set the format first.
void TFormFabricSheet::FillMaterialsTable(t_textesPoids& pv_poids, const t_ListeDescriptionsPanneaux* p_descriptions) {
  t_fichesControle& fiches = FichesControle();
  // The table points into the panel descriptions, which the sail builds anew at each
  // request: build it again on the ones these rows read.
  f_tableMatieres->ConstruireTableMatieres(p_descriptions, f_voile ? f_voile->ListeGroupeTissu() : nullptr,
                                           CheckBoxUseMaterialName->isChecked());
  t_sourceMatieres source;
  source.table = f_tableMatieres.get();
  source.groupes = f_voile ? f_voile->ListeGroupeTissu() : nullptr;
  source.descriptions = p_descriptions;
  // Alias wins over zone numbering, and global numbering is the fallback when neither button is
  // checked. Patches follow the same order with their own buttons.
  source.numerotationPanneaux = RadioPanelsAlias->isChecked()    ? t_numerotationPanneaux::Alias
                                : RadioPanelsZoneID->isChecked() ? t_numerotationPanneaux::Zone
                                                                 : t_numerotationPanneaux::Global;
  source.numerotationPatches = RadioPatchesAlias->isChecked()    ? t_numerotationPanneaux::Alias
                               : RadioPatchesZoneID->isChecked() ? t_numerotationPanneaux::Zone
                                                                 : t_numerotationPanneaux::Global;
  // A weight function set on the window takes precedence; otherwise the material library is asked,
  // and without a library the weight is an empty text.
  source.poidsSurfacique = f_poidsSurfacique ? f_poidsSurfacique
                                             : [](const std::string& p_tissu, const std::string& p_couleur) {
                                                 const t_materialLibraryLogic* m = MaterialLibrary();
                                                 return m ? m->GetMaterialSurfaceWeightGrM2(p_tissu, p_couleur)
                                                          : std::string();
                                               };
  t_tableauMatieres tableau = ConstruireLignesMatieres(source, fiches.format);
  // Moves just the rows out; poidsMatieres is a separate member and is still read below.
  fiches.lignesMatieres = std::move(tableau.lignes);
  double masseFibres = 0, masseFibresResine = 0;
  // A material total of -0.5 or less skips the fibre sums, while 0 goes through. The masses stay 0
  // when skipped.
  if (tableau.poidsMatieres > -0.5 && f_voile)
    if (t_arbre_zones* fibres = arbreFiche(f_voile->PlanFibres())) {
      // The tree-wide real paths are laid on first read after a change.
      try {
        const std::vector<t_ScriptStringSail*>& scripts = zone_fibres::RecurseRealStringVizadRefScript(*fibres);
        const std::vector<t_polygone_3d*>& polys = zone_fibres::RecurseRealStringVizadPaths(*fibres);
        // A vector of plain pointers does not convert to a vector of pointers to const, so both
        // lists are copied element by element.
        const std::vector<const t_ScriptStringSail*> references(scripts.begin(), scripts.end());
        const std::vector<const t_polygone_3d*> chemins(polys.begin(), polys.end());
        SommerMasseFibres(*fibres, references, chemins, masseFibres, masseFibresResine);
      } catch (const std::exception& e) {
        // A laying that fails leaves the fibre weight out; the rest of the page still fills.
        LogPlatformWarning("Report", std::string("Fibre paths could not be laid: ") + e.what());
      }
    }
  pv_poids = TextesPoids(tableau.poidsMatieres, masseFibres, masseFibresResine, fiches.format);
}

// Changes the sail's division count and, when p_panneaux is not negative, its panel number; -1
// leaves the panels alone. Calling it changes the sail itself, so callers that need it for a
// reading restore the counts afterwards.
void TFormFabricSheet::ReglerVoileAPlat(int32_t p_divisions, int32_t p_panneaux) {
  if (!f_voile) return;
  // The setters run when no replacement function is set or when it returns false.
  if (!f_reglerVoileAPlat || !f_reglerVoileAPlat(*f_voile, p_divisions, p_panneaux)) {
    f_voile->SetedgesDivisionCount(p_divisions);
    if (p_panneaux >= 0) f_voile->SetBeforeBroadseamingPanelsNumber(p_panneaux);
  }
  // Reads the count back, because the sail can keep another one than was asked for.
  if (f_voile->edgesDivisionCount() != p_divisions)
    LogPlatformWarning("Report", "The edge division count could not be set to " + std::to_string(p_divisions));
}

// Gathers the texts and rows of the measurement sheet, then hands them to RemplirMesures in one
// go. Sail, skeleton and plans can each be absent, and the sections that depend on them then use
// empty or zero values or are left out.
void TFormFabricSheet::FillMeasurementCheckList() {
  t_fichesControle& fiches = FichesControle();
  // Comes first because the texts below and FillMaterialsTable use this format.
  fiches.format = FormatFicheControle();
  const t_formatFiche& format = fiches.format;
  t_textesFicheMesures t;
  t.angles = TextesAngles(*f_mesures, EditHeadMinLength->text().toStdString(), format);
  t.regles = f_mesures->texteRegles;
  t.fichierRegles = f_mesures->texteReference;

  t_skeleton* squelette = f_voile ? f_voile->skeleton() : nullptr;
  t.enteteRoach = squelette && squelette->Symetrique() ? "Miter" : "Luff";
  if (f_voile && squelette) {
    std::vector<t_vect2> luff = pointsFiche(f_voile->DescriptionRondGuindantAfterBroadseaming());
    std::vector<t_vect2> leech = pointsFiche(f_voile->DescriptionRondChuteAfterBroadseaming());
    const int32_t avant = int32_t(luff.size());
    // The sheet has seven roach cells, so a sail with another point count is switched for the
    // reading. With 15 points it is set to 8 divisions, read again as 7 points, and set back to 15
    // + 1 = 16.
    const bool changer = avant != kPointsRoachFiche;
    if (changer) {
      ReglerVoileAPlat(kDivisionsRoachFiche, -1);
      // The first copies belong to the old division count and must be read again after the switch.
      luff = pointsFiche(f_voile->DescriptionRondGuindantAfterBroadseaming());
      leech = pointsFiche(f_voile->DescriptionRondChuteAfterBroadseaming());
    }
    const bool cacher = CheckBoxHideLuffLeechRoach->isChecked();
    const bool pourcent = f_roachUnit == 1;
    for (int32_t i = 0; i < kPointsRoachFiche; ++i) {
      // A cell beyond the last point receives null, so a list that is too short still fills all
      // seven cells without reading past its end.
      t.roachLuff[i] = TexteCelluleRoach(size_t(i) < luff.size() ? &luff[size_t(i)] : nullptr, cacher, pourcent, format);
      t.roachLeech[i] =
          TexteCelluleRoach(size_t(i) < leech.size() ? &leech[size_t(i)] : nullptr, cacher, pourcent, format);
    }
    if (changer) ReglerVoileAPlat(avant + 1, -1);
  } else {
    // With no shape there is nothing to measure: the cells get "N.A." when the roach is hidden and
    // are otherwise left as they are.
    for (int32_t i = 0; i < kPointsRoachFiche; ++i)
      if (CheckBoxHideLuffLeechRoach->isChecked()) t.roachLuff[i] = t.roachLeech[i] = "N.A.";
  }

  // Reefs, battens and stripes.
  t_arbre_zones* lattes = f_voile ? arbreFiche(f_voile->PlanDeLattes()) : nullptr;
  t_arbre_zones* habillage = f_voile ? arbreFiche(f_voile->PlanHabillage()) : nullptr;
  const t_liste_infosLatte* ris = lattes ? zone_coutures::ListeInfosRis(*lattes) : nullptr;
  // Reefs are looked for in the batten plan first, and in the other plan when the first has none.
  // ris can still be null after both.
  if ((!ris || ris->Count() == 0) && habillage) ris = zone_coutures::ListeInfosRis(*habillage);
  RemplirLignesLattesRis(fiches.lignesLattes, ris, lattes ? zone_coutures::ListeInfosLatte(*lattes) : nullptr,
                         habillage ? zone_coutures::ListeInfosBandeVisu(*habillage) : nullptr);

  // Areas. The sail builds its panel descriptions anew at each request: one request serves
  // the areas and the materials.
  const t_ListeDescriptionsPanneaux* descriptions = f_voile ? f_voile->ListeDescriptionsPanneaux() : nullptr;
  const double surfaceMatiere = descriptions ? descriptions->SurfaceTotale(false) : 0.0;
  t.surfaceMatiere = format.SurfaceGrande(surfaceMatiere, 2) + " " + format.SymboleSurface();
  double surfaceVoile = f_voile && f_voile->surfaceMoule() ? f_voile->surfaceMoule()->superficie(false) : 0.0;
  // The contour changes of the batten plan are taken off the moulded area. The reefed areas below
  // start from this reduced value.
  if (lattes) surfaceVoile -= zone_modifs_contour::Get_surface_modifs_contour(*lattes);
  t.surfaceVoile = format.SurfaceGrande(surfaceVoile, 2) + " " + format.SymboleSurface();
  std::vector<t_couture*> coutures;
  if (lattes) zone_requetes::RemplirReefList(*lattes, coutures, true);
  // Same fallback order as for the reef rows above, so both sections prefer the batten plan.
  if (coutures.empty() && habillage) zone_requetes::RemplirReefList(*habillage, coutures, true);
  std::vector<t_ratioRis> ratios;
  for (t_couture* c : coutures) {
    float r = 0;
    // A seam that is null or gives no ratio is still added, marked false, so the ratios keep the
    // number and order of the seams.
    const bool coupe = c && couture_ops::CalculerRatioSurfacesRis(*c, r);
    ratios.push_back({coupe, double(r)});
  }
  t.surfacesRisees = TexteSurfacesRisees(surfaceVoile, ratios, format);

  FillMaterialsTable(t.poids, descriptions);

  // Finishings.
  if (t_arbre_zones* coupe = f_voile ? arbreFiche(f_voile->PlanDeCoupe()) : nullptr) {
    const t_reglagesZone& r = zone_requetes::Reglages(*coupe);
    // Both arrays run luff, leech, foot, head. They are matched by position, so a change of order
    // must be made in both.
    const double ourlets[4] = {r.f_LuffHemming, r.f_LeechHemming, r.f_FootHemming, r.f_HeadHemming};
    const bool marques[4] = {r.f_MarkLuffHemming, r.f_MarkLeechHemming, r.f_MarkFootHemming, r.f_MarkHeadHemming};
    t.ourlets = TexteFinitionsBords(ourlets, marques, format);
  }
  if (habillage) {
    const t_reglagesZone& r = zone_requetes::Reglages(*habillage);
    const double traces[4] = {r.f_LuffEdgeDrawingSize, r.f_LeechEdgeDrawingSize, r.f_FootEdgeDrawingSize,
                              r.f_HeadEdgeDrawingSize};
    // These edges have sizes but no marks, hence the null.
    t.traces = TexteFinitionsBords(traces, nullptr, format);
  }
  const t_proprietesVoile* proprietes = f_voile ? f_voile->ProprietesVoile() : nullptr;
  t.notes = TexteNotes(CheckBoxInsertSailCommentsBeforeNotes->isChecked(),
                       proprietes ? proprietes->f_commentaireDesign : std::string(),
                       MemoMeasurementCheckListNotes->toPlainText().toStdString());
  // Runs last, when t and the batten and material rows are complete.
  fiches.RemplirMesures(t);
}

// Fills the designer sheet in three parts: contour curves, profiles, and luff roach before and
// after broadseaming. The last part may change the sail's divisions and panels for the time of the
// reading.
void TFormFabricSheet::FillDesignerCheckList() {
  t_fichesControle& fiches = FichesControle();
  fiches.format = FormatFicheControle();
  const t_formatFiche& format = fiches.format;
  t_textesFicheDesigner t;
  t.angles = TextesAngles(*f_mesures, EditHeadMinLength->text().toStdString(), format);
  t.regles = f_mesures->texteRegles;
  t.fichierRegles = f_mesures->texteReference;
  t.uniteVa = "(" + format.SymboleGrand() + ")";
  // The rows outlive this call, so without clearing, a sail that has no skeleton would show those
  // of the sail before it.
  fiches.lignesContour.clear();
  fiches.lignesProfils.clear();
  fiches.lignesLuffRoach.clear();
  t_skeleton* squelette = f_voile ? f_voile->skeleton() : nullptr;
  const bool symetrique = squelette && squelette->Symetrique();

  if (squelette) {
    t_Contour& contour = squelette->contour();
    std::vector<std::pair<const char*, t_courbe*>> courbes;
    // A symmetrical sail gets no leech rows. For the others, a missing side still gives its row,
    // with a null curve that valeursCourbeFiche accepts.
    if (!symetrique) {
      courbes.emplace_back("Leech Roach", contour.f_chute ? &contour.f_chute->rond() : nullptr);
      courbes.emplace_back("Leech Twist", contour.f_chute ? &contour.f_chute->devers() : nullptr);
    }
    courbes.emplace_back("Luff Roach", contour.f_guindant ? &contour.f_guindant->rond() : nullptr);
    courbes.emplace_back("Luff Twist", contour.f_guindant ? &contour.f_guindant->devers() : nullptr);
    courbes.emplace_back("Foot Roach", contour.f_bordure ? &contour.f_bordure->rond() : nullptr);
    courbes.emplace_back("Head Roach", contour.f_corne ? &contour.f_corne->rond() : nullptr);
    for (const auto& [nom, courbe] : courbes)
      fiches.lignesContour.push_back(LigneContour(nom, valeursCourbeFiche(courbe), format));

    // Profiles, computed from the foot upward, each against the one below it.
    t_courbe* pied = contour.f_bordure ? &contour.f_bordure->devers() : nullptr;
    const t_vect3 tete = squelette->GetTriangle().drisse;
    // Computes the eight values, numbered 0 to 7, of one profile row. The foot and the head point
    // are the same for all rows; the curve below changes from row to row.
    auto valeurs = [&](t_courbe& p_courbe, t_courbe* p_precedente, const std::string& p_titre) {
      double v[8];
      for (int32_t m = 0; m < 8; ++m)
        v[m] = ValeurCaracteristiqueCourbe(m, p_courbe, pied, false, tete, p_precedente);
      return LigneProfil(p_titre, v);
    };
    std::vector<std::vector<std::string>> montants;
    const int32_t n = squelette->NbSectionsDeControle();
    bool piedDessous = false;
    if (pied) montants.push_back(valeurs(*pied, pied, "Foot (0.0%)"));
    // The first section is compared with the foot, which can be null; later ones use the last
    // section that exists.
    t_courbe* precedente = pied;
    for (int32_t i = 0; i < n; ++i) {
      t_Profil* p = squelette->get_sectionDeControle(i);
      // A missing section is skipped but keeps its number: if the second is null, the titles go
      // from 1 to 3.
      if (!p) continue;
      // A first section at negative height lies under the foot, so the foot is no longer the
      // lowest row.
      if (i == 0 && p->hauteurGu() < 0) piedDessous = true;
      montants.push_back(valeurs(*p, precedente, TitreProfil(i + 1, p->hauteurGu(), p->hauteurCh())));
      precedente = p;
    }
    if (contour.f_corne) montants.push_back(valeurs(contour.f_corne->devers(), precedente, "Head (100.0%)"));
    // The foot row is the first one added, and was added only if pied exists, so both conditions
    // are needed before erasing. It has already served as the reference for the rows above it.
    if (piedDessous && pied) montants.erase(montants.begin());
    // Computed upward but listed downward: foot, 1, 2, head becomes head, 2, 1, foot.
    fiches.lignesProfils.assign(montants.rbegin(), montants.rend());
  }

  // Luff roach before and after broadseaming.
  t.titreLuffRoach = symetrique ? "2D miter curve & virtual broadseams" : "2D Luff roach & virtual broadseams";
  // The real layout applies to the luff only; a symmetrical sail uses its miter and ignores the
  // check box.
  const bool reel = !symetrique && CheckBoxUseRealLayoutForLuff->isChecked();
  t.enteteAvant = reel ? "Before broadseaming (Real layout)" : "Before broadseaming";
  // A sail without shape has no flat layouts to describe.
  if (f_voile && squelette) {
    // Asks the sail for the tree at each use instead of keeping the pointer, so the reading after
    // the switch uses the plan the sail then has.
    auto pinces = [this]() { return arbreFiche(f_voile->planDePinceHorizBeforeBroadseaming()); };
    auto nbPinces = [&pinces]() {
      t_arbre_zones* a = pinces();
      return a ? zone_requetes::NbCoutures(*a) : 0;
    };
    const int32_t pointsAvant = int32_t(pointsFiche(f_voile->DescriptionRondGuindantAfterBroadseaming()).size());
    const int32_t pincesAvant = nbPinces();
    // Both the curve points and the seams must number seven. Eight panels have seven seams between
    // them, so the same 8 serves for divisions and panels.
    const bool changer = pointsAvant != kPointsRoachFiche || pincesAvant != kPointsRoachFiche;
    if (changer) {
      ReglerVoileAPlat(kDivisionsRoachFiche, kDivisionsRoachFiche);
    }
    t_sourceLuffRoach source;
    source.pourcent = f_roachUnit == 1;
    // The points and the chord must come from the same line, so each case sets both.
    if (symetrique) {
      source.avant = pointsFiche(f_voile->DescriptionMiterBeforeBroadseaming());
      source.cordeAvant = cordeFiche(f_voile->miterBeforeBroadseaming());
    } else if (reel) {
      source.avant = pointsFiche(f_voile->DescriptionRondGuindantBeforeBroadseamingReel());
      source.cordeAvant = cordeFiche(f_voile->guindantBeforeBroadSeamingReel());
    } else {
      source.avant = pointsFiche(f_voile->DescriptionRondGuindantBeforeBroadseaming());
      source.cordeAvant = cordeFiche(f_voile->guindantBeforeBroadSeaming());
    }
    source.apres = pointsFiche(f_voile->DescriptionRondGuindantAfterBroadseaming());
    source.cordeApres = cordeFiche(f_voile->GuindantAfterBroadseaming());
    if (t_arbre_zones* a = pinces())
      for (int32_t i = 0; i < zone_requetes::NbCoutures(*a); ++i) {
        float cambrure = 0, creux = 0;
        double corde = 0;
        // A missing seam, or one with fewer than two points, keeps a chord of 0. Its values are
        // added all the same, so position i in both lists stays seam i.
        if (t_couture* c = zone_requetes::get_couture(*a, i)) {
          const t_polygone_3d& poly = c->polygone3d();
          poly.CalculerCamberDraft(cambrure, creux);
          if (poly.Count() > 1) {
            const t_vect3 d = poly.Items().front(), e = poly.Items().back();
            corde = std::sqrt(double((e[0] - d[0]) * (e[0] - d[0]) + (e[1] - d[1]) * (e[1] - d[1]) +
                                     (e[2] - d[2]) * (e[2] - d[2])));
          }
        }
        source.cambrures.push_back(cambrure);
        source.cordesPinces.push_back(corde);
      }
    fiches.lignesLuffRoach = LignesLuffRoach(source, format);
    // Counts go back up by one: 15 points and 4 seams restore 16 divisions and 5 panels. It must
    // follow the last reading of the sail.
    if (changer) ReglerVoileAPlat(pointsAvant + 1, pincesAvant + 1);
  } else {
    // Without a shape the rows are still requested, from a source that holds just the unit choice.
    t_sourceLuffRoach source;
    source.pourcent = f_roachUnit == 1;
    fiches.lignesLuffRoach = LignesLuffRoach(source, format);
  }
  fiches.RemplirDesigner(t);
}
