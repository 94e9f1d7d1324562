/*
 * Holds the points of a flat panel with its identity, cloth and marking data, and a list that owns
 * such panels. Changes to the points made through the access methods call pointsChanges(), so that
 * values derived from them are not reused. Single-point access checks the index and raises
 * EListError, while the list of panels answers a bad read with null. Two ways of duplicating a
 * panel exist: copie() builds a new one through copierDepuis(), and Transferer() overwrites an
 * existing one; they take different sets of fields and share copierMatiereEtMarquages().
 */
#include "sail/flat/image_base.h"

#include <stdexcept>

#include "config/hote_logiciel.h"
#include "platform/exceptions.h"
#include "platform/text_encoding.h"
#include "sail/flat/index_aretes_contour.h"

// ---- Construction and copy ----

std::unique_ptr<t_ImageBase> t_ImageBase::copie(const t_ImageBase& p_source, bool) {
  // The result is a plain t_ImageBase whatever the class of the source, and the bool argument has
  // no effect.
  auto panneau = std::make_unique<t_ImageBase>();
  panneau->copierDepuis(p_source);
  return panneau;
}

// Meant for a panel just created: the loop appends the source's points and does not clear those
// already there. A field added to the class has to be entered by hand here, in Transferer(), or in
// the part they share.
void t_ImageBase::copierDepuis(const t_ImageBase& p_source) {
  f_PanneauZoneRefendue = p_source.f_PanneauZoneRefendue;
  f_RefZoneRefendue = p_source.f_RefZoneRefendue;
  for (const t_pointSordi& p : p_source.f_points)
    AjouteDetaille(p.Tipe, p.Mode, p.X, p.Y, p.LayerIdent, p.ElemIdent, p.Width, p.DensiteAv,
                   p.DensiteAp, p.Couleur);
  f_unite = p_source.f_unite;
  f_NpointsContour = p_source.f_NpointsContour;
  f_NpointsInterne = p_source.f_NpointsInterne;
  f_surface_ok = false;
  f_Ldev = p_source.Get_Ldev();
  f_Ldev_ok = false;
  f_origine_RepVoile = p_source.f_origine_RepVoile;
  f_angle_RepVoile = p_source.f_angle_RepVoile;
  f_points_coutures = p_source.f_points_coutures;
  f_identificateur = p_source.f_identificateur;
  f_alias = p_source.f_alias;
  f_numero = p_source.f_numero;
  f_prefixe = p_source.f_prefixe;
  f_suffixe = p_source.f_suffixe;
  // Shared with Transferer(), so a cloth or marking field needs adding in that one place only.
  copierMatiereEtMarquages(p_source);
  f_IsPatch = p_source.f_IsPatch;
  f_DoubleRecouLongueur = p_source.f_DoubleRecouLongueur;
  f_DoubleRecouLargeur = p_source.f_DoubleRecouLargeur;
  f_DoubleRecou2Longueur = p_source.f_DoubleRecou2Longueur;
  f_DoubleRecou2Largeur = p_source.f_DoubleRecou2Largeur;
  f_TakeUpValue_Bas_StartPt = p_source.f_TakeUpValue_Bas_StartPt;
  f_TakeUpDistance_Bas_StartPt = p_source.f_TakeUpDistance_Bas_StartPt;
  f_TakeUpValue_Haut_StartPt = p_source.f_TakeUpValue_Haut_StartPt;
  f_TakeUpDistance_Haut_StartPt = p_source.f_TakeUpDistance_Haut_StartPt;
  f_TakeUpValue_Bas_EndPt = p_source.f_TakeUpValue_Bas_EndPt;
  f_TakeUpDistance_Bas_EndPt = p_source.f_TakeUpDistance_Bas_EndPt;
  f_TakeUpValue_Haut_EndPt = p_source.f_TakeUpValue_Haut_EndPt;
  f_TakeUpDistance_Haut_EndPt = p_source.f_TakeUpDistance_Haut_EndPt;
  f_TakeUpRecouIni_Bas = p_source.f_TakeUpRecouIni_Bas;
  f_TakeUpRecouIni_Haut = p_source.f_TakeUpRecouIni_Haut;
}

// The cloth, grain and marking data and the texts, which a copy and a transfer both take.
void t_ImageBase::copierMatiereEtMarquages(const t_ImageBase& p_source) {
  f_quantiteAPlacer = p_source.f_quantiteAPlacer;
  f_quantiteSymAPlacer = p_source.f_quantiteSymAPlacer;
  f_matiere = p_source.f_matiere;
  f_LargeurTissu = p_source.f_LargeurTissu;
  f_RefTissu = p_source.f_RefTissu;
  f_idDroitFil1 = p_source.f_idDroitFil1;
  f_idDroitFil2 = p_source.f_idDroitFil2;
  f_idDroitFil3 = p_source.f_idDroitFil3;
  f_idDroitFil4 = p_source.f_idDroitFil4;
  f_OffsetAngleDroitFil = p_source.f_OffsetAngleDroitFil;
  f_indicePosMarquage = p_source.f_indicePosMarquage;
  f_indiceDirMarquage = p_source.f_indiceDirMarquage;
  f_MarquageOk = p_source.f_MarquageOk;
  f_indicePosMarquage2 = p_source.f_indicePosMarquage2;
  f_indiceDirMarquage2 = p_source.f_indiceDirMarquage2;
  f_Marquage2Ok = p_source.f_Marquage2Ok;
  f_liste_ecriture.transferer(p_source.f_liste_ecriture);
}

void t_ImageBase::Transferer(const t_ImageBase& p_source) {
  // A transfer onto itself returns at once, leaving the two _ok flags as they were.
  if (&p_source == this) return;
  // Replaces the whole point list, where copierDepuis() appends point by point.
  f_points = p_source.f_points;
  f_unite = p_source.f_unite;
  f_NpointsContour = p_source.f_NpointsContour;
  f_NpointsInterne = p_source.f_NpointsInterne;
  f_origine_RepVoile = p_source.f_origine_RepVoile;
  f_angle_RepVoile = p_source.f_angle_RepVoile;
  f_points_coutures = p_source.f_points_coutures;
  f_identificateur = p_source.f_identificateur;
  f_alias = p_source.f_alias;
  // This field, the three f_aff ones and f_racine are taken here but not by copierDepuis(), which
  // in turn takes the f_IsPatch, f_DoubleRecou and f_TakeUp fields.
  f_ftype = p_source.f_ftype;
  f_aff_num = p_source.f_aff_num;
  f_aff_pts = p_source.f_aff_pts;
  f_affLayersIDs = p_source.f_affLayersIDs;
  f_numero = p_source.f_numero;
  f_prefixe = p_source.f_prefixe;
  f_suffixe = p_source.f_suffixe;
  f_racine = p_source.f_racine;
  copierMatiereEtMarquages(p_source);
  // The points have just been replaced, so results worked out from the former ones must not pass
  // for current.
  f_surface_ok = false;
  f_Ldev_ok = false;
}

// ---- Point access ----

void t_ImageBase::checkIndex(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
}

// Returns a copy: changing it leaves the panel as it is, and set_element() is needed to write it
// back.
t_pointSordi t_ImageBase::get_element(int32_t p_indice) const {
  checkIndex(p_indice);
  return f_points[size_t(p_indice)];
}

t_vect2 t_ImageBase::get_pointXY(int32_t p_indice) const {
  checkIndex(p_indice);
  const t_pointSordi& p = f_points[size_t(p_indice)];
  return {p.X, p.Y};
}

void t_ImageBase::set_element(int32_t p_indice, const t_pointSordi& p_element) {
  // An index past the end appends at the next free place, without a gap: with 3 points, index 10
  // creates point 3. A negative index goes to the other branch and raises before anything changes.
  if (p_indice >= Count()) {
    f_points.push_back(p_element);
  } else {
    checkIndex(p_indice);
    f_points[size_t(p_indice)] = p_element;
  }
  pointsChanges();
}

// Common path of the single-field setters. pointsChanges() runs before the caller writes through
// the reference, so it must not work anything out from the new value. The reference is to be used
// at once, as adding or removing points can invalidate it.
t_pointSordi& t_ImageBase::pointAChanger(int32_t p_indice) {
  checkIndex(p_indice);
  pointsChanges();
  return f_points[size_t(p_indice)];
}

void t_ImageBase::set_X(int32_t p_indice, float p_valeur) { pointAChanger(p_indice).X = p_valeur; }

void t_ImageBase::set_Y(int32_t p_indice, float p_valeur) { pointAChanger(p_indice).Y = p_valeur; }

void t_ImageBase::set_XY(int32_t p_indice, const t_vect2& p_valeur) {
  // Fetched once, so both coordinates change under a single index check and a single notification.
  t_pointSordi& p = pointAChanger(p_indice);
  p.X = p_valeur[0];
  p.Y = p_valeur[1];
}

void t_ImageBase::set_tipe(int32_t p_indice, int32_t p_valeur) {
  pointAChanger(p_indice).Tipe = p_valeur;
}

void t_ImageBase::set_mode(int32_t p_indice, int32_t p_valeur) {
  pointAChanger(p_indice).Mode = p_valeur;
}

t_ImageBase::t_ImageBase() = default;
t_ImageBase::~t_ImageBase() = default;

const t_indexAretesContour& t_ImageBase::indexContour(const t_polygone_2d& p_contour) {
  // The index is kept between calls and rebuilt only when it is absent or does not answer for this
  // contour. A rebuild destroys the former index, so a reference obtained earlier must not be kept
  // across calls.
  if (!f_indexContour || !f_indexContour->indexe(p_contour))
    f_indexContour = std::make_unique<t_indexAretesContour>(p_contour);
  return *f_indexContour;
}

void t_ImageBase::AjouteDetaille(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                                 const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                 float p_width, float p_densiteAv, float p_densiteAp,
                                 t_coulRGB p_couleur) {
  t_pointSordi p;
  p.X = p_x;
  p.Y = p_y;
  p.Tipe = p_tipe;
  p.Mode = p_mode;
  // Both identifiers are cut here, so points added through the Ajoute methods respect
  // kLongueurMaxIdent; Insere() and set_element() store theirs as given.
  p.LayerIdent = Utf8Left(p_layerIdent, kLongueurMaxIdent);
  p.ElemIdent = Utf8Left(p_ElemIdent, kLongueurMaxIdent);
  p.Width = p_width;
  p.DensiteAv = p_densiteAv;
  p.DensiteAp = p_densiteAp;
  p.Couleur = p_couleur;
  f_points.push_back(std::move(p));
  pointsChanges();
}

void t_ImageBase::AjouteAvecLayer(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                                  const std::string& p_layerIdent) {
  AjouteDetaille(p_tipe, p_mode, p_x, p_y, p_layerIdent, "", 0, 0, 0, kCouleurDefaut);
}

void t_ImageBase::Ajoute(int32_t p_tipe, int32_t p_mode, float p_x, float p_y) {
  AjouteDetaille(p_tipe, p_mode, p_x, p_y, "", "", 0, 0, 0, kCouleurDefaut);
}

void t_ImageBase::Insere(int32_t i, t_pointSordi p_point) {
  // Count() itself is allowed and inserts at the end, which is why checkIndex() is not used.
  if (i < 0 || i > Count()) throw EListError(ListIndexErrorText(i));
  f_points.insert(f_points.begin() + i, std::move(p_point));
  pointsChanges();
}

// Later points move down by one, so a loop that removes several should run from the last index to
// the first.
void t_ImageBase::Supprime(int32_t i) {
  checkIndex(i);
  f_points.erase(f_points.begin() + i);
  pointsChanges();
}

// Removes the points alone; the identity, cloth data and texts are not touched here.
void t_ImageBase::viderPoints() {
  f_points.clear();
  pointsChanges();
}

// ---- Slots of the file readers and writers ----


void t_ImageBase::EcrireISO(const std::string&) { HoteLogiciel().Informer("Fonction non disponible"); }

// ---- List of panels ----

t_ImageBase* t_liste_ImageBase::get_element(int32_t p_indice) const {
  // The pointer remains owned by the list, and replacing that element through set_element()
  // destroys the panel it points to.
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_liste_ImageBase::set_element(int32_t p_indice, const t_ImageBase& p_element) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // The copy is finished before the list changes, so a failure while copying leaves the list
  // intact, and p_element may be the very panel being replaced.
  std::unique_ptr<t_ImageBase> copieElement = t_ImageBase::copie(p_element, false);
  // As with points, an index past the end appends at the next free place.
  if (p_indice >= Count()) f_items.push_back(std::move(copieElement));
  else f_items[size_t(p_indice)] = std::move(copieElement);
}
