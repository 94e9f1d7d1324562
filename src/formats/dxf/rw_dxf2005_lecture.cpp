// Reading an ASCII DXF file into the drawing model.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <limits>
#include <string_view>

#include "formats/dxf/rw_dxf2005.h"
#include "formats/dxf/rw_dxf2005_internes.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

// What a real that does not read stands for.
constexpr float kReelIllisible = 1e9f;
// Bulges below this are straight segments.
constexpr float kBulgeNul = 1e-8f;
// A closed POLYLINE whose ends are nearer than this is already closed.
constexpr float kFermetureMin = 1e-7f;
// Near the Z axis the arbitrary-axis algorithm builds x from the Y axis.
constexpr double kSeuilAxeArbitraire = 1.0 / 64.0;
// Lines of a streamed file: one per this many bytes, to start with and for each growth.
constexpr int64_t kOctetsParLigne = 100;
constexpr size_t kTailleTampon = 4096;
// End parameter of an ellipse whose file gives none: a full turn.
constexpr float kDeuxPi = 6.2831855f;
constexpr double kRadiansParDegreLecture = 3.14159265358979323846 / 180.0;

// Checks strictly: besides broken sequences it refuses overlong forms, surrogates and values above
// 0x10FFFF. An empty line is valid.
bool utf8Valide(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // suite is the number of continuation bytes announced by the first byte, and min the smallest
    // value that needs that many.
    size_t suite;
    char32_t min;
    if ((c & 0xE0) == 0xC0) suite = 1, min = 0x80;
    else if ((c & 0xF0) == 0xE0) suite = 2, min = 0x800;
    else if ((c & 0xF8) == 0xF0) suite = 3, min = 0x10000;
    else return false;
    // A sequence cut off by the end of the line is refused before its missing bytes are indexed:
    // with only a two-byte lead left, 1 <= 1.
    if (s.size() - i <= suite) return false;
    // Keeps only the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for one, two
    // or three continuation bytes.
    char32_t cp = c & (0x3F >> suite);
    for (size_t k = 1; k <= suite; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the minimum of 0x80, and are refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += suite + 1;
  }
  return true;
}

// One pass over the file; false at the first line that is not UTF-8 when p_utf8.
bool lirePasse(const std::string& p_filename, int64_t p_taille, bool p_utf8, TStringList& pv_lignes) {
  std::vector<std::string>& lignes = pv_lignes.Lines();
  // The second pass, in Windows-1252, must not keep the lines gathered before the UTF-8 pass
  // failed.
  lignes.clear();
  // A file of 400000000 bytes gives 4000000 lines. The minimum of 1 keeps the growth step from
  // being zero.
  const size_t pas = size_t(std::max<int64_t>(1, std::llround(double(p_taille) / kOctetsParLigne)));
  lignes.reserve(pas);
  std::ifstream fichier(p_filename, std::ios::binary);
  if (!fichier) throw EFOpenError("Cannot open file " + p_filename);

  std::string ligne;
  bool premiere = true;
  // Stores the finished line and gets ready for the next; false means that the line is not UTF-8
  // and the pass must stop.
  auto ajouter = [&]() {
    if (premiere && p_utf8 && ligne.compare(0, 3, "\xEF\xBB\xBF") == 0) ligne.erase(0, 3);
    premiere = false;
    if (p_utf8) {
      if (!utf8Valide(ligne)) return false;
      lignes.push_back(std::move(ligne));
    } else {
      lignes.push_back(Cp1252ToUtf8(ligne));
    }
    // A moved-from string has an unspecified content, so it is emptied before more characters are
    // added.
    ligne.clear();
    // Grows by the fixed step just before the vector would fill up and choose a larger capacity by
    // itself.
    if (lignes.size() + 1 >= lignes.capacity()) lignes.reserve(lignes.capacity() + pas);
    return true;
  };

  char tampon[kTailleTampon];
  // Kept outside the loop so that a CR at the end of one buffer and an LF at the start of the next
  // still count as one line end.
  bool apresCR = false;
  while (fichier) {
    fichier.read(tampon, sizeof tampon);
    // The last read usually comes up short and sets the stream's fail state; the bytes it did
    // deliver are handled before the loop tests the stream again.
    const std::streamsize lus = fichier.gcount();
    for (std::streamsize k = 0; k < lus; ++k) {
      const char c = tampon[k];
      if (c == '\n' && apresCR) {
        apresCR = false;
        continue;
      }
      apresCR = c == '\r';
      if (c == '\r' || c == '\n') {
        if (!ajouter()) return false;
      } else {
        ligne += c;
      }
    }
  }
  // A last line without a line end is kept, while a file that ends with one gets no extra empty
  // line.
  if (!ligne.empty() && !ajouter()) return false;
  return true;
}

enum t_section { S_AUCUNE, S_HEADER, S_CLASSES, S_TABLES, S_BLOCKS, S_ENTITIES, S_OBJECTS, S_THUMBNAILIMAGE };

float lireReel(std::string_view p_valeur) {
  double v;
  // The comparison is negated so that a NaN, which fails every comparison, also takes the
  // substitute value, as does a number too large for a float.
  if (ValReal(p_valeur, v) != 0 || !(std::fabs(v) <= std::numeric_limits<float>::max())) return kReelIllisible;
  return float(v);
}

// DXF group codes run from -5 to 1071; read wide so that any number in the file, however
// large, is checked before it takes part in arithmetic. -1 for a code out of that range or
// not a number: the pair is skipped as unreadable.
constexpr int64_t kCodeDxfMin = -5;
constexpr int64_t kCodeDxfMax = 1071;
int32_t lireCodeDeGroupe(std::string_view p_ligne) {
  int64_t code;
  if (!TryStrToInt64(p_ligne, code) || code < kCodeDxfMin || code > kCodeDxfMax) return -1;
  return int32_t(code);
}

// One coordinate of a point whose x has the group code p_codeX, y and z the codes ten
// and twenty above; false for another code.
bool lireCoordonnee(int32_t p_code, std::string_view p_valeur, int32_t p_codeX, t_vect3& pv_point) {
  // With p_codeX 11, code 31 gives 20 and sets z; code 10 gives -1 and code 20 gives 9, and both
  // are refused. This lets two points with codes 10 and 11 be read side by side.
  const int64_t ecart = int64_t(p_code) - p_codeX;
  if (ecart < 0 || ecart % 10 != 0 || ecart > 20) return false;
  pv_point[size_t(ecart / 10)] = lireReel(p_valeur);
  return true;
}

// A polyline's extrusion direction (210, 220, 230); its axes are set up once the z is
// read. False for another code.
bool lireNormale(int32_t p_code, std::string_view p_valeur, t_vect3& pv_normale,
                 std::optional<t_axesExtrusion>& pv_axes) {
  if (!lireCoordonnee(p_code, p_valeur, 210, pv_normale)) return false;
  if (p_code == 230) pv_axes.emplace(pv_normale);
  return true;
}

// Unlike lireReel, this has no substitute for text that is not a number.
int32_t lireEntier(std::string_view p_valeur) { return StrToInt(Trim(p_valeur)); }

// A face corner: |n| − 1, in 64 bits so that the most negative integer does not wrap.
int32_t lireCoin(std::string_view p_valeur) {
  // Both 5 and -5 give 4, and 0 gives -1, the mark of an absent corner.
  const int64_t n = lireEntier(p_valeur);
  const int64_t coin = (n < 0 ? -n : n) - 1;
  return coin > std::numeric_limits<int32_t>::max() ? -1 : int32_t(coin);
}

bool estMot(std::string_view p_valeur, std::string_view p_mot) { return SameText(p_valeur, p_mot); }

void ajouterSansPremier(std::vector<t_vect3>& pv_points, const t_polygone_3d& p_arc) {
  // The arc's first point is where the polyline already ends, so copying it would double that
  // point.
  for (int32_t k = 1; k < p_arc.Count(); ++k) pv_points.push_back(p_arc.Items()[size_t(k)]);
}

// Appends p_B to a polyline ending at p_A: straight, or as the arc of the bulge.
void ajouterSegment(std::vector<t_vect3>& pv_points, const t_vect3& p_A, const t_vect3& p_B, const t_vect3& p_N,
                    float p_bulge) {
  // p_A must already be the last point of pv_points: it is not added here, and the arc's copy of
  // it is dropped. The sign of the bulge does not matter for this test.
  if (std::fabs(p_bulge) < kBulgeNul) pv_points.push_back(p_B);
  else ajouterSansPremier(pv_points, *ArcDepuisBulge3d(p_A, p_B, p_N, p_bulge));
}

// The layer and the colour number every entity reader takes.
struct t_entete {
  std::string calque;
  // Tells an entity without a layer group from one whose layer name is empty; lireTexte depends on
  // the difference.
  bool calqueLu = false;
  int32_t couleur = kDxfCouleurParCalque;
  bool couleurLue = false;

  // True when the pair was one of them.
  bool lire(int32_t p_code, std::string_view p_valeur) {
    if (p_code == 8) {
      calque = std::string(p_valeur);
      calqueLu = true;
      return true;
    }
    if (p_code == 62) {
      // The first colour wins. The vertices of a POLYLINE pass through the same header, so a
      // colour on a vertex does not replace the one given before it, and its value is not even
      // parsed.
      if (!couleurLue) couleur = lireEntier(p_valeur);
      couleurLue = true;
      return true;
    }
    return false;
  }
};

class t_lecteurDxf {
public:
  // Both arguments are kept by reference, and the values handed out by lirePaire are views into
  // p_lignes: the lines must stay alive and unchanged for as long as the reader runs.
  t_lecteurDxf(t_fichierDxf2005& p_dessin, const std::vector<std::string>& p_lignes)
      : f_dessin(p_dessin), f_lignes(p_lignes) {}

  void lire();

private:
  // ---- Pairs

  void lirePaire(int32_t& pv_code, std::string_view& pv_valeur) {
    // Remembered for reculer, which can therefore go back by one pair only.
    f_debutPaire = f_indice;
    const size_t n = f_lignes.size();
    if (f_indice >= n) {
      // Past the last line the pair reads as code -1, which is what ends the loops of the entity
      // readers on a truncated file.
      pv_code = -1;
      pv_valeur = {};
      f_indice += 1;
      return;
    }
    pv_code = lireCodeDeGroupe(f_lignes[f_indice]);
    // A final code with no line after it gets an empty value.
    pv_valeur = f_indice + 1 < n ? std::string_view(f_lignes[f_indice + 1]) : std::string_view();
    f_indice += 2;
  }
  // So that the parser sees the last pair again.
  void reculer() { f_indice = f_debutPaire; }
  // The next pair of an entity; false, stepping back, at the next pair of code 0 or at
  // a pair that cannot be read, which end the entity.
  bool paireDeLEntite(int32_t& pv_code, std::string_view& pv_valeur) {
    lirePaire(pv_code, pv_valeur);
    if (pv_code != 0 && pv_code != -1) return true;
    // The pair stepped back to is read again by the calling loop: code 0 starts the next entity
    // there. In lire() a code of -1 is then skipped.
    reculer();
    return false;
  }

  // ---- Parts of the file

  void lireTable();
  void lireInsertion(int32_t p_code, std::string_view p_valeur);
  std::unique_ptr<t_elementDxf2005> lireEntite(std::string_view p_nom, t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireLigneOuPoint(bool p_ligne, t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireCercleOuArc(bool p_arc, t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireEllipse(t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireTexte(t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireFace3d(t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lireLwPolyligne(t_entete& pv_entete);
  std::unique_ptr<t_elementDxf2005> lirePolyligne(t_entete& pv_entete);
  void resoudreBlocsTardifs();

  static std::unique_ptr<t_elementDxf2005> element(t_fonction2005 p_fonction) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = p_fonction;
    return e;
  }

  t_fichierDxf2005& f_dessin;
  const std::vector<std::string>& f_lignes;
  size_t f_indice = 0;
  size_t f_debutPaire = 0;

  t_section f_section = S_AUCUNE;
  // Index in f_listeBloc of the block being read. 0 means that none is open, and is also the item
  // that collects loose entities.
  int32_t f_blocCourant = 0;
  // Index of the INSERT being read in the ENTITIES section, -1 when there is none.
  int32_t f_insertOuvert = -1;
  bool f_insertImbrique = false;
  std::string f_nomEntite;
  // Points at the insertion being filled, which the drawing owns. It is reset at each pair of code
  // 0 seen by lire().
  t_instanceBloc* f_instance = nullptr;
  t_elementDxf2005* f_elementInsert = nullptr;
  // Collects groups 210 and 220 until 230 completes the direction.
  t_vect3 f_extrusionInsert{0, 0, 1};
  std::string f_dernierCalque;
};

// The main loop: one pair at a time, it follows sections, blocks and inserts itself and hands
// other entities to lireEntite. The order of the branches matters, since pairs of an open block or
// insert must be claimed before the general case for code 0.
void t_lecteurDxf::lire() {
  int32_t code;
  std::string_view valeur;
  while (f_indice < f_lignes.size()) {
    lirePaire(code, valeur);
    if (code == -1) continue;
    if (code == 0) {
      // Code 0 ends whatever insert was open. The reset comes before the branches below, which may
      // open a new one for this same pair.
      f_insertOuvert = -1;
      f_insertImbrique = false;
      f_instance = nullptr;
      f_elementInsert = nullptr;
      f_nomEntite = std::string(valeur);
    }
    const bool zero = code == 0;

    if (zero && estMot(valeur, "SECTION")) {
      int32_t code2;
      std::string_view nom;
      lirePaire(code2, nom);
      if (code2 == 2) {
        const std::pair<const char*, t_section> sections[] = {
            {"HEADER", S_HEADER},     {"CLASSES", S_CLASSES}, {"TABLES", S_TABLES},
            {"BLOCKS", S_BLOCKS},     {"ENTITIES", S_ENTITIES}, {"OBJECTS", S_OBJECTS},
            {"THUMBNAILIMAGE", S_THUMBNAILIMAGE}};
        // A section name outside this table leaves f_section as it was.
        for (const auto& [mot, section] : sections)
          if (estMot(nom, mot)) f_section = section;
      } else if (code2 == 0) {
        f_nomEntite = std::string(nom);
      }
    } else if (zero && estMot(valeur, "ENDSEC")) {
      f_section = S_AUCUNE;
    } else if (zero && estMot(valeur, "TABLE") && f_section == S_TABLES) {
      lireTable();
    } else if (zero && estMot(valeur, "BLOCK") && f_section == S_BLOCKS) {
      // The pairs that describe the block come next and are taken by the branch below for as long
      // as f_nomEntite is still BLOCK; its first entity changes that name.
      f_blocCourant = f_dessin.f_listeBloc.Ajouter(std::make_unique<t_instanceBloc>(true));
    } else if (f_section == S_BLOCKS && f_blocCourant > 0 && estMot(f_nomEntite, "BLOCK")) {
      t_blocDxf2005& bloc = *f_dessin.f_listeBloc.get_instanceBloc(f_blocCourant)->f_bloc;
      // Groups 2 and 3 both give the name, and the last one read is kept.
      if (code == 2 || code == 3) bloc.f_identificateur = std::string(valeur);
      else if (code == 8) bloc.f_layer = std::string(valeur);
      else lireCoordonnee(code, valeur, 10, bloc.f_BasePoint);
    } else if (zero && estMot(valeur, "ENDBLK") && f_section == S_BLOCKS) {
      // Entities after this point go to item 0 until another BLOCK opens.
      f_blocCourant = 0;
    } else if (zero && estMot(valeur, "INSERT") && f_section == S_BLOCKS) {
      auto e = element(F_INSTANCEBLOC2005);
      e->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
      f_dessin.SetCoulElementDXF(kDxfCouleurParCalque, *e);
      // These pointers are taken before e is moved into the block. They stay valid because the
      // move hands over ownership without relocating the object.
      f_instance = e->f_instanceBloc.get();
      f_elementInsert = e.get();
      f_extrusionInsert = {0, 0, 1};
      // An insert inside a block becomes one of that block's elements, so AjouterInstance meets it
      // while walking the block and recurses.
      f_dessin.f_listeBloc.get_instanceBloc(f_blocCourant)->f_bloc->ajouter(std::move(e));
      f_insertImbrique = true;
    } else if (zero && estMot(valeur, "INSERT") && f_section == S_ENTITIES) {
      f_insertOuvert = f_dessin.f_listeInstanceBloc.Ajouter(std::make_unique<t_instanceBloc>(false));
      f_instance = f_dessin.f_listeInstanceBloc.get_instanceBloc(f_insertOuvert);
      f_extrusionInsert = {0, 0, 1};
    } else if (f_instance && (f_insertImbrique || (f_insertOuvert >= 0 && f_section == S_ENTITIES &&
                                                   estMot(f_nomEntite, "INSERT")))) {
      lireInsertion(code, valeur);
    } else if (zero) {
      t_entete entete;
      std::unique_ptr<t_elementDxf2005> e = lireEntite(valeur, entete);
      // Names without a reader, such as ENDTAB or EOF, add nothing, and the pairs that follow them
      // fall through the loop unused.
      if (!e) continue;
      e->f_layer = entete.calque;
      f_dernierCalque = entete.calque;
      f_dessin.SetCoulElementDXF(entete.couleur, *e);
      const int32_t bloc = f_section == S_BLOCKS ? f_blocCourant : 0;
      // Item 0 must already exist in f_listeBloc when reading starts, since nothing in this reader
      // creates it.
      f_dessin.f_listeBloc.get_instanceBloc(bloc)->f_bloc->ajouter(std::move(e));
    }
  }
  // Done last, when all the blocks of the file are known.
  resoudreBlocsTardifs();
}

// Stores one pair of the open INSERT, whether it stands in ENTITIES or inside a block. Groups that
// are absent leave the instance's own defaults in place.
void t_lecteurDxf::lireInsertion(int32_t p_code, std::string_view p_valeur) {
  t_instanceBloc& inst = *f_instance;
  if (lireCoordonnee(p_code, p_valeur, 10, inst.f_translation)) return;
  switch (p_code) {
    case 2:
      // Only blocks read so far can be found here. A nested insert also records the name, so that
      // resoudreBlocsTardifs can search again for a block defined later.
      inst.f_bloc = f_dessin.f_listeBloc.FindBloc(std::string(p_valeur));
      if (f_insertImbrique && f_elementInsert) f_elementInsert->f_instanceBlocName = std::string(p_valeur);
      break;
    case 8:
      inst.f_layer = std::string(p_valeur);
      // Called after the layer is stored, because the colour asked for is the layer's.
      f_dessin.SetCoulInstanceDXF(kDxfCouleurParCalque, inst);
      break;
    case 41: inst.f_echelle[0] = lireReel(p_valeur); break;
    case 42: inst.f_echelle[1] = lireReel(p_valeur); break;
    case 43: inst.f_echelle[2] = lireReel(p_valeur); break;
    case 50: inst.f_rotation = lireReel(p_valeur); break;
    case 210: f_extrusionInsert[0] = lireReel(p_valeur); break;
    case 220: f_extrusionInsert[1] = lireReel(p_valeur); break;
    case 230:
      f_extrusionInsert[2] = lireReel(p_valeur);
      // The direction is handed over only at the z group; 210 and 220 alone leave the instance
      // without a defined extrusion.
      inst.f_instanceExtrusionDir = f_extrusionInsert;
      inst.f_instanceExtrusionDirDefined = true;
      break;
    default: break;
  }
}

// Reads one table up to its ENDTAB, keeping only the names and colours of the LAYER table. A
// record is stored when the next one begins or the table ends, because its groups may come in any
// order.
void t_lecteurDxf::lireTable() {
  bool nomLu = false, calques = false, enregistrement = false;
  std::string nom;
  int32_t couleur = -1;  // carried over to records without a colour
  auto ranger = [&]() {
    // Nothing is pending before the first record, nor in the other tables. Name and colour are
    // added together so that both lists share the same index.
    if (!calques || !enregistrement) return;
    f_dessin.f_liste_Layers.Add(nom);
    f_dessin.f_listeColor.ajouter(couleur);
  };
  int32_t code;
  std::string_view valeur;
  for (;;) {
    lirePaire(code, valeur);
    // An unreadable pair or the end of the lines also closes the table, after storing the pending
    // record.
    if (code == -1 || (code == 0 && estMot(valeur, "ENDTAB"))) {
      ranger();
      reculer();
      return;
    }
    if (!nomLu) {
      if (code == 2) {
        nomLu = true;
        calques = Trim(valeur) == "LAYER";
      }
      continue;
    }
    if (!calques) continue;
    if (code == 0 && SameText(Trim(valeur), "LAYER")) {
      ranger();
      enregistrement = true;
      nom.clear();
    } else if (enregistrement && code == 2) {
      nom = Trim(valeur);
    } else if (enregistrement && code == 62) {
      couleur = lireEntier(valeur);
    }
  }
}

// Picks the reader by entity name, or returns null when there is none. Each reader starts at the
// pair after the name and stops in front of the next entity, except lirePolyligne, which also
// consumes its SEQEND.
std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireEntite(std::string_view p_nom, t_entete& pv_entete) {
  if (estMot(p_nom, "LWPOLYLINE")) return lireLwPolyligne(pv_entete);
  if (estMot(p_nom, "POLYLINE")) return lirePolyligne(pv_entete);
  if (estMot(p_nom, "3DFACE")) return lireFace3d(pv_entete);
  if (estMot(p_nom, "LINE")) return lireLigneOuPoint(true, pv_entete);
  if (estMot(p_nom, "CIRCLE")) return lireCercleOuArc(false, pv_entete);
  if (estMot(p_nom, "ELLIPSE")) return lireEllipse(pv_entete);
  if (estMot(p_nom, "ARC")) return lireCercleOuArc(true, pv_entete);
  if (estMot(p_nom, "TEXT")) return lireTexte(pv_entete);
  if (estMot(p_nom, "POINT")) return lireLigneOuPoint(false, pv_entete);
  return nullptr;
}

std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireLigneOuPoint(bool p_ligne, t_entete& pv_entete) {
  auto e = element(p_ligne ? F_LINE2005 : F_POINT2005);
  int32_t code;
  std::string_view valeur;
  while (paireDeLEntite(code, valeur)) {
    // A group tried as header or first point needs no further test; only lines go on to look for a
    // second point in 11, 21, 31.
    if (pv_entete.lire(code, valeur) || lireCoordonnee(code, valeur, 10, e->f_pt1)) continue;
    if (p_ligne) lireCoordonnee(code, valeur, 11, e->f_pt2);
  }
  return e;
}

// Turns centre, radius and angles into points: f_pt1 is the centre, f_pt2 the start of the arc or
// the point at angle 0 of a circle, f_pt3 the end of the arc and f_pt4 the normal as read.
std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireCercleOuArc(bool p_arc, t_entete& pv_entete) {
  t_vect3 centre{}, normale{0, 0, 1};
  float rayon = 0, debut = 0, fin = 0;
  int32_t code;
  std::string_view valeur;
  while (paireDeLEntite(code, valeur)) {
    if (pv_entete.lire(code, valeur) || lireCoordonnee(code, valeur, 10, centre) ||
        lireCoordonnee(code, valeur, 210, normale))
      continue;
    switch (code) {
      case 40: rayon = lireReel(valeur); break;
      case 50: debut = lireReel(valeur); break;
      case 51: fin = lireReel(valeur); break;
      default: break;
    }
  }
  // Built once the entity has been read in full, since the normal may come after the centre it
  // applies to.
  const t_axesExtrusion M(normale);
  auto plus = [](const t_vect3& a, const t_vect3& b) { return t_vect3{a[0] + b[0], a[1] + b[1], a[2] + b[2]}; };
  // Offset from the centre for an angle in degrees. With the normal (0, 0, 1), radius 2 and 90
  // degrees it is (0, 2, 0), so a centre at (1, 0, 0) gives the point (1, 2, 0).
  auto surCercle = [&](float degres) {
    const double a = double(degres) * kRadiansParDegreLecture;
    return M.appliquer({float(rayon * std::cos(a)), float(rayon * std::sin(a)), 0});
  };
  auto e = element(p_arc ? F_ARC2005 : F_CIRCLE2005);
  e->f_pt1 = M.appliquer(centre);
  if (p_arc) {
    e->f_pt2 = plus(e->f_pt1, surCercle(debut));
    e->f_pt3 = plus(e->f_pt1, surCercle(fin));
  } else {
    e->f_pt2 = plus(e->f_pt1, M.appliquer({rayon, 0, 0}));
  }
  e->f_pt4 = normale;
  return e;
}

std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireEllipse(t_entete& pv_entete) {
  auto e = element(F_ELLIPSE2005);
  t_vect3 axe{};
  e->f_pt4 = {0, 0, 1};
  // Defaults for absent groups 40, 41 and 42: a ratio of 1 and a full turn from 0 to 2π.
  e->f_param1 = 1;
  e->f_param2 = 0;
  e->f_param3 = kDeuxPi;
  int32_t code;
  std::string_view valeur;
  while (paireDeLEntite(code, valeur)) {
    if (pv_entete.lire(code, valeur) || lireCoordonnee(code, valeur, 10, e->f_pt1) ||
        lireCoordonnee(code, valeur, 11, axe) || lireCoordonnee(code, valeur, 210, e->f_pt4))
      continue;
    switch (code) {
      case 40: e->f_param1 = lireReel(valeur); break;
      case 41: e->f_param2 = lireReel(valeur); break;
      case 42: e->f_param3 = lireReel(valeur); break;
      default: break;
    }
  }
  // The axis is read relative to the centre and stored as an absolute point: centre (5, 0, 0) and
  // axis (3, 0, 0) give (8, 0, 0). This waits for the end of the entity so that the order of the
  // two groups does not matter.
  e->f_pt2 = {e->f_pt1[0] + axe[0], e->f_pt1[1] + axe[1], e->f_pt1[2] + axe[2]};
  return e;
}

std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireTexte(t_entete& pv_entete) {
  auto e = element(F_TEXT2005);
  int32_t code;
  std::string_view valeur;
  while (paireDeLEntite(code, valeur)) {
    if (pv_entete.lire(code, valeur) || lireCoordonnee(code, valeur, 10, e->f_pt1)) continue;
    switch (code) {
      case 40: e->f_textHeight = lireReel(valeur); break;
      case 50: e->f_textRot = lireReel(valeur); break;
      case 1: e->f_text = std::string(valeur); break;
      default: break;
    }
  }
  // A text without a layer group takes the layer of the entity read before it. An empty layer
  // given explicitly is kept.
  if (!pv_entete.calqueLu) pv_entete.calque = f_dernierCalque;
  return e;
}

std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireFace3d(t_entete& pv_entete) {
  // Coordinates that the file leaves out stay 0. The last digit of the code picks the corner and
  // the tens the axis: 32 sets coins[2][2], the z of the third corner.
  std::array<t_vect3, 4> coins{};
  int32_t code;
  std::string_view valeur;
  while (paireDeLEntite(code, valeur)) {
    if (pv_entete.lire(code, valeur)) continue;
    // 10..13 x of corners 1..4, 20..23 y, 30..33 z.
    if (code >= 10 && code <= 33 && code % 10 <= 3)
      coins[size_t(code % 10)][size_t(code / 10 - 1)] = lireReel(valeur);
  }
  auto e = element(F_POLYLINE2005);
  e->f_listePoint = std::make_unique<t_polygone_3d>();
  e->f_listePoint->AssignValues(std::vector<t_vect3>(coins.begin(), coins.end()));
  e->f_listeFacette = std::make_unique<t_liste_facette>();
  // The facet has four corners whatever the shape: a triangle written by repeating a corner keeps
  // two equal points.
  e->f_listeFacette->ajouter({0, 1, 2, 3});
  return e;
}

// Collects the vertices first and builds the points afterwards, because a bulge follows the vertex
// it belongs to and bends the segment leaving that vertex.
std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lireLwPolyligne(t_entete& pv_entete) {
  struct t_sommet {
    t_vect3 point;
    float bulge;
  };
  std::vector<t_sommet> sommets;
  bool ferme = false, sommetCommence = false;
  t_vect3 normale{0, 0, 1};
  std::optional<t_axesExtrusion> M;
  t_vect3 point{};
  float bulge = 0;
  auto completer = [&]() {
    // Stores the vertex in the extrusion frame if there is one, then resets the pending values so
    // that nothing leaks into the next vertex.
    sommets.push_back({M ? M->appliquer(point) : point, bulge});
    point = {};
    bulge = 0;
  };
  int32_t code;
  std::string_view valeur;
  for (;;) {
    lirePaire(code, valeur);
    if (code == 0 || code == -1) {
      // The end of the entity completes the pending vertex, started or not.
      completer();
      reculer();
      break;
    }
    if (pv_entete.lire(code, valeur) || lireNormale(code, valeur, normale, M)) continue;
    switch (code) {
      case 70: {
        int32_t drapeaux;
        // Only bit 1 counts: 1 and 129 are closed, 128 is open, and flags that do not read leave
        // the polyline open.
        ferme = TryStrToInt(Trim(valeur), drapeaux) && (drapeaux & 1) != 0;
        break;
      }
      case 10:
        // Group 10 begins a vertex, so it is also the sign that the previous one is complete.
        if (sommetCommence) completer();
        sommetCommence = true;
        point[0] = lireReel(valeur);
        bulge = 0;
        break;
      case 20: point[1] = lireReel(valeur); break;
      case 30: point[2] = lireReel(valeur); break;
      case 42: bulge = lireReel(valeur); break;
      default: break;
    }
  }
  std::vector<t_vect3> points;
  points.push_back(sommets.front().point);
  // Segment k runs from vertex k - 1 to vertex k and takes the bulge of k - 1.
  for (size_t k = 1; k < sommets.size(); ++k)
    ajouterSegment(points, sommets[k - 1].point, sommets[k].point, normale, sommets[k - 1].bulge);
  // Closing adds the first point again at the end, so a closed square with straight sides has five
  // points. The last vertex's bulge shapes this segment.
  if (ferme) ajouterSegment(points, sommets.back().point, sommets.front().point, normale, sommets.back().bulge);
  auto poly = std::make_unique<t_polygone_3d>();
  poly->AssignValues(std::move(points));
  auto e = element(F_POLYLINE2005);
  e->f_listePoint = std::move(poly);
  return e;
}

// Reads a POLYLINE with its VERTEX records up to SEQEND, as a line or as a polyface mesh. Points
// and face records come mixed in one sequence, so the corners can be checked only at the end.
std::unique_ptr<t_elementDxf2005> t_lecteurDxf::lirePolyligne(t_entete& pv_entete) {
  bool ferme = false;
  t_vect3 normale{0, 0, 1};
  std::optional<t_axesExtrusion> M;
  std::vector<t_vect3> points;
  auto facettes = std::make_unique<t_liste_facette>();
  float bulgePrecedent = 0;

  int32_t code;
  std::string_view valeur;
  for (;;) {
    lirePaire(code, valeur);
    // Lines that run out, or an unreadable pair, end the polyline with what has been gathered so
    // far.
    if (code == -1 || (code == 0 && estMot(valeur, "SEQEND"))) break;
    if (code == 0) {
      if (!estMot(valeur, "VERTEX")) continue;
      // One vertex: a point, or with flag 128 a face record.
      bool face = false;
      t_vect3 p{};
      float bulge = 0;
      t_facette f;
      while (paireDeLEntite(code, valeur)) {
        if (pv_entete.lire(code, valeur) || lireCoordonnee(code, valeur, 10, p)) continue;
        switch (code) {
          case 70: {
            const std::string t = Trim(valeur);
            // The flag must come before groups 71 to 74, which are ignored until the record is
            // known to be a face. Other flag values leave the choice as it stands.
            if (t == "128") face = true;
            else if (t == "192") face = false;
            break;
          }
          case 71: if (face) f.id1 = lireCoin(valeur); break;
          case 72: if (face) f.id2 = lireCoin(valeur); break;
          case 73: if (face) f.id3 = lireCoin(valeur); break;
          case 74: if (face) f.id4 = lireCoin(valeur); break;
          case 42: bulge = lireReel(valeur); break;
          default: break;
        }
      }
      if (face) {
        // The coordinates of a face record are dropped; only its corners are kept.
        facettes->ajouter(f);
      } else {
        const t_vect3 q = M ? M->appliquer(p) : p;
        if (points.empty()) points.push_back(q);
        else ajouterSegment(points, points.back(), q, normale, bulgePrecedent);
      }
      // A vertex carries the bulge of the segment that leaves it, which is drawn once the next
      // vertex is known.
      bulgePrecedent = bulge;
      continue;
    }
    if (pv_entete.lire(code, valeur) || lireNormale(code, valeur, normale, M)) continue;
    // Flags and counts are accepted only ahead of the first vertex or face record.
    const bool enTete = points.empty() && facettes->Count() == 0;
    switch (code) {
      case 70:
        if (enTete) {
          int32_t drapeaux;
          ferme = TryStrToInt(Trim(valeur), drapeaux) && (drapeaux & 1) != 0;
        }
        break;
      case 71:
      case 72:
        if (enTete) lireEntier(valeur);  // counts that must read, otherwise unused
        break;
      default: break;
    }
  }
  if (ferme && points.size() > 1) {
    const t_vect3 premier = points.front(), dernier = points.back();
    const float dx = dernier[0] - premier[0], dy = dernier[1] - premier[1], dz = dernier[2] - premier[2];
    // A polyline whose last point already lies on the first gets no extra point, which would make
    // a segment of no length.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kFermetureMin)
      ajouterSegment(points, dernier, premier, normale, bulgePrecedent);
  }
  // A corner naming no point of this polyline would index past its points.
  const int32_t nbPoints = int32_t(points.size());
  // With 4 points, valid indices run from 0 to 3: a corner written as 5 was read as 4 and becomes
  // -1, an absent corner. The facet itself stays, with fewer corners.
  facettes->EditValues([&](std::vector<t_facette>& liste) {
    for (t_facette& f : liste)
      for (int32_t* id : {&f.id1, &f.id2, &f.id3, &f.id4})
        if (*id >= nbPoints) *id = -1;
  });
  auto poly = std::make_unique<t_polygone_3d>();
  poly->AssignValues(std::move(points));

  auto e = element(F_POLYLINE2005);
  e->f_listePoint = std::move(poly);
  // Without face records f_listeFacette is left unset.
  if (facettes->Count() > 0) e->f_listeFacette = std::move(facettes);
  return e;
}

// Links nested inserts that came before the definition of their block. Inserts already linked are
// left alone, as are those without a recorded name.
void t_lecteurDxf::resoudreBlocsTardifs() {
  for (const auto& instance : f_dessin.f_listeBloc.Items()) {
    if (!instance || !instance->f_bloc) continue;
    for (const auto& e : instance->f_bloc->Items()) {
      if (!e || e->f_fonction != F_INSTANCEBLOC2005 || !e->f_instanceBloc) continue;
      if (!e->f_instanceBloc->f_bloc && !e->f_instanceBlocName.empty())
        e->f_instanceBloc->f_bloc = f_dessin.f_listeBloc.FindBloc(e->f_instanceBlocName);
    }
  }
}

}  // namespace

// For N = (0, 0, 1) the axes are plain x and y, so points do not change. For (0, 0, -1) Ax is (-1,
// 0, 0) and Ay (0, 1, 0), which takes (2, 3, 0) to (-2, 3, 0).
t_axesExtrusion::t_axesExtrusion(const t_vect3& p_N) : n(p_N) {
  auto produit = [](const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  auto unitaire = [](double v[3], t_vect3& out) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is rather than divided by its zero length.
    for (int c = 0; c < 3; ++c) out[size_t(c)] = float(l > 0 ? v[c] / l : v[c]);
  };
  const double N[3] = {p_N[0], p_N[1], p_N[2]};
  const double axeY[3] = {0, 1, 0}, axeZ[3] = {0, 0, 1};
  double x[3], y[3];
  const bool presDeZ = std::fabs(N[0]) < kSeuilAxeArbitraire && std::fabs(N[1]) < kSeuilAxeArbitraire;
  // Crossing with the Z axis would give almost nothing when N is close to it, so the Y axis is
  // used there.
  produit(presDeZ ? axeY : axeZ, N, x);
  // Computed from x before it is scaled to unit length, which changes the length of y but not its
  // direction; y is scaled afterwards. n itself keeps the length it was given.
  produit(N, x, y);
  unitaire(x, ax);
  unitaire(y, ay);
}

// The sums are made in double and rounded to float once per coordinate.
t_vect3 t_axesExtrusion::appliquer(const t_vect3& p) const {
  t_vect3 r;
  for (size_t c = 0; c < 3; ++c)
    r[c] = float(double(p[0]) * ax[c] + double(p[1]) * ay[c] + double(p[2]) * n[c]);
  return r;
}

void LireLignesGrosFichierDxf(const std::string& p_filename, int64_t p_taille, TStringList& pv_lignes) {
  // The second pass rejects no line, so its result needs no test.
  if (!lirePasse(p_filename, p_taille, true, pv_lignes)) lirePasse(p_filename, p_taille, false, pv_lignes);
}

// Starts from empty layer and colour lists, while f_listeBloc is not emptied here: the reader adds
// to it and needs its item 0. Returns false only for a null list; errors in the content come out
// as exceptions.
bool t_fichierDxf2005::LireDXFFromStringList(const TStringList* p_StringList) {
  if (!p_StringList) return false;
  f_liste_Layers.Clear();
  f_listeColor.vider();
  t_lecteurDxf(*this, p_StringList->Lines()).lire();
  return true;
}

bool t_fichierDxf2005::LireDXFFromFile(const std::string& p_filename) {
  std::error_code ec;
  if (!std::filesystem::exists(p_filename, ec)) return false;
  TStringList lignes;
  const auto taille = std::filesystem::file_size(p_filename, ec);
  // If the size cannot be obtained, the file is loaded in one piece like one at or below the
  // limit.
  if (!ec && int64_t(taille) > kTailleGrosFichierDxf) LireLignesGrosFichierDxf(p_filename, int64_t(taille), lignes);
  else lignes.LoadFromFile(p_filename);
  return LireDXFFromStringList(&lignes);
}
