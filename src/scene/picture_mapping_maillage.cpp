// The picture mapping's mesh: the picture loaded into the texture stream, the projective
// texture mapping, and the shapes triangulated one outer shape at a time.

#include <algorithm>
#include <filesystem>

#include "geometry/UnitDelaunay.h"
#include "platform/exceptions.h"
#include "platform/image_decode.h"
#include "platform/paths.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/avis_utilisateur.h"
#include "scene/noms_fichiers.h"
#include "scene/picture_mapping.h"

namespace fs = std::filesystem;

namespace {

// Where the search for the left-most point starts.
constexpr float kXRechercheGauche = 1e10f;
// Ends of an inner shape closer than this close it: a hole, else a constraint line.
constexpr float kSeuilFermeture = 1e-8f;
// The largest triangle is this fraction of the shapes' bounding box.
constexpr float kDiviseurAireMax = 500;
// The mesher's files carry this name.
constexpr const char* kIdentFichiersMailleur = "picturemapping";

// The entry holding the left-most point strictly left of p_x; -1 when none.
int32_t indicePlusAGauche(const std::vector<const t_polygone_2d*>& p_formes) {
  float x = kXRechercheGauche;
  int32_t resultat = -1;
  for (size_t i = 0; i < p_formes.size(); ++i) {
    const int32_t k = p_formes[i]->trouveIndicePointPlusAGauche();
    if (k < 0) continue;
    const float xk = p_formes[i]->get_element(k)[0];
    if (xk < x) {
      x = xk;
      resultat = int32_t(i);
    }
  }
  return resultat;
}

void retirer(std::vector<const t_polygone_2d*>& p_liste, const t_polygone_2d* p_forme) {
  p_liste.erase(std::remove(p_liste.begin(), p_liste.end(), p_forme), p_liste.end());
}

// The file as it is on disk when it is a regular file; "" otherwise.
std::string fichierExistantMappingMaillage(const std::string& p_chemin) {
  if (p_chemin.empty()) return {};
  const std::string trouve = ResolvePathIgnoringCase(p_chemin);
  std::error_code ec;
  if (trouve.empty() || !fs::is_regular_file(trouve, ec)) return {};
  return trouve;
}

}  // namespace

std::vector<t_groupeTriangulation> GroupesTriangulation(const t_liste_polygone_2d& p_formes) {
  std::vector<const t_polygone_2d*> travail;
  for (const auto& forme : p_formes.Items())
    if (forme) travail.push_back(forme.get());

  std::vector<t_groupeTriangulation> groupes;
  while (!travail.empty()) {
    const int32_t i = indicePlusAGauche(travail);
    if (i < 0) break;  // only shapes without points are left
    t_groupeTriangulation groupe;
    groupe.exterieur = travail[size_t(i)];
    travail.erase(travail.begin() + i);

    std::vector<const t_polygone_2d*> candidats;
    for (const t_polygone_2d* forme : travail)
      if (groupe.exterieur->poly_est_interieur(*forme)) candidats.push_back(forme);

    while (!candidats.empty()) {
      const int32_t j = indicePlusAGauche(candidats);
      if (j < 0) break;
      const t_polygone_2d* trou = candidats[size_t(j)];
      groupe.interieurs.push_back(trou);
      retirer(travail, trou);
      retirer(candidats, trou);
      // What lies inside the hole is meshed later, as an outer shape of its own.
      std::erase_if(candidats, [&](const t_polygone_2d* c) { return trou->poly_est_interieur(*c); });
    }
    groupes.push_back(std::move(groupe));
  }
  return groupes;
}

int32_t TypeListeInterieure(const t_polygone_2d& p_forme) {
  return p_forme.IsFerme(kSeuilFermeture) ? kListeTrou : kListeOuverte;
}

float AireMaxTriangles(const t_liste_polygone_2d& p_formes) {
  const t_cadre cadre = p_formes.cadre();
  return cadre.hauteur * cadre.largeur / kDiviseurAireMax;
}

std::string t_PictureMapping::TrouverFichierImage() const {
  const t_pPictureMapping& p = *f_pPictureMapping;
  const std::string nu = NomFichierNu(p.PictureFilename);
  std::string trouve = fichierExistantMappingMaillage(p.PictureFilename);
  if (trouve.empty() && f_scene != nullptr && !f_scene->f_chemin.empty() && !nu.empty())
    trouve = fichierExistantMappingMaillage(JoinStoredPath(f_scene->f_chemin, nu));
  if (trouve.empty() && !nu.empty()) trouve = fichierExistantMappingMaillage(JoinStoredPath(p.chemin, nu));
  return trouve;
}

void t_PictureMapping::ChargerImage() {
  f_TextureMemoryStream->Clear();
  const std::string fichier = TrouverFichierImage();
  if (!fichier.empty()) {
    LoadPictureFileAsBmpStream(fichier, *f_TextureMemoryStream);
    return;
  }
  // A picture embedded in the scene, named after the element; decoded from memory so
  // that no project content names a file to write.
  if (f_scene == nullptr || f_scene->f_listeRessourcesNames == nullptr ||
      f_scene->f_listeRessourcesStreams == nullptr)
    return;
  const std::string nom = GetIdentificateur() + "_" + NomFichierNu(f_pPictureMapping->PictureFilename);
  const TStringList& noms = *f_scene->f_listeRessourcesNames;
  const t_listeRessourcesStreams& streams = *f_scene->f_listeRessourcesStreams;
  for (int32_t i = 0; i < noms.Count(); ++i) {
    if (!SameText(noms[i], nom)) continue;
    if (size_t(i) < streams.size() && streams[size_t(i)] && streams[size_t(i)]->Size() > 0)
      LoadPictureAsBmpStream(streams[size_t(i)]->Memory(), size_t(streams[size_t(i)]->Size()),
                             *f_TextureMemoryStream);
    return;
  }
}

void t_PictureMapping::DefinirProjectionTexture() {
  const t_pPictureMapping& p = *f_pPictureMapping;
  t_projectionTexture projection = f_projectionTexture;
  if (f_pictureChanged) projection.idTexture = -1;  // the view loads the picture again
  projection.texturePos = {0, 0};
  projection.textureScale = 1;
  projection.textureRotation = 0;
  projection.textureRef = 3;
  projection.projection3DVector = {0, 0, -1};
  projection.projection3DCenter = {0, 0, 0};
  projection.projection3DRefU = {1, 0, 0};
  projection.projection3DRefV = {0, 1, 0};
  const t_cadre cadre = p.ListPolyShape.cadre();
  projection.ProjectiveDef_SrcRef = {cadre.minX, cadre.minY};
  projection.ProjectiveDef_SrcSize = {cadre.largeur, cadre.hauteur};
  // A frame of fewer than four points borrows the missing corners from the default one;
  // points past the fourth are not used.
  t_vect2 coins[4];
  for (int32_t k = 0; k < 4; ++k)
    coins[k] = k < p.CadreMappedOnPicture.Count() ? p.CadreMappedOnPicture.get_element(k)
                                                  : kCadreImageDefaut[k];
  projection.ProjectiveDef_DstPt0 = coins[0];
  projection.ProjectiveDef_DstPt1 = coins[1];
  projection.ProjectiveDef_DstPt2 = coins[2];
  projection.ProjectiveDef_DstPt3 = coins[3];
  f_projectionTexture = projection;
  f_pictureChanged = false;
}

void t_PictureMapping::Trianguler(const t_groupeTriangulation& p_groupe, float p_aireMax) {
  t_delaunay_ext delaunay;
  int32_t offset = 0;
  auto ajouter = [&](const t_polygone_2d& p_forme, int32_t p_type) {
    delaunay.InitialiseListePoint(p_forme, offset, p_type, true);
    offset += p_forme.Count();
  };
  ajouter(*p_groupe.exterieur, kListeFermee);
  for (const t_polygone_2d* interieur : p_groupe.interieurs)
    ajouter(*interieur, TypeListeInterieure(*interieur));

  std::error_code ec;
  const std::string dossierTemp = fs::temp_directory_path(ec).string();
  std::string erreur;
  try {
    // A private work folder under the temporary folder, removed at the end.
    const bool ok = delaunay.TriangulerV2(nullptr, dossierTemp, true, -1, true, -1, 1, 0, 0, p_aireMax, "", 0,
                                          nullptr, false, kIdentFichiersMailleur, false, true, erreur);
    // A failure, or the mesher's report on the triangles it wrote anyway.
    if (!erreur.empty()) AvisUtilisateur(erreur);
    if (!ok) return;
  } catch (const Exception& e) {
    AvisUtilisateur(e.what());
    return;
  }

  delaunay.ListeListePoints.ResetIndices();
  for (TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
    int32_t noeuds[3];
    TNoeudPoint* sommets[3] = {t->TriP1, t->TriP2, t->TriP3};
    for (int32_t k = 0; k < 3; ++k) {
      TNoeudPoint* s = sommets[k];
      if (s->indice < 0) {
        const t_vect2& pt = *s->PPoint;
        s->indice = Allouer_Noeud({pt[0], pt[1], 0});
      }
      noeuds[k] = s->indice;
    }
    faireFacette(noeuds[0], noeuds[1], noeuds[2], f_couleur, false, false);
  }
}

void t_PictureMapping::ConstruireMaillage() {
  invalider3D();
  ViderAncragesInduits();
  if (f_pictureChanged) ChargerImage();
  DefinirProjectionTexture();
  const float aireMax = AireMaxTriangles(f_pPictureMapping->ListPolyShape);
  for (const t_groupeTriangulation& groupe : GroupesTriangulation(f_pPictureMapping->ListPolyShape))
    Trianguler(groupe, aireMax);
  f_maillage_Ok = true;
}
