/*
 * Brings a drawing into the document as 3D elements. The drawing is first read into a temporary
 * boat, by the caller's reader if there is one and otherwise as DXF, so the open project is
 * untouched while reading can still fail or the user can still cancel. Its elements then move into
 * the current boat's rig, or the temporary boat becomes the boat of a new project. A separate
 * routine joins consecutive polylines and keeps their facet, colour and layer lists in step by
 * index.
 */
#include "document/document_import_dessin.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "scene/elt3d_complexe.h"

namespace {

// An index past the end or a null entry counts as having no facets, so the facet list may be
// shorter than the polyline list.
bool sansFacettes(const t_liste_liste_facette& p_facettes, int32_t i) {
  const t_liste_facette* f = i < p_facettes.Count() ? p_facettes.get_element(i) : nullptr;
  return !f || f->Count() == 0;
}

// The element joins the rig, in the rig's scene, and is built there.
void insererDansRig(t_elt3d_complexe& p_rig, std::unique_ptr<t_element3D> p_element) {
  p_element->reassigne_scene(p_rig.f_scene);
  p_element->reassigne_elementsAnnexes(p_rig.f_elementsAnnexes);
  // The raw pointer is taken before the move, which leaves p_element null. The element is rebuilt
  // only once it has its new scene and its place in the rig.
  t_element3D* insere = p_element.get();
  p_rig.ajouter_element(std::move(p_element));
  insere->invalider3D();
  insere->Recalculer3D();
}

}  // namespace

void FusionnerPolylignes(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                         t_liste_CoulRGB& pv_couleurs, double p_seuilDistance, double p_tolerance,
                         TStringList* pv_calques) {
  const int32_t n = pv_polylignes.Count();
  // With fewer than three polylines nothing is done at all, neither joining nor the simplification
  // at the end.
  if (n < 3) return;
  // One pass; removed entries are only marked, then the lists are compacted once, so
  // a large drawing costs linear time.
  std::vector<bool> garde(size_t(n), true);
  // Index of the polyline being extended. Only its last point is compared with the first point of
  // the next entry, so order and direction matter. With A = (p0, p1), B = (p1, p2), C = (p5, p6),
  // all of one colour and without facets, B joins A, C is tested against p2 and becomes the new
  // current one; garde ends as true, false, true.
  int32_t courante = 0;
  const float tolerance = float(p_tolerance);
  for (int32_t i = 1; i < n; ++i) {
    t_polygone_3d& c = *pv_polylignes.get_element(courante);
    const t_polygone_3d& s = *pv_polylignes.get_element(i);
    // An entry without a colour of its own counts as different, so it is not joined.
    const bool memeCouleur = courante < pv_couleurs.Count() && i < pv_couleurs.Count() &&
                             pv_couleurs.Items()[size_t(courante)] == pv_couleurs.Items()[size_t(i)];
    if (sansFacettes(pv_facettes, courante) && sansFacettes(pv_facettes, i) && c.Count() >= 2 && s.Count() >= 2 &&
        memeCouleur && points_confondus_3d(c.Items().back(), s.Items().front(), tolerance)) {
      // The shared point is skipped: two polylines of two points each give one of three.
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
  size_t k = 0;
  // k never passes i, so entries only shift down and nothing unread is overwritten. For garde =
  // true, false, true, entry 2 moves to slot 1 and k ends at 2. Each parallel list is tested
  // against its own length because it may be shorter.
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

t_resultatImportDessin ImporterDxfDansBateau(t_bateau& p_bateau, const std::string& p_fichier,
                                             const t_optionsImportDessin& p_options,
                                             t_reponsesImportDessin& pv_reponses) {
  t_resultatImportDessin resultat;
  t_liste_polygone_3d polylignes;
  t_liste_liste_facette facettes;
  t_liste_CoulRGB couleurs;
  bool lu = false;
  try {
    t_fichierDxf2005 dessin;
    lu = dessin.LireDXFFromFile(p_fichier);
    if (lu) dessin.ExtraireListePolyLines3DEtListeFacettesSepare(polylignes, nullptr, &couleurs, &facettes);
  } catch (const std::exception&) {
    lu = false;
  }
  // An unreadable, empty or binary file gives no polyline: nothing is inserted, and the
  // user learns why the drop did nothing.
  bool avecPoints = false;
  for (int32_t i = 0; i < polylignes.Count() && !avecPoints; ++i)
    avecPoints = polylignes.get_element(i) && polylignes.get_element(i)->Count() > 0;
  if (!lu || !avecPoints) {
    resultat.erreur =
        "Cannot read the drawing file \"" + std::filesystem::path(p_fichier).filename().string() + "\".";
    return resultat;
  }
  t_optionsImportDessin options = p_options;
  // These three fields override the caller's options. The base name loses only the last extension:
  // "coque.v2.dxf" gives "coque.v2".
  options.fichier = p_fichier;
  options.nomBase = std::filesystem::path(p_fichier).stem().string();
  options.numeroterNoms = true;
  std::unique_ptr<t_element3D> element =
      ImporterDessin3D(polylignes, facettes, couleurs, nullptr, nullptr, options, pv_reponses);
  t_elt3d_complexe* rig = p_bateau.Rig();
  if (!element || !rig) return resultat;
  insererDansRig(*rig, std::move(element));
  p_bateau.SetrecalculerAvantDessin(true);
  resultat.elementsAjoutes = 1;
  return resultat;
}

// ---------------------------------------------------------------------------------------
// The drawing as the document takes it in

t_resultatImportDessin t_documentProjet::ImporterDessin(const std::string& p_fichier,
                                                        const t_optionsImportDessin& p_options,
                                                        t_reponsesImportDessin& pv_reponses,
                                                        const t_lectureDessin& p_lire) {
  auto dessin = std::make_unique<t_bateau>();
  t_resultatImportDessin resultat;
  if (p_lire)
    resultat.erreur = p_lire(*dessin, p_fichier, pv_reponses);
  else
    resultat = ImporterDxfDansBateau(*dessin, p_fichier, p_options, pv_reponses);
  // Counted from the rig itself, whichever reader ran; this replaces the count set by
  // ImporterDxfDansBateau. With zero, the user is asked nothing.
  resultat.elementsAjoutes = dessin->Rig() ? dessin->Rig()->NbEnfants() : 0;
  if (resultat.elementsAjoutes == 0) return resultat;
  resultat.ajoute =
      ajouterAuProjetOuvert("Add elements to current project or replace the current project?", "Add elements");
  // A replaced project's edits are saved or dropped as the user says; Cancel keeps it.
  if (!resultat.ajoute && !PeutAbandonnerProjet()) return resultat;
  placerDessin(std::move(dessin), resultat.ajoute);
  AjouterProjetCharge(resultat.ajoute, p_fichier);
  // A drawing is saved nowhere yet, alone or added.
  MarquerModifie();
  // Reached only after placement, so a cancelled import returns with elements counted but without
  // this flag being set here.
  resultat.place = true;
  return resultat;
}

// Added: the drawing's elements move into the current boat's rig, each hung in its scene.
// Replacing: the views and the rules let go of the open project's sails before it goes.
void t_documentProjet::placerDessin(std::unique_ptr<t_bateau> p_dessin, bool p_ajouter) {
  t_bateau* cible = p_ajouter ? GetBateauCourant() : nullptr;
  if (cible && cible->Rig() && p_dessin->Rig()) {
    t_elt3d_complexe* source = p_dessin->Rig();
    t_elt3d_complexe* rig = cible->Rig();
    // Taking index 0 each time shortens the source and keeps the elements in their drawing order.
    // Ownership passes from one rig to the other, so the temporary boat can be destroyed without
    // them.
    while (source->NbEnfants() > 0) {
      std::unique_ptr<t_element3D> element = source->retirer_element_at_indice(0);
      if (element) insererDansRig(*rig, std::move(element));
    }
    cible->SetrecalculerAvantDessin(true);
    return;
  }
  SetVoileCourante(nullptr, false);
  if (f_gaugeParameters) f_gaugeParameters->updateWithVoileSk(nullptr);
  if (f_avantMiseEnPlace) f_avantMiseEnPlace();
  // This assignment destroys the old project and what it owns, hence the releases just above;
  // later they would come too late.
  f_projet = std::make_unique<t_TrimoraViewerProject>();
  f_projet->f_bateaux->ajouter(std::move(p_dessin));
}
