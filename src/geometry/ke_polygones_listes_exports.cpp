// The DXF and Tecplot files of the polygon lists.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/dxf_colours.h"
#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/atomic_write.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

// DXF coordinates are right-aligned in at least this many characters.
constexpr int kLargeurDxf = 10;

std::string fixe(double p_valeur, int32_t p_decimales, int p_largeur = 0) {
  return FormatFixedFile(p_valeur, p_decimales, p_largeur);
}

// The Tecplot file's lines, each ended by CR LF when the file is written.
class t_lignes {
public:
  void operator()(std::string_view p_ligne) {
    f_texte += p_ligne;
    f_texte += "\r\n";
  }
  const std::string& texte() const { return f_texte; }

private:
  std::string f_texte;
};

// Written only once every line is built; the platform's file errors become the
// input/output error of text files.
void enregistrerTexte(const std::string& p_nomFichier, const std::string& p_texte) {
  // The text is converted before the save is called, so a failing conversion leaves the file
  // untouched. Only stream errors are translated; other exceptions pass through unchanged.
  try {
    SaveBytesAtomically(p_nomFichier, Utf8ToCp1252(p_texte));
  } catch (const EStreamError& e) {
    throw EInOutError(e.what());
  }
}

// A null list simply has no lines. Only the upper bound is tested, so the index must not be
// negative; the callers here count up from 0.
bool aLaLigne(const TStringList* p_liste, int32_t p_indice) { return p_liste && p_indice < p_liste->Count(); }

}  // namespace

void t_liste_polygone_2d::EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_precision,
                                               const TStringList* p_listePolyIdentSuffix) const {
  DxfGroupWriter dxf;
  // The polygons are flat, so a single formatted zero serves as the height of every vertex.
  const std::string z = FormatExtendedDefault(0);
  dxf.lines({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  for (int32_t i = 0; i < Count(); ++i) {
    // Polygon 2 with the suffix "_a" goes on layer "test2_a", or on "test2" when the suffix list
    // is missing or too short.
    std::string calque = "test" + std::to_string(i);
    if (aLaLigne(p_listePolyIdentSuffix, i)) calque += p_listePolyIdentSuffix->Strings(i);
    dxf.lines({"  0", "POLYLINE", "  8", calque});
    // The 66 flag announces that vertices follow, up to SEQEND. The 70 flags are 0, so the
    // polyline is not marked closed: it is drawn closed only if the last point repeats the first.
    dxf.lines({" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "     0"});
    // A nil polygon still gets its POLYLINE and SEQEND, so the entities keep the numbering of the
    // list.
    if (const t_polygone_2d* poly = get_element(i)) {
      for (const t_vect2& p : poly->Items())
        dxf.lines({"  0", "VERTEX", "  8", "test", " 10", fixe(p[0], p_precision, kLargeurDxf), " 20",
                   fixe(p[1], p_precision, kLargeurDxf), " 30", z});
    }
    dxf.lines({"  0", "SEQEND"});
  }
  dxf.lines({"  0", "ENDSEC", "  0", "EOF"});
  enregistrerTexte(p_nomFichier, dxf.text());
}

void t_liste_polygone_2d::EcrireListeTrianglesDansFichierTecplot(const std::string& p_nomFichier,
                                                                 int32_t p_precision,
                                                                 const t_liste_vect7* p_listeParam,
                                                                 const TStringList* p_listeParamNames) const {
  // Has to match the number of values in a t_vect7: the header names this many extra columns and
  // each point line writes one number per value.
  constexpr int32_t kNbParam = 7;
  t_lignes lignes;
  lignes("TITLE = \"Multi-poly export\"");
  std::string variables = "VARIABLES = \"X\", \"Y\", \"Z\"";
  if (p_listeParam) {
    for (int32_t k = 1; k <= kNbParam; ++k) {
      const std::string nom =
          aLaLigne(p_listeParamNames, k - 1) ? p_listeParamNames->Strings(k - 1) : "Param" + std::to_string(k);
      variables += ", \"" + nom + "\"";
    }
  }
  lignes(variables);

  // Declared outside the loop so that a zone without its own entry keeps the values of the zone
  // before. With an empty list each zone gets seven zeros.
  t_vect7 param{};
  for (int32_t q = 0; q < Count(); ++q) {
    lignes("ZONE T=\"poly" + std::to_string(q) + "\", F=FEPOINT, N=3, E=1, ET=TRIANGLE");
    if (p_listeParam && q < p_listeParam->Count()) param = p_listeParam->get_element(q);
    const t_polygone_2d* poly = get_element(q);
    // Reset for each polygon, unlike the parameters, so no point leaks from one zone to the next.
    // Points A and B give A, B, B; an empty or nil polygon gives the origin three times.
    t_vect2 point{0, 0};
    for (int32_t n = 0; n < 3; ++n) {
      if (poly && n < poly->Count()) point = poly->get_element(n);
      std::string ligne = fixe(point[0], p_precision) + " " + fixe(point[1], p_precision) + " " + fixe(0, p_precision);
      // Depends on the same test as the variable names above, so the number of columns agrees with
      // the header: 3 without parameters, 10 with them.
      if (p_listeParam)
        for (float v : param) ligne += " " + fixe(v, p_precision);
      lignes(ligne);
    }
    // The zone's single element, listing its three nodes by number from 1, in the reverse of the
    // order in which they were written.
    lignes("   3   2   1");
  }
  // Saved as a string list is: its own file errors, not the text files' one.
  SaveBytesAtomically(p_nomFichier, Utf8ToCp1252(lignes.texte()));
}

void t_liste_polygone_3d::EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_useBlock,
                                               const std::string& p_layerName, bool p_addLayerIndex,
                                               const TStringList* p_listeLayers, int32_t p_precision,
                                               const t_liste_CoulRGB* p_listeColors) const {
  auto coord = [p_precision](float v) { return fixe(v, p_precision, kLargeurDxf); };

  // Writes the polygons into whichever section is open, so the block and the plain layout share
  // the same records. It runs once per file.
  auto entites = [&](DxfGroupWriter& dxf) {
    for (int32_t i = 0; i < Count(); ++i) {
      std::string calque = p_layerName;
      // A line from the layer list is used as it stands, without an index. Otherwise "mur" with
      // p_addLayerIndex gives "mur3" for polygon 3.
      if (aLaLigne(p_listeLayers, i)) calque = p_listeLayers->Strings(i);
      else if (p_addLayerIndex) calque += std::to_string(i);
      // The colour pair follows every layer pair of the polygon's records.
      auto calqueEtCouleur = [&]() {
        dxf.lines({"  8", calque});
        // Without a colour for this polygon no 62 pair is written, and DXF then takes the colour
        // of the layer.
        if (p_listeColors && i < p_listeColors->Count()) {
          const t_coulRGB c = p_listeColors->GET_valeur(i);
          dxf.lines({" 62", std::to_string(IndiceCouleurDXFProche(false, c))});
        }
      };
      const t_polygone_3d* poly = get_element(i);
      // A nil polygon counts 0 points, which keeps both the single-point branch and the vertex
      // loop from dereferencing it.
      const int32_t nbPoints = poly ? poly->Count() : 0;
      if (nbPoints == 1) {
        const t_vect3 p = poly->premier();
        dxf.lines({"  0", "POINT"});
        calqueEtCouleur();
        dxf.lines({" 10", coord(p[0]), " 20", coord(p[1]), " 30", coord(p[2])});
        // A point is complete in itself, so the polyline records and SEQEND must be skipped.
        continue;
      }
      dxf.lines({"  0", "POLYLINE"});
      calqueEtCouleur();
      // Flag 8 makes this a 3D polyline, and each vertex below carries the matching flag 32. The
      // closed bit is not set, so the last point is not joined to the first.
      dxf.lines({"100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "     8"});
      for (int32_t k = 0; k < nbPoints; ++k) {
        const t_vect3 p = poly->get_element(k);
        dxf.lines({"  0", "VERTEX"});
        calqueEtCouleur();
        dxf.lines({"100", "AcDb3dPolylineVertex", " 10", coord(p[0]), " 20", coord(p[1]), " 30", coord(p[2]), " 70",
                   "    32"});
      }
      dxf.lines({"  0", "SEQEND"});
    }
  };

  DxfGroupWriter dxf;
  // Used both where the block is defined and where it is inserted; the two names must be the same
  // for the insert to find it.
  const std::string nomBloc = "polys_" + p_layerName;
  dxf.lines({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"});
  if (p_useBlock) {
    // The block must be defined before the entities that refer to it. Its base point and the
    // insertion point below are both the origin, so the polygons keep their coordinates.
    dxf.lines({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", nomBloc, " 10", "0", " 20", "0", " 30", "0",
               " 70", "0"});
    entites(dxf);
    dxf.lines({"  0", "ENDBLK", "  0", "ENDSEC"});
  }
  dxf.lines({"  0", "SECTION", "  2", "ENTITIES"});
  // With a block, this one INSERT is all the entities section holds; writing the polygons here as
  // well would draw them twice.
  if (p_useBlock) dxf.lines({"  0", "INSERT", "  2", nomBloc, " 10", "0", " 20", "0", " 30", "0"});
  else entites(dxf);
  dxf.lines({"  0", "ENDSEC", "  0", "EOF"});
  enregistrerTexte(p_nomFichier, dxf.text());
}
