/*
 * Saves projects that hold measurement sheets to memory, reads them back and compares the sheet
 * fields and the bytes of a second save. Remplir builds the source project, Ecrire and Lire carry
 * it through a memory stream, and BlocGv makes sheet blocks from raw text for the damage cases.
 * The table of sheet classes is shared by the tests, so each test registers the classes first, and
 * one test takes a factory out while it reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace project_sheets_test {

using Bytes = std::vector<uint8_t>;

constexpr const char* kVersionFichier = "25112025";

// Returns the saved project as bytes. The version and date arguments are fixed, so two saves of
// equal content can be compared byte for byte.
Bytes Ecrire(t_TrimoraViewerProject& p) {
  TMemoryStream flux;
  p.SaveToStream(flux, kVersionFichier, true, "28082025", "", rtSingle);
  return flux.Bytes();
}

// Returns the loader's code, which is 0 for a good read. The stream is not rewound here after the
// write, unlike in BlocGv, where the sheet's own LoadFromStream starts at the current position.
int32_t Lire(t_TrimoraViewerProject& p, const Bytes& p_octets) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return p.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel);
}

// A project holding a mainsail sheet bound to sail 0 and the mainsail specification.
void Remplir(t_TrimoraViewerProject& p) {
  auto spec = std::make_unique<t_SailSpec>();
  spec->f_Name = "Mainsail";
  auto param = std::make_unique<t_SailSpecParam>();
  param->f_Name = "Battens";
  param->f_Caption = "Batten count";
  spec->f_ListeParams.Add(std::move(param));
  p.f_sailSpecs->Add(std::move(spec));

  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_identificateur = "Mainsail";
  // The sheet block is XML text, so the ampersand needs escaping, and the accented letters take
  // two bytes each in UTF-8. Both must come back unchanged.
  gv->f_COMMENT = "Two reefs & a \xC3\xA9t\xC3\xA9 cover";
  gv->f_B_MAXLUFF = 14.2f;
  gv->f_B_MAXFOOT = 4.85f;
  gv->f_B_MAXLEECH = 15.1f;
  gv->f_B_CRANE = 0.35f;
  gv->f_B_HEAD = 0.2f;
  gv->f_SailSpecValues.Add("4");
  // The sheet is bound from the project's specification list, which is why the specification was
  // added to p before this call.
  gv->InitWithListeSailSpec(p.f_sailSpecs.get(), /*p_newPC=*/false);
  p.AjouterPriseCotes(std::move(gv), 0);
}

// Keeps a sheet class unregistered for one test: the table's factory gives nothing, so
// the reader falls back to the opaque sheet.
struct SansClasseGv {
  SansClasseGv() { EnregistrerClassePriseCotes(kClasseGvKwoOD, [] { return nullptr; }); }
  // The destructor also runs when an ASSERT leaves the test early, so the real factory is back in
  // the table in either case.
  ~SansClasseGv() { RegisterMeasurementSheetClasses(); }
};

TEST(ProjectSheets, MainsailSheetComesBackBoundToItsSpecification) {
  RegisterMeasurementSheetClasses();
  t_TrimoraViewerProject source;
  Remplir(source);
  const Bytes octets = Ecrire(source);

  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, octets), 0);
  ASSERT_EQ(p.f_listePriseCotes->Count(), 1);
  auto* gv = dynamic_cast<t_GvKwoOD*>(p.f_listePriseCotes->get_PriseCotesOD(0));
  ASSERT_NE(gv, nullptr);
  const auto* attendu = dynamic_cast<t_GvKwoOD*>(source.f_listePriseCotes->get_PriseCotesOD(0));
  EXPECT_EQ(gv->f_identificateur, attendu->f_identificateur);
  EXPECT_EQ(gv->f_COMMENT, attendu->f_COMMENT);
  EXPECT_EQ(gv->f_B_MAXLUFF, attendu->f_B_MAXLUFF);
  EXPECT_EQ(gv->f_B_MAXFOOT, attendu->f_B_MAXFOOT);
  EXPECT_EQ(gv->f_B_MAXLEECH, attendu->f_B_MAXLEECH);
  EXPECT_EQ(gv->f_B_CRANE, attendu->f_B_CRANE);
  EXPECT_EQ(gv->f_B_HEAD, attendu->f_B_HEAD);
  // Remplir does not set the boom angle: 90 is what an untouched sheet carries, and the round trip
  // must keep it.
  EXPECT_EQ(gv->f_B_BOOMANGLE, 90);
  EXPECT_EQ(gv->f_SailSpecValues.Lines(), attendu->f_SailSpecValues.Lines());
  ASSERT_EQ(p.f_sailSpecs->Count(), 1);
  // This compares pointers: the sheet must be bound to the specification object that p itself
  // read.
  EXPECT_EQ(gv->f_SailSpec, p.f_sailSpecs->GetSailSpec(0));
  EXPECT_EQ(p.GetIndiceVoileDePriseCotes(0), 0);
  EXPECT_EQ(p.GetPriseCotesGv(), gv);
  // Written again, the file is the same.
  EXPECT_EQ(Ecrire(p), octets);
}

TEST(ProjectSheets, UnregisteredMainsailSheetRoundTripsAsItWasRead) {
  RegisterMeasurementSheetClasses();
  t_TrimoraViewerProject source;
  Remplir(source);
  const Bytes octets = Ecrire(source);

  // The source was written with the real class; the factory is taken out just before the read, so
  // the reader alone meets the unknown class.
  SansClasseGv sansClasse;
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, octets), 0);
  ASSERT_EQ(p.f_listePriseCotes->Count(), 1);
  auto* opaque = dynamic_cast<t_PriseCotesODOpaque*>(p.f_listePriseCotes->get_PriseCotesOD(0));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->ClassName(), "t_GvKwoOD");
  // The opaque sheet keeps its class name and its bytes, but it is not a mainsail sheet for the
  // project's lookup.
  EXPECT_EQ(p.GetPriseCotesGv(), nullptr);
  EXPECT_EQ(Ecrire(p), octets);
}

// A mainsail sheet block of the given text, written as it stands.
std::unique_ptr<t_PriseCotesODOpaque> BlocGv(const std::string& p_texte) {
  TMemoryStream flux;
  // A block is a 64-bit byte count followed by that many bytes of text.
  WriteInt64ToStream(flux, int64_t(p_texte.size()));
  flux.WriteBuffer(p_texte.data(), int64_t(p_texte.size()));
  flux.SetPosition(0);
  auto prise = std::make_unique<t_PriseCotesODOpaque>(kClasseGvKwoOD);
  prise->LoadFromStream(flux);
  return prise;
}

TEST(ProjectSheets, DamagedMainsailBlockIsTheProjectReadError) {
  RegisterMeasurementSheetClasses();
  // The first text leaves its info element unclosed. The second is well formed, but its
  // SailSpecValue_ key goes on with a1 where an index belongs.
  for (const char* texte : {"<r><info name=\"B_P\" data=\"1\"></r>",
                            "<r><info name=\"SailSpecValue_a1_x\" data=\"v\"/></r>"}) {
    t_TrimoraViewerProject source;
    source.AjouterPriseCotes(BlocGv(texte), 0);
    // Saving works because the opaque sheet writes its text back unparsed; the error appears when
    // Lire parses the block with the registered class.
    const Bytes octets = Ecrire(source);
    t_TrimoraViewerProject p;
    EXPECT_THROW(Lire(p, octets), EReadError) << texte;
  }
  // Unknown keys and numbers that do not parse are no damage.
  t_TrimoraViewerProject source;
  source.AjouterPriseCotes(BlocGv("<r><info name=\"Future\" data=\"1\"/><info name=\"B_P\" data=\"x\"/>"
                                  "<info name=\"B_E\" data=\"4.5\"/></r>"),
                           0);
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, Ecrire(source)), 0);
  auto* gv = dynamic_cast<t_GvKwoOD*>(p.f_listePriseCotes->get_PriseCotesOD(0));
  ASSERT_NE(gv, nullptr);
  // The unreadable B_P leaves the luff at 0, and B_E after it is still read as 4.5, so one bad
  // number does not stop the rest.
  EXPECT_EQ(gv->f_B_MAXLUFF, 0);
  EXPECT_EQ(gv->f_B_MAXFOOT, 4.5f);
}

TEST(ProjectSheets, GenoaSheetComesBackAndTheBoatSheetLinksIt) {
  RegisterMeasurementSheetClasses();
  t_TrimoraViewerProject source;
  Remplir(source);
  auto ge = std::make_unique<t_GeKwoOD>();
  ge->f_identificateur = "Genoa";
  ge->f_B_TopToTackPtLuffMax = 13.4f;
  ge->f_B_ClewDefMode = 2;
  ge->f_B_ClewDefLP = 5.25f;
  ge->f_B_BarberAndInHauler = true;
  ge->f_B_BarberCarPos = 0.6f;
  ge->f_GenoaAttachments = 1;
  source.AjouterPriseCotes(std::move(ge), 1);
  const Bytes octets = Ecrire(source);

  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, octets), 0);
  ASSERT_EQ(p.f_listePriseCotes->Count(), 2);
  auto* lu = dynamic_cast<t_GeKwoOD*>(p.f_listePriseCotes->get_PriseCotesOD(1));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->f_identificateur, "Genoa");
  EXPECT_EQ(lu->f_B_TopToTackPtLuffMax, 13.4f);
  EXPECT_EQ(lu->f_B_ClewDefMode, 2);
  EXPECT_EQ(lu->f_B_ClewDefLP, 5.25f);
  EXPECT_TRUE(lu->f_B_BarberAndInHauler);
  EXPECT_EQ(lu->f_B_BarberCarPos, 0.6f);
  EXPECT_EQ(lu->f_B_WinchPosL, -999);
  EXPECT_EQ(lu->f_GenoaAttachments, 1);
  EXPECT_EQ(p.GetPriseCotesGenois(), lu);
  EXPECT_EQ(p.GetIndiceVoileDePriseCotes(1), 1);
  EXPECT_EQ(Ecrire(p), octets);

  t_BoatGenOD bateau;
  // bateau is not part of the project; it just receives a pointer to the genoa sheet, which p goes
  // on owning.
  p.SetPriseCotesRefs(&bateau, nullptr);
  EXPECT_EQ(bateau.PriseCoteGeRef(), lu);
}

}  // namespace project_sheets_test
