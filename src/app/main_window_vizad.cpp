// The vizad toolbar's "Projects", "Vizad" and rig configuration menus, rebuilt each time they open,
// and the "Project details" item.

#include <QAction>
#include <QColorDialog>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "view3d/submenu_entry_click.h"
#include "app/viewer_windows.h"
#include "app/vizad_mesures.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/dialogs.h"
#include "rig/bateau.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/triangulation.h"
#include "rig/rig_configurateur.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/param_block.h"
#include "scene/elt3d_complexe.h"

namespace {

// The rig configuration items' image.
constexpr int32_t kImageConfigurationRig = 44;

// Removes and frees the menu's items, but p_garder.
void viderMenu(QMenu& p_menu, QAction* p_garder) {
  // actions() hands back its list by value, so taking items out of the menu inside the loop does
  // not disturb the iteration.
  for (QAction* a : p_menu.actions()) {
    if (a == p_garder) continue;
    p_menu.removeAction(a);
    // A submenu owns its own menu action, so freeing the submenu frees both. A plain item is freed
    // only when this menu is its parent. deleteLater waits for the event loop, so an action whose
    // signal is still being handled outlives the call.
    if (QMenu* sous = a->menu()) sous->deleteLater();
    else if (a->parent() == &p_menu) a->deleteLater();
  }
}

// Rank of the sail by pointer identity, -1 when the boat no longer lists it. The sail menu's
// handlers call it at click time, because the rank seen when the menu was built may have shifted
// since.
int32_t indiceVoile(const t_bateau& p_bateau, const t_VoileSk* p_voile) {
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i)
    if (p_bateau.liste_voiles().get_voileSk(i) == p_voile) return i;
  return -1;
}

// The groups directly under the rig: one per loaded project.
std::vector<t_element3D*> groupesRig(t_bateau& p_bateau) {
  std::vector<t_element3D*> r;
  t_elt3d_complexe* rig = p_bateau.Rig();
  // The rig is tested in the loop condition: a boat without one gives an empty list.
  for (int32_t i = 0; rig && i < rig->NbEnfants(); ++i) {
    t_element3D* e = rig->Enfant(i);
    // typeid matches the exact class, so a child of a class derived from either one is left out,
    // where a dynamic_cast would let it in.
    if (e && (typeid(*e) == typeid(t_repere_cplx) || typeid(*e) == typeid(t_elt3d_complexe))) r.push_back(e);
  }
  return r;
}

// The sails whose geometry lies inside the group.
std::vector<t_VoileSk*> voilesDuGroupe(t_bateau& p_bateau, t_element3D& p_groupe) {
  std::vector<t_VoileSk*> r;
  t_liste_voiles& voiles = p_bateau.liste_voiles();
  for (int32_t k = 0; k < voiles.Count(); ++k) {
    // The sail's triangulation index is checked against both ends of the list before use; a sail
    // without a valid one is skipped.
    const int32_t t = voiles.get_indiceTriBateau(k);
    const t_triangulation* tri =
        t >= 0 && t < p_bateau.liste_triangu().Count() ? p_bateau.liste_triangu().get_element(t) : nullptr;
    // Only the yes or no of the search counts here; the matrix it takes is not read afterwards.
    t_mat44 m;
    if (tri && voiles.get_voileSk(k) && p_groupe.trouve_chgt_repere_elem(tri, mat44_identite, m))
      r.push_back(voiles.get_voileSk(k));
  }
  return r;
}

// A group's position: the translation of a frame group, else the origin of its placement
// (a loaded project's own root group has no parameters of its own).
t_vect3 positionGroupe(t_element3D& p_groupe) {
  if (auto* r = dynamic_cast<t_repere_cplx*>(&p_groupe)) return r->f_translation;
  if (const t_pElt* p = p_groupe.GetPElt()) return p->posi;
  t_vect3 origine;
  // The image of the point (0, 0, 0) under the placement matrix is the matrix's translation.
  TransformerPoint44(p_groupe.f_position, {0, 0, 0}, origine);
  return origine;
}

// Counterpart of positionGroupe: it tries the same three places in the same order, so a position
// written here is read back from where it was put. Keep the two in step.
void placerGroupe(t_element3D& p_groupe, const t_vect3& p_position) {
  if (auto* r = dynamic_cast<t_repere_cplx*>(&p_groupe)) r->f_translation = p_position;
  else if (t_pElt* p = p_groupe.GetPElt()) p->posi = p_position;
  else MatriceTransformation44({0, 0, 0}, p_position, 1, p_groupe.f_position);
  // Runs after whichever branch stored the position, so that the group is reinitialised with the
  // new value in place.
  p_groupe.ReInitFromParams(true);
}

// Red sits in the low byte, then green, then blue: R=255, G=128, B=0 gives 255 + 128 * 256 =
// 33023.
TColor versTColor(const t_coulRGB& c) { return TColor(c.R) | (TColor(c.G) << 8) | (TColor(c.B) << 16); }
// Inverse of versTColor: 33023 gives back 255, 128 and 0. Bits above the 24th are dropped.
t_coulRGB depuisTColor(TColor c) {
  return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}

}  // namespace

// pv_couleur is both the colour proposed and the answer. A chooser set in f_services replaces the
// Qt dialog entirely, its return value included.
bool TFormTrimoraProjectViewer::choisirCouleur(TColor& pv_couleur) {
  if (f_services.f_choisirCouleur) return f_services.f_choisirCouleur(pv_couleur);
  const QColor c = QColorDialog::getColor(
      QColor(pv_couleur & 0xFF, (pv_couleur >> 8) & 0xFF, (pv_couleur >> 16) & 0xFF), this);
  // A cancelled dialog yields an invalid colour; pv_couleur then keeps its value and callers
  // change nothing.
  if (!c.isValid()) return false;
  pv_couleur = TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
  return true;
}

void TFormTrimoraProjectViewer::TBXSubmenuItemProjectSelectedPopup() {
  // Refilled at each opening.
  viderMenu(*TBXSubmenuItemProjectSelected, nullptr);
  // A submenu per rig group of a loaded project; none in agent mode.
  t_bateau* bateau = f_document.GetBateauCourant();
  // The menu has been emptied by now, so leaving here shows no entries rather than those of the
  // previous opening.
  if (!f_document.Projet() || f_modeAgent || !bateau) return;
  DeclencherEntreesAuClic(*TBXSubmenuItemProjectSelected);
  // One entry per loaded project, named after its file. The rig groups answer the last
  // loaded projects: a first project read without a group of its own has none, and its
  // entry only selects it.
  const std::vector<t_element3D*> groupes = groupesRig(*bateau);
  // The larger count wins, so that no name and no group is lost. With 3 names and 2 groups,
  // nbProjets is 3 and decalage 1: entry 0 has no group, entries 1 and 2 take groups 0 and 1. With
  // 1 name and 2 groups, decalage is 0 and entry 1 has a group but no name.
  const int32_t nbProjets = std::max(f_document.NomsProjetsCharges().Count(), int32_t(groupes.size()));
  const int32_t decalage = nbProjets - int32_t(groupes.size());
  for (int32_t indice = 0; indice < nbProjets; ++indice) {
    t_element3D* groupe = indice >= decalage ? groupes[size_t(indice - decalage)] : nullptr;
    std::string nom = NomProjetCharge(indice);
    // Covers a group beyond the list of names, for which NomProjetCharge returns "".
    if (nom.empty() && groupe) nom = groupe->f_identificateur;
    const QString ident = QString::fromStdString(nom);
    // With a group, the entry is the submenu's own action; otherwise it is a plain one. Both have
    // this menu as parent, which viderMenu relies on to free them.
    QMenu* sous = groupe ? new QMenu(ident, TBXSubmenuItemProjectSelected) : nullptr;
    QAction* entree = sous ? sous->menuAction() : new QAction(ident, TBXSubmenuItemProjectSelected);
    // The label shows the file name alone, the tooltip the name as the document stores it, folder
    // included if there is one.
    entree->setToolTip(indice < f_document.NomsProjetsCharges().Count()
                           ? QString::fromStdString(f_document.NomsProjetsCharges()[indice])
                           : ident);
    entree->setCheckable(true);
    entree->setChecked(indice == f_document.IndiceProjetCharge());
    if (sous)
      TBXSubmenuItemProjectSelected->addMenu(sous);
    else
      TBXSubmenuItemProjectSelected->addAction(entree);
    // Choosing a project makes it the one shown.
    connect(entree, &QAction::triggered, this, [this, entree, ident, indice] {
      f_document.SelectionnerProjetCharge(indice);
      // Qt has already flipped the clicked entry's tick, so clicking the current project would
      // untick it. Setting every tick again leaves exactly the clicked one on.
      for (QAction* a : TBXSubmenuItemProjectSelected->actions())
        if (a->isCheckable()) a->setChecked(a == entree);
      TBXSubmenuItemProjectSelected->setTitle(ident);
      // The chart comes first: the information panel is considered only when the chart is not on
      // screen.
      if (QWidget* chart = FormSailChart(); chart && chart->isVisible())
        TBXItemSailChartClick();
      else if (QWidget* information = FormTrmViewerAssociatedInformationPanel();
               information && information->isVisible())
        TBXItemShowAssociatedPictureClick();
    });
    // From here on the items use the group, which an entry without submenu does not have.
    if (!sous) continue;

    QAction* couleurRig = sous->addAction("Rig color");
    couleurRig->setToolTip("Change rig color");
    connect(couleurRig, &QAction::triggered, this, [this, groupe] {
      TColor c = versTColor(groupe->f_couleur);
      if (!choisirCouleur(c)) return;
      const t_coulRGB couleur = depuisTColor(c);
      // The colour is stored in the parameter block, if the group has one, and passed to the group
      // before ReInitFromParams runs.
      if (t_pElt* bloc = groupe->GetPElt()) bloc->teinte = couleur;
      groupe->UpdateCouleur(couleur, 255, t_coul4{0.95f, 0.95f, 0.95f, 0.99f}, true);
      groupe->ReInitFromParams(true);
      rigModifie();
    });

    // Worked out at each opening and copied into the handler below, which therefore acts on the
    // sails found at that moment.
    const std::vector<t_VoileSk*> voiles = voilesDuGroupe(*bateau, *groupe);
    QAction* couleurVizad = sous->addAction("Vizad color");
    couleurVizad->setToolTip("Change vizad color");
    couleurVizad->setVisible(!voiles.empty());
    connect(couleurVizad, &QAction::triggered, this, [this, voiles] {
      // One colour goes to all the group's sails, so the dialog starts from black (0) and not from
      // the colour of one of them.
      TColor c = 0;
      if (!choisirCouleur(c)) return;
      for (t_VoileSk* v : voiles)
        if (v->skeleton()) v->skeleton()->Setcouleur_Squelette(depuisTColor(c));
      f_document.MarquerModifie();
      RafraichirAffichage();
    });

    // Without the software settings, lengths are shown in metres with 3 digits.
    const t_Unite unite = TrimoraSoftware ? TrimoraSoftware->GetUnitLarge() : TU_M;
    const int32_t chiffres = TrimoraSoftware ? TrimoraSoftware->GetDigitsLarge() : 3;
    const std::string symbole = SymboleUnite(unite, TM_LONGUEUR, true, false);
    // Component 2 is Z. The resulting text serves twice: in the item's label and as the proposed
    // answer of the prompt.
    const std::string z = ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, positionGroupe(*groupe)[2], chiffres,
                                           /*p_echelleLongue=*/false);
    QAction* position = sous->addAction(QString::fromStdString("Set position (Z=" + z + symbole + ")"));
    position->setToolTip("Translate project (Sideways)");
    connect(position, &QAction::triggered, this, [this, groupe, unite, symbole, z] {
      std::string texte = z;
      if (!InputQuery("Translate project", "Enter the translation (" + symbole + ")", texte)) return;
      int32_t code = 0;
      const float valeur = StrToValeurUniteCode(texte, TU_M, unite, TM_LONGUEUR, 0, code);
      // A text that is not a number changes nothing.
      if (code != 0) return;
      // The number entered is the new Z itself, not an offset added to the old one, and X and Y
      // become 0. In metres, answering 2 for a group at Z=5 puts it at 2, not 7.
      placerGroupe(*groupe, {0, 0, valeur});
      if (t_bateau* b = f_document.GetBateauCourant()) {
        // The rig is invalidated and the recalculation requested before the sails are adjusted to
        // their triangulations. rigModifie then redraws.
        if (b->Rig()) b->Rig()->invalider3D();
        b->SetrecalculerAvantDessin(true);
        b->AjusterToutesVoilesSurPropreTriangu();
      }
      rigModifie();
    });

    QAction* visible = sous->addAction("Visible");
    visible->setToolTip("Hide/Show project");
    visible->setCheckable(true);
    visible->setChecked(groupe->f_aDessiner);
    connect(visible, &QAction::triggered, this, [this, groupe] {
      // Flips the group's own flag instead of reading the item's tick; the tick is set from that
      // flag again at the next opening.
      groupe->f_aDessiner = !groupe->f_aDessiner;
      rigModifie();
    });
  }
}

// An index outside the list gives "", which the project menu takes as the sign to use the group's
// identifier.
std::string TFormTrimoraProjectViewer::NomProjetCharge(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= f_document.NomsProjetsCharges().Count()) return "";
  const std::string chemin = f_document.NomsProjetsCharges()[p_indice];
  const std::string nom = std::filesystem::path(chemin).filename().string();
  // A path ending in a separator has no file name: "a/b.x" gives "b.x", but "a/b/" is returned
  // whole.
  return nom.empty() ? chemin : nom;
}

// Common ending of the rig's colour, position, visibility and configuration changes. The rig is
// invalidated before the display is refreshed, so that the redraw takes the change into account;
// the measure point lists follow.
void TFormTrimoraProjectViewer::rigModifie() {
  f_document.MarquerModifie();
  if (t_bateau* b = f_document.GetBateauCourant()) {
    if (b->Rig()) b->Rig()->invalider3D();
    b->SetrecalculerAvantDessin(true);
  }
  RafraichirAffichage();
  RafraichirListesPointsMesure(true);
}

void TFormTrimoraProjectViewer::TBXSubmenuItemSailSelectedPopup() {
  // The edit item is spared because it is the anchor before which the submenus are inserted below.
  viderMenu(*TBXSubmenuItemSailSelected, TBXItemEditCurrentSail);
  DeclencherEntreesAuClic(*TBXSubmenuItemSailSelected);
  // A submenu per sail of the boat.
  t_bateau* bateau = f_document.GetBateauCourant();
  if (!bateau) return;
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
    t_VoileSk* voile = bateau->liste_voiles().get_voileSk(i);
    if (!voile) continue;
    const QString ident = QString::fromStdString(voile->f_identificateur);
    auto* sous = new QMenu(ident, TBXSubmenuItemSailSelected);
    QAction* entree = sous->menuAction();
    entree->setToolTip(ident);
    entree->setCheckable(true);
    entree->setChecked(voile == f_document.GetVoileCourante());
    // Inserting each submenu just before the fixed item keeps the sails in the boat's order, with
    // that item last.
    TBXSubmenuItemSailSelected->insertMenu(TBXItemEditCurrentSail, sous);
    connect(entree, &QAction::triggered, this, [this, voile, entree] {
      SetVoileCourante(voile, /*p_garderPointDeVue=*/false);
      // Only entries with a submenu are sails; the test leaves the fixed edit item's state alone.
      for (QAction* a : TBXSubmenuItemSailSelected->actions())
        if (a->menu()) a->setChecked(a == entree);
    });

    QAction* sauver = sous->addAction("Save");
    sauver->setToolTip("Save measurement for designer");
    sauver->setVisible(false);
    connect(sauver, &QAction::triggered, this, [this] { RafraichirAffichage(); });

    // The index i is used for both the boat's sails and the project's measurement sheets; a
    // negative answer means the sail has no sheet.
    const bool avecFiche = f_document.Projet() && f_document.Projet()->GetIndicePriseCotesDeVoile(i) >= 0;
    // Agent items need both the build constant and the mode chosen at run time.
    if (kModeAgentCompile && f_modeAgent) {
      QAction* dupliquer = sous->addAction("Duplicate");
      dupliquer->setToolTip("Duplicate sail");
      connect(dupliquer, &QAction::triggered, this, [this, voile] {
        t_bateau* b = f_document.GetBateauCourant();
        DupliquerPriseCotesVoile(b ? indiceVoile(*b, voile) : -1);
        f_document.MarquerModifie();
      });
    }

    QAction* visible = sous->addAction("Visible");
    visible->setToolTip("Hide/Show sail");
    visible->setCheckable(true);
    visible->setChecked(voile->f_aDessiner);
    connect(visible, &QAction::triggered, this, [this, voile, visible] {
      // The menu shows what is drawn, a display mode's hiding included: the user's tick is
      // the sail's own visibility.
      f_document.SetVoileVisible(*voile, visible->isChecked());
      // Read after SetVoileVisible: a sail just shown becomes the current one, and hiding a sail
      // leaves none current.
      SetVoileCourante(voile->f_aDessiner ? voile : nullptr, /*p_garderPointDeVue=*/false);
    });

    QAction* fermer = sous->addAction("Close");
    fermer->setToolTip("Close the sail");
    connect(fermer, &QAction::triggered, this, [this, voile] { f_document.FermerVoile(voile); });

    if (kModeAgentCompile && f_modeAgent && avecFiche) {
      QAction* editer = sous->addAction("Edit");
      editer->setToolTip("Edit sail measurement");
      connect(editer, &QAction::triggered, this, [this, voile] {
        // The sail is made current first, since the editing call that follows works on the current
        // sail.
        SetVoileCourante(voile, false);
        t_bateau* b = f_document.GetBateauCourant();
        OuvrirPriseCotesVoileCourante(b ? indiceVoile(*b, voile) : -1);
      });
    }
  }
}

void TFormTrimoraProjectViewer::TBXSubmenuItemRigConfigPopup() {
  viderMenu(*TBXSubmenuItemRigConfig, nullptr);
  t_bateau* bateau = f_document.GetBateauCourant();
  if (bateau && bateau->Rig()) {
    ElementRefs configurateurs;
    bateau->Rig()->trouve_elements_genre("RIGCONFIGURATOR", configurateurs, false, false);
    for (t_element3D* e : configurateurs) {
      QAction* a = TBXSubmenuItemRigConfig->addAction(QString::fromStdString(e->f_identificateur));
      a->setData(kImageConfigurationRig);
      a->setToolTip(QString::fromStdString(e->f_identificateur));
      // An element found by its kind but of another class stays a plain item, with its identifier
      // as tooltip and no tick.
      if (auto* config = dynamic_cast<t_RigConfigurator*>(e)) {
        a->setToolTip(QString::fromStdString(DescriptionConfigurationRig(*config)));
        a->setCheckable(true);
        a->setChecked(EstConfigurationRigActive(*bateau, *config));
      }
      // Choosing a configurator applies it to the rig.
      const std::string nom = e->f_identificateur;
      // The handler keeps the name, not the element, and looks it up in the rig of the boat
      // current at click time. If the name is gone or belongs to another class, nothing happens.
      connect(a, &QAction::triggered, this, [this, nom] {
        t_bateau* b = f_document.GetBateauCourant();
        if (!b || !b->Rig()) return;
        if (auto* config = dynamic_cast<t_RigConfigurator*>(b->Rig()->trouve_element(nom, false)))
          AppliquerConfigurationRig(*config);
      });
    }
  }
  // viderMenu takes items out at once even though it frees them later, so only this opening's
  // items count. Without boat, rig or configurator the menu's entry is hidden.
  TBXSubmenuItemRigConfig->menuAction()->setVisible(!TBXSubmenuItemRigConfig->actions().isEmpty());
}

void TFormTrimoraProjectViewer::AppliquerConfigurationRig(const t_RigConfigurator& p_config) {
  t_bateau* bateau = f_document.GetBateauCourant();
  if (!bateau) return;
  std::string texte;
  // The :: is required: inside the class, the plain name would find this method and not the free
  // function.
  const bool change = ::AppliquerConfigurationRig(*bateau, p_config, texte);
  // The tooltip is updated even when the rig did not change, and an empty text clears it; only a
  // real change marks the document and redraws.
  TBXSubmenuItemRigConfig->menuAction()->setToolTip(
      QString::fromStdString(texte.empty() ? std::string() : "Rig configuration:\r\n" + texte));
  if (change) rigModifie();
}

void TFormTrimoraProjectViewer::TBXItemShowProjectDetailsClick() {
  if (t_bateau* bateau = f_document.GetBateauCourant()) ShowMessage(TexteDetailsProjet(bateau));
}
