// The DXF mesh element: block record, copy, DES text and the mesh read from the file.

#include "scene/maillage_dxf.h"

#include <filesystem>

#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/string_list.h"
#include "scene/des_lignes_bloc.h"
#include "scene/noms_fichiers.h"

namespace {

// The file as it is on disk when it is a regular file; "" otherwise.
std::string fichierExistant(const std::string& p_chemin) {
  const std::string trouve = ResolvePathIgnoringCase(p_chemin);
  std::error_code ec;
  if (trouve.empty() || !std::filesystem::is_regular_file(trouve, ec)) return {};
  return trouve;
}

}  // namespace

// ---- t_DXFMesh

t_DXFMesh::t_DXFMesh() : t_DXFMesh(std::make_unique<t_pDXFMesh>()) {}

t_DXFMesh::t_DXFMesh(std::unique_ptr<t_pDXFMesh> p_pDXFMesh) : f_pDXFMesh(std::move(p_pDXFMesh)) {
  InitCommune();
}

t_DXFMesh::~t_DXFMesh() = default;

void t_DXFMesh::InitCommune() {
  f_genreElt = DXFMESH;
  f_genre = "DXFMESH";
  ReInitFromParams(true);
  MatriceTransformation44(f_pDXFMesh->angles, f_pDXFMesh->posi, 1, f_position);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
}

void t_DXFMesh::LignesDES(TStringList& p_liste) const {
  const t_pDXFMesh& p = *f_pDXFMesh;
  p_liste.Add("chemin=" + p.chemin);
  p_liste.Add(des_bloc::LigneCouleur(p, false));
  for (const std::string& ligne : des_bloc::LignesPlacement(p)) p_liste.Add(ligne);
  des_bloc::AjouterLigneCode(p, true, p_liste);
  p_liste.Add(des_bloc::LigneDossier(p));
  p_liste.Add(des_bloc::LigneDistorsion(p));
}

std::string t_DXFMesh::CheminFichierDXF() const {
  return JoinStoredPath(f_pDXFMesh->chemin, RemoveExtension(f_pDXFMesh->nom) + ".dxf");
}

void t_DXFMesh::ConstruireMaillage() {
  invalider3D();
  const std::string attendu = CheminFichierDXF();
  std::string fichier = fichierExistant(attendu);
  // The bare name at the root, as the file was once looked for. The stored folder is
  // kept: emptying it would lose the reference for good at the next save.
  if (fichier.empty()) fichier = fichierExistant("\\" + NomFichierNu(RemoveExtension(f_pDXFMesh->nom)) + ".dxf");
  if (fichier.empty()) {
    if (!f_absenceSignalee) Notice("File not found: " + attendu);
    f_absenceSignalee = true;
    f_maillage_Ok = true;
    return;
  }
  f_absenceSignalee = false;

  t_liste_polygone_3d polylignes;
  t_liste_facette facettes;
  t_liste_CoulRGB couleursFacettes;
  t_liste_Boolean estMaillage;
  {
    t_fichierDxf2005 dxf;
    try {
      dxf.LireDXFFromFile(fichier);
    } catch (const Exception&) {
      // A damaged file gives what was read before the damage.
    }
    dxf.ExtraireListePolyLines3DEtListeFacettes(polylignes, nullptr, nullptr, &facettes,
                                                &couleursFacettes, &estMaillage);
  }

  // Node numbers follow the vertices of all polylines in order, as the faces count them.
  for (int32_t i = 0; i < polylignes.Count(); ++i) {
    const t_polygone_3d* poly = polylignes.get_element(i);
    if (poly == nullptr) continue;
    std::vector<int32_t> maille;
    for (const t_vect3& pt : poly->Items()) {
      const int32_t n = Allouer_Noeud(pt);
      if (int32_t(maille.size()) < kMaxPointsMaille) maille.push_back(n);
    }
    const bool maillage = i < estMaillage.Count() && estMaillage.GET_valeur(i);
    if (!maillage) Allouer_maille(maille);
  }

  // The mesh element refuses degenerate triangles: a face stored as a triangle (its last
  // two corners equal or the fourth unused) gives one facet.
  for (int32_t i = 0; i < facettes.Count(); ++i) {
    t_facette f;
    facettes.get_element(i, f);
    const t_coulRGB c = i < couleursFacettes.Count() ? couleursFacettes.GET_valeur(i) : f_couleur;
    faireFacette(f.id1, f.id2, f.id3, c, true, false);
    faireFacette(f.id3, f.id4, f.id1, c, true, false);
  }
  f_maillage_Ok = true;
}
