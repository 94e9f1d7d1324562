// Damaged counts, depths and DES lines: every reader stops with its usual error or
// default, keeps what it read, and never loops or allocates without bound.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/camera.h"
#include "scene/catenoide.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "scene/elt_note.h"
#include "scene/fichier3d.h"
#include "scene/maillage_dxf.h"
#include "scene/maillage_rig.h"
#include "scene/picture_mapping.h"
#include "scene/solides.h"
#include "scene/surf4p.h"
#include "scene/tube.h"

namespace lecteurs_bornes_test {

const t_chaine8 kVersionBornes("01012025");

// Writes a block to memory and builds a new one from those bytes, with the same version and real
// type both ways. A refused count surfaces as an exception from the reading constructor.
template <typename Bloc>
std::unique_ptr<Bloc> relireBloc(const t_pElt& p_bloc, t_ReelTypeEnum p_reel) {
  TMemoryStream s;
  p_bloc.WriteToStream(s, kVersionBornes, p_reel);
  s.SetPosition(0);
  return std::make_unique<Bloc>(s, kVersionBornes, p_reel);
}

// ---- Counts that size a mesh

TEST(CompteursBornes, StreamCountsAboveTheLimitRaiseTheReadError) {
  struct Cas {
    const char* nom;
    std::function<void(int32_t)> lire;  // writes a block with the count, reads it back
    int32_t limite;
  };
  const Cas cas[] = {
      {"cone points",
       [](int32_t n) {
         // The count is set directly and the writer stores it as it is, so the limit is tested on
         // the reading side.
         t_pCone b;
         b.Npoints = n;
         EXPECT_EQ(relireBloc<t_pCone>(b, rtSingle)->Npoints, n);
       },
       kNpointsMaxCone},
      {"square cells",
       [](int32_t n) {
         t_pCarre b;
         b.nbCases = n;
         EXPECT_EQ(relireBloc<t_pCarre>(b, rtDouble)->nbCases, n);
       },
       kNbCasesMaxCarre},
      {"tube ring points",
       [](int32_t n) {
         t_pTube b;
         b.nPoints = n;
         EXPECT_EQ(relireBloc<t_pTube>(b, rtExtended)->nPoints, n);
       },
       kNpointsMaxCone},
      {"sheet cross curves",
       [](int32_t n) {
         t_pSurf4P b;
         b.nb_cout = n;
         EXPECT_EQ(relireBloc<t_pSurf4P>(b, rtSingle)->nb_cout, n);
       },
       t_pSurf4P::kNbCoutMax},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The limit itself is accepted; the first refused value is one above it.
    c.lire(c.limite);
    c.lire(-3);  // below the minimum: read as stored, the mesh builds nothing
    EXPECT_THROW(c.lire(c.limite + 1), EReadError);
    // The largest int32_t: a check that did arithmetic on the count before comparing could
    // overflow and let it through.
    EXPECT_THROW(c.lire(0x7FFFFFFF), EReadError);
  }
}

TEST(CompteursBornes, DesCountsAboveTheLimitReadAsUnreadable) {
  t_pCone cone;
  std::string ligne = "description=(2,1,1,1,1,2000000000)";
  cone.DES_InitFromLigneDescription(ligne);
  // Unlike the stream reader, the line reader does not throw: a refused count becomes 0, while
  // 100000 below is taken as it is.
  EXPECT_EQ(cone.Npoints, 0);
  ligne = "description=(2,1,1,1,1,100000)";
  cone.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(cone.Npoints, 100000);

  t_pSurf4P feuille;
  // The oversized value is the 18th in the line, nb_cout, and 11 follows it as nb_point.
  ligne = "description=(0,0,0, 0,0,0, 0,0,0, 0,0,0, 0,0,0, 50,50, 2000000000, 11)";
  feuille.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(feuille.nb_cout, 0);
  // Refusing one count does not stop the line: the value after it is still read.
  EXPECT_EQ(feuille.nb_point, 11);
}

// ---- Nesting of groups

// A group record with one child, `p_niveaux` deep; the innermost group is empty.
void ecrireGroupesImbriques(TMemoryStream& s, int32_t p_niveaux) {
  for (int32_t i = 0; i < p_niveaux; ++i) {
    WriteByteToStream(s, ELT_CPLX);
    WriteStringToStream(s, "G" + std::to_string(i));
    WriteBooleanToStream(s, true);   // drawable
    WriteBooleanToStream(s, false);  // locked
    WriteBooleanToStream(s, true);   // displays all its children
    // A child record starts right after its parent's count and has no closing mark, so writing
    // headers in a row is enough to nest them. For 50 levels that is 49 counts of 1, then a 0.
    WriteInt64ToStream(s, i + 1 < p_niveaux ? 1 : 0);
  }
}

ElementFactory& fabriqueGroupes() {
  // Made on the first call and shared by later ones, so the classes are registered once.
  static ElementFactory f = [] {
    ElementFactory f;
    RegisterSceneElementClasses(f);
    return f;
  }();
  return f;
}

int32_t profondeur(const t_element3D& e) {
  const auto* g = dynamic_cast<const t_elt3d_complexe*>(&e);
  // Follows the first child of each group; an empty group or a plain element counts as 1, so three
  // nested groups give 3.
  return g != nullptr && g->NbEnfants() > 0 ? 1 + profondeur(*g->Enfant(0)) : 1;
}

TEST(ImbricationBornee, FiftyLevelsReadAndTenThousandAreRefused) {
  TMemoryStream cinquante;
  ecrireGroupesImbriques(cinquante, 50);
  cinquante.SetPosition(0);
  auto lu = fabriqueGroupes().CreateNewElement(ELT_CPLX, &cinquante, kVersionBornes, rtSingle);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(profondeur(*lu), 50);
  EXPECT_EQ(cinquante.Position(), cinquante.Size());

  TMemoryStream dixMille;
  ecrireGroupesImbriques(dixMille, 10000);
  dixMille.SetPosition(0);
  // Reading a child goes back through the factory, so nesting in the data becomes nesting of
  // calls. The reader has to stop at its own limit before the stack runs out.
  EXPECT_THROW(fabriqueGroupes().CreateNewElement(ELT_CPLX, &dixMille, kVersionBornes, rtSingle),
               EReadError);

  // A group whose second child is too deep keeps its first child, as for any failed child.
  TMemoryStream deuxEnfants;
  // ReadChildrenFromStream starts at the child count, so no genre, name or flags are written for
  // the root.
  WriteInt64ToStream(deuxEnfants, 2);
  ecrireGroupesImbriques(deuxEnfants, 3);
  ecrireGroupesImbriques(deuxEnfants, 10000);
  deuxEnfants.SetPosition(0);
  t_elt3d_complexe racine;
  // Sends each child back to the shared factory, which is how the nested groups get read in turn.
  const t_CreateNewElement creer = [](t_genreElt g, TStream* st, const t_chaine8& v, t_ReelTypeEnum r) {
    return fabriqueGroupes().CreateNewElement(g, st, v, r);
  };
  EXPECT_THROW(racine.ReadChildrenFromStream(deuxEnfants, kVersionBornes, rtSingle, creer), EReadError);
  // The root belongs to the test, so it can still be examined after the exception: the three-level
  // child was attached before the second one failed.
  ASSERT_EQ(racine.NbEnfants(), 1);
  EXPECT_EQ(profondeur(*racine.Enfant(0)), 3);

  // The depth count starts again after a refusal.
  cinquante.SetPosition(0);
  // The 50 levels that were read before must pass again. If the levels entered before a refusal
  // were not taken back, this read would be refused as well.
  EXPECT_NE(fabriqueGroupes().CreateNewElement(ELT_CPLX, &cinquante, kVersionBornes, rtSingle), nullptr);
}

// ---- DES line readers

struct GenreBloc {
  const char* nom;
  // Makes a new block for each try, so nothing left by one damaged value affects the next.
  std::function<std::unique_ptr<t_pElt>()> creer;
};

std::vector<GenreBloc> genresBlocs() {
  return {
      {"anchorage", [] { return std::make_unique<t_pAncrage>(); }},
      {"cable", [] { return std::make_unique<t_pCable>(); }},
      {"camera", [] { return std::make_unique<t_pCamera>(); }},
      {"catenoid", [] { return std::make_unique<t_pCatenoide>(); }},
      {"note", [] { return std::make_unique<t_pEltNote>(); }},
      {"file", [] { return std::make_unique<t_pFichier>(); }},
      {"dxf mesh", [] { return std::make_unique<t_pDXFMesh>(); }},
      {"rig mesh", [] { return std::make_unique<t_pMesh>(); }},
      {"picture mapping", [] { return std::make_unique<t_pPictureMapping>(); }},
      {"cone", [] { return std::make_unique<t_pCone>(); }},
      {"box", [] { return std::make_unique<t_pCube>(); }},
      {"square", [] { return std::make_unique<t_pCarre>(); }},
      {"tube", [] { return std::make_unique<t_pTube>(); }},
      {"sheet", [] { return std::make_unique<t_pSurf4P>(); }},
      {"base", [] { return std::make_unique<t_pElt>(); }},
  };
}

// Values behind separators no reader expects, brackets that do not close or open, and
// empty values.
const char* const kValeursAbimees[] = {
    "(10;20)",    "(10;;20",   "((((",       ")))",         "(,,,)",        "",
    "(;)",        ";",         "(10:20/30)", "(10;20)/",    "(A;B;C;D;2000000000;E)",
    "(1,2,3;4)",  "(a b c)",   "=(=)",       "(10\t;20)",   "(A,B,C,D,2000000000,;)",
};

TEST(LignesDESAbimees, EveryReaderOfEveryBlockFinishesAtOnce) {
  using Horloge = std::chrono::steady_clock;
  for (const GenreBloc& genre : genresBlocs()) {
    for (const char* valeur : kValeursAbimees) {
      for (int p = 0; p < kNbParametres; ++p) {
        SCOPED_TRACE(std::string(genre.nom) + " " + std::to_string(p) + " " + valeur);
        auto bloc = genre.creer();
        // Parameter 0 gets a placeholder keyword; the others use their own, so that the line
        // reaches the matching reader.
        const std::string motCle = p == 0 ? std::string("x") : std::string(MotCleParametre(t_parametre(p)));
        std::string ligne = motCle + "=" + valeur;
        bool suite = false;
        const auto debut = Horloge::now();
        try {
          bloc->LireParamValueFromLigneFichierDES(t_parametre(p), ligne, suite);
          // Written afresh so that the second reader gets the whole line even if the first one
          // changed it.
          ligne = motCle + "=" + valeur;
          bloc->DES_InitFromLigneDescription(ligne);
        } catch (const std::exception&) {
          // A reader may refuse the value; it must not hang.
        }
        // Placed after the try block, so a reader that throws is timed as well. The steady clock
        // is not disturbed by changes to the system time.
        EXPECT_LT(Horloge::now() - debut, std::chrono::seconds(1));
      }
    }
  }
}

TEST(LignesDESAbimees, TheValuesReadBeforeTheFaultStay) {
  t_pCatenoide catenoide;
  // The semicolon stands where the list expects a comma: 10 has been read by then and stays, 20 is
  // dropped.
  std::string ligne = "SECTIONS=(10;20)";
  bool suite = false;
  ASSERT_TRUE(catenoide.LireParamValueFromLigneFichierDES(pa_sections, ligne, suite));
  ASSERT_EQ(catenoide.LstAnglesCout->Count(), 1);
  // Angles are given in degrees and kept in radians, so 10 becomes about 0.1745.
  EXPECT_NEAR(catenoide.LstAnglesCout->GET_valeur(0), 10 * 3.14159265358979 / 180, 1e-6);

  t_pCable cable;
  ligne = "description=(A,B,C,D,2000000000;E)";
  cable.DES_InitFromLigneDescription(ligne);
  // The huge fifth value must not size the list: at most the four names before it are kept.
  EXPECT_LE(cable.f_listeRefPt.Count(), 4);
  EXPECT_EQ(cable.f_listeRefPt[0], "A");
}

}  // namespace lecteurs_bornes_test
