/*
 * Keeps the zones of a sail chart, computes their drawn outlines, and reads and writes them as a
 * versioned binary stream or as XML. A zone owns its control points, a parallel list of point
 * types and a cached outline, which GetPolyContourOrtho rebuilds on demand from the points, their
 * types and the zone type. The chart owns the zones and drives both formats: it handles the stream
 * header and the XML document, and hands each zone its own part. Loading resets the target first,
 * so what an older stream or a sparse XML file lacks stays at its default. The stream carries no
 * field tags, so writer and reader must keep the same field order and the same version tests.
 */
#include "chart/UnitSailChart.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "geometry/unit_natural_spline_2d.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Versions that brought each field of the chart stream.
constexpr const char* kVersionOctetReelChart = "22092024";
// Gates the index of the selected zone, an integer after the last zone.
constexpr const char* kVersionZoneSelectionnee = "15102017";
// Gates the default coordinates mode, the last integer of the chart.
constexpr const char* kVersionModeCoordonnees = "16102017";
// Gates the text colour, which sits between the zone colour and the point count.
constexpr const char* kVersionCouleurTexte = "03092017";
// Gates one integer per control point, written as a block after all the coordinates.
constexpr const char* kVersionTypesPoints = "10092017";
// Gates the group name.
constexpr const char* kVersionGroupe = "01062022";
// Gates three fields together: author, creation date and visibility.
constexpr const char* kVersionAuteur = "02062022";
// Gates zone type, text offset and curve style. A zone from an older stream keeps type 0 from RAZ
// and is therefore treated as closed.
constexpr const char* kVersionStyleZone = "26102023";

constexpr const char* kDateCreationDefaut = "2000-01-01";
// A short string is counted at its full size, a length byte and 255 characters, whatever its text.
// The smallest zone record is thus 256 + 3 + 4 = 263 bytes.
constexpr int64_t kTailleShortString = 256;
// Name, colour and point count: the least a zone record takes.
constexpr int64_t kTailleMinZone = kTailleShortString + 3 + 4;
// The longest text a chart stream can hold (a short string).
constexpr size_t kLongueurTexteMax = 255;
// Reals of the XML file: 3 decimals, fewer as the magnitude grows.
constexpr int32_t kDecimalesXML = 3;

// ---- Outline

// Appends a run of control points: its end alone for two points, else the free spline
// through them at k / (n - 1), k = 1 .. n - 1.
void ajouterTroncon(const t_liste_vect2& p_points, t_polygone_2d& pv_contour) {
  // The start of the run is left out because the caller, or the run before, has already added it;
  // adding it here would double each corner. With n = 5 the spline would be sampled at 0.25, 0.5,
  // 0.75 and 1, so a run adds n - 1 points.
  const int32_t n = t_ZoneSailChart::kNbPointsContour;
  if (p_points.Count() == 2) {
    pv_contour.ajouter(p_points.get_element(1));
    return;
  }
  T_NaturalSpline2d spline(BT2_FREE);
  spline.RemplirAvec(p_points);
  for (int32_t k = 1; k < n; ++k) pv_contour.ajouter(spline.SplinePoint_a(float(double(k) / double(n - 1))));
}

// A curve: runs from point 0 to each corner in turn, the last ending at the last point.
void contourCourbeAvecCoins(const t_liste_vect2& p_pts, const t_liste_indice& p_types, t_polygone_2d& pv_contour) {
  // Expects at least two points and one type per point. Five points with a corner at 2 give the
  // runs 0-1-2 and 2-3-4: each run has its own spline, so the tangent may break at 2. A corner on
  // either end point splits nothing.
  const int32_t c = p_pts.Count();
  pv_contour.ajouter(p_pts.get_element(0));
  int32_t s = 0;
  while (s < c - 1) {
    int32_t e = s + 1;
    while (e < c - 1 && p_types.get_valeur(e) != 1) ++e;
    t_liste_vect2 troncon;
    for (int32_t i = s; i <= e; ++i) troncon.ajouter(p_pts.get_element(i));
    ajouterTroncon(troncon, pv_contour);
    s = e;
  }
}

// A closed zone: the walk goes round 0 .. c - 2 (c - 1 is the closing copy) from its
// first corner, one run from corner to corner.
void contourFermeAvecCoins(const t_liste_vect2& p_pts, const t_liste_indice& p_types, int32_t p_depart,
                           t_polygone_2d& pv_contour) {
  // Expects at least two distinct points and a corner at p_depart. With m = 4 and corners at 1 and
  // 3 the runs are 1-2-3 and 3-0-1. The outline starts and ends on p_depart, not on point 0.
  const int32_t m = p_pts.Count() - 1;  // distinct points
  pv_contour.ajouter(p_pts.get_element(p_depart));
  int32_t s = p_depart;
  do {
    int32_t e = (s + 1) % m;
    while (e != p_depart && p_types.get_valeur(e) != 1) e = (e + 1) % m;
    t_liste_vect2 troncon;
    // With a single corner the run starts and ends on the same index, so the end test must not
    // stop on the first point. For m = 4 and a corner at 1 it collects 1, 2, 3, 0, 1.
    for (int32_t i = s;; i = (i + 1) % m) {
      troncon.ajouter(p_pts.get_element(i));
      if (i == e && troncon.Count() > 1) break;
    }
    ajouterTroncon(troncon, pv_contour);
    s = e;
  } while (s != p_depart);
}

// ---- XML

std::string texteReelXML(float p_valeur) {
  return ReelToStrChiffres(kDecimalesXML, /*p_garderDecimales=*/false, 0, p_valeur, -1, -1,
                           /*p_echelleLongue=*/false, /*p_supprimerZeros=*/false);
}

// "nan", "inf" and what does not convert read as 0.
float lireReelXML(const std::string& p_texte) {
  // The text is searched before conversion, and the result is tested again afterwards for a value
  // that is not finite, so no such number enters a zone's coordinates.
  const std::string bas = AnsiLowerCase(p_texte);
  if (bas.find("nan") != std::string::npos || bas.find("inf") != std::string::npos) return 0;
  const float v = StrToReel(p_texte, /*p_point=*/true, 0);
  return std::isfinite(v) ? v : 0.0f;
}

// The attribute whose name matches regardless of case; an empty attribute when none.
pugi::xml_attribute attribut(const pugi::xml_node& p_node, const char* p_nom) {
  // Walks the attributes itself because pugixml's own lookup by name is case-sensitive. If two
  // names differ only by case, the first one wins.
  for (pugi::xml_attribute a : p_node.attributes())
    if (AnsiSameText(a.name(), p_nom)) return a;
  return {};
}

// An absent attribute and an empty one both give "", so callers need no test of their own.
std::string texteAttribut(const pugi::xml_node& p_node, const char* p_nom) {
  return attribut(p_node, p_nom).as_string("");
}

// An absent attribute reads as an empty text and falls back to 0.
int32_t entierAttribut(const pugi::xml_node& p_node, const char* p_nom) {
  return StrToIntDefaut(texteAttribut(p_node, p_nom), 0);
}

// The cast keeps the value modulo 256 and does not clamp it: 300 gives 44.
uint8_t composanteAttribut(const pugi::xml_node& p_node, const char* p_nom) {
  return uint8_t(entierAttribut(p_node, p_nom));
}

// Texts are cut to what the chart stream can hold, so that saving never fails on them.
std::string texteBorne(const std::string& p_texte, const char* p_champ) {
  // Length and cut both go through the Utf8 helpers, not through the byte size of the string, so
  // they measure in the same unit.
  if (Utf8Length(p_texte) <= kLongueurTexteMax) return p_texte;
  LogToAttachedAppenders(WARN_LEVEL, "t_ZoneSailChart",
                         std::string("XML ") + p_champ + " longer than 255 characters, cut");
  return Utf8Left(p_texte, kLongueurTexteMax);
}

// Writes a child element whose value is in "val", the attribute LoadFromNodeXML reads back for
// author, date and visibility.
void ajouterValeur(pugi::xml_node& p_parent, const char* p_nom, const std::string& p_valeur) {
  p_parent.append_child(p_nom).append_attribute("val") = p_valeur.c_str();
}

// A file declared in ISO-8859-1 or Windows-1252 without a byte order mark.
bool declareAnsi(const std::string& p_octets) {
  // A UTF-16 mark settles the matter before the declaration is looked at. A UTF-8 mark needs no
  // test, since the text then does not begin with the declaration and the next check refuses it.
  if (p_octets.size() >= 2 && ((uint8_t(p_octets[0]) == 0xFF && uint8_t(p_octets[1]) == 0xFE) ||
                               (uint8_t(p_octets[0]) == 0xFE && uint8_t(p_octets[1]) == 0xFF)))
    return false;
  if (p_octets.rfind("<?xml", 0) != 0) return false;
  const size_t fin = p_octets.find("?>");
  if (fin == std::string::npos) return false;
  const std::string declaration = AnsiLowerCase(p_octets.substr(0, fin));
  const size_t enc = declaration.find("encoding");
  if (enc == std::string::npos) return false;
  // The names are searched from the word "encoding" onwards, so nothing before it in the
  // declaration can match.
  const std::string valeur = declaration.substr(enc);
  return valeur.find("iso-8859-1") != std::string::npos || valeur.find("windows-1252") != std::string::npos ||
         valeur.find("latin1") != std::string::npos || valeur.find("cp1252") != std::string::npos;
}

}  // namespace

// ---- t_ZoneSailChart

t_ZoneSailChart::t_ZoneSailChart()
    : f_PtsControleContour(std::make_unique<t_polygone_2d>()),
      f_TypePtsControleContour(std::make_unique<t_liste_indice>()),
      f_PolyContourOrtho(std::make_unique<t_polygone_2d>()) {
  // RAZ holds the defaults of a zone in one place, for construction and for both loaders. It needs
  // the three lists to exist already.
  RAZ();
}

std::unique_ptr<t_ZoneSailChart> t_ZoneSailChart::copie(const t_ZoneSailChart& p_source) {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->CopierValeursFrom(p_source);
  return zone;
}

// These values are what a loaded zone keeps for each field its source does not carry, so changing
// one also changes how older streams and sparse XML files are read.
void t_ZoneSailChart::RAZ() {
  f_PtsControleContour->vider();
  f_TypePtsControleContour->vider();
  f_PolyContourOrtho->vider();
  f_PolyContourOk = false;
  f_nomZone.clear();
  f_groupZone.clear();
  f_couleurZone = t_coulRGB{0, 0, 0};
  f_couleurTexteZone = t_coulRGB{255, 255, 255};
  f_typeZone = 0;
  f_OffsetText = t_vect2{};
  f_styleCourbe = 0;
  f_createdBy.clear();
  f_dateCreated = kDateCreationDefaut;
  f_visible = true;
}

void t_ZoneSailChart::CopierValeursFrom(const t_ZoneSailChart& p_source) {
  if (&p_source == this) return;
  f_PtsControleContour->transfererFrom(*p_source.f_PtsControleContour);
  f_TypePtsControleContour->transfererFrom(*p_source.f_TypePtsControleContour);
  // The cached outline travels with its flag, so a copy of a computed zone does not compute it
  // again.
  f_PolyContourOrtho->transfererFrom(*p_source.f_PolyContourOrtho);
  f_PolyContourOk = p_source.f_PolyContourOk;
  f_nomZone = p_source.f_nomZone;
  f_groupZone = p_source.f_groupZone;
  f_typeZone = p_source.f_typeZone;
  f_OffsetText = p_source.f_OffsetText;
  f_couleurZone = p_source.f_couleurZone;
  f_couleurTexteZone = p_source.f_couleurTexteZone;
  f_styleCourbe = p_source.f_styleCourbe;
  f_createdBy = p_source.f_createdBy;
  f_dateCreated = p_source.f_dateCreated;
  f_visible = p_source.f_visible;
}

// The outline is computed on the first request and then reused. Code that changes the control
// points, their types or the zone type must clear f_PolyContourOk, or the old outline is returned.
// The reference is to the zone's own polygon, which the next computation refills in place.
t_polygone_2d& t_ZoneSailChart::GetPolyContourOrtho() {
  if (!f_PolyContourOk) CalculerPolyContour();
  return *f_PolyContourOrtho;
}

// Picks one of several outlines: the points as they are, runs between corners, or one spline
// through all of them. Zone type 1 is an open curve and every other value a closed zone whose last
// point repeats the first.
void t_ZoneSailChart::CalculerPolyContour() {
  t_polygone_2d& contour = *f_PolyContourOrtho;
  const t_polygone_2d& pts = *f_PtsControleContour;
  const t_liste_indice& types = *f_TypePtsControleContour;
  contour.vider();
  const int32_t c = pts.Count();
  // Type 1 marks a corner; any other value, or an index past the end of the type list, is a smooth
  // point.
  auto estCoin = [&](int32_t i) { return i < types.Count() && types.get_valeur(i) == 1; };
  // Fewer than three points are taken as they are, so the corner walks below get at least two
  // distinct points.
  if (c < 3) {
    for (int32_t i = 0; i < c; ++i) contour.ajouter(pts.get_element(i));
  } else {
    const bool courbe = f_typeZone == 1;
    // A closed zone walks 0 .. c - 2; its closing copy is not a point of its own.
    const int32_t dernier = courbe ? c - 1 : c - 2;
    int32_t premierCoin = -1;
    for (int32_t i = 0; i <= dernier && premierCoin < 0; ++i)
      if (estCoin(i)) premierCoin = i;
    // Missing type entries count as smooth points.
    t_liste_indice typesComplets;
    // The walks read a type for each index without checking bounds, so the list is filled up here.
    // Four points with types 0, 1 give 0, 1, 0, 0.
    for (int32_t i = 0; i < c; ++i) typesComplets.ajouter(estCoin(i) ? 1 : 0);
    if (premierCoin >= 0 && courbe) {
      contourCourbeAvecCoins(pts, typesComplets, contour);
    } else if (premierCoin >= 0) {
      contourFermeAvecCoins(pts, typesComplets, premierCoin, contour);
    } else if (!courbe && c > kNbPointsSplineFermeeMax) {
      // A closed zone without corners and with more points than the limit is drawn as the polygon
      // of its control points, with no spline.
      for (int32_t i = 0; i < c; ++i) contour.ajouter(pts.get_element(i));
    } else {
      // Without corners a single spline runs through all the points, free at the ends for a curve
      // and closed for a zone. The closing copy is handed over too.
      T_NaturalSpline2d spline(courbe ? BT2_FREE : BT2_CLOSED);
      spline.RemplirAvec(pts);
      spline.FillPolyCourbe(kNbPointsContour, contour);
    }
  }
  // A spline can swing below its control points, so the second coordinate is held at 0 or above:
  // (40, -0.7) becomes (40, 0). This comes after the branches and so covers each of them.
  for (int32_t i = 0; i < contour.Count(); ++i) {
    t_vect2 p = contour.get_element(i);
    if (p[1] < 0) {
      p[1] = 0;
      contour.set_element(i, p);
    }
  }
  // Set last, so that an exception on the way leaves the flag down and the next request computes
  // again.
  f_PolyContourOk = true;
}

void t_ZoneSailChart::SaveToXMLNode(pugi::xml_node& p_Node) const {
  // pugixml copies the text on assignment, so the temporary strings passed by c_str() below need
  // not outlive their statement.
  p_Node.append_attribute("name") = f_nomZone.c_str();
  p_Node.append_attribute("group") = f_groupZone.c_str();
  p_Node.append_attribute("typezone") = std::to_string(f_typeZone).c_str();
  ajouterValeur(p_Node, "createdby", f_createdBy);
  ajouterValeur(p_Node, "datecreated", f_dateCreated);
  ajouterValeur(p_Node, "visible", f_visible ? "True" : "False");
  pugi::xml_node offset = p_Node.append_child("offsetText");
  offset.append_attribute("X") = texteReelXML(f_OffsetText[0]).c_str();
  offset.append_attribute("Y") = texteReelXML(f_OffsetText[1]).c_str();
  pugi::xml_node couleur = p_Node.append_child("colour");
  couleur.append_attribute("R") = std::to_string(f_couleurZone.R).c_str();
  couleur.append_attribute("G") = std::to_string(f_couleurZone.G).c_str();
  couleur.append_attribute("B") = std::to_string(f_couleurZone.B).c_str();
  p_Node.append_child("style").append_attribute("OutlineCurve") = std::to_string(f_styleCourbe).c_str();
  pugi::xml_node points = p_Node.append_child("bezierpoints");
  const t_polygone_2d& pts = *f_PtsControleContour;
  // A closed zone leaves out its closing copy; reading closes it again.
  const int32_t nb = f_typeZone == 1 ? pts.Count() : std::max(0, pts.Count() - 1);
  // A closed zone held as five points, the fifth repeating the first, writes four. An empty one
  // writes none, thanks to the max with 0.
  for (int32_t i = 0; i < nb; ++i) {
    pugi::xml_node point = points.append_child("point");
    // The coordinates are swapped by name: "tws" is the second one and "twa" the first.
    // LoadFromNodeXML must keep the same pairing.
    point.append_attribute("tws") = texteReelXML(pts.get_element(i)[1]).c_str();
    point.append_attribute("twa") = texteReelXML(pts.get_element(i)[0]).c_str();
  }
  // These four values are fixed, not taken from the zone, and LoadFromNodeXML does not read them.
  ajouterValeur(p_Node, "shapepattern", "Solid");
  ajouterValeur(p_Node, "shapeopacity", "40");
  ajouterValeur(p_Node, "linepattern", "Solid");
  ajouterValeur(p_Node, "linewidth", "1");
  pugi::xml_node police = p_Node.append_child("labelfont");
  police.append_attribute("r") = std::to_string(f_couleurTexteZone.R).c_str();
  police.append_attribute("g") = std::to_string(f_couleurTexteZone.G).c_str();
  police.append_attribute("b") = std::to_string(f_couleurTexteZone.B).c_str();
}

void t_ZoneSailChart::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  // Optional children below are tested before they are read, so an absent one keeps its default:
  // without "datecreated" the date stays 2000-01-01. A child that is present but has no "val"
  // gives an empty text instead.
  RAZ();
  f_nomZone = texteBorne(texteAttribut(p_Node, "name"), "name");
  f_groupZone = texteBorne(texteAttribut(p_Node, "group"), "group");
  f_typeZone = entierAttribut(p_Node, "typezone");
  if (pugi::xml_node n = p_Node.child("createdby")) f_createdBy = texteBorne(texteAttribut(n, "val"), "createdby");
  if (pugi::xml_node n = p_Node.child("datecreated"))
    f_dateCreated = texteBorne(texteAttribut(n, "val"), "datecreated");
  if (pugi::xml_node n = p_Node.child("visible")) {
    const std::string v = AnsiLowerCase(texteAttribut(n, "val"));
    // Any other text, the empty one included, hides the zone; only an absent "visible" child
    // leaves it shown.
    f_visible = v == "true" || v == "1" || v == "yes";
  }
  if (pugi::xml_node n = p_Node.child("offsetText"))
    f_OffsetText = t_vect2{lireReelXML(texteAttribut(n, "X")), lireReelXML(texteAttribut(n, "Y"))};
  if (pugi::xml_node n = p_Node.child("colour"))
    f_couleurZone = t_coulRGB{composanteAttribut(n, "R"), composanteAttribut(n, "G"), composanteAttribut(n, "B")};
  if (pugi::xml_node n = p_Node.child("style")) f_styleCourbe = entierAttribut(n, "OutlineCurve");
  if (pugi::xml_node n = p_Node.child("bezierpoints")) {
    for (pugi::xml_node point : n.children("point")) {
      f_PtsControleContour->ajouter(
          t_vect2{lireReelXML(texteAttribut(point, "twa")), lireReelXML(texteAttribut(point, "tws"))});
      // The XML has no point types, so each point is read as smooth. Adding the type here keeps
      // both lists at the same length.
      f_TypePtsControleContour->ajouter(0);
    }
  }
  // Puts back the closing copy that SaveToXMLNode leaves out: four points read become five, the
  // last with the coordinates and type of the first. It relies on f_typeZone having been read
  // above.
  if (f_typeZone != 1 && f_PtsControleContour->Count() > 0) {
    f_PtsControleContour->ajouter(f_PtsControleContour->get_element(0));
    f_TypePtsControleContour->ajouter(f_TypePtsControleContour->get_valeur(0));
  }
  if (pugi::xml_node n = p_Node.child("labelfont"))
    f_couleurTexteZone =
        t_coulRGB{composanteAttribut(n, "r"), composanteAttribut(n, "g"), composanteAttribut(n, "b")};
  invalider();
}

// p_version must be the stamp the chart wrote at the head of the stream, since a reader decides
// from that stamp which fields to expect.
void t_ZoneSailChart::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  WriteStringAsShortStringToStream(p_stream, f_nomZone);
  f_couleurZone.WriteToStream(p_stream, p_version);
  if (VersionPosterieureA(kVersionCouleurTexte, p_version)) f_couleurTexteZone.WriteToStream(p_stream, p_version);
  const int32_t nb = f_PtsControleContour->Count();
  WriteIntegerToStream(p_stream, nb);
  for (int32_t i = 0; i < nb; ++i) WriteVect2ToStream(p_stream, p_reelType, f_PtsControleContour->get_element(i));
  if (VersionPosterieureA(kVersionTypesPoints, p_version)) {
    const t_liste_indice& types = *f_TypePtsControleContour;
    // One integer is written per point even when the type list is shorter, because the reader
    // expects exactly nb of them.
    for (int32_t i = 0; i < nb; ++i) WriteIntegerToStream(p_stream, i < types.Count() ? types.get_valeur(i) : 0);
  }
  if (VersionPosterieureA(kVersionGroupe, p_version)) WriteStringAsShortStringToStream(p_stream, f_groupZone);
  if (VersionPosterieureA(kVersionAuteur, p_version)) {
    WriteStringAsShortStringToStream(p_stream, f_createdBy);
    WriteStringAsShortStringToStream(p_stream, f_dateCreated);
    WriteBooleanToStream(p_stream, f_visible);
  }
  if (VersionPosterieureA(kVersionStyleZone, p_version)) {
    WriteIntegerToStream(p_stream, f_typeZone);
    WriteVect2ToStream(p_stream, p_reelType, f_OffsetText);
    WriteIntegerToStream(p_stream, f_styleCourbe);
  }
}

void t_ZoneSailChart::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  RAZ();
  f_nomZone = ReadShortStringAsStringFromStream(p_stream);
  f_couleurZone.ReadFromStream(p_stream, p_version);
  if (VersionPosterieureA(kVersionCouleurTexte, p_version)) f_couleurTexteZone.ReadFromStream(p_stream, p_version);
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // The count comes from the stream, so it is checked against the size of a point, two reals,
  // before the loop trusts it. Ten points in 4-byte singles take 80 bytes.
  CheckStreamCount(p_stream, nb, 2 * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < nb; ++i) {
    t_vect2 point{};
    ReadVect2FromStream(p_stream, p_reelType, point);
    f_PtsControleContour->ajouter(point);
    // A stream older than the point types thus ends up with all points smooth; a newer one
    // overwrites these entries by index below.
    f_TypePtsControleContour->ajouter(0);
  }
  if (VersionPosterieureA(kVersionTypesPoints, p_version)) {
    // Checked again because the types are a second block of nb integers, four bytes each, after
    // the coordinates.
    CheckStreamCount(p_stream, nb, 4);
    for (int32_t i = 0; i < nb; ++i) f_TypePtsControleContour->SET_valeur(i, ReadIntegerFromStream(p_stream));
  }
  if (VersionPosterieureA(kVersionGroupe, p_version)) f_groupZone = ReadShortStringAsStringFromStream(p_stream);
  if (VersionPosterieureA(kVersionAuteur, p_version)) {
    f_createdBy = ReadShortStringAsStringFromStream(p_stream);
    f_dateCreated = ReadShortStringAsStringFromStream(p_stream);
    f_visible = ReadBooleanFromStream(p_stream);
  }
  if (VersionPosterieureA(kVersionStyleZone, p_version)) {
    f_typeZone = ReadIntegerFromStream(p_stream);
    ReadVect2FromStream(p_stream, p_reelType, f_OffsetText);
    f_styleCourbe = ReadIntegerFromStream(p_stream);
  }
  invalider();
}

// ---- t_SailChart

std::unique_ptr<t_SailChart> t_SailChart::copie(const t_SailChart& p_source) {
  auto chart = std::make_unique<t_SailChart>();
  chart->CopierValeursFrom(&p_source);
  return chart;
}

// An index out of range, such as the -1 that stands for no selection, gives null, so callers must
// test the result.
const t_ZoneSailChart* t_SailChart::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_zones[size_t(p_indice)].get();
}

// Reuses the const version for the range check. Dropping const is allowed here because the chart
// itself is not const.
t_ZoneSailChart* t_SailChart::get_element(int32_t p_indice) {
  return const_cast<t_ZoneSailChart*>(std::as_const(*this).get_element(p_indice));
}

// The chart takes ownership and returns the index of the new zone, at the end of the list.
int32_t t_SailChart::ajouter(std::unique_ptr<t_ZoneSailChart> p_zone) {
  f_zones.push_back(std::move(p_zone));
  return Count() - 1;
}

// An index out of range is ignored. The zones after the removed one move down a place, so indices
// held for them no longer match, while pointers to them stay valid.
void t_SailChart::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_zones.erase(f_zones.begin() + p_indice);
}

// Destroys the zones from first to last, so pointers obtained from get_element are dead
// afterwards. The default coordinates mode is left as it is.
void t_SailChart::vider() {
  while (!f_zones.empty()) f_zones.erase(f_zones.begin());
  f_selectedZone = -1;
}

// Gives up the zones without deleting them. Another owner must already hold their pointers,
// otherwise they leak.
void t_SailChart::viderSansDetruire() {
  for (auto& zone : f_zones) static_cast<void>(zone.release());
  f_zones.clear();
  f_selectedZone = -1;
}

void t_SailChart::CopierValeursFrom(const t_SailChart* p_source) {
  // Without this test, copying a chart onto itself would empty the source before reading it.
  if (p_source == this) return;
  vider();
  // A null source leaves the chart empty.
  if (p_source == nullptr) return;
  for (const auto& zone : p_source->f_zones) ajouter(t_ZoneSailChart::copie(*zone));
  // Has to follow vider, which sets the selection to -1.
  f_selectedZone = p_source->f_selectedZone;
  f_defaultCoordinatesMode = p_source->f_defaultCoordinatesMode;
}

void t_SailChart::EcrireChartSurStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  // The stamp goes first, as raw characters without a length, because the reader needs it to
  // decide on everything that follows.
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  // A stamp without the real-width byte is read in singles: write it so.
  t_ReelTypeEnum reelType = rtSingle;
  if (VersionPosterieureA(kVersionOctetReelChart, p_version)) {
    reelType = p_reelType;
    WriteByteToStream(p_stream, uint8_t(reelType));
  }
  WriteIntegerToStream(p_stream, Count());
  // The zones get the width settled above, not p_reelType, which counts only when the stamp is
  // recent enough to carry the byte.
  for (const auto& zone : f_zones) zone->EcrireSurStream(p_stream, p_version, reelType);
  if (VersionPosterieureA(kVersionZoneSelectionnee, p_version)) WriteIntegerToStream(p_stream, f_selectedZone);
  if (VersionPosterieureA(kVersionModeCoordonnees, p_version)) WriteIntegerToStream(p_stream, f_defaultCoordinatesMode);
}

// Returns the stamp and real width it found through its reference parameters. If a read raises,
// the chart keeps the zones completed so far, as each is appended only once fully loaded.
void t_SailChart::LoadChartFromStream(TStream& p_stream, t_chaine8& pv_version, t_ReelTypeEnum& pv_reelType) {
  vider();
  p_stream.ReadBuffer(pv_version.chars.data(), int64_t(pv_version.chars.size()));
  pv_reelType = rtSingle;
  if (VersionPosterieureA(kVersionOctetReelChart, pv_version)) {
    const uint8_t octet = ReadByteFromStream(p_stream);
    // The byte is checked before the cast, so that no value beyond the last real type reaches the
    // size computations.
    if (octet > rtExtended) throw EReadError(SReadError);
    pv_reelType = t_ReelTypeEnum(octet);
  }
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // Refuses an implausible count before zones are created: ten zones need at least 2630 bytes.
  CheckStreamCount(p_stream, nb, kTailleMinZone);
  for (int32_t i = 0; i < nb; ++i) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    zone->LoadFromStream(p_stream, pv_version, pv_reelType);
    ajouter(std::move(zone));
  }
  if (VersionPosterieureA(kVersionZoneSelectionnee, pv_version)) f_selectedZone = ReadIntegerFromStream(p_stream);
  if (VersionPosterieureA(kVersionModeCoordonnees, pv_version))
    f_defaultCoordinatesMode = ReadIntegerFromStream(p_stream);
}

// Returns false when pugixml cannot write the file. The selected zone and the coordinates mode are
// kept in the stream format only.
bool t_SailChart::SaveToXMLFile(const std::string& p_filename) const {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node elements = doc.append_child("crossoverchart").append_child("elements");
  for (const auto& zone : f_zones) {
    pugi::xml_node element = elements.append_child("element");
    zone->SaveToXMLNode(element);
  }
  return doc.save_file(Trim(p_filename).c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

void t_SailChart::LoadFromXMLFile(const std::string& p_filename) {
  // The chart is emptied before the file is opened, so a file that cannot be read leaves an empty
  // chart and raises nothing here.
  vider();
  std::ifstream fichier(Trim(p_filename), std::ios::binary);
  if (!fichier) return;
  std::string octets((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  pugi::xml_encoding encodage = pugi::encoding_auto;
  if (declareAnsi(octets)) {
    // After conversion the declaration still names the old encoding, so UTF-8 is stated
    // explicitly; automatic detection could follow the declaration and decode the text twice.
    octets = Cp1252ToUtf8(octets);
    encodage = pugi::encoding_utf8;
  }
  pugi::xml_document doc;
  // A damaged file gives what was parsed before the fault.
  doc.load_buffer(octets.data(), octets.size(), pugi::parse_default, encodage);
  // A missing element gives an empty pugixml node, over which the loop runs zero times. Unlike
  // attributes, element names must match in case.
  pugi::xml_node elements = doc.child("crossoverchart").child("elements");
  for (pugi::xml_node element : elements.children("element")) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    zone->LoadFromNodeXML(element);
    ajouter(std::move(zone));
  }
}
