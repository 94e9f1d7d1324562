/*
 * Builds, copies, loads and saves the profile curve carried by each outline interval, and handles
 * the list of those curves and the list of nodes that bound them. The curves all live on one unit
 * chord, so a modification holds a shape and not a position in the plan. Changing the flag or the
 * mode invalidates the curve, and invalidating the list passes the call on to its entries. Saving
 * and loading must keep the same field order: kind, curve record, mode, active flag. The node list
 * can be searched by seam or corner and compared with a reference list to find where nodes differ.
 */
#include "sail/zones/rw_modifContour.h"

#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Stamp after which a modification stores its mode and active flag.
constexpr const char* kVersionModeModifContour = "23062003";
// Creation and loading both use this chord, so a curve read from a stream lies in the same frame
// as a new one.
constexpr t_vect3 kDebutCordeModif{0, 0, 0};
constexpr t_vect3 kFinCordeModif{1, 0, 0};
constexpr t_vect3 kDirectionCreuxModif{0, 1, 0};

// An unknown kind falls back to the parabolic curve here, whereas loadfromStream rejects such a
// tag.
std::unique_ptr<t_courbe> CourbeModifDuType(int32_t p_type) {
  switch (p_type) {
    case cubik:
      return std::make_unique<t_courbe_cubik>(kDebutCordeModif, kFinCordeModif, kDirectionCreuxModif);
    case bezier:
      return std::make_unique<t_courbe_bezier>(kDebutCordeModif, kFinCordeModif, kDirectionCreuxModif);
    case spolaire:
      return std::make_unique<t_courbe_spolaire>(kDebutCordeModif, kFinCordeModif, kDirectionCreuxModif);
    default:
      return std::make_unique<t_courbe_parabolik>(kDebutCordeModif, kFinCordeModif, kDirectionCreuxModif);
  }
}

}  // namespace

t_modifContour::t_modifContour(t_plan_zones* p_parent, int32_t p_type_courbe)
    : f_parent(p_parent), f_courbe(CourbeModifDuType(p_type_courbe)) {}

// The curve is duplicated so that the two objects can be edited apart, while the plan pointer is
// shared. A missing curve stays missing in the copy.
t_modifContour::t_modifContour(const t_modifContour& p_modifContour)
    : f_parent(p_modifContour.f_parent),
      f_courbe(p_modifContour.f_courbe ? p_modifContour.f_courbe->get_copy() : nullptr),
      f_active(p_modifContour.f_active),
      f_modeModifContour(p_modifContour.f_modeModifContour) {}

t_modifContour::~t_modifContour() = default;

// A derived class has to override this, because the copy made here is a plain t_modifContour.
std::unique_ptr<t_modifContour> t_modifContour::get_copie() const { return std::make_unique<t_modifContour>(*this); }

void t_modifContour::invalider() {
  if (f_courbe) f_courbe->invalider_courbe();
}

// Only the flag changes and the mode is kept. A modification saved inactive with mode 0 comes back
// with mode 1, since loading resets the mode of inactive ones.
void t_modifContour::SetActive(bool p_valeur) {
  f_active = p_valeur;
  invalider();
}

void t_modifContour::SetModeModifContour(int32_t p_valeur) {
  f_modeModifContour = p_valeur;
  invalider();
}

std::unique_ptr<t_modifContour> t_modifContour::loadfromStream(t_plan_zones* p_parent, TStream& p_stream,
                                                               const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // The default constructor is private, so std::make_unique cannot reach it and new is called from
  // inside the class.
  std::unique_ptr<t_modifContour> modif(new t_modifContour());
  modif->f_parent = p_parent;
  const int32_t type = ReadIntegerFromStream(p_stream);
  // Only the four profile kinds are ever written; another tag means a corrupted zone.
  if (type < parabolik || type > spolaire) throw EReadError(SReadError);
  modif->f_courbe = CreerCourbeDepuisStream(type, p_stream, kDebutCordeModif, kFinCordeModif, p_version, p_reelType);
  if (!modif->f_courbe) throw EReadError(SReadError);
  // Older records end after the curve. Reading two more fields there would consume bytes that
  // belong to whatever follows in the stream.
  if (VersionPosterieureA(kVersionModeModifContour, p_version)) {
    modif->f_modeModifContour = ReadIntegerFromStream(p_stream);
    modif->f_active = ReadBooleanFromStream(p_stream);
  } else {
    modif->f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
    modif->f_active = true;
  }
  if (!modif->f_active) modif->f_modeModifContour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
  return modif;
}

void t_modifContour::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  // The kind goes first because the loader needs it to choose which curve to build. A curve must
  // be set before saving, as it is dereferenced without a test.
  WriteIntegerToStream(p_stream, int32_t(f_courbe->GetType_courbe()));
  f_courbe->ecrire_sur_stream(p_stream, p_version, p_reelType);
  WriteIntegerToStream(p_stream, f_modeModifContour);
  WriteBooleanToStream(p_stream, f_active);
}

// ---- The modification list

void t_liste_modifContour::inserer(int32_t p_indice, std::unique_ptr<t_modifContour> p_modif) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // An index past the end appends instead of failing: with 3 entries, index 5 puts the new one at
  // position 3. A lower index shifts the later entries up by one, and with them the intervals they
  // stand for.
  if (p_indice >= Count()) Items().push_back(std::move(p_modif));
  else Items().insert(Items().begin() + p_indice, std::move(p_modif));
}

void t_liste_modifContour::invalider() {
  for (const auto& modif : Items())
    if (modif) modif->invalider();
}

// ---- The node list

std::unique_ptr<t_liste_NoeudModifContour> t_liste_NoeudModifContour::copie(
    const t_liste_NoeudModifContour& p_source) {
  auto liste = std::make_unique<t_liste_NoeudModifContour>();
  liste->assignFrom(p_source);
  return liste;
}

int32_t t_liste_NoeudModifContour::AjouterNoeudModifContour(
    int32_t p_indicePointav, int32_t p_indiceElemMC, int32_t p_indiceExtremiteElemMC, int32_t p_typeElemMC,
    const t_vect2& p_Point2D, const t_vect2& p_Point2DDecale, t_couture* p_Elem, float p_angleContourMC,
    float p_demiLargeurElem, float p_posRelativeSurSegContour) {
  t_NoeudModifContour noeud;
  noeud.indicePointAv = p_indicePointav;
  noeud.indiceElemMC = p_indiceElemMC;
  noeud.indiceExtremiteElemMC = p_indiceExtremiteElemMC;
  noeud.ElemMC = p_Elem;
  noeud.Point2dMC = p_Point2D;
  noeud.Point2dMCDecale = p_Point2DDecale;
  noeud.typeElemMC = p_typeElemMC;
  noeud.angleContourMC = p_angleContourMC;
  noeud.demiLargeurElemMC = p_demiLargeurElem;
  noeud.posRelativeSurSegContour = p_posRelativeSurSegContour;
  return add(noeud);
}

// Vertices follow node order and use the node position itself, not the shifted chord start.
std::unique_ptr<t_polygone_2d> t_liste_NoeudModifContour::ExportPoly2DMC() const {
  auto poly = std::make_unique<t_polygone_2d>();
  for (const t_NoeudModifContour& n : Items()) poly->ajouter(n.Point2dMC);
  return poly;
}

bool t_liste_NoeudModifContour::SameCorner(int32_t i, int32_t j) const {
  const t_NoeudModifContour a = get(i), b = get(j);
  // The type test matters because a seam node can follow the same outline point as a corner
  // without being one.
  return a.typeElemMC == 1 && b.typeElemMC == 1 && a.indicePointAv == b.indicePointAv;
}

int32_t t_liste_NoeudModifContour::RetourneIndiceNoeudModifContour(int32_t p_indiceElem, int32_t p_extremite,
                                                                   int32_t p_type) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_NoeudModifContour& n = Items()[size_t(i)];
    // The type is part of the key since indiceElemMC holds a seam index or a corner number: seam 2
    // and corner 2 differ only by end and type.
    if (n.indiceElemMC == p_indiceElem && n.indiceExtremiteElemMC == p_extremite && n.typeElemMC == p_type) return i;
  }
  return -1;
}

void t_liste_NoeudModifContour::findIndicesDifference(const t_liste_NoeudModifContour& p_reference,
                                                      int32_t& p_indice0, int32_t& p_indice1) const {
  p_indice0 = -1;
  p_indice1 = -1;
  int32_t i = 0, j = 0, nbDifferences = 0;
  // The walk stops at the second mismatch or when either list runs out, so surplus nodes at the
  // tail of one list are not reported.
  while (i < Count() && j < p_reference.Count() && nbDifferences < 2) {
    const t_NoeudModifContour& a = Items()[size_t(i)];
    const t_NoeudModifContour& b = p_reference.Items()[size_t(j)];
    // Positions and indiceElemMC are left out of the match, so a seam still matches after it has
    // moved or been renumbered.
    if (a.indiceExtremiteElemMC == b.indiceExtremiteElemMC && a.typeElemMC == b.typeElemMC && a.ElemMC == b.ElemMC) {
      ++i;
      ++j;
      continue;
    }
    (nbDifferences == 0 ? p_indice0 : p_indice1) = j;
    ++nbDifferences;
    ++i;
  }
}
