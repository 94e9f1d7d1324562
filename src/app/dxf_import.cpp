/*
 * Reads a DXF drawing into parallel lists of polylines, facets and colours, has one 3D element
 * built from them and hands that element to the boat's rig. The longer import overload does the
 * work; the shorter one translates a parameter block into answers and back around it. The merging
 * function works on the same kind of lists, where one index stands for one polyline, its facets,
 * its colour and its layer, so an entry must be removed from all of them together.
 */
#include "app/dxf_import.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/opening_services.h"
#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"

namespace {

// The facet list may be shorter than the polylines or hold null entries; both count as no facets.
bool sansFacettes(const t_liste_liste_facette& p_facettes, int32_t i) {
  const t_liste_facette* f = i < p_facettes.Count() ? p_facettes.get_element(i) : nullptr;
  return !f || f->Count() == 0;
}

}  // namespace

void FusionnerPolylignes(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                         t_liste_CoulRGB& pv_couleurs, double p_seuilDistance, double p_tolerance,
                         TStringList* pv_calques) {
  const int32_t n = pv_polylignes.Count();
  if (n < 3) return;
  // One pass; removed entries are only marked, then the lists are compacted once, so
  // a large drawing costs linear time.
  std::vector<bool> garde(size_t(n), true);
  // Index of the polyline being extended. Only the entry that follows in the list can join it, and
  // only by its first point. With A-B, B-C, D-E, entry 1 is appended to entry 0, giving A-B-C,
  // then entry 2 becomes the current one; two entries remain.
  int32_t courante = 0;
  const float tolerance = float(p_tolerance);
  for (int32_t i = 1; i < n; ++i) {
    t_polygone_3d& c = *pv_polylignes.get_element(courante);
    const t_polygone_3d& s = *pv_polylignes.get_element(i);
    // A colour missing for either index counts as different, so a colour list that is too short
    // prevents the join.
    const bool memeCouleur = courante < pv_couleurs.Count() && i < pv_couleurs.Count() &&
                             pv_couleurs.Items()[size_t(courante)] == pv_couleurs.Items()[size_t(i)];
    if (sansFacettes(pv_facettes, courante) && sansFacettes(pv_facettes, i) && c.Count() >= 2 && s.Count() >= 2 &&
        memeCouleur && points_confondus_3d(c.Items().back(), s.Items().front(), tolerance)) {
      // The first point of the appended polyline is skipped because it repeats the current end: 3
      // points joined by 4 make 6. The lists keep their size during this loop, so both references
      // stay valid.
      c.EditValues([&s](std::vector<t_vect3>& v) { v.insert(v.end(), s.Items().begin() + 1, s.Items().end()); });
      garde[size_t(i)] = false;
    } else {
      courante = i;
    }
  }
  auto& polys = pv_polylignes.Items();
  auto& faces = pv_facettes.Items();
  std::vector<t_coulRGB> couleurs = pv_couleurs.Items();
  std::vector<std::string> calques;
  if (pv_calques) calques = pv_calques->Lines();
  // Next free place. It never exceeds i, so an entry moves to its own place or an earlier one and
  // none is overwritten before it is read. The size tests allow side lists shorter than the
  // polylines.
  size_t k = 0;
  for (size_t i = 0; i < size_t(n); ++i) {
    if (!garde[i]) continue;
    polys[k] = std::move(polys[i]);
    if (i < faces.size()) faces[k] = std::move(faces[i]);
    if (i < couleurs.size()) couleurs[k] = couleurs[i];
    if (i < calques.size()) calques[k] = calques[i];
    ++k;
  }
  polys.resize(k);
  if (faces.size() > k) faces.resize(k);
  if (couleurs.size() > k) couleurs.resize(k);
  pv_couleurs.AssignValues(std::move(couleurs));
  if (pv_calques) {
    if (calques.size() > k) calques.resize(k);
    pv_calques->Clear();
    for (const std::string& c : calques) pv_calques->Add(c);
  }
  // The polylines without facets simplified.
  for (int32_t i = 0; i < pv_polylignes.Count(); ++i)
    if (sansFacettes(pv_facettes, i))
      pv_polylignes.get_element(i)->OptimiserNombrePtsMethodeDouglasPeuckers(float(p_seuilDistance),
                                                                          kAngleCoinSimplification, true);
}

bool ImporterDxfDansBateau(t_bateau& p_bateau, const std::string& p_fichier, t_reponsesImportDessin& pv_reponses,
                           int32_t p_modeAttaches, int32_t p_modeSimplification, bool p_sansQuestionAxe,
                           bool p_interactif, bool p_silencieux) {
  t_liste_polygone_3d polylignes;
  t_liste_liste_facette facettes;
  t_liste_CoulRGB couleurs;
  bool lu = false;
  try {
    t_fichierDxf2005 dessin;
    lu = dessin.LireDXFFromFile(p_fichier);
    if (lu) dessin.ExtraireListePolyLines3DEtListeFacettesSepare(polylignes, nullptr, &couleurs, &facettes);
  } catch (const std::exception&) {
    // The exception may come after the lists were partly filled; clearing the flag makes the test
    // below reject them all the same.
    lu = false;
  }
  // An unreadable, empty or binary file gives no polyline: nothing is inserted, and the
  // user learns why the drop did nothing.
  const std::string nom = std::filesystem::path(p_fichier).stem().string();
  // One polyline with a point is enough; null and empty entries do not count.
  bool avecPoints = false;
  for (int32_t i = 0; i < polylignes.Count() && !avecPoints; ++i)
    avecPoints = polylignes.get_element(i) && polylignes.get_element(i)->Count() > 0;
  if (!lu || !avecPoints) {
    const std::string message =
        "Cannot read the drawing file \"" + std::filesystem::path(p_fichier).filename().string() + "\".";
    if (p_silencieux)
      Notice(message);
    else
      ShowMessage(message);
    return false;
  }
  t_optionsImportDessin options;
  options.fichier = p_fichier;
  options.nomBase = nom;
  options.interactif = p_interactif;
  options.numeroterNoms = true;
  options.sansQuestionAxe = p_sansQuestionAxe;
  options.modeAttaches = p_modeAttaches;
  options.modeSimplification = p_modeSimplification;
  std::unique_ptr<t_element3D> element =
      ImporterDessin3D(polylignes, facettes, couleurs, nullptr, nullptr, options, pv_reponses);
  t_elt3d_complexe* rig = p_bateau.Rig();
  // Without an element or a rig the import ends with false and no message, and the boat has
  // received nothing.
  if (!element || !rig) return false;
  // The element gets the rig's scene and annex elements before it joins the rig, so both are in
  // place for the recalculation below.
  element->reassigne_scene(rig->f_scene);
  element->reassigne_elementsAnnexes(rig->f_elementsAnnexes);
  // Ownership leaves the smart pointer at the move, so the plain pointer is taken first to reach
  // the element afterwards.
  t_element3D* insere = element.get();
  rig->ajouter_element(std::move(element));
  insere->invalider3D();
  insere->Recalculer3D();
  p_bateau.SetrecalculerAvantDessin(true);
  return true;
}

// Asking for cables implies attachment points: with pointsAttache false and cables true, the
// answer is true and the attachment mode passed on is 1, otherwise 0.
bool ImporterDxfDansBateau(t_bateau& p_bateau, const std::string& p_fichier, t_parametresImportDxf& pv_parametres,
                           bool p_silencieux) {
  t_reponsesImportDessin reponses;
  reponses.pointsAttache = pv_parametres.pointsAttache || pv_parametres.cables;
  reponses.simplifier = pv_parametres.simplifier;
  reponses.changementAxe = pv_parametres.changementAxe != 0;
  reponses.echelle = pv_parametres.echelle;
  const bool ok = ImporterDxfDansBateau(p_bateau, p_fichier, reponses, reponses.pointsAttache ? 1 : 0,
                                        /*p_modeSimplification=*/-2, /*p_sansQuestionAxe=*/false,
                                        pv_parametres.interactif, p_silencieux);
  // The answers are copied back even when the import failed. The axis change is reduced to 0 or 1,
  // so a 2 left unchanged by the import returns as 1; pointsAttache and cables keep the caller's
  // values.
  pv_parametres.simplifier = reponses.simplifier;
  pv_parametres.changementAxe = reponses.changementAxe ? 1 : 0;
  pv_parametres.echelle = reponses.echelle;
  return ok;
}
