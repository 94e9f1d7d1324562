// The mesh element's exports: line objects (DAT), ASCII DXF polylines, IGES curves,
// DXF 2005 entities with a polyface mesh, an ASCII PLY of the facets, and its mesh
// lines as 3D polygons.
//
// The DAT, DXF and IGES files place the nodes by the element's own position only; the
// DXF 2005 entities and the polygons use the whole frame. Every writer leaves out node
// indices that are not in the node list.

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "formats/dxf/fichierIGES.h"
#include "formats/dxf/rw_dxf2005.h"
#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/text_file.h"
#include "scene/filaire3d.h"

namespace {

// The DXF header's fixed drawing extents.
constexpr double kDxfExtentMinFilaire3dExports = -100;
constexpr double kDxfExtentMaxFilaire3dExports = 100;

// Six decimals, right-aligned in at least ten characters.
std::string fixed10(double p_valeur) { return FormatFixedFile(p_valeur, 6, 10); }

// The DAT file's name and value lines are laid out as DXF groups.
void ecrireGroupes(TStream& p_stream, const DxfGroupWriter& p_groupes) {
  p_stream.WriteBuffer(p_groupes.text().data(), int64_t(p_groupes.text().size()));
}

// Packs red into the lowest byte, green into the second and blue into the third: R 255, G 128, B 0
// gives 255 + 128 * 256 = 33023.
TColor couleur24Filaire3dExports(const t_coulRGB& p_couleur) {
  return TColor(uint32_t(p_couleur.R) | uint32_t(p_couleur.G) << 8 | uint32_t(p_couleur.B) << 16);
}

bool ligneADessiner(const t_liste_Boolean& p_drapeaux, int32_t p_i) {
  return p_i >= p_drapeaux.Count() || p_drapeaux.GET_valeur(p_i);
}

// The nodes of a mesh line that exist, placed by p_repere.
std::vector<t_vect3> noeudsPlaces(const t_liste_entiers* p_ligne, const t_liste_vect3& p_noeuds,
                                  const t_mat44& p_repere) {
  std::vector<t_vect3> points;
  if (p_ligne == nullptr) return points;
  for (int32_t i : p_ligne->Items()) {
    if (i < 0 || i >= p_noeuds.Count()) continue;
    t_vect3 p;
    TransformerPoint44(p_repere, p_noeuds.Items()[size_t(i)], p);
    points.push_back(p);
  }
  return points;
}

}  // namespace

// ---- DAT

void t_3dFilaire::EcrireDAT3D(TStream& p_stream, bool p_parent) {
  // Only the top-level call rewinds the stream; a nested call writes on from the current position.
  // The rewind comes before the export test, so it happens for a non-exportable element too.
  if (p_parent) p_stream.SetPosition(0);
  if (!f_exportable) return;
  DxfGroupWriter lignes;
  lignes.lines({"NewElem"});
  for (const auto& maille : f_Mailles.Items()) {
    lignes.lines({"NewGroup"});
    const std::vector<t_vect3> points = noeudsPlaces(maille.get(), f_Noeuds, f_position);
    // Each pair of consecutive points makes one LINE object, so four points give three. Writing
    // the test as k + 1 < size keeps an empty list from wrapping the unsigned size around, and a
    // line with fewer than two points leaves just its NewGroup.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const t_vect3& a = points[k];
      const t_vect3& b = points[k + 1];
      lignes.lines({"Object", "LINE", "Layer", "0",                                     //
                    "X1", fixed10(a[0]), "Y1", fixed10(a[1]), "Z1", fixed10(a[2]),  //
                    "X2", fixed10(b[0]), "Y2", fixed10(b[1]), "Z2", fixed10(b[2])});
    }
  }
  ecrireGroupes(p_stream, lignes);
}

// ---- ASCII DXF

void t_3dFilaire::EcrireDXF3D(TStream& p_stream, bool p_parent) {
  DxfGroupWriter lignes;
  // The parent call frames the file: header and opening of ENTITIES here, ENDSEC and EOF at the
  // end. A nested call adds its polylines alone, so it must run between those two halves for the
  // result to be one valid file.
  if (p_parent) {
    p_stream.SetPosition(0);
    const std::string mini = fixed10(kDxfExtentMinFilaire3dExports);
    const std::string maxi = fixed10(kDxfExtentMaxFilaire3dExports);
    lignes.lines({"  0", "SECTION", "  2", "HEADER",                          //
                  "  9", "$EXTMIN", " 10", mini, " 20", mini, " 30", "0",  //
                  "  9", "$EXTMAX", " 10", maxi, " 20", maxi, " 30", "0",  //
                  "  9", "$LIMMIN", " 10", mini, " 20", mini, " 30", "0",  //
                  "  9", "$LIMMAX", " 10", maxi, " 20", maxi, " 30", "0",  //
                  "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  }
  for (const auto& maille : f_Mailles.Items()) {
    const std::vector<t_vect3> points = noeudsPlaces(maille.get(), f_Noeuds, f_position);
    // A mesh line left without an existing node is skipped, as it would give a POLYLINE with no
    // vertices.
    if (points.empty()) continue;
    // Group 66 announces that vertices follow, and flag 8 in group 70 marks a 3D polyline. The
    // vertices must carry the matching flag 32, and SEQEND closes the sequence, so these three
    // parts have to change together.
    lignes.lines({"  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0", " 20", "0.0",
                  " 30", "0.0", " 70", "     8"});
    for (const t_vect3& p : points)
      lignes.lines({"  0", "VERTEX", "  8", "0", " 10", fixed10(p[0]), " 20", fixed10(p[1]),
                    " 30", fixed10(p[2]), " 70", "32"});
    lignes.lines({"  0", "SEQEND"});
  }
  if (p_parent) lignes.lines({"  0", "ENDSEC", "  0", "EOF"});
  ecrireGroupes(p_stream, lignes);
}

void t_3dFilaire::EcrireDXF3DDebug(const std::string& p_filename) {
  // Creates the file and writes as a parent, so that it gets its header and its end marker.
  TFileStream fichier(p_filename, fmCreate);
  EcrireDXF3D(fichier, true);
}

// ---- IGES

void t_3dFilaire::EcrireIGS3D(TStream& p_stream, bool p_parent,
                              std::vector<t_liste_vect3>& p_listeCourbes, const std::string& p_nom) {
  // The curve list is shared by the calls that make up one file. The parent call empties it first,
  // so curves from an earlier export can't slip in, while nested calls only append to what the
  // caller holds.
  if (p_parent) {
    p_stream.SetPosition(0);
    p_listeCourbes.clear();
  }
  // Being non-exportable withholds this element's curves only. A parent call still goes on to
  // write the file, with an empty list.
  if (f_exportable) {
    for (const auto& maille : f_Mailles.Items()) {
      t_liste_vect3 courbe;
      for (const t_vect3& p : noeudsPlaces(maille.get(), f_Noeuds, f_position)) courbe.ajouter(p);
      p_listeCourbes.push_back(std::move(courbe));
    }
  }
  // IGES is written in one go from the collected curves, unlike the DAT and DXF text that each
  // call adds to the stream. The list is emptied again afterwards and so holds nothing for the
  // caller.
  if (p_parent) {
    EcrireFichierIGES(p_stream, p_listeCourbes, p_nom);
    p_listeCourbes.clear();
  }
}

// ---- DXF 2005 entities

void t_3dFilaire::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                               bool p_onlyVisibleElems, bool p_doubleFacettes) {
  // Building comes before the visibility test, so a hidden element is built as well, even when it
  // then adds nothing.
  ConstruireSiNecessaire();
  if (!f_aDessiner && p_onlyVisibleElems) return;
  if (p_liste == nullptr) return;
  t_mat44 T = mat44_identite;
  // A globally placed element keeps the identity, which leaves its nodes where they are; p_repere
  // is then ignored too.
  if (!f_positionnementGlobal) ProduitMatrices44(p_repere, f_position, T);

  // Mesh lines and the facet mesh start from the same entity, with the element's identifier and
  // colour. The point list is allocated here because the code below adds points to it without a
  // null test.
  auto nouvelleEntite = [&]() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    e->f_identificateur = f_identificateur;
    e->f_color = f_couleur;
    e->f_layer = "0";
    e->f_listePoint = std::make_unique<t_polygone_3d>();
    return e;
  };

  for (int32_t i = 0; i < f_Mailles.Count(); ++i) {
    if (!ligneADessiner(f_Mailles_a_dessiner, i)) continue;
    auto e = nouvelleEntite();
    for (const t_vect3& p : noeudsPlaces(f_Mailles.Items()[size_t(i)].get(), f_Noeuds, T))
      e->f_listePoint->ajouter(p);
    p_liste->ajouter(std::move(e));
  }

  // The facet mesh is one entity for the whole element, added after the line entities. Without
  // facets it is not created.
  if (f_facettes.Count() == 0) return;
  auto maillage = nouvelleEntite();
  maillage->f_listeFacette = std::make_unique<t_liste_facette>();
  std::map<int32_t, int32_t> sommetDuNoeud;  // one vertex per node used
  // Gives the vertex index of a node, transforming and adding the node on first use only. Facets
  // 0, 1, 2 and 0, 2, 3 thus add four points rather than six. The node must be in range, which the
  // caller checks.
  auto sommet = [&](int32_t p_noeud) {
    auto trouve = sommetDuNoeud.find(p_noeud);
    if (trouve != sommetDuNoeud.end()) return trouve->second;
    t_vect3 p;
    TransformerPoint44(T, f_Noeuds.Items()[size_t(p_noeud)], p);
    const int32_t indice = maillage->f_listePoint->ajouter(p);
    sommetDuNoeud.emplace(p_noeud, indice);
    return indice;
  };
  for (const auto& facette : f_facettes.Items()) {
    t_facette face;
    // The pointers let the loop fill the four corners by number. A corner with no entry, or with a
    // missing node, keeps the value a new t_facette gives it.
    int32_t* coins[4] = {&face.id1, &face.id2, &face.id3, &face.id4};
    if (facette) {
      const std::vector<int32_t>& entrees = facette->Items();
      // A facet row holds its node indices at the odd places, so corner k is read from entry 2k +
      // 1. Six entries fill id1 to id3 from places 1, 3 and 5; entries beyond the fourth corner
      // are not read.
      for (size_t k = 0; k < 4 && 2 * k + 1 < entrees.size(); ++k) {
        const int32_t noeud = entrees[2 * k + 1];
        if (noeud >= 0 && noeud < f_Noeuds.Count()) *coins[k] = sommet(noeud);
      }
    }
    maillage->f_listeFacette->ajouter(face);
    if (p_doubleFacettes) {
      // Exchanging the first and third corners reverses the winding: 1, 2, 3, 4 becomes 3, 2, 1,
      // 4, the same outline run the other way. A triangle is reversed as well, since its fourth
      // corner stays put.
      std::swap(face.id1, face.id3);
      maillage->f_listeFacette->ajouter(face);
    }
  }
  maillage->supprimerDoublons();
  p_liste->ajouter(std::move(maillage));
}

// ---- PLY

void t_3dFilaire::SaveFacettesToPlyFile(const std::string& p_filename) {
  // The facets are chosen first: one with fewer than three existing nodes is left out,
  // and the header counts only those written.
  std::vector<std::vector<int32_t>> faces;
  for (const auto& facette : f_facettes.Items()) {
    std::vector<int32_t> noeuds;
    if (facette) {
      const std::vector<int32_t>& entrees = facette->Items();
      // Half the entries are nodes. An odd count may round up, as 7 / 2 = 3.5 gives 4, so the loop
      // also checks that entry 2k + 1 exists: k = 3 would need entry 7 and stops there.
      const size_t n = size_t(std::nearbyint(double(entrees.size()) / 2));
      for (size_t k = 0; k < n && 2 * k + 1 < entrees.size(); ++k) {
        const int32_t noeud = entrees[2 * k + 1];
        if (noeud >= 0 && noeud < f_Noeuds.Count()) noeuds.push_back(noeud);
      }
    }
    if (noeuds.size() >= 3) faces.push_back(std::move(noeuds));
  }

  TTextFileWriter fichier(p_filename);
  for (const std::string& ligne :
       {std::string("ply"), std::string("format ascii 1.0"),
        std::string("comment generated by Trimora"),
        "element vertex " + std::to_string(f_Noeuds.Count()), std::string("property float x"),
        std::string("property float y"), std::string("property float z"),
        "element face " + std::to_string(faces.size()),
        std::string("property list uchar int vertex_indices"), std::string("element edge 0"),
        std::string("property int vertex1"), std::string("property int vertex2"),
        std::string("end_header")})
    fichier.WriteLn(ligne);
  // Nodes go out in list order, in the element's own coordinates, including those no facet uses.
  // That keeps the vertex numbers equal to the node indices written in the faces; dropping a node
  // here would shift them.
  for (const t_vect3& p : f_Noeuds.Items())
    fichier.WriteLn(FormatFixedFile(p[0], 8) + " " + FormatFixedFile(p[1], 8) + " " +
                    FormatFixedFile(p[2], 8));
  for (const std::vector<int32_t>& face : faces) {
    std::string ligne = std::to_string(face.size());
    for (int32_t noeud : face) ligne += " " + std::to_string(noeud);
    fichier.WriteLn(ligne);
  }
  fichier.Close();
}

// ---- Polygons

void t_3dFilaire::FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                                const t_mat44& p_repere, bool p_onlyVisibleElements) {
  if (!f_aDessiner && p_onlyVisibleElements) return;
  ConstruireSiNecessaire();
  t_mat44 T = mat44_identite;
  if (!f_positionnementGlobal) ProduitMatrices44(p_repere, f_position, T);
  for (const auto& maille : f_Mailles.Items()) {
    auto poly = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : noeudsPlaces(maille.get(), f_Noeuds, T)) poly->ajouter(p);
    // The polygon is added even when it has no points, and its colour with it. One call therefore
    // adds as many colours as polygons, in the same order, when a colour list is given.
    p_listePoly.ajouter(std::move(poly));
    if (p_liste_couleurs != nullptr) p_liste_couleurs->ajouter(couleur24Filaire3dExports(f_couleur));
  }
}
