/*
 * Writes small panels to DXF files and compares them, line by line, with files assembled from text
 * blocks. The helpers build the header, points and polylines, fichier joins them and adds the
 * ending, and ecrire returns the lines really written. Entity order is part of the check: flat arc
 * pieces come first as points, then tracings, then the outline, which is present even when empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_base_fixtures.h"
#include "foundation/file_numbers.h"
#include "platform/exceptions.h"
#include "sail/flat/image_base.h"
#include "support/temp_folder.h"

namespace image_base_dxf_test {

namespace {

using Lines = std::vector<std::string>;
using flat_test::remplir;

std::string num(double v) { return FormatFixedFile(v, 6, 10); }

// The same box is given twice, as extents and as limits, and it covers points that produce no
// entity.
Lines entete(double x0, double y0, double x1, double y1) {
  return {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", num(x0), " 20", num(y0), "  9", "$EXTMAX",
          " 10", num(x1), " 20", num(y1), "  9", "$LIMMIN", " 10", num(x0), " 20", num(y0), "  9", "$LIMMAX",
          " 10", num(x1), " 20", num(y1), "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
}

Lines point(double x, double y) { return {"  0", "POINT", "  8", "0", " 10", num(x), " 20", num(y)}; }

// Without vertices this still yields a polyline header and its SEQEND, the form expected for a
// panel with no outline.
Lines polyligne(const std::vector<std::pair<double, double>>& sommets) {
  Lines l = {"  0", "POLYLINE", "  8", "0", " 66", "   1", " 10", "0.0", " 20", "0.0", " 70", "   1"};
  for (const auto& [x, y] : sommets) {
    const Lines v = {"  0", "VERTEX", "  8", "0", " 10", num(x), " 20", num(y)};
    l.insert(l.end(), v.begin(), v.end());
  }
  l.insert(l.end(), {"  0", "SEQEND", "  8", "0"});
  return l;
}

Lines fichier(std::initializer_list<Lines> parties) {
  Lines all;
  for (const Lines& p : parties) all.insert(all.end(), p.begin(), p.end());
  all.insert(all.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return all;
}

Lines ecrire(const t_ImageBase& p) {
  testsupport::TempFolder dossier;
  const std::string nom = dossier / "panneau.dxf";
  // EcrireDXF_ is not const. The cast is legal because the tests pass panels that were not
  // declared const.
  const_cast<t_ImageBase&>(p).EcrireDXF_(nom);
  return testsupport::FileLines(nom);
}

constexpr double kC30 = 0.8660254037844386;  // cos 30°
constexpr double kS30 = 0.5;

}  // namespace

TEST(ImageBaseDxfTest, OutlineAndMark) {
  t_ImageBase p;
  // The three points of type 1 become the outline; the one of type 4 becomes a POINT at (1, 0.5).
  remplir(p, {{1, 1, 0, 0}, {1, 1, 2, 0}, {1, 1, 0, 1}, {4, 1, 1, 0.5f}});
  EXPECT_EQ(ecrire(p), fichier({entete(0, 0, 2, 1), point(1, 0.5), polyligne({{0, 0}, {2, 0}, {0, 1}})}));
}

TEST(ImageBaseDxfTest, NoOutlineStillGivesEmptyPolylineAndSkipsInternalPoints) {
  t_ImageBase p;
  remplir(p, {{7, 1, 1, 1}, {8, 1, 2, 2}, {8, 1, 2.5f, 2}, {9, 1, 3, 3}});
  EXPECT_EQ(ecrire(p), fichier({entete(1, 1, 3, 3), polyligne({})}));
}

TEST(ImageBaseDxfTest, ArcTracingChainThenItsLaterArcAlone) {
  t_ImageBase p;
  remplir(p, {{3, 4, 0, 0}, {6, 1, 1, 1}, {3, 4, 2, 0}, {6, 1, 3, 1}, {3, 5, 4, 0}});
  // Half circles of radius 1 about (1, 0) and (3, 0), each as two pieces of three points.
  auto arcs = [](double dx) {
    // Angles run from 180° down to 30° in steps of 30°: at 150° about (1, 0), x = 1 - cos 30° and
    // y = 0.5. The end of each piece is left out as the next one starts there, so (4, 0) is added
    // once at the very end.
    return std::vector<std::pair<double, double>>{{dx + 0, 0},         {dx + 1 - kC30, kS30}, {dx + 0.5, kC30},
                                                  {dx + 1, 1},         {dx + 1.5, kC30},      {dx + 1 + kC30, kS30}};
  };
  auto deux = arcs(0);
  const auto second = arcs(2);
  deux.insert(deux.end(), second.begin(), second.end());
  deux.push_back({4, 0});
  auto seul = second;
  seul.push_back({4, 0});
  EXPECT_EQ(ecrire(p), fichier({entete(0, 0, 4, 1), polyligne(deux), polyligne(seul), polyligne({})}));
}

TEST(ImageBaseDxfTest, StraightTracingEndsWhereItsRunStops) {
  t_ImageBase p;
  // The run goes through mode 1 points and ends at the mode 5 point. The last point has no
  // successor and gives no polyline, but still stretches the box to (5, 5).
  remplir(p, {{3, 1, 0, 0}, {3, 1, 1, 0}, {3, 5, 2, 1}, {3, 1, 5, 5}});
  EXPECT_EQ(ecrire(p), fichier({entete(0, 0, 5, 5), polyligne({{0, 0}, {1, 0}, {2, 1}}), polyligne({})}));
}

TEST(ImageBaseDxfTest, FlatArcPiecesBecomePoints) {
  {
    SCOPED_TRACE("middle on the chord: the pieces' ends");
    t_ImageBase p;
    remplir(p, {{3, 4, 0, 0}, {6, 1, 1, 0}, {3, 5, 2, 0}});
    EXPECT_EQ(ecrire(p), fichier({entete(0, 0, 2, 0), point(1, 0), point(2, 0), polyligne({{2, 0}}), polyligne({})}));
  }
  {
    SCOPED_TRACE("middle just left of the chord: the pieces' starts");
    t_ImageBase p;
    remplir(p, {{3, 4, 0, 0}, {6, 1, 1, 1e-12f}, {3, 5, 2, 0}});
    EXPECT_EQ(ecrire(p),
              fichier({entete(0, 0, 2, 1e-12), point(0, 0), point(1, 1e-12), polyligne({{2, 0}}), polyligne({})}));
  }
  {
    SCOPED_TRACE("outline arcs write only their flat pieces; the outline runs straight");
    t_ImageBase p;
    // The flat arc's pieces give the two points, and the outline keeps only (2, 0) and (2, 2).
    remplir(p, {{1, 1, 0, 0}, {5, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 2, 2}});
    EXPECT_EQ(ecrire(p), fichier({entete(0, 0, 2, 2), point(1, 0), point(2, 0), polyligne({{2, 0}, {2, 2}})}));
  }
}

TEST(ImageBaseDxfTest, FileThatCannotBeCreatedRaises) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}});
  // The folder "absent" does not exist, and the writer must raise rather than create it.
  EXPECT_THROW(p.EcrireDXF_(dossier / "absent/panneau.dxf"), EInOutError);
}

}  // namespace image_base_dxf_test
