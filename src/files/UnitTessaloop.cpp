/*
 * Exports named 3D polylines to a 3DM file through a table of function pointers and tells the user
 * when that fails. One process-wide state holds the table, the installer that fills it, the loaded
 * flag and the support contact, and one mutex guards them. An export loads the table if needed,
 * copies it under the lock, then calls the writer through the copy with the lock released. Names
 * are passed as Windows-1252 text and points as one flat array of doubles.
 */
#include "files/UnitTessaloop.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "config/hote_logiciel.h"
#include "config/placeholder_addresses.h"
#include "files/fichier3dm.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

void installerEcrivain3dm(t_pointsEntreeTessaloop& pv_points) {
  // The whole table is reset first, so the entry points not set below stay null.
  pv_points = t_pointsEntreeTessaloop{};
  pv_points.versionLength = &fichier3dm::versionLength;
  pv_points.version = &fichier3dm::version;
  pv_points.exportListePolygonesTo3dmFile = &fichier3dm::exportListePolygonesTo3dmFile;
}

struct t_etatTessaloop {
  // Not recursive: code that holds this lock must not call the public functions here, which take
  // it again.
  std::mutex verrou;
  bool charge = false;
  t_pointsEntreeTessaloop points;
  t_installeurTessaloop installeur = &installerEcrivain3dm;
  std::string contact = kDefaultSupportEmail;
};

t_etatTessaloop& etatTessaloop() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static t_etatTessaloop etat;
  return etat;
}

// Takes the lock through ContactSupportTessaloop, so call it with the lock free.
std::string ligneContactTessaloop() { return "\nPlease contact " + ContactSupportTessaloop(); }

}  // namespace

t_installeurTessaloop SetInstalleurTessaloop(t_installeurTessaloop p_installeur) {
  std::lock_guard<std::mutex> garde(etatTessaloop().verrou);
  t_installeurTessaloop ancien = etatTessaloop().installeur;
  // A table already loaded is kept; the new installer runs only after LibererTessaloop and another
  // ChargerTessaloop.
  etatTessaloop().installeur = p_installeur;
  return ancien;
}

std::string ContactSupportTessaloop() {
  std::lock_guard<std::mutex> garde(etatTessaloop().verrou);
  return etatTessaloop().contact;
}

void SetContactSupportTessaloop(const std::string& p_contact) {
  std::lock_guard<std::mutex> garde(etatTessaloop().verrou);
  etatTessaloop().contact = p_contact;
}

void ChargerTessaloop() {
  t_etatTessaloop& e = etatTessaloop();
  std::lock_guard<std::mutex> garde(e.verrou);
  if (e.charge) return;
  e.points = t_pointsEntreeTessaloop{};
  // The installer runs under the lock and must not call back into this unit.
  if (e.installeur != nullptr) e.installeur(e.points);
  // Set even with a null installer, so "loaded" does not mean that an entry point is present.
  e.charge = true;
}

void LibererTessaloop() {
  t_etatTessaloop& e = etatTessaloop();
  std::lock_guard<std::mutex> garde(e.verrou);
  if (!e.charge) return;
  e.points = t_pointsEntreeTessaloop{};
  e.charge = false;
}

bool TessaloopCharge() {
  std::lock_guard<std::mutex> garde(etatTessaloop().verrou);
  return etatTessaloop().charge;
}

t_pointsEntreeTessaloop PointsEntreeTessaloop() {
  std::lock_guard<std::mutex> garde(etatTessaloop().verrou);
  return etatTessaloop().points;
}

int32_t GetVersionTessaloop(std::string& pv_version) {
  pv_version.clear();
  // Does not load the table itself: before ChargerTessaloop the result is kTessaloopIndisponible.
  const t_pointsEntreeTessaloop p = PointsEntreeTessaloop();
  if (p.versionLength == nullptr || p.version == nullptr) return kTessaloopIndisponible;
  int32_t longueur = 0;
  p.versionLength(&longueur);
  // At least one byte, to hold the terminating zero.
  if (longueur < 1) longueur = 1;
  std::vector<char> tampon(size_t(longueur), '\0');
  // For a reported length of 6 the buffer has 6 zeroed bytes and the writer is told 5, which
  // leaves a final zero.
  const int32_t r = p.version(tampon.data(), longueur - 1, 0);
  size_t n = 0;
  while (n < tampon.size() && tampon[n] != '\0') ++n;
  pv_version = Cp1252ToUtf8(std::string_view(tampon.data(), n));
  return r;
}

bool ExporterListePolygones3dm(const std::string& p_fileName, int32_t p_option, const t_liste_polygone_3d& p_polylines,
                               const t_liste_entiers& p_layerIndices, const TStringList& p_layerNames,
                               const TStringList& p_polylineNames) {
  ChargerTessaloop();
  std::string versionTexte;
  GetVersionTessaloop(versionTexte);
  const t_pointsEntreeTessaloop p = PointsEntreeTessaloop();

  int32_t r = kTessaloopIndisponible;
  if (p.exportListePolygonesTo3dmFile != nullptr) {
    // The names set the number of polylines: polylines beyond the last name are not exported, and
    // a name without a polyline goes out with zero points.
    const int32_t nbPolys = p_polylineNames.Count();
    std::vector<std::string> nomsCalques, nomsPolys;
    for (int32_t i = 0; i < p_layerNames.Count(); ++i) nomsCalques.push_back(Utf8ToCp1252(p_layerNames[i]));
    for (int32_t i = 0; i < nbPolys; ++i) nomsPolys.push_back(Utf8ToCp1252(p_polylineNames[i]));
    std::vector<const char*> ptrCalques, ptrPolys;
    // Pointers are taken only once both name vectors are complete, since growing a vector may move
    // its strings.
    for (const std::string& s : nomsCalques) ptrCalques.push_back(s.c_str());
    for (const std::string& s : nomsPolys) ptrPolys.push_back(s.c_str());
    std::vector<int32_t> nbPoints(size_t(nbPolys), 0), indices(size_t(nbPolys), 0);
    std::vector<double> coords;
    for (int32_t i = 0; i < nbPolys; ++i) {
      const t_polygone_3d* poly = i < p_polylines.Count() ? p_polylines.get_element(i) : nullptr;
      // Without an index of its own, a polyline goes to layer 0.
      if (i < p_layerIndices.Count()) indices[size_t(i)] = p_layerIndices.get_valeur(i);
      if (poly == nullptr) continue;
      nbPoints[size_t(i)] = poly->Count();
      for (int32_t j = 0; j < poly->Count(); ++j) {
        const t_vect3 pt = poly->get_element(j);
        // Points follow one another as x, y, z: with counts 4 and 3 the array has 21 values and
        // the second polyline starts at value 12.
        coords.push_back(double(pt[0]));
        coords.push_back(double(pt[1]));
        coords.push_back(double(pt[2]));
      }
    }
    const std::string nomFichier = Utf8ToCp1252(p_fileName);
    r = p.exportListePolygonesTo3dmFile(nomFichier.c_str(), p_option, int32_t(ptrCalques.size()),
                                        ptrCalques.empty() ? nullptr : ptrCalques.data(), nbPolys,
                                        nbPoints.data(), indices.data(), ptrPolys.empty() ? nullptr : ptrPolys.data(),
                                        coords.data());
  }
  if (r == 0) return true;
  if (r == kTessaloopIndisponible) {
    HoteLogiciel().Informer("Problem loading library: Tessaloop.dll" + ligneContactTessaloop());
  } else {
    HoteLogiciel().Informer("Problem when exporting with Tessaloop.dll version: \"" + versionTexte +
                            "\" with error code \"" +
                            std::to_string(r) + "\"" + ligneContactTessaloop());
  }
  return false;
}

bool ExporterPolygone3dVers3dm(const std::string& p_fileName, const t_polygone_3d& p_polyline) {
  // Only the last extension is dropped: "jib.v2.3dm" gives "jib.v2".
  const std::string nom = std::filesystem::path(p_fileName).stem().string();
  t_liste_polygone_3d polys;
  polys.ajouter(t_liste_vect3::copie<t_polygone_3d>(p_polyline));
  t_liste_entiers indices;
  indices.ajouter(0);
  TStringList calques, noms;
  calques.Add(nom);
  noms.Add(nom);
  return ExporterListePolygones3dm(p_fileName, 0, polys, indices, calques, noms);
}
