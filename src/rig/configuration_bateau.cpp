/*
 * Applies a configurator to a boat and tests whether it is already applied, using the same two
 * walks for both. One walk pairs rig elements and sails with their visibility entries, the other
 * works out the placement wanted for each assigned sail. The walks decide what is wanted and hand
 * it to a callback, which either writes it or compares it with the present state. A rule changed
 * in a walk therefore changes both operations together, and they cannot disagree on which entry
 * applies.
 */
#include "rig/configuration_bateau.h"

#include <vector>

#include "rig/bateau.h"
#include "rig/rig_configurateur.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

namespace {

// The rig tree's elements as the exploded view lists them, then the sails.
ElementRefs elementsConfigurables(t_bateau& p_bateau) {
  // The order counts: the rig comes before the sails, so if a mast and a sail share a name, the
  // entry goes to the mast. A boat without a rig gives its sails only.
  ElementRefs elements;
  if (t_elt3d_complexe* rig = p_bateau.Rig()) rig->FillListeElementsEclates(elements, 2);
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i)
    if (t_VoileSk* voile = p_bateau.liste_voiles().get_voileSk(i)) elements.push_back(voile);
  return elements;
}

// Each element paired with the entry that applies to it: an entry serves only the first
// element found with its name.
template <class F>
void parcourirEntreesVisibilite(t_bateau& p_bateau, const t_RigConfigurator& p_config, F p_faire) {
  const t_RigConfiguratorElemList& liste = p_config.pRigConfigurator().f_RigConfiguratorElemList;
  // One flag per entry, indexed like the list.
  std::vector<bool> utilisee(size_t(liste.Count()), false);
  for (t_element3D* e : elementsConfigurables(p_bateau)) {
    const int32_t k = liste.GetIndiceByNameElem(e->GetIdentificateur());
    if (k < 0 || utilisee[size_t(k)]) continue;
    // Marked before the mode is looked at: an entry whose mode changes nothing is still used up by
    // the first element of that name, and a second one does not receive it.
    utilisee[size_t(k)] = true;
    const int32_t mode = liste.get_element(k)->f_ElemToModifyMode;
    // 0 hides, 1 shows; any other value leaves the element as it is, and the callback is not
    // called.
    if (mode == 0 || mode == 1) p_faire(*e, mode == 1);
  }
}

// What an assignation asks of sail entry E: geometry index, mode (kept when the asked
// one is not offered), fixed and orientation corners.
struct t_placementVoileVoulu {
  int32_t indiceTri, mode, fixe, orientation;
};

// Goes through the boat's sails and looks up each one's assignation by name. Unlike the visibility
// entries, an assignation is not used up: two sails with the same name both receive it.
template <class F>
void parcourirAssignations(t_bateau& p_bateau, const t_RigConfigurator& p_config, F p_faire) {
  const t_SailAssignationElemList& liste = p_config.pRigConfigurator().f_SailAssignationElemList;
  t_liste_voiles& voiles = p_bateau.liste_voiles();
  for (int32_t i = 0; i < voiles.Count(); ++i) {
    t_elt_listeVoiles* E = voiles.get_element(i);
    // An entry of the list may hold no sail; it has no name to look up.
    if (E == nullptr || !E->VoileSk) continue;
    const int32_t k = liste.GetIndiceBySailName(E->VoileSk->GetIdentificateur());
    if (k < 0) continue;
    const t_SailAssignationElem& a = *liste.get_element(k);
    // Starts from the sail's present mode, which the test below replaces only by one the sail
    // offers. With 3 reefs the modes run from 0 to 4: an asked 4 is taken, while 5 or -1 keeps the
    // present one.
    t_placementVoileVoulu voulu{p_bateau.liste_triangu().IndexNomTriangu(a.f_geoName),
                                E->AttachmentsMode, a.f_sailGeoAttachmentsFixedPoint,
                                a.f_sailGeoAttachmentsOrientationPoint};
    // A negative mode is no mode at all.
    if (a.f_sailGeoAttachmentsMode >= 0 &&
        a.f_sailGeoAttachmentsMode < NbModesAttachementVoile(*E->VoileSk))
      voulu.mode = a.f_sailGeoAttachmentsMode;
    p_faire(i, *E, voulu);
  }
}

// Used both to skip needless work when applying and to detect a difference when testing. A
// placement field added to the structure has to be compared here too.
bool placementEgal(const t_elt_listeVoiles& p_E, const t_placementVoileVoulu& p_voulu) {
  return p_E.indiceTriBateau == p_voulu.indiceTri && p_E.AttachmentsMode == p_voulu.mode &&
         p_E.AttachmentsFixedPoint == p_voulu.fixe &&
         p_E.AttachmentsOrientationPoint == p_voulu.orientation;
}

}  // namespace

// Two fixed modes, then one per reef of the sail.
int32_t NbModesAttachementVoile(const t_VoileSk& p_voile) { return 2 + p_voile.NbRisPourTriangle(); }

void AppliquerConfigurationBateau(t_bateau& p_bateau, const t_RigConfigurator& p_config) {
  parcourirEntreesVisibilite(p_bateau, p_config, [](t_element3D& p_e, bool p_visible) {
    p_e.f_aDessiner = p_visible;
    // The flag is also stored in the parameter block when the element has one, so the block and
    // the element agree.
    if (t_pElt* bloc = p_e.GetPElt()) bloc->visible = p_visible;
  });
  parcourirAssignations(p_bateau, p_config,
                        [&](int32_t p_i, t_elt_listeVoiles& p_E, const t_placementVoileVoulu& p_v) {
                          // A sail already placed as asked is not adjusted again, so applying the
                          // same configurator twice does no sail work the second time.
                          if (placementEgal(p_E, p_v)) return;
                          p_E.indiceTriBateau = p_v.indiceTri;
                          p_E.AttachmentsMode = p_v.mode;
                          p_E.AttachmentsFixedPoint = p_v.fixe;
                          p_E.AttachmentsOrientationPoint = p_v.orientation;
                          // Receives only the sail's index, so the four fields must be written
                          // into the entry before this call.
                          p_bateau.AjusterVoileSurTriangu(p_i, true, true, true, false);
                        });
}

// Changes nothing in the boat: the result starts true and any difference turns it false. Elements
// and sails the configurator does not name are not looked at, so an empty configurator is in force
// on any boat.
bool ConfigurationEnVigueur(t_bateau& p_bateau, const t_RigConfigurator& p_config) {
  bool enVigueur = true;
  parcourirEntreesVisibilite(p_bateau, p_config, [&](t_element3D& p_e, bool p_visible) {
    if (p_e.f_aDessiner != p_visible) enVigueur = false;
  });
  parcourirAssignations(p_bateau, p_config,
                        [&](int32_t, t_elt_listeVoiles& p_E, const t_placementVoileVoulu& p_v) {
                          if (!placementEgal(p_E, p_v)) enVigueur = false;
                        });
  return enVigueur;
}
