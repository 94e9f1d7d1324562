// Additional panels: defaults, copies, outline generation, the stream record, variables,
// the list's numbering and material groups, the zone's merge, and laying on the flat sail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "sail/flat/ecriture.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/variables_service_fake.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace additional_panels_test {

using seam_variables_fake::ServiceVariablesTest;

// The count is asserted first so that the loop cannot index past the shorter list. A failed ASSERT
// leaves this helper only; the calling test goes on.
void ExpectPoints(const t_liste_vect2& p_poly, const std::vector<t_vect2>& p_attendus, float p_tol) {
  ASSERT_EQ(p_poly.Count(), int32_t(p_attendus.size()));
  for (size_t i = 0; i < p_attendus.size(); ++i) {
    EXPECT_NEAR(p_poly.Items()[i][0], p_attendus[i][0], p_tol) << i;
    EXPECT_NEAR(p_poly.Items()[i][1], p_attendus[i][1], p_tol) << i;
  }
}

// Returns an owning pointer because the panel's outline and its lists of tracings and cuttings
// take ownership of what they receive.
std::unique_ptr<t_polygone_2d> Poly2(std::initializer_list<t_vect2> p_points) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const t_vect2& v : p_points) p->ajouter(v);
  return p;
}

// A panel using every field with values other than the defaults.
std::unique_ptr<t_additionalPanel> PanneauComplet() {
  auto p = std::make_unique<t_additionalPanel>();
  p->f_ident = "Patch1";
  p->f_comment = "reinforcement";
  p->f_polyContour = Poly2({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  p->f_listeTracesInternes->Ajouter(Poly2({{0.1f, 0.1f}, {0.2f, 0.2f}}));
  p->f_listeDecoupesInternes->Ajouter(Poly2({{0.3f, 0.3f}, {0.4f, 0.3f}, {0.4f, 0.4f}}));
  p->f_liste_ecriture->AjouterEcriture("AB", {0.5f, 0.25f}, 0.5f, 0.1f, 0.8f, true, "Layer9");
  p->f_shapeType = 0;
  p->f_sizeX = 0.75f;
  p->f_sizeY = 0.5f;
  p->f_Qty = 2;
  p->f_materialID = "Dacron";
  p->f_PlotPanelNumber = false;
  p->f_PlotOutlineOnPanels = false;
  p->f_ExportFlipped = true;
  p->f_VariableSizeX = "vx";
  p->f_VariableSizeY = "vy";
  p->f_VariableQty = "vq";
  // A new panel already holds one attachment, so the first is filled in place and only the second
  // is added, which matches f_Qty = 2.
  t_additionalPanelAttachmentInfo& a0 = *p->listeAttachmentInfo().get_element(0);
  a0.f_AttachToType = 0;
  a0.f_AttachToIndex = 1;
  a0.f_AttachToSubIndex = 2;
  a0.f_AttachToCurveID = "B1";
  a0.f_AttachToRelativePos = 0.25f;
  a0.f_AttachToRelativeAngle = 0.5f;
  a0.f_AttachToOffsetX = 0.125f;
  a0.f_AttachToOffsetY = -0.25f;
  a0.f_VariableRelativePos = "rp";
  a0.f_VariableRelativeAngle = "ra";
  a0.f_VariableOffsetX = "ox";
  a0.f_VariableOffsetY = "oy";
  // Copied from the first attachment, then given another type, curve and offset text. Those three
  // values are how later tests recognise which attachment they read.
  auto a1 = std::make_unique<t_additionalPanelAttachmentInfo>(a0);
  a1->f_AttachToType = 4;
  a1->f_AttachToCurveID = "TT";
  a1->f_VariableOffsetY = "oy2";
  p->listeAttachmentInfo().ajouter(std::move(a1));
  return p;
}

// Writing leaves the position at the end, so it goes back to 0 before the bytes are read. An empty
// record, which early stamps give, skips the read.
std::vector<uint8_t> Ecrire(const t_additionalPanel& p, const t_chaine8& v, t_ReelTypeEnum r) {
  TMemoryStream s;
  p.EcrireAPToStream(s, v, r);
  std::vector<uint8_t> bytes(size_t(s.Size()));
  s.SetPosition(0);
  if (!bytes.empty()) s.Read(bytes.data(), int64_t(bytes.size()));
  return bytes;
}

// The stamp and real width have to be those used for writing, since they decide which items are
// read and how long the reals are. pv_reste receives the bytes left over: 0 shows that the reader
// consumed exactly what the writer produced.
std::unique_ptr<t_additionalPanel> Relire(const std::vector<uint8_t>& bytes, const t_chaine8& v, t_ReelTypeEnum r,
                                          int64_t* pv_reste = nullptr) {
  TMemoryStream s;
  if (!bytes.empty()) s.Write(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  auto p = std::make_unique<t_additionalPanel>();
  p->LireAPFromStream(s, v, r);
  if (pv_reste) *pv_reste = s.Size() - s.Position();
  return p;
}

// Compares the reals exactly. That suits copies and stream round trips alike, since neither is
// expected to round a value.
void ExpectMemesAttaches(const t_additionalPanelAttachmentInfo& a, const t_additionalPanelAttachmentInfo& b) {
  EXPECT_EQ(a.f_AttachToType, b.f_AttachToType);
  EXPECT_EQ(a.f_AttachToIndex, b.f_AttachToIndex);
  EXPECT_EQ(a.f_AttachToSubIndex, b.f_AttachToSubIndex);
  EXPECT_EQ(a.f_AttachToCurveID, b.f_AttachToCurveID);
  EXPECT_EQ(a.f_AttachToRelativePos, b.f_AttachToRelativePos);
  EXPECT_EQ(a.f_AttachToRelativeAngle, b.f_AttachToRelativeAngle);
  EXPECT_EQ(a.f_AttachToOffsetX, b.f_AttachToOffsetX);
  EXPECT_EQ(a.f_AttachToOffsetY, b.f_AttachToOffsetY);
  EXPECT_EQ(a.f_VariableRelativePos, b.f_VariableRelativePos);
  EXPECT_EQ(a.f_VariableRelativeAngle, b.f_VariableRelativeAngle);
  EXPECT_EQ(a.f_VariableOffsetX, b.f_VariableOffsetX);
  EXPECT_EQ(a.f_VariableOffsetY, b.f_VariableOffsetY);
}

// ---- Records

TEST(AdditionalPanel, CreateHoldsTheDefaultsAndOneUnattachedAttachment) {
  // A quantity of 1 goes with one attachment, and type −1 marks that attachment as tied to
  // nothing.
  t_additionalPanel p;
  EXPECT_EQ(p.f_ident, "");
  EXPECT_EQ(p.f_polyContour->Count(), 0);
  EXPECT_EQ(p.f_shapeType, 0);
  EXPECT_EQ(p.f_sizeX, 0);
  EXPECT_EQ(p.f_sizeY, 0);
  EXPECT_EQ(p.f_Qty, 1);
  EXPECT_TRUE(p.f_PlotPanelNumber);
  EXPECT_TRUE(p.f_PlotOutlineOnPanels);
  EXPECT_FALSE(p.f_ExportFlipped);
  EXPECT_FALSE(p.f_delaunay_ok);
  ASSERT_EQ(p.listeAttachmentInfo().Count(), 1);
  ExpectMemesAttaches(*p.listeAttachmentInfo().get_element(0), t_additionalPanelAttachmentInfo());
  const t_additionalPanelAttachmentInfo a;
  EXPECT_EQ(a.f_AttachToType, -1);
  EXPECT_EQ(a.f_AttachToIndex, -1);
  EXPECT_EQ(a.f_AttachToSubIndex, -1);
  EXPECT_EQ(a.f_AttachToRelativePos, 0);
}

TEST(AdditionalPanel, CopyIsDeepAndLeavesTheTriangulationOutOfDate) {
  auto source = PanneauComplet();
  // The source claims a valid triangulation with one node. The copy has to take neither, so that
  // it is meshed again from its own outline.
  source->f_delaunay_ok = true;
  source->f_delaunay_listeCoordNoeuds->ajouter({1, 2});
  auto copie = t_additionalPanel::copie(*source);
  EXPECT_EQ(copie->f_ident, "Patch1");
  EXPECT_EQ(copie->f_materialID, "Dacron");
  EXPECT_TRUE(copie->f_ExportFlipped);
  ExpectPoints(*copie->f_polyContour, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0);
  EXPECT_EQ(copie->f_listeTracesInternes->Count(), 1);
  EXPECT_EQ(copie->f_listeDecoupesInternes->Count(), 1);
  EXPECT_EQ(copie->f_liste_ecriture->Count(), 1);
  ASSERT_EQ(copie->listeAttachmentInfo().Count(), 2);
  ExpectMemesAttaches(*copie->listeAttachmentInfo().get_element(1), *source->listeAttachmentInfo().get_element(1));
  EXPECT_NE(copie->listeAttachmentInfo().get_element(0), source->listeAttachmentInfo().get_element(0));
  EXPECT_FALSE(copie->f_delaunay_ok);
  EXPECT_EQ(copie->f_delaunay_listeCoordNoeuds->Count(), 0);
  // Emptying the source after the copy shows that the outline is not shared. RAZ then brings the
  // copy back to the state of a new panel, including its single default attachment.
  source->f_polyContour->vider();
  EXPECT_EQ(copie->f_polyContour->Count(), 4);
  copie->RAZ();
  EXPECT_EQ(copie->f_ident, "");
  EXPECT_EQ(copie->listeAttachmentInfo().Count(), 1);
}

TEST(AdditionalPanelAttachments, ListVerbsKeepRangesSafe) {
  t_listeAdditionalPanelAttachmentInfo l;
  // Bad indexes are absorbed: get_element returns null and supprimer does nothing. set_element
  // past the end appends, so index 4 in a list of one ends up at 1 and leaves no gap.
  EXPECT_EQ(l.ajouter(std::make_unique<t_additionalPanelAttachmentInfo>()), 0);
  EXPECT_EQ(l.get_element(5), nullptr);
  EXPECT_EQ(l.get_element(-1), nullptr);
  l.supprimer(7);
  EXPECT_EQ(l.Count(), 1);
  auto a = std::make_unique<t_additionalPanelAttachmentInfo>();
  a->f_AttachToType = 3;
  l.set_element(4, std::move(a));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_element(1)->f_AttachToType, 3);
  // A null entry is carried over as null by the copy, which keeps the indexes of both lists the
  // same.
  l.Items().push_back(nullptr);
  t_listeAdditionalPanelAttachmentInfo c;
  c.CopierValeursFrom(l);
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c.get_element(2), nullptr);
  EXPECT_EQ(c.get_element(1)->f_AttachToType, 3);
}

// Growing adds default attachments and shrinking drops them from the end, so 2 to 1 keeps entry 0
// with its type. A quantity of 0 instead ends with one fresh attachment: entry 0 had type 2 and
// reads −1 afterwards.
TEST(AdditionalPanel, QtyGivesOneAttachmentPerCopy) {
  t_additionalPanel p;
  p.f_Qty = 3;
  p.AdjustListeAttachmentInfoWithQtyParameter();
  EXPECT_EQ(p.listeAttachmentInfo().Count(), 3);
  p.listeAttachmentInfo().get_element(0)->f_AttachToType = 2;
  p.f_Qty = 0;
  p.AdjustListeAttachmentInfoWithQtyParameter();
  ASSERT_EQ(p.listeAttachmentInfo().Count(), 1);
  EXPECT_EQ(p.listeAttachmentInfo().get_element(0)->f_AttachToType, -1);
  p.f_Qty = 2;
  p.AdjustListeAttachmentInfoWithQtyParameter();
  p.listeAttachmentInfo().get_element(0)->f_AttachToType = 1;
  p.f_Qty = 1;
  p.AdjustListeAttachmentInfoWithQtyParameter();
  ASSERT_EQ(p.listeAttachmentInfo().Count(), 1);
  EXPECT_EQ(p.listeAttachmentInfo().get_element(0)->f_AttachToType, 1);
}

// ---- Outline generation

TEST(AdditionalPanelShapes, BuiltInShapesAreScaledToTheSizes) {
  // Built-in shapes are centred in x and start at y = 0, so sizes 4 and 1 give x from −2 to 2 and
  // y from 0 to 1. Generating one discards the inner tracings and marks the triangulation out of
  // date, as both belonged to the former outline.
  t_additionalPanel p;
  p.f_sizeX = 4;
  p.f_sizeY = 1;
  p.f_shapeType = 2;
  p.f_listeTracesInternes->Ajouter(Poly2({{0, 0}, {1, 1}}));
  p.f_delaunay_ok = true;
  p.GeneratePoly();
  ExpectPoints(*p.f_polyContour, {{2, 0}, {0, 1}, {-2, 0}, {2, 0}}, 1e-6f);
  EXPECT_EQ(p.f_listeTracesInternes->Count(), 0);
  EXPECT_FALSE(p.f_delaunay_ok);
  p.f_shapeType = 3;
  p.GeneratePoly();
  ExpectPoints(*p.f_polyContour, {{2, 0}, {2, 1}, {-2, 1}, {-2, 0}, {2, 0}}, 1e-6f);
  p.f_shapeType = 1;
  p.GeneratePoly();
  const t_cadre c = p.f_polyContour->Cadre(true);
  // Shape 1 has too many points to list, so its bounding box is checked instead.
  EXPECT_GE(p.f_polyContour->Count(), 360);
  EXPECT_NEAR(c.largeur, 4, 1e-4);
  EXPECT_NEAR(c.hauteur, 1, 1e-4);
  EXPECT_NEAR(c.minX, -2, 1e-4);
}

// Shape 0 keeps the outline it was given and stretches it to the sizes. The outline is 2 × 1 and
// the sizes are 1 and 3, so the factors are 0.5 in x and 3 in y: the tracing point (1, 0.5) goes
// to (0.5, 1.5) and the text at (1, 1) to (0.5, 3).
TEST(AdditionalPanelShapes, CustomOutlineScalesTracingsCuttingsAndTexts) {
  t_additionalPanel p;
  p.f_polyContour = Poly2({{0, 0}, {2, 0}, {2, 1}, {0, 0}});
  p.f_listeTracesInternes->Ajouter(Poly2({{1, 0.5f}, {2, 1}}));
  p.f_listeDecoupesInternes->Ajouter(Poly2({{0.5f, 0.5f}}));
  p.f_liste_ecriture->AjouterEcriture("T", {1, 1}, 0, 0.1f, 1, false, "");
  p.f_sizeX = 1;
  p.f_sizeY = 3;
  p.GeneratePoly();
  ExpectPoints(*p.f_polyContour, {{0, 0}, {1, 0}, {1, 3}, {0, 0}}, 1e-6f);
  ExpectPoints(*p.f_listeTracesInternes->get_element(0), {{0.5f, 1.5f}, {1, 3}}, 1e-6f);
  ExpectPoints(*p.f_listeDecoupesInternes->get_element(0), {{0.25f, 1.5f}}, 1e-6f);
  EXPECT_NEAR(p.f_liste_ecriture->get_ecriture(0).E_position[0], 0.5f, 1e-6);
  EXPECT_NEAR(p.f_liste_ecriture->get_ecriture(0).E_position[1], 3, 1e-6);
  // A flat outline keeps a factor of 1 on its flat side.
  p.f_polyContour = Poly2({{0, 0}, {2, 0}, {4, 0}});
  p.GeneratePoly();
  ExpectPoints(*p.f_polyContour, {{0, 0}, {0.5f, 0}, {1, 0}}, 1e-6f);
}

// ---- Stream record

TEST(AdditionalPanelStream, RoundTripAtEachRealWidth) {
  // Stamps read as day, month, year, so "01015000" is later than any gate and the full record is
  // written. The panel's reals come back without rounding at each of the three widths, which is
  // why the comparisons use no tolerance.
  auto source = PanneauComplet();
  for (t_ReelTypeEnum r : {t_ReelTypeEnum(0), t_ReelTypeEnum(1), t_ReelTypeEnum(2)}) {
    SCOPED_TRACE(int(r));
    int64_t reste = -1;
    auto lu = Relire(Ecrire(*source, "01015000", r), "01015000", r, &reste);
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(lu->f_ident, "Patch1");
    EXPECT_EQ(lu->f_comment, "reinforcement");
    ExpectPoints(*lu->f_polyContour, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0);
    EXPECT_EQ(lu->f_sizeX, 0.75f);
    EXPECT_EQ(lu->f_sizeY, 0.5f);
    EXPECT_EQ(lu->f_Qty, 2);
    EXPECT_EQ(lu->f_materialID, "Dacron");
    EXPECT_FALSE(lu->f_PlotPanelNumber);
    EXPECT_FALSE(lu->f_PlotOutlineOnPanels);
    EXPECT_TRUE(lu->f_ExportFlipped);
    EXPECT_EQ(lu->f_VariableSizeX, "vx");
    EXPECT_EQ(lu->f_VariableQty, "vq");
    ExpectPoints(*lu->f_listeDecoupesInternes->get_element(0), {{0.3f, 0.3f}, {0.4f, 0.3f}, {0.4f, 0.4f}}, 0);
    ASSERT_EQ(lu->f_liste_ecriture->Count(), 1);
    const t_ecriture e = lu->f_liste_ecriture->get_ecriture(0);
    EXPECT_EQ(e.E_texte, "AB");
    EXPECT_EQ(e.E_position, (t_vect2{0.5f, 0.25f}));
    EXPECT_TRUE(e.E_centreSurPosition);
    EXPECT_EQ(e.E_layer, "");  // layers are not stored
    ASSERT_EQ(lu->listeAttachmentInfo().Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
      ExpectMemesAttaches(*lu->listeAttachmentInfo().get_element(i), *source->listeAttachmentInfo().get_element(i));
  }
}

// Bytes of the record of a default panel (empty outline and lists, one default attachment)
// in 4-byte reals, by stamp: each row adds the items its gate opens.
TEST(AdditionalPanelStream, GatesOpenItemByItem) {
  struct Cas {
    const char* stamp;
    int64_t taille;
  };
  // A short text takes 256 bytes in the record whatever its length, so even the empty texts of a
  // default panel count in full.
  const int64_t court = 256;
  // Comes to 256 + 4 + 272 + 768 = 1300 bytes.
  const int64_t base = court + 4 + (4 + 4 + 4 + 4 + court) + 3 * court;  // items 1, 3, 4, 5
  // Rows go by date, not by text: "30102019" comes before "04112019". The totals run 0, 1300,
  // 1312, 1569, 1585, 1597, 1853, 1857, 1858, 2882, 2883, and then 899, because each of the eight
  // texts that become long shrinks from 256 bytes to 8 when empty. A new item needs its own row
  // with the next stamp, leaving the earlier totals as they are, or older records could no longer
  // be read.
  const Cas cas[] = {
      {"28102019", 0},
      {"29102019", base},
      {"30102019", base + 12},                                      // item 9
      {"04112019", base + 12 + court + 1},                          // items 2, 6
      {"27052022", base + 12 + court + 1 + 16},                     // item 10
      {"31052022", base + 12 + court + 1 + 16 + 8 + 4},             // items 11, 12
      {"15062022", base + 12 + court + 1 + 16 + 8 + 4 + court},     // item 13
      {"19012023", base + 12 + court + 1 + 16 + 8 + 4 + court + 4}, // item 15
      {"12122023", base + 12 + court + 1 + 16 + 8 + 4 + court + 4 + 1},               // item 7
      {"20032024", base + 12 + court + 1 + 16 + 8 + 4 + court + 4 + 1 + 4 * court},   // item 14
      {"22072024", base + 12 + court + 1 + 16 + 8 + 4 + court + 4 + 1 + 4 * court + 1},  // item 8
      // Long texts: the comment, three size texts and four attachment texts of 8 bytes.
      {"14022025", base + 12 + court + 1 + 16 + 8 + 4 + court + 4 + 1 + 4 * court + 1 - 8 * (court - 8)},
  };
  const t_additionalPanel p;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    const std::vector<uint8_t> bytes = Ecrire(p, c.stamp, t_ReelTypeEnum(0));
    EXPECT_EQ(int64_t(bytes.size()), c.taille);
    // The size alone would not show that the reader opens the same gates as the writer, so the
    // record is also read back and must be used up exactly.
    int64_t reste = -1;
    Relire(bytes, c.stamp, t_ReelTypeEnum(0), &reste);
    EXPECT_EQ(reste, 0);
  }
}

TEST(AdditionalPanelStream, AttachmentsBeyondTheFirstNeedTheirStamp) {
  // Two days before the gate only the first attachment is stored, although the panel has two, and
  // the offset text "oy" is lost as well. From "19012023" the second one follows, recognisable by
  // its curve "TT".
  auto source = PanneauComplet();
  auto lu = Relire(Ecrire(*source, "17012023", t_ReelTypeEnum(1)), "17012023", t_ReelTypeEnum(1));
  ASSERT_EQ(lu->listeAttachmentInfo().Count(), 1);
  EXPECT_EQ(lu->listeAttachmentInfo().get_element(0)->f_AttachToCurveID, "B1");
  EXPECT_EQ(lu->listeAttachmentInfo().get_element(0)->f_VariableOffsetY, "");  // before "19032024"
  lu = Relire(Ecrire(*source, "19012023", t_ReelTypeEnum(1)), "19012023", t_ReelTypeEnum(1));
  ASSERT_EQ(lu->listeAttachmentInfo().Count(), 2);
  EXPECT_EQ(lu->listeAttachmentInfo().get_element(1)->f_AttachToCurveID, "TT");
}

// The writer stands in a default attachment for the absent one, so both records are equal byte for
// byte, and a panel read back has one attachment again.
TEST(AdditionalPanelStream, PanelWithoutAttachmentIsWrittenWithADefaultOne) {
  t_additionalPanel sans;
  sans.listeAttachmentInfo().vider();
  const t_additionalPanel avec;
  EXPECT_EQ(Ecrire(sans, "01015000", t_ReelTypeEnum(2)), Ecrire(avec, "01015000", t_ReelTypeEnum(2)));
  auto lu = Relire(Ecrire(sans, "01015000", t_ReelTypeEnum(2)), "01015000", t_ReelTypeEnum(2));
  ASSERT_EQ(lu->listeAttachmentInfo().Count(), 1);
  EXPECT_EQ(lu->listeAttachmentInfo().get_element(0)->f_AttachToType, -1);
}

TEST(AdditionalPanelStream, LargeCountsFailBeforeAllocating) {
  // The items written by hand below follow the order and sizes of the record at this stamp;
  // another stamp would need a different sequence.
  const t_chaine8 v = "20032024";
  for (int32_t cas = 0; cas < 3; ++cas) {
    SCOPED_TRACE(cas);
    TMemoryStream s;
    WriteShortStringToStream(s, "P");
    WriteShortStringToStream(s, "");
    // Each case puts a huge count in one place, for the outline, the tracings or the texts, and
    // ends the stream right there. The reader has to compare the count with the bytes that remain
    // and throw EReadError, not try to reserve the memory.
    if (cas == 0) {
      WriteIntegerToStream(s, 0x7fffffff);  // outline points
    } else {
      WriteIntegerToStream(s, 0);
      WriteIntegerToStream(s, 0);
      WriteReelToStream(s, t_ReelTypeEnum(0), 1);
      WriteReelToStream(s, t_ReelTypeEnum(0), 1);
      WriteIntegerToStream(s, 1);
      for (int i = 0; i < 4; ++i) WriteShortStringToStream(s, "");
      for (int i = 0; i < 3; ++i) WriteBooleanToStream(s, true);
      WriteIntegerToStream(s, cas == 1 ? 0x10000000 : 0);  // tracings
      if (cas == 2) {
        WriteIntegerToStream(s, 0);
        WriteIntegerToStream(s, 50000000);  // texts
      }
    }
    s.SetPosition(0);
    t_additionalPanel p;
    EXPECT_THROW(p.LireAPFromStream(s, v, t_ReelTypeEnum(0)), EReadError);
  }
}

TEST(AdditionalPanelListStream, OldStampsHoldNoPanelAndCountsAreChecked) {
  t_additionalPanelList l;
  l.ajouter(PanneauComplet());
  TMemoryStream s;
  l.EcrireAPLToStream(s, "28102019", t_ReelTypeEnum(1));
  EXPECT_EQ(s.Size(), 0);
  // Reading at a stamp without panels still empties the list: the panel added above is gone, and
  // no byte is consumed.
  l.LireAPLFromStream(s, "28102019", t_ReelTypeEnum(1));
  EXPECT_EQ(l.Count(), 0);

  l.ajouter(PanneauComplet());
  l.ajouter(std::make_unique<t_additionalPanel>());
  TMemoryStream s2;
  l.EcrireAPLToStream(s2, "01015000", t_ReelTypeEnum(2));
  s2.SetPosition(0);
  t_additionalPanelList lu;
  // A panel already present before reading shows that the list is replaced and not extended: two
  // panels come back, not three.
  lu.ajouter(std::make_unique<t_additionalPanel>());
  lu.LireAPLFromStream(s2, "01015000", t_ReelTypeEnum(2));
  ASSERT_EQ(lu.Count(), 2);
  EXPECT_EQ(lu.get_element(0)->f_ident, "Patch1");
  EXPECT_EQ(s2.Position(), s2.Size());

  TMemoryStream s3;
  // A count of a million with nothing behind it has to be refused before any panel is created.
  WriteIntegerToStream(s3, 1000000);
  s3.SetPosition(0);
  EXPECT_THROW(lu.LireAPLFromStream(s3, "01015000", t_ReelTypeEnum(0)), EReadError);
}

// ---- Variables

TEST(AdditionalPanelVariables, LabelsTypesAndUnits) {
  ServiceVariablesTest service;
  t_additionalPanelList l;
  l.ajouter(PanneauComplet());
  l.FillVariableList(service.Collecte(), "Sail");
  struct Attendu {
    const char* texte;
    const char* label;
    t_TypeMesure type;
    t_Unite unite;
    bool large;
  };
  // Labels are built as prefix, panel identifier and field name, joined by underscores. Sizes are
  // published in metres with the large unit, offsets in millimetres without it. The order of the
  // rows is the order of publication, which the loop below relies on.
  const Attendu attendus[] = {
      {"vx", "Sail_Patch1_sizeX", TM_LONGUEUR, TU_M, true},
      {"vy", "Sail_Patch1_sizeY", TM_LONGUEUR, TU_M, true},
      {"vq", "Sail_Patch1_qty", TM_SANSUNITE, TU_NOUNIT, false},
      {"rp", "Sail_Patch1_AttachToRelativePos", TM_SANSUNITE, TU_PERCENT, false},
      {"ra", "Sail_Patch1_AttachToRelativeAngle", TM_ANGLE, TU_RADIAN, false},
      {"ox", "Sail_Patch1_AttachToOffsetX", TM_LONGUEUR, TU_MM, false},
      {"oy", "Sail_Patch1_AttachToOffsetY", TM_LONGUEUR, TU_MM, false},
  };
  ASSERT_EQ(service.ajouts.size(), 7u + 4u);  // the second attachment publishes its four too
  for (size_t i = 0; i < std::size(attendus); ++i) {
    SCOPED_TRACE(attendus[i].label);
    EXPECT_EQ(service.ajouts[i].texte, attendus[i].texte);
    EXPECT_EQ(service.ajouts[i].label, attendus[i].label);
    EXPECT_EQ(service.ajouts[i].type, attendus[i].type);
    EXPECT_EQ(service.ajouts[i].unite, attendus[i].unite);
    EXPECT_EQ(service.ajouts[i].largeUnite, attendus[i].large);
    EXPECT_TRUE(service.ajouts[i].visible);
  }
  // Three texts of the panel and four for each of the two attachments make 11, so index 10 is the
  // last offset text of the second attachment.
  EXPECT_EQ(service.ajouts[10].texte, "oy2");
  // Empty texts publish nothing.
  ServiceVariablesTest vide;
  t_additionalPanel().FillVariableList(vide.Collecte(), "R");
  EXPECT_TRUE(vide.ajouts.empty());
}

TEST(AdditionalPanelVariables, UpdateRoundsQtyHalfToEvenAndRegenerates) {
  ServiceVariablesTest service;
  // 2.5 lies exactly between two integers: rounding half to even gives 2, where rounding half up
  // would give 3.
  service.Definir("vq", 2.5f);
  service.Definir("vx", 4);
  service.Definir("ra", 0.25f);
  t_additionalPanel p;
  p.f_shapeType = 2;
  p.f_sizeY = 1;
  p.f_VariableQty = "vq";
  p.f_VariableSizeX = "vx";
  p.listeAttachmentInfo().get_element(0)->f_VariableRelativeAngle = "ra";
  bool recalc = false;
  p.UpdateVariables(service.Resolution(), recalc, nullptr);
  EXPECT_EQ(p.f_Qty, 2);
  // The new quantity adjusts the attachments as well, and the new size regenerates the outline:
  // shape 2 with sizes 4 and 1 spans x from −2 to 2. Variables not named in the panel, such as
  // sizeY, keep their value.
  ASSERT_EQ(p.listeAttachmentInfo().Count(), 2);
  EXPECT_EQ(p.listeAttachmentInfo().get_element(0)->f_AttachToRelativeAngle, 0.25f);
  EXPECT_EQ(p.f_sizeX, 4);
  ExpectPoints(*p.f_polyContour, {{2, 0}, {0, 1}, {-2, 0}, {2, 0}}, 1e-6f);
}

TEST(AdditionalPanelVariables, RenameReachesAllSevenTexts) {
  ServiceVariablesTest service;
  // Makes the fake service return each text between angle brackets, so the fields show whether the
  // result of the renaming was stored back.
  service.renommageMarque = true;
  auto p = PanneauComplet();
  // Leaves one attachment, so the count of renamed texts is 3 + 4 = 7.
  p->listeAttachmentInfo().supprimer(1);
  t_additionalPanelList l;
  l.ajouter(std::move(p));
  l.RenameVariable("a", "b");
  const t_additionalPanel& r = *l.get_element(0);
  EXPECT_EQ(service.renommages.size(), 7u);
  EXPECT_EQ(r.f_VariableSizeX, "<vx>");
  EXPECT_EQ(r.f_VariableSizeY, "<vy>");
  EXPECT_EQ(r.f_VariableQty, "<vq>");
  const t_additionalPanelAttachmentInfo& a = *r.f_listeAttachmentInfo->get_element(0);
  EXPECT_EQ(a.f_VariableRelativePos, "<rp>");
  EXPECT_EQ(a.f_VariableRelativeAngle, "<ra>");
  EXPECT_EQ(a.f_VariableOffsetX, "<ox>");
  EXPECT_EQ(a.f_VariableOffsetY, "<oy>");
}

// ---- Lists and the zone

TEST(AdditionalPanelList, NumberingAndMaterialGroups) {
  t_additionalPanelList l;
  for (const char* m : {" dacron ", "Mylar", "DACRON"}) {
    auto p = std::make_unique<t_additionalPanel>();
    p->f_materialID = m;
    l.ajouter(std::move(p));
  }
  // The counter goes in as the number of the first panel and comes out as the next free one: 7, 8,
  // 9, then 10. Panel 2 therefore has number 7 + 2 = 9.
  int32_t compteur = 7;
  l.Raffraichir_identification_globale(compteur);
  EXPECT_EQ(l.f_indicePanneau0DansVoile, 7);
  EXPECT_EQ(compteur, 10);
  EXPECT_EQ(l.GetNumeroPanneauDansVoile(2), 9);

  TStringList groupes;
  // Group names are added in upper case and without duplicates, so "Mylar" finds its entry already
  // there. Spaces are kept, which makes " DACRON " and "DACRON" two separate groups.
  groupes.Add("MYLAR");
  l.RemplirListeMaterialGroups(&groupes);
  ASSERT_EQ(groupes.Count(), 3);
  EXPECT_EQ(groupes[1], " DACRON ");
  EXPECT_EQ(groupes[2], "DACRON");
  l.RemplirListeMaterialGroups(nullptr);

  // Nothing changes while p_Panels is false. Unlike the group list, the replacement ignores both
  // case and surrounding spaces, so " dacron " is replaced too.
  l.RemplacerMaterialGroups("DACRON", "Kevlar", false, /*p_Panels=*/false, true);
  EXPECT_EQ(l.get_element(0)->f_materialID, " dacron ");
  l.RemplacerMaterialGroups("DACRON", "Kevlar", false, true, false);
  EXPECT_EQ(l.get_element(0)->f_materialID, "Kevlar");
  EXPECT_EQ(l.get_element(1)->f_materialID, "Mylar");
  EXPECT_EQ(l.get_element(2)->f_materialID, "Kevlar");
  // With the third argument true the name to replace no longer matters: "X" matches no panel, yet
  // they all change.
  l.RemplacerMaterialGroups("X", "All", true, true, false);
  EXPECT_EQ(l.get_element(1)->f_materialID, "All");
}

TEST(AdditionalPanelZone, MergeGathersZoneBranchesAndLayersIntoOneRootList) {
  arbre_zones_fixture::PlanCarre p(2);
  t_arbre_zones& racine = *p.racine;
  // Without any list in the tree, merging must not leave an empty one on the root.
  zone_panneaux::MergeAndCleanAdditionalPanelList(racine);
  EXPECT_EQ(racine.AdditionalPanelList(), nullptr);

  arbre_zones_fixture::Couper(racine);
  t_arbre_zones* layer = arbre_zones_fixture::AjouterLayer(racine);
  const auto liste = [](std::initializer_list<const char*> p_noms) {
    auto l = std::make_unique<t_additionalPanelList>();
    for (const char* n : p_noms) {
      auto panel = std::make_unique<t_additionalPanel>();
      panel->f_ident = n;
      l->ajouter(std::move(panel));
    }
    return l;
  };
  zone_panneaux::SetAdditionalPanelList(racine, liste({"r"}));
  zone_panneaux::SetAdditionalPanelList(*racine.branche_b(), liste({"b1", "b2"}));
  zone_panneaux::SetAdditionalPanelList(*layer, liste({"l"}));
  // An empty list on a branch adds no name, but it has to be removed from the branch like the
  // others.
  zone_panneaux::SetAdditionalPanelList(*racine.branche_a(), liste({}));
  zone_panneaux::MergeAndCleanAdditionalPanelList(racine);
  ASSERT_NE(racine.AdditionalPanelList(), nullptr);
  std::vector<std::string> noms;
  for (int32_t i = 0; i < racine.AdditionalPanelList()->Count(); ++i)
    noms.push_back(racine.AdditionalPanelList()->get_element(i)->f_ident);
  // The root's own panels come first, then those of the branch, then those of the layer. Numbers
  // follow this order, so changing the walk would renumber the panels.
  EXPECT_EQ(noms, (std::vector<std::string>{"r", "b1", "b2", "l"}));
  EXPECT_EQ(racine.branche_a()->AdditionalPanelList(), nullptr);
  EXPECT_EQ(racine.branche_b()->AdditionalPanelList(), nullptr);
  EXPECT_EQ(layer->AdditionalPanelList(), nullptr);
}

TEST(AdditionalPanelZone, SailNumberingContinuesWithThePatchPlanPanels) {
  arbre_zones_fixture::PlanCarre p(2);
  auto l = std::make_unique<t_additionalPanelList>();
  l->ajouter(std::make_unique<t_additionalPanel>());
  zone_panneaux::SetAdditionalPanelList(*p.racine, std::move(l));
  p.voile.Raffraichir_identification_globale();
  // The plans number first, from 1; the additional panels take the counter they leave.
  int32_t indicePanneau = 1, indiceZone = 1;
  p.plan->Raffraichir_identification_globale(indicePanneau, indiceZone);
  EXPECT_EQ(p.racine->AdditionalPanelList()->f_indicePanneau0DansVoile, indicePanneau);
  p.racine->f_AdditionalPanelList.reset();
  p.voile.Raffraichir_identification_globale();  // no list: nothing to number
}

// ---- Laying on the flat sail

struct VoilePlateAP : zone_plate_fixture::ZonePlate {
  t_arbre_zones* lattes = nullptr;
  // Gives the fixture's plan to the sail as its batten plan, then adds battens at heights 0.3 and
  // 0.6 and a reef at 0.45. The tests count on this order: batten 0 is "Batten1", batten 1 is
  // "Batten2", and there is exactly one reef.
  VoilePlateAP() : ZonePlate(1) {
    sail.voile->f_PlanDeLattes = std::move(plan);
    lattes = sail.voile->PlanDeLattes()->arbre_zones();
    zone = lattes;
    for (float h : {0.3f, 0.6f}) {
      auto c = Couture(h, H_Batten);
      c->f_CurveID = h < 0.5f ? "Batten1" : "Batten2";
      lattes->ajouter_couture(std::move(c));
    }
    lattes->ajouter_couture(Couture(0.45f, H_Ris));
  }
  // A rectangle of 0.4 × 0.2 attached halfway along the chosen element. The sizes are set before
  // GeneratePoly because the outline is built from them.
  std::unique_ptr<t_additionalPanel> Carre(int32_t p_type, int32_t p_indice) {
    auto p = std::make_unique<t_additionalPanel>();
    p->f_ident = "AP";
    p->f_shapeType = 3;
    p->f_sizeX = 0.4f;
    p->f_sizeY = 0.2f;
    p->GeneratePoly();
    p->listeAttachmentInfo().get_element(0)->f_AttachToType = p_type;
    p->listeAttachmentInfo().get_element(0)->f_AttachToIndex = p_index(p_indice);
    p->listeAttachmentInfo().get_element(0)->f_AttachToRelativePos = 0.5f;
    return p;
  }
  static int32_t p_index(int32_t i) { return i; }
};

TEST(AdditionalPanelLaying, FindsBattensByIndexOrTrimmedIdentifier) {
  VoilePlateAP v;
  auto p = v.Carre(0, 1);
  t_couture* c = nullptr;
  ASSERT_TRUE(p->FindAttachToElem(*v.lattes, *p->listeAttachmentInfo().get_element(0), c));
  EXPECT_EQ(c->f_CurveID, "Batten2");
  // The index stays at −1 here, so the search goes by identifier, ignoring case and surrounding
  // spaces.
  t_additionalPanelAttachmentInfo a;
  a.f_AttachToType = 0;
  a.f_AttachToCurveID = " batten1 ";
  ASSERT_TRUE(p->FindAttachToElem(*v.lattes, a, c));
  EXPECT_EQ(c->f_CurveID, "Batten1");
  // The identifier still names a batten, but type 2 with an index of 0 finds the reef by counting.
  a.f_AttachToType = 2;
  a.f_AttachToIndex = 0;
  ASSERT_TRUE(p->FindAttachToElem(*v.lattes, a, c));
  EXPECT_EQ(c->TypeCouture(), H_Ris);
  a.f_AttachToIndex = 1;  // no finishing plan holds a second reef
  EXPECT_FALSE(p->FindAttachToElem(*v.lattes, a, c));
  a.f_AttachToType = -1;
  EXPECT_FALSE(p->FindAttachToElem(*v.lattes, a, c));
}

// A plan of the same sail holding seams at the given heights.
t_arbre_zones* AjouterPlanAvecCoutures(VoilePlateAP& v, int32_t p_type,
                                       std::initializer_list<std::pair<float, t_TypeCouture>> p_coutures,
                                       const std::string& p_id = "") {
  // Type 0 fills the cutting plan of the sail, any other type the finishing plan, replacing the
  // plan held there. The sail owns the result; the returned root is only valid while that plan
  // stays in place. All seams receive the same identifier.
  std::unique_ptr<t_plan_de_coupe>& emplacement = p_type == 0 ? v.sail.voile->f_PlanDeCoupe : v.sail.voile->f_PlanHabillage;
  emplacement = std::make_unique<t_plan_de_coupe>(v.sail.voile.get(), p_type);
  t_arbre_zones* racine = emplacement->arbre_zones();
  for (const auto& [h, type] : p_coutures) {
    auto c = std::make_unique<t_couture>(racine, v.Croisements(h), 0.0f, cubik, DispoContraintesParDefaut(), false,
                                         false, false, 0);
    c->f_TypeCouture = type;
    c->f_CurveID = p_id;
    racine->ajouter_couture(std::move(c));
  }
  return racine;
}

TEST(AdditionalPanelLaying, ReefsGoOnCountingInTheFinishingPlanAndSeamsAreFoundByIdentifier) {
  VoilePlateAP v;
  t_arbre_zones* habillage = AjouterPlanAvecCoutures(v, 7, {{0.2f, H_Ris}, {0.8f, H_Ris}, {0.5f, H_Penon}}, "tt");
  const t_additionalPanel p;
  t_additionalPanelAttachmentInfo a;
  a.f_AttachToType = 2;
  // Reef 0 is in the batten plan, so reefs 1 and 2 are those at 0.2 and 0.8 of the finishing plan,
  // and index 2 is its seam 1.
  a.f_AttachToIndex = 2;  // one reef in the batten plan, so the second of the finishing plan
  t_couture* c = nullptr;
  ASSERT_TRUE(p.FindAttachToElem(*v.lattes, a, c));
  EXPECT_EQ(c, habillage->get_couture(1));
  // All three seams carry "tt", yet the third is returned: type 4 looks at the kind of seam before
  // the identifier.
  a.f_AttachToType = 4;
  a.f_AttachToIndex = -1;
  a.f_AttachToCurveID = "TT";
  ASSERT_TRUE(p.FindAttachToElem(*v.lattes, a, c));
  EXPECT_EQ(c, habillage->get_couture(2));
  // The cutting plan is added only now, for type 5, which finds its seams there by identifier,
  // again ignoring case.
  t_arbre_zones* coupe = AjouterPlanAvecCoutures(v, 0, {{0.4f, H_Null}}, "Seam7");
  a.f_AttachToType = 5;
  a.f_AttachToCurveID = "seam7";
  ASSERT_TRUE(p.FindAttachToElem(*v.lattes, a, c));
  EXPECT_EQ(c, coupe->get_couture(0));
  a.f_AttachToCurveID = "none";
  EXPECT_FALSE(p.FindAttachToElem(*v.lattes, a, c));
}

TEST(AdditionalPanelLaying, FrameIsOrthonormalAndFollowsTheElement) {
  VoilePlateAP v;
  // One position in each half of the batten, so a direction that flips past the middle would be
  // noticed.
  for (float r : {0.2f, 0.8f}) {
    SCOPED_TRACE(r);
    auto p = v.Carre(0, 0);
    p->listeAttachmentInfo().get_element(0)->f_AttachToRelativePos = r;
    t_vect3 P{}, U{}, V{}, N{};
    ASSERT_TRUE(p->FindAttachToRefPtAndVec(*v.lattes, *p->listeAttachmentInfo().get_element(0), P, U, V, N));
    const auto dot = [](const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    EXPECT_NEAR(dot(U, U), 1, 1e-5);
    EXPECT_NEAR(dot(V, V), 1, 1e-5);
    EXPECT_NEAR(dot(U, V), 0, 1e-5);
    EXPECT_NEAR(dot(U, N), 0, 1e-5);
    EXPECT_NEAR(std::fabs(N[2]), 1, 1e-4);  // the flat sail lies in z = 0
    t_polygone_3d poly;
    couture_ops::FillPolyLatteOrElemLongueurReelle(*v.lattes->get_couture(0), poly, nullptr, 0, 0);
    // From the first point of the batten to its last, the direction in which relative positions
    // grow.
    const t_vect3 corde{poly.dernier()[0] - poly.premier()[0], poly.dernier()[1] - poly.premier()[1], 0};
    EXPECT_GT(dot(U, corde), 0);  // forward along the element on both halves
    EXPECT_NEAR(P[2], 0, 1e-5);
  }
}

TEST(AdditionalPanelLaying, OutlineLiesOnTheFlatSailAndMissingElementsGiveNothing) {
  VoilePlateAP v;
  auto p = v.Carre(0, 0);
  p->f_Qty = 3;
  p->AdjustListeAttachmentInfoWithQtyParameter();
  auto& liste = p->listeAttachmentInfo();
  liste.get_element(0)->f_AttachToType = 0;
  liste.get_element(1)->f_AttachToType = 0;
  liste.get_element(1)->f_AttachToIndex = 1;
  liste.get_element(2)->f_AttachToType = 0;
  // There are only two battens, so index 9 stands for an element that has since been deleted.
  liste.get_element(2)->f_AttachToIndex = 9;  // missing
  t_vect3 P{}, U{}, V{}, N{};
  ASSERT_TRUE(p->FindAttachToRefPtAndVec(*v.lattes, *liste.get_element(0), P, U, V, N));
  t_polygone_3d contour;
  p->FillPolyContour3d(*v.lattes, *liste.get_element(0), contour);
  ASSERT_EQ(contour.Count(), p->f_polyContour->Count());
  for (int32_t i = 0; i < contour.Count(); ++i) {
    const t_vect2 q = p->f_polyContour->get_element(i);
    // An outline point (x, y) lies at P + x·U + y·V. On a flat sail the laid outline is exactly
    // this plane image, which makes the frame a check on the contour.
    const t_vect3 attendu{P[0] + q[0] * U[0] + q[1] * V[0], P[1] + q[0] * U[1] + q[1] * V[1], 0};
    EXPECT_NEAR(contour.get_element(i)[0], attendu[0], 1e-4);
    EXPECT_NEAR(contour.get_element(i)[1], attendu[1], 1e-4);
    EXPECT_NEAR(contour.get_element(i)[2], 0, 1e-5);
  }
  t_polygone_3d autre, manquant;
  p->FillPolyContour3d(*v.lattes, *liste.get_element(1), autre);
  p->FillPolyContour3d(*v.lattes, *liste.get_element(2), manquant);
  EXPECT_EQ(autre.Count(), contour.Count());
  // The two battens are 0.3 apart in height, so the same outline laid on the second must be
  // clearly shifted. The missing element gives an empty contour, not an error, and so does a size
  // of 0.
  EXPECT_GT(std::fabs(autre.get_element(0)[1] - contour.get_element(0)[1]), 0.1f);
  EXPECT_EQ(manquant.Count(), 0);
  p->f_sizeX = 0;
  t_polygone_3d sansTaille;
  p->FillPolyContour3d(*v.lattes, *liste.get_element(0), sansTaille);
  EXPECT_EQ(sansTaille.Count(), 0);
}

// The area of the facets of a wire element.
double AireFacettes(t_3dFilaire& f) {
  double aire = 0;
  for (int32_t i = 0; i < f.facettes().Count(); ++i) {
    const std::vector<int32_t> row = f.facettes().Items()[size_t(i)]->Items();
    // The three node indexes of a triangle are at positions 1, 3 and 5 of a row, so a shorter row
    // cannot hold one and is skipped. The area is half the length of the cross product of two
    // sides.
    if (row.size() < 6) continue;
    const t_vect3 a = f.Noeuds().Items()[size_t(row[1])], b = f.Noeuds().Items()[size_t(row[3])],
                  c = f.Noeuds().Items()[size_t(row[5])];
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    aire += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
  }
  return aire;
}

TEST(AdditionalPanelMesh, WireElementHoldsOutlineThenTriangulationWithTheGroupColour) {
  testsupport::TempFolder temp;
  SetDossierProgramme("");  // the mesher lies beside the test program
  testsupport::ScriptedDialogs dialogues;
  VoilePlateAP v;
  // The spaces around the path have to be ignored, or no folder would be found and no
  // triangulation made.
  v.sail.voile->f_TempFolder = " " + temp.path().string() + " ";
  auto groupes = std::make_unique<t_listeGroupTissu>();
  t_groupTissu g;
  g.nom = "Red";
  g.couleur = 0x0000FF;  // TColor: blue byte last
  groupes->Ajouter(g);
  v.sail.voile->f_listeGroupeTissu = std::move(groupes);
  auto p = v.Carre(0, 0);
  // Written in another case than the group's name "Red", which must still match.
  p->f_materialID = "RED";
  t_elt3d_complexe complexe;
  p->calculer_maillage(complexe, *v.lattes);
  ASSERT_EQ(complexe.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(complexe.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->f_identificateur, "addPanel_AP");
  EXPECT_TRUE(dialogues.entries().empty());
  EXPECT_TRUE(p->f_delaunay_ok);
  ASSERT_EQ(f->Mailles().Count(), 1);
  EXPECT_EQ(f->Mailles().Items()[0]->Count(), p->f_polyContour->Count());
  // The outline nodes and the triangulation nodes are stored separately, one set after the other,
  // so their counts add up even where points coincide.
  EXPECT_EQ(f->Noeuds().Count(), p->f_polyContour->Count() + p->f_delaunay_listeCoordNoeuds->Count());
  // The facets have to cover the rectangle once, 0.4 × 0.2 = 0.08, within a thousandth; gaps or
  // overlaps would change the sum.
  EXPECT_NEAR(AireFacettes(*f), 0.4 * 0.2, 0.4 * 0.2 * 1e-3);
  // The red component is the low byte of a TColor, so 0x0000FF gives R = 255 and B = 0.
  EXPECT_EQ(f->f_couleur.R, 255);
  EXPECT_EQ(f->f_couleur.B, 0);
  EXPECT_EQ(f->f_couleurDiffuse, (t_coul4{1, 0, 0, 1}));
  // Without the group: black.
  p->f_materialID = "Blue";
  t_elt3d_complexe noir;
  p->calculer_maillage(noir, *v.lattes);
  ASSERT_EQ(noir.NbEnfants(), 1);
  EXPECT_EQ(noir.Enfant(0)->f_couleur.R, 0);
  EXPECT_EQ(noir.Enfant(0)->f_couleurDiffuse, (t_coul4{0, 0, 0, 1}));
  // Sizes 0: nothing.
  p->f_sizeX = 0;
  t_elt3d_complexe rien;
  p->calculer_maillage(rien, *v.lattes);
  EXPECT_EQ(rien.NbEnfants(), 0);
}

TEST(AdditionalPanelMesh, FailedTriangulationIsReportedOnceAndShowsTheOutline) {
  testsupport::TempFolder temp;
  const std::filesystem::path bin = temp.path() / "bin";
  {
    // The inner block closes the script before it is run: Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream script(bin / "Meshvane");
    script << "#!/bin/sh\nexit 3\n";
  }
  std::filesystem::permissions(bin / "Meshvane", std::filesystem::perms::owner_all);
  SetDossierProgramme(bin.string());
  // Copied into a string because the pointer from getenv may no longer be valid after setenv. The
  // short path keeps another installed mesher from being found and still lets the script reach the
  // shell.
  const std::string cheminAvant = ::getenv("PATH") ? ::getenv("PATH") : "";
  ::setenv("PATH", "/usr/bin:/bin", 1);
  testsupport::ScriptedDialogs dialogues;
  VoilePlateAP v;
  v.sail.voile->f_TempFolder = temp.path().string();
  auto p = v.Carre(0, 0);
  t_elt3d_complexe complexe;
  p->calculer_maillage(complexe, *v.lattes);
  // The second run fails in the same way but must not open a second dialog, while it still adds
  // its own outline element, hence one dialog and two children.
  p->calculer_maillage(complexe, *v.lattes);
  ::setenv("PATH", cheminAvant.c_str(), 1);
  // The path and program folder are restored before the first assertion, since a failed ASSERT
  // leaves the test and would hand the changed settings to the tests that follow.
  SetDossierProgramme("");
  ASSERT_EQ(dialogues.entries().size(), 1u);
  const std::string& texte = dialogues.entries()[0].text;
  const std::string debut = "Error calculating mesh of additional panel \"AP\" (";
  EXPECT_EQ(texte.substr(0, debut.size()), debut);
  // More than one character after the opening bracket means that a reason is given before the
  // closing one.
  EXPECT_GT(texte.size(), debut.size() + 1);
  EXPECT_EQ(texte.back(), ')');
  ASSERT_EQ(complexe.NbEnfants(), 2);
  auto* f = dynamic_cast<t_3dFilaire*>(complexe.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->facettes().Count(), 0);
  EXPECT_EQ(f->Mailles().Count(), 1);
  // The mesher's own folder inside the temp folder is gone.
  int nbDossiers = 0;
  for (const auto& e : std::filesystem::directory_iterator(temp.path()))
    if (e.path().filename() != "bin" && e.path().filename() != "config" && e.path().filename() != "data") ++nbDossiers;
  EXPECT_EQ(nbDossiers, 0);
}

TEST(AdditionalPanelMesh, WithoutTempFolderOnlyTheOutlineShows) {
  testsupport::ScriptedDialogs dialogues;
  VoilePlateAP v;
  // An unusable temp folder is not reported to the user, unlike a mesher that fails: the outline
  // is shown without facets and the triangulation stays out of date.
  v.sail.voile->f_TempFolder = "/nonexistent/folder/for/ap";
  auto p = v.Carre(0, 0);
  t_elt3d_complexe complexe;
  p->calculer_maillage(complexe, *v.lattes);
  ASSERT_EQ(complexe.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(complexe.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Noeuds().Count(), p->f_polyContour->Count());
  EXPECT_EQ(f->facettes().Count(), 0);
  EXPECT_FALSE(p->f_delaunay_ok);
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST(AdditionalPanelMesh, ZoneDisplayIsNamedAfterTheZone) {
  testsupport::ScriptedDialogs dialogues;
  VoilePlateAP v;
  v.lattes->f_identificateurZone = "Z7";
  auto l = std::make_unique<t_additionalPanelList>();
  l->ajouter(v.Carre(0, 0));
  l->ajouter(v.Carre(0, 1));
  zone_panneaux::SetAdditionalPanelList(*v.lattes, std::move(l));
  // The zone keeps this element and returns the same pointer on the next call, so the caller must
  // not delete it. It has one child for each panel laid.
  t_elt3d_complexe* cache = zone_panneaux::Get_elt3d_complexe_AdditionalPanels_finaux(*v.lattes);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->f_identificateur, "AdditionalPanels_Z7");
  EXPECT_EQ(cache->NbEnfants(), 2);
  EXPECT_EQ(zone_panneaux::Get_elt3d_complexe_AdditionalPanels_finaux(*v.lattes), cache);
  // This call hands over a new element that the caller owns. Its single child is a separate object
  // and not the cached one, so destroying it leaves the zone's display intact.
  std::unique_ptr<t_elt3d_complexe> copie = zone_panneaux::Get_elt3d_complexe_AdditionalPanels(*v.lattes);
  ASSERT_EQ(copie->NbEnfants(), 1);
  EXPECT_NE(copie->Enfant(0), cache);
}

}  // namespace additional_panels_test
