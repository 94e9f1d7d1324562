/*
 * Holds two guide seams and a count, and moves them between memory and a stream. Loading and
 * writing share one order, guide 1, guide 2, then the count, so a change to one side has to be
 * made to the other. The pair owns its guides through unique pointers, and its rebuild passes the
 * zone outline on to each guide that is set. The list does the same for its pairs.
 */
#include "sail/seams/ke_coutureOrvane.h"

#include <string>
#include <utility>

#include "foundation/stream_primitives.h"
#include "sail/seams/couture.h"

t_coutureOrvane::t_coutureOrvane() = default;

t_coutureOrvane::t_coutureOrvane(std::unique_ptr<t_couture> p_couture1, std::unique_ptr<t_couture> p_couture2,
                                 int32_t p_NbCouturesEntre)
    : f_couture1(std::move(p_couture1)), f_couture2(std::move(p_couture2)), f_NbCouturesEntre(p_NbCouturesEntre) {}

// Defined here, where couture.h is included: the header only forward-declares t_couture, and
// unique_ptr needs the complete type to destroy a guide.
t_coutureOrvane::~t_coutureOrvane() = default;

std::unique_ptr<t_coutureOrvane> t_coutureOrvane::loadfromStream(t_arbre_zones* p_parent, TStream& p_stream,
                                                                 const t_chaine8& p_version,
                                                                 t_ReelTypeEnum p_reelType,
                                                                 bool p_ContourNonFlatZone) {
  auto paire = std::make_unique<t_coutureOrvane>();
  // The placement error code is of no use for a guide: the rebuild places it again.
  int32_t codeErreur = 0;
  // Each call reads the next seam record from the stream position, so the order of the two calls
  // below decides which guide is which.
  auto lireGuide = [&]() {
    return couture_ops::loadCouturefromStream(p_parent, p_stream, p_version, p_reelType, p_ContourNonFlatZone,
                                              codeErreur, /*p_ancragePossibleSurContourEtendu=*/false,
                                              /*p_precision_polygone_specifique=*/0, /*p_useCornerIdsFromFile=*/true,
                                              /*p_sensRotationContourFromFileIsTrigo=*/true, std::string());
  };
  paire->f_couture1 = lireGuide();
  paire->f_couture2 = lireGuide();
  paire->f_NbCouturesEntre = ReadIntegerFromStream(p_stream);
  return paire;
}

void t_coutureOrvane::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                        t_ReelTypeEnum p_reelType) const {
  // Both guides must be set before writing, as they are dereferenced here; a default-constructed
  // pair has none.
  couture_ops::ecrire_sur_stream(*f_couture1, p_stream, p_version, p_reelType, nullptr, nullptr);
  couture_ops::ecrire_sur_stream(*f_couture2, p_stream, p_version, p_reelType, nullptr, nullptr);
  WriteIntegerToStream(p_stream, f_NbCouturesEntre);
}

void t_coutureOrvane::reconstruire(t_contour_zone* p_zone) {
  if (f_couture1) f_couture1->reconstruireCouture(p_zone);
  if (f_couture2) f_couture2->reconstruireCouture(p_zone);
}

void t_liste_couturesOrvane::vider() { clear(); }

void t_liste_couturesOrvane::reconstruire(t_contour_zone* p_zone) {
  for (int32_t i = 0; i < Count(); ++i)
    if (t_coutureOrvane* paire = get_element(i)) paire->reconstruire(p_zone);
}
