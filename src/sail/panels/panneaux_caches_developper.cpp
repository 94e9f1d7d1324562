// The zone's cached meshes to develop: its own panels, its internal patches, and the
// lists gathered over its subtree.

#include <cstdint>
#include <memory>

#include "sail/flat/developpement_maillage.h"
#include "sail/zones/ke_zones.h"

t_3dAdevelopper* t_arbre_zones::Get_3dAdevelopperCoutures() {
  if (!f_3dAdevelopperCoutures_ok || !f_3dAdevelopperCoutures) Calculer3dAdevelopperCoutures();
  return f_3dAdevelopperCoutures.get();
}

void t_arbre_zones::Calculer3dAdevelopperCoutures() {
  f_3dAdevelopperCoutures = std::make_unique<t_3dAdevelopper>();
  f_3dAdevelopperCoutures_ok = true;
  int32_t iNoeud = 0, iExt = 0, numPano = 0;
  calculer_panneaux(*f_3dAdevelopperCoutures, iNoeud, iExt, numPano, false, false);
}

std::unique_ptr<t_liste_3dAdevelopper> t_arbre_zones::Get_liste_3dAdevelopperCoutures() {
  return CalculerListe3dAdevelopperCoutures();
}

std::unique_ptr<t_liste_3dAdevelopper> t_arbre_zones::CalculerListe3dAdevelopperCoutures() {
  auto liste = std::make_unique<t_liste_3dAdevelopper>();
  liste->ajouter(Get_3dAdevelopperCoutures());
  if (f_couture_fille) {
    for (t_arbre_zones* branche : {branche_a(), branche_b()})
      if (branche) liste->AjouterElementsListe(*branche->Get_liste_3dAdevelopperCoutures());
  }
  if (Layers()) {
    for (int32_t i = 0; i < Layers()->Count(); ++i)
      liste->AjouterElementsListe(*Layers()->get_element(i)->Get_liste_3dAdevelopperCoutures());
  }
  return liste;
}

t_3dAdevelopper* t_arbre_zones::Get_M3dAdevelopperPatchesInternes() {
  if (!f_3dAdevelopperPatchesInternes_ok || !f_3dAdevelopperPatchesInternes) {
    f_3dAdevelopperPatchesInternes = std::make_unique<t_3dAdevelopper>();
    int32_t iNoeud = 0, iExt = 0, numPano = 0;
    calculer_patchInterne(*f_3dAdevelopperPatchesInternes, iNoeud, iExt, numPano, false);
    f_3dAdevelopperPatchesInternes_ok = true;
  }
  return f_3dAdevelopperPatchesInternes.get();
}

t_liste_3dAdevelopper* t_arbre_zones::Get_liste_3dAdevelopperPatchesInternes() {
  if (!f_liste_3dAdevelopperPatchesInternes_ok || !f_liste_3dAdevelopperPatchesInternes) {
    auto liste = std::make_unique<t_liste_3dAdevelopper>();
    liste->ajouter(Get_M3dAdevelopperPatchesInternes());
    if (f_couture_fille) {
      for (t_arbre_zones* branche : {branche_a(), branche_b()})
        if (branche) liste->AjouterElementsListe(*branche->Get_liste_3dAdevelopperPatchesInternes());
    }
    f_liste_3dAdevelopperPatchesInternes = std::move(liste);
    f_liste_3dAdevelopperPatchesInternes_ok = true;
  }
  return f_liste_3dAdevelopperPatchesInternes.get();
}
