// The viewer project file: round trips at the program's stamp, the stamp gates, damaged
// files, and the sheet and sail operations the main window uses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "config/stream_codec.h"
#include "files/UnitTrimoraViewerProject.h"
#include "formats/container/format_keys.h"
#include "foundation/Unit_Logger.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/pictures.h"
#include "support/sail_spec_fixture.h"
#include "chart/UnitSailChart.h"

namespace project_file_test {

using Bytes = std::vector<uint8_t>;

// ---- Test sheets: three classes registered under the names the project looks for.

class t_PriseTestOD : public t_PriseCotesOD {
public:
  // One type stands for all three sheet kinds. The name given here is what ClassName returns, and
  // the methods that differ by kind test it.
  explicit t_PriseTestOD(std::string p_classe) : f_classe(std::move(p_classe)) {}
  std::string f_classe;
  float f_valeurs[3] = {0, 0, 0};
  // Both references point at sheets owned elsewhere, so they are valid only as long as those
  // sheets are.
  t_PriseCotesOD* f_refGv = nullptr;
  t_PriseCotesOD* f_refGe = nullptr;
  // Counts the calls of InitWithListeSailSpec, so tests can check that loading calls it exactly
  // once per sheet.
  int32_t f_nbInitSpecs = 0;
  // The library last handed over, not owned. Tests compare it with the library of the project just
  // loaded.
  t_ListeSailSpec* f_specs = nullptr;

  std::string ClassName() const override { return f_classe; }
  // Expects two lines, the identifier and three numbers parted by semicolons. Other content raises
  // EReadError, one of the errors RandomBytesReadOrRaiseTheReadersOwnErrors accepts from a damaged
  // file.
  void LoadFromStream(TStream& p_stream) override {
    TStringList l;
    LireStringListDeStream(l, p_stream);
    if (l.Count() != 2) throw EReadError("bad test sheet");
    f_identificateur = l[0];
    if (std::sscanf(l[1].c_str(), "%f;%f;%f", &f_valeurs[0], &f_valeurs[1], &f_valeurs[2]) != 3)
      throw EReadError("bad test sheet");
  }
  void SaveToStream(TStream& p_stream) const override {
    TStringList l;
    l.Add(f_identificateur);
    char texte[96];
    // %g keeps six significant digits, enough for the small values used here to come back exactly.
    // Three such numbers and two semicolons fit easily in 96 characters.
    std::snprintf(texte, sizeof texte, "%g;%g;%g", f_valeurs[0], f_valeurs[1], f_valeurs[2]);
    l.Add(texte);
    EcrireObjetDansStream(l, p_stream);
  }
  // A plain member copy, so the references, the library pointer and the call counter are carried
  // over too.
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override { return std::make_unique<t_PriseTestOD>(*this); }
  void LoadFromNodeXML(const pugi::xml_node&) override {}
  void SaveToNodeXML(pugi::xml_node&) const override {}
  std::string StrTypePC() const override { return "test"; }
  void SaveToDES(const std::string&, TStringList*) override {}
  void SaveInfoComplementaires(TStringList& p_dest) const override { p_dest.Clear(); }
  bool getIsBoatMeasurement() const override { return false; }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return SailEdgesMeasurementsDefaut(); }
  void raz() override {}
  bool IsValid(std::string&) const override { return true; }
  void InitWithListeSailSpec(t_ListeSailSpec* p_specs, bool) override {
    ++f_nbInitSpecs;
    f_specs = p_specs;
  }
  // Only a boat sheet keeps references; the other kinds ignore the call. Null is stored like any
  // other value, which is how a reference gets cleared.
  void SetPriseCoteRefs(t_PriseCotesOD* p_gv, t_PriseCotesOD* p_ge) override {
    if (f_classe != kClasseBoatGenOD) return;
    f_refGv = p_gv;
    f_refGe = p_ge;
  }
  // Only a mainsail sheet answers. The others return false and leave pv untouched.
  bool GetCotesGvDuBateau(t_cotesGvDuBateau& pv) const override {
    if (f_classe != kClasseGvKwoOD) return false;
    pv = {f_valeurs[0], f_valeurs[1], f_valeurs[2]};
    return true;
  }
  // The receiving half of GetCotesGvDuBateau: a boat sheet takes the three lengths in the same
  // order, which makes the copy from mainsail to boat visible in f_valeurs.
  void SetCotesGvDuBateau(const t_cotesGvDuBateau& p) override {
    if (f_classe != kClasseBoatGenOD) return;
    f_valeurs[0] = p.MaxLuffToTopMast;
    f_valeurs[1] = p.TackToBackStay;
    f_valeurs[2] = p.CraneLength;
  }
};

// The factory keeps its own copy of the name, so each sheet it creates reports the class it was
// registered under. Projects can only rebuild these sheets from a stream once this has run.
void EnregistrerPrisesTest() {
  for (const char* nom : {kClasseBoatGenOD, kClasseGvKwoOD, kClasseGeKwoOD})
    EnregistrerClassePriseCotes(nom, [n = std::string(nom)] { return std::make_unique<t_PriseTestOD>(n); });
}

std::unique_ptr<t_PriseTestOD> Prise(const char* p_classe, const std::string& p_id, float a = 0, float b = 0,
                                     float c = 0) {
  auto p = std::make_unique<t_PriseTestOD>(p_classe);
  p->f_identificateur = p_id;
  p->f_valeurs[0] = a;
  p->f_valeurs[1] = b;
  p->f_valeurs[2] = c;
  return p;
}

// Gives null when the sheet is of another type, such as an opaque one. The project keeps ownership
// of the sheet.
t_PriseTestOD* PriseDe(const t_TrimoraViewerProject& p, int32_t i) {
  return dynamic_cast<t_PriseTestOD*>(p.f_listePriseCotes->get_PriseCotesOD(i));
}

// ---- Pictures

// A smooth gradient, opaque.
t_Bitmap32 Degrade(int32_t w, int32_t h, int32_t graine) {
  // Four bytes per pixel, row after row. With the sizes and seeds used here no colour value passes
  // 255 (the largest is 100 + 47 + 47 = 194), so nothing wraps round and the JPEG loss stays
  // small.
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  b.Pixels.resize(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &b.Pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(graine + 2 * x);
      p[1] = uint8_t(40 + 3 * y);
      p[2] = uint8_t(100 + x + y);
      p[3] = 255;
    }
  return b;
}

// The largest mean absolute difference over the three colour channels.
double EcartMoyen(const t_Bitmap32& a, const t_Bitmap32& b) {
  // Different sizes give a huge difference, so the comparison with the tolerance fails instead of
  // reading outside the smaller picture.
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size()) return 1e9;
  double somme[3] = {0, 0, 0};
  // Steps over whole pixels and leaves out the fourth byte, which is no colour.
  for (size_t i = 0; i < a.Pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c) somme[c] += std::abs(int(a.Pixels[i + size_t(c)]) - int(b.Pixels[i + size_t(c)]));
  const double n = double(a.Pixels.size() / 4);
  return std::max({somme[0] / n, somme[1] / n, somme[2] / n});
}

// A picture service whose JPEG bytes never decode.
class t_ImagesIllisibles : public ImageDecoderService {
public:
  // Reports failure and leaves the output picture alone.
  bool decode(const uint8_t*, size_t, t_Bitmap32&) override { return false; }
  // Encoding succeeds with ten bytes that are no picture. The file thus holds a picture block of
  // non-zero length, and only decoding fails.
  bool encodeJpeg(const t_Bitmap32&, int32_t, std::vector<uint8_t>& pv) override {
    pv = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    return true;
  }
};

// Replaces the global picture decoder for one scope and puts the former one back at the end. The
// service given must outlive this object, so it has to be declared before it; otherwise the global
// pointer would outlast its target.
class t_ServiceImages {
public:
  explicit t_ServiceImages(ImageDecoderService* p_service) : f_precedent(setImageDecoder(p_service)) {}
  ~t_ServiceImages() { setImageDecoder(f_precedent); }

private:
  ImageDecoderService* f_precedent;
};

// ---- Files

Bytes Ecrire(t_TrimoraViewerProject& p, const char* p_version, t_ReelTypeEnum p_reel = rtSingle) {
  // Saves under any chosen stamp. The writer follows the format of that stamp, which lets the
  // tests make old files without keeping samples on disk.
  TMemoryStream flux;
  p.SaveToStream(flux, p_version, true, "28082025", "", p_reel);
  return flux.Bytes();
}

// What a load reports besides the project itself. The start value 99 is neither of the results the
// tests expect, 0 or -1, so a result never set would show.
struct t_Lu {
  int32_t resultat = 99;
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
};

// The default minimum is older than every stamp used in these tests, so the minimum only matters
// where a test passes its own.
t_Lu Lire(t_TrimoraViewerProject& p, const Bytes& p_octets, const char* p_min = "01012000") {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_Lu lu;
  lu.resultat = p.LoadFromStream(flux, p_min, false, false, "project.trja", lu.version, lu.reel);
  return lu;
}

// Takes its bytes by value, because the cipher works in place and the caller's file must stay
// usable.
Bytes Dechiffre(Bytes p_octets) {
  TMemoryStream flux;
  flux.SetBytes(std::move(p_octets));
  DechiffrerStream(ClesProjet(), flux);
  return flux.Bytes();
}

// Undoes Dechiffre with the same pair of keys, so that altered clear bytes make a file the reader
// can decipher.
Bytes Chiffre(Bytes p_octets) {
  TMemoryStream flux;
  flux.SetBytes(std::move(p_octets));
  ChiffrerStream(ClesProjet(), flux);
  return flux.Bytes();
}

// The inflated body of a compressed file, its header (stamp and real byte) apart.
struct t_Corps {
  // Ten bytes: the eight digits of the stamp, their closing zero and the real type.
  Bytes entete;
  Bytes corps;
};

// Fits only files that have a real byte and a compressed body. Files of mid 2011 have neither, so
// they are examined with Dechiffre alone.
t_Corps Ouvrir(const Bytes& p_fichier) {
  Bytes clair = Dechiffre(p_fichier);
  t_Corps c;
  c.entete.assign(clair.begin(), clair.begin() + 10);
  TMemoryStream z;
  z.SetBytes(Bytes(clair.begin() + 10, clair.end()));
  DecompressStreamInPlace(z);
  c.corps = z.Bytes();
  return c;
}

// Builds the file again in the reverse order of Ouvrir: compress the body, put the plain header in
// front, encipher the whole. Damage made to the inflated body thus gets past the inflater and
// reaches the code that reads the fields.
Bytes Refermer(const t_Corps& c) {
  TMemoryStream z;
  z.SetBytes(Bytes(c.corps));
  CompressStreamInPlace(z);
  Bytes fichier = c.entete;
  fichier.insert(fichier.end(), z.Bytes().begin(), z.Bytes().end());
  return Chiffre(std::move(fichier));
}

// Overwrites four bytes without moving the rest. The copy works at unaligned places; the caller
// must leave room for four bytes after p_position.
void PoserEntier(Bytes& b, size_t p_position, int32_t v) { std::memcpy(&b[p_position], &v, 4); }

Bytes OctetsDe(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The library record as the project writes it.
Bytes OctetsSpecs(const t_ListeSailSpec& p_specs) {
  // Always written with singles, since the project stores this record so whatever the real type of
  // the file. Two libraries count as equal when these bytes are.
  TMemoryStream flux;
  p_specs.SaveToStream(flux, kVersionSailSpecProjet, 0, "", true, rtSingle);
  return flux.Bytes();
}

// The library block ends the body: its Int64 byte count, then the record.
Bytes BlocSpecs(const Bytes& p_corps, size_t p_tailleRecord) {
  // Counts back from the end: the record and the eight bytes of its count. p_tailleRecord must be
  // the exact record size, or the block starts at the wrong byte.
  return Bytes(p_corps.end() - long(p_tailleRecord + 8), p_corps.end());
}


// A boat of two small flat sails, each on a chord geometry of the rig.
std::unique_ptr<t_tri_Cordes> CordesTest(const std::string& p_nom) {
  // The same name goes to the chord block and to the element around it, so either can be
  // recognised after loading.
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->f_Gu = 10;
  bloc->f_Ch = 9.5f;
  bloc->f_Bo = 3.5f;
  bloc->nom = p_nom;
  auto g = std::make_unique<t_tri_Cordes>(std::move(bloc));
  g->f_identificateur = p_nom;
  return g;
}

// Builds the rig first, then the sails. Names carry the prefix, as in ASAIL0 or BSAIL1, so that
// two boats in one project can be told apart.
std::unique_ptr<t_bateau> BateauDeuxVoiles(const std::string& p_prefixe) {
  testboat::EnregistrerGenresBateau();
  auto bateau = std::make_unique<t_bateau>();
  t_elt3d_complexe& rig = *bateau->Rig();
  for (int32_t i = 0; i < 2; ++i) rig.ajouter_element(CordesTest(p_prefixe + "GEO" + std::to_string(i)));
  rig.reassigne_scene(&rig);
  // Collects the geometries found in the rig, so it must come after they have been added and
  // before sails refer to them by index.
  bateau->RetrouverTrianguFromRig();
  for (int32_t i = 0; i < 2; ++i) {
    auto voile = testboat::VoileTest(p_prefixe + "SAIL" + std::to_string(i));
    voile->f_filename = p_prefixe + "sail" + std::to_string(i) + ".trm";
    auto native = CordesTest(p_prefixe + "NAT" + std::to_string(i));
    // Fits the native chords to the sail's own triangle. This has to precede the next line, where
    // the sail is moved away and can no longer be asked for its skeleton.
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), i, "", 0, 0, 1));
  }
  return bateau;
}

// ---- A project with every field set

class Projet : public ::testing::Test {
protected:
  // Runs once for each suite built on this fixture, before its first test. Without it the three
  // test classes would be unknown to the reader and come back as opaque sheets.
  static void SetUpTestSuite() { EnregistrerPrisesTest(); }

  // Sets values that differ from those of an empty project wherever a test relies on it, so a
  // field lost in the file shows up. Tests also use it to fill a project whose old content must
  // disappear.
  void Remplir(t_TrimoraViewerProject& p) {
    p.f_texteReserve1 = "reserved one";
    p.f_flagReserve1 = 7;
    p.f_auteur = "Ann Designer";
    p.f_texteReserve2 = "reserved two";
    p.f_commentaire = "Évaluation: 3 sails";
    p.f_entierReserve1 = 1;
    p.f_flagReserve2 = 3;
    p.f_entierReserve2 = 42;
    p.f_protegeParMotDePasse = true;
    p.f_motDePasse = "s3cret";
    p.f_afficherLogo = true;
    p.f_logo = Degrade(32, 24, 10);
    p.f_afficherImageFond = true;
    p.f_imageFond = Degrade(64, 40, 60);
    p.f_couleurFond = 0x112233;
    p.f_fondSansDegrade = true;
    p.f_couleurFondSansDegrade = 0x445566;
    p.f_afficherReglesMesure = true;
    p.f_afficherOutilsMesure = false;
    p.f_afficherRapport = true;
    p.f_autoriserEditionGreement = true;
    p.f_ombresActives = true;
    p.f_ObsLatitude = "46.15";
    p.f_ObsLongitude = "-1.15";
    p.f_ObsDateTime = "2025-06-21 12:00:00";
    p.f_ObsUTCOffset = "+02:00";
    p.f_longueursLattesCalibrees.Add("B1=1.25");
    p.f_longueursLattesCalibrees.Add("B2=2.5");
    p.f_nomsReglesMesure.Add("rules/orc.xml");
    p.f_textesReglesMesure.push_back(std::make_unique<TStringList>());
    p.f_textesReglesMesure.back()->Add("<rules/>");
    // Deliberately not the value that comes back: the round trip expects 80 after loading.
    p.f_qualiteJPEG = 95;
    p.f_selectionMateriauxActive = true;
    p.f_memeMateriauPanneauxPatchs = false;
    for (const char* m : {"DCX", "Film"}) {
      p.f_listesMateriaux.push_back(std::make_unique<TStringList>());
      p.f_listesMateriaux.back()->Add(m);
      p.f_listesMateriaux.back()->Add(std::string(m) + " light");
    }
    p.f_emailConcepteur = "ann@example.org";
    // Odd values give each option its own non-zero byte. With 100 as the last index, they run from
    // 1 to 201 and still fit in a byte.
    for (int i = 0; i < kNbOptionsProjet; ++i) p.SetOption(i, uint8_t(i * 2 + 1));
    p.f_appliquerConfigVisu = false;
    p.f_pointDeVue.modeProjection = MPOrtho;
    p.f_pointDeVue.posOeil = {1.5f, 2.25f, -3.125f};
    p.f_pointDeVue.posVisee = {0.1f, 0.2f, 0.3f};
    p.f_pointDeVue.posHaut = {0, 1, 0};
    p.f_pointDeVue.largeurChampOrtho = 12.5f;
    p.f_pointDeVue.anglePerspectiveY = 0.7853982f;
    p.f_pointDeVueEnregistre = true;
    p.f_appliquerPointDeVue = false;
    // Three sheets are added with the sail indices -1, 0 and 1, where -1 means bound to no sail.
    // The project has no boat here, so these indices are plain data to be stored.
    p.AjouterPriseCotes(Prise(kClasseBoatGenOD, "boat", 11, 12, 13), -1);
    p.AjouterPriseCotes(Prise(kClasseGvKwoOD, "main", 1.5f, 2.5f, 3.5f), 0);
    p.AjouterPriseCotes(Prise(kClasseGeKwoOD, "jib", 4, 5, 6), 1);
    // A second list of integers, stored apart from the sail indices. A negative entry checks that
    // the sign survives.
    p.f_indicesLibres->ajouter(9);
    p.f_indicesLibres->ajouter(-4);
    testsupport::FillSailSpecLibrary(*p.f_sailSpecs);
    p.f_sailChart = std::make_unique<t_SailChart>();
    for (int z = 0; z < 2; ++z) {
      auto zone = std::make_unique<t_ZoneSailChart>();
      zone->f_nomZone = z ? "J1" : "Code 0";
      zone->PtsControleContour().ajouter({30.5f + float(z), 4});
      zone->PtsControleContour().ajouter({90, 12.25f});
      zone->TypePtsControleContour().ajouter(1);
      zone->TypePtsControleContour().ajouter(0);
      // The two zones differ in name and in one coordinate, so a swap between them would be
      // noticed.
      zone->f_OffsetText = {2, 3};
      p.f_sailChart->ajouter(std::move(zone));
    }
    p.f_sailChart->f_selectedZone = 1;
    p.f_afficherImage = true;
    p.f_image = Degrade(48, 48, 30);
    p.f_afficherHTML = true;
    p.f_texteHTML.Add("<p>Hello</p>");
    p.f_nomsRessources.Add("mast.dxf");
    p.f_fluxRessources.push_back(std::make_unique<TMemoryStream>());
    // Ten bytes with a CR LF inside, to be kept as raw bytes and not treated as text lines.
    p.f_fluxRessources.back()->WriteBuffer("0\r\nSECTION", 10);
    p.f_nomsRessources.Add("empty.bin");
    // An empty resource follows a filled one, which checks that a length of zero is stored and
    // read as such.
    p.f_fluxRessources.push_back(std::make_unique<TMemoryStream>());
  }

  // Kept for the whole test, because saving and loading the pictures of Remplir both need a
  // working picture service.
  testsupport::QtPictureDecoder images_;
};


// ---- Round trip

class ProjetRoundTrip : public Projet, public ::testing::WithParamInterface<t_ReelTypeEnum> {};

// Loads into a fresh project what another one saved, then compares field by field. Lists are
// checked by content and order; the library and the resources are checked by their bytes.
TEST_P(ProjetRoundTrip, EveryFieldComesBack) {
  const t_ReelTypeEnum reel = GetParam();
  t_TrimoraViewerProject source;
  Remplir(source);
  const Bytes fichier = Ecrire(source, "25112025", reel);

  t_TrimoraViewerProject p;
  const t_Lu lu = Lire(p, fichier);
  EXPECT_EQ(lu.resultat, 0);
  EXPECT_EQ(lu.version, t_chaine8("25112025"));
  EXPECT_EQ(lu.reel, reel);

  EXPECT_EQ(p.f_texteReserve1, "reserved one");
  EXPECT_EQ(p.f_flagReserve1, 7);
  EXPECT_EQ(p.f_auteur, "Ann Designer");
  EXPECT_EQ(p.f_texteReserve2, "reserved two");
  EXPECT_EQ(p.f_commentaire, "Évaluation: 3 sails");
  EXPECT_EQ(p.f_entierReserve1, 1);
  EXPECT_EQ(p.f_flagReserve2, 3);
  EXPECT_EQ(p.f_entierReserve2, 42);
  EXPECT_TRUE(p.f_protegeParMotDePasse);
  EXPECT_EQ(p.f_motDePasse, "s3cret");
  EXPECT_TRUE(p.f_afficherLogo);
  EXPECT_TRUE(p.f_afficherImageFond);
  EXPECT_TRUE(p.f_afficherImage);
  // JPEG loss on a smooth gradient: mean absolute difference below 3 per channel.
  EXPECT_LT(EcartMoyen(p.f_logo, source.f_logo), 3.0);
  EXPECT_LT(EcartMoyen(p.f_imageFond, source.f_imageFond), 3.0);
  EXPECT_LT(EcartMoyen(p.f_image, source.f_image), 3.0);
  EXPECT_EQ(p.f_couleurFond, 0x112233);
  EXPECT_TRUE(p.f_fondSansDegrade);
  EXPECT_EQ(p.f_couleurFondSansDegrade, 0x445566);
  EXPECT_TRUE(p.f_afficherReglesMesure);
  EXPECT_FALSE(p.f_afficherOutilsMesure);
  EXPECT_TRUE(p.f_afficherRapport);
  EXPECT_TRUE(p.f_autoriserEditionGreement);
  EXPECT_TRUE(p.f_ombresActives);
  EXPECT_EQ(p.f_ObsLatitude, "46.15");
  EXPECT_EQ(p.f_ObsLongitude, "-1.15");
  EXPECT_EQ(p.f_ObsDateTime, "2025-06-21 12:00:00");
  EXPECT_EQ(p.f_ObsUTCOffset, "+02:00");
  EXPECT_EQ(p.f_longueursLattesCalibrees.Lines(), (std::vector<std::string>{"B1=1.25", "B2=2.5"}));
  EXPECT_EQ(p.f_nomsReglesMesure.Lines(), (std::vector<std::string>{"rules/orc.xml"}));
  ASSERT_EQ(p.f_textesReglesMesure.size(), 1u);
  EXPECT_EQ(p.f_textesReglesMesure[0]->Lines(), (std::vector<std::string>{"<rules/>"}));
  // The source had 95. The quality is not restored from the source, unlike the fields around it.
  EXPECT_EQ(p.f_qualiteJPEG, 80);
  EXPECT_TRUE(p.f_selectionMateriauxActive);
  EXPECT_FALSE(p.f_memeMateriauPanneauxPatchs);
  ASSERT_EQ(p.f_listesMateriaux.size(), 2u);
  EXPECT_EQ(p.f_listesMateriaux[1]->Lines(), (std::vector<std::string>{"Film", "Film light"}));
  EXPECT_EQ(p.f_emailConcepteur, "ann@example.org");
  for (int i = 0; i < kNbOptionsProjet; ++i) EXPECT_EQ(p.GetOption(i), uint8_t(i * 2 + 1)) << i;
  EXPECT_FALSE(p.f_appliquerConfigVisu);
  EXPECT_EQ(p.f_pointDeVue, source.f_pointDeVue);  // singles: exact at every width
  EXPECT_TRUE(p.f_pointDeVueEnregistre);
  EXPECT_FALSE(p.f_appliquerPointDeVue);

  ASSERT_EQ(p.f_listePriseCotes->Count(), 3);
  // The sail indices run parallel to the sheets: entry i belongs to sheet i.
  EXPECT_EQ(p.f_indicesVoiles->Items(), (std::vector<int32_t>{-1, 0, 1}));
  EXPECT_EQ(p.f_indicesLibres->Items(), (std::vector<int32_t>{9, -4}));
  const char* classes[] = {kClasseBoatGenOD, kClasseGvKwoOD, kClasseGeKwoOD};
  const char* noms[] = {"boat", "main", "jib"};
  for (int32_t i = 0; i < 3; ++i) {
    t_PriseTestOD* prise = PriseDe(p, i);
    ASSERT_NE(prise, nullptr);
    EXPECT_EQ(prise->ClassName(), classes[i]);
    EXPECT_EQ(prise->f_identificateur, noms[i]);
    EXPECT_EQ(prise->f_nbInitSpecs, 1);
    // The sheets must hold the library of the project just loaded, not that of the source.
    EXPECT_EQ(prise->f_specs, p.f_sailSpecs.get());
  }
  // A file after "07112013": the boat sheet keeps its own values.
  EXPECT_EQ(PriseDe(p, 0)->f_valeurs[0], 11);
  // The references are rebuilt after loading and point at the sheets of this project: the boat
  // sheet at index 0 finds the mainsail at 1 and the jib at 2.
  EXPECT_EQ(PriseDe(p, 0)->f_refGv, PriseDe(p, 1));
  EXPECT_EQ(PriseDe(p, 0)->f_refGe, PriseDe(p, 2));
  EXPECT_EQ(OctetsSpecs(*p.f_sailSpecs), OctetsSpecs(*source.f_sailSpecs));

  ASSERT_NE(p.f_sailChart, nullptr);
  ASSERT_EQ(p.f_sailChart->Count(), 2);
  EXPECT_EQ(p.f_sailChart->get_element(1)->f_nomZone, "J1");
  EXPECT_EQ(p.f_sailChart->get_element(0)->PtsControleContour().Items(),
            source.f_sailChart->get_element(0)->PtsControleContour().Items());
  EXPECT_EQ(p.f_sailChart->get_element(0)->TypePtsControleContour().Items(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(p.f_sailChart->f_selectedZone, 1);

  EXPECT_TRUE(p.f_afficherHTML);
  EXPECT_EQ(p.f_texteHTML.Lines(), (std::vector<std::string>{"<p>Hello</p>"}));
  EXPECT_EQ(p.f_nomsRessources.Lines(), (std::vector<std::string>{"mast.dxf", "empty.bin"}));
  ASSERT_EQ(p.f_fluxRessources.size(), 2u);
  EXPECT_EQ(p.f_fluxRessources[0]->Bytes(), OctetsDe("0\r\nSECTION"));
  // Loaded resources stand at their start, so a user can read them without rewinding.
  EXPECT_EQ(p.f_fluxRessources[0]->Position(), 0);
  EXPECT_EQ(p.f_fluxRessources[1]->Size(), 0);
  EXPECT_EQ(p.f_fluxRessources[1]->Position(), 0);
  EXPECT_EQ(p.f_bateaux->Count(), 0);

}

// The real type changes the width of the reals in the file, so a field read at the wrong width
// would shift the ones after it.
INSTANTIATE_TEST_SUITE_P(RealWidths, ProjetRoundTrip, ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST_F(Projet, SavedBytesDecipherToStampRealByteAndZlibBody) {
  t_TrimoraViewerProject p;
  Remplir(p);
  const Bytes fichier = Ecrire(p, "25112025", rtDouble);
  const Bytes clair = Dechiffre(fichier);
  ASSERT_GT(clair.size(), 12u);
  // The explicit length 9 takes in the literal's closing zero, which belongs to the stamp.
  EXPECT_EQ(Bytes(clair.begin(), clair.begin() + 9), OctetsDe(std::string("25112025", 9)));
  EXPECT_EQ(clair[9], rtDouble);
  // With a one-byte real type at offset 9, the zlib stream starts at offset 10 with its usual two
  // bytes.
  EXPECT_EQ(clair[10], 0x78);
  EXPECT_EQ(clair[11], 0x9C);
  EXPECT_NE(fichier[0], clair[0]);  // enciphered whole
}

// ---- Gates

TEST_F(Projet, FileNewerThanTheProgramIsNotRead) {
  // Stamps read day, month, year. The first file is dated one day after the program's own stamp,
  // 25112025, so it is refused with -1 while its version is still reported.
  t_TrimoraViewerProject source;
  Remplir(source);
  t_TrimoraViewerProject p;
  const t_Lu futur = Lire(p, Ecrire(source, "26112025"));
  EXPECT_EQ(futur.resultat, -1);
  EXPECT_EQ(futur.version, t_chaine8("26112025"));
  EXPECT_EQ(p.f_auteur, "");
  EXPECT_EQ(p.f_listePriseCotes->Count(), 0);

  // The same project object then loads a file at the program's own stamp, which shows that
  // equality is accepted and that the refusal left nothing behind.
  const t_Lu actuel = Lire(p, Ecrire(source, "25112025"));
  EXPECT_EQ(actuel.resultat, 0);
  EXPECT_EQ(p.f_auteur, "Ann Designer");
}

// The minimum itself is excluded. A file whose stamp equals it gives result 0 and an empty
// project, and the earlier content is cleared as well.
TEST_F(Projet, StampNotAfterTheMinimumGivesAnEmptyProject) {
  t_TrimoraViewerProject source;
  Remplir(source);
  const Bytes fichier = Ecrire(source, "15062010");
  t_TrimoraViewerProject p;
  Remplir(p);  // what was there goes
  const t_Lu lu = Lire(p, fichier, "15062010");
  EXPECT_EQ(lu.resultat, 0);
  EXPECT_EQ(lu.version, t_chaine8("15062010"));
  EXPECT_EQ(lu.reel, rtSingle);
  EXPECT_EQ(p.f_auteur, "");
  EXPECT_EQ(p.f_listePriseCotes->Count(), 0);
  EXPECT_EQ(p.f_sailChart, nullptr);
  EXPECT_EQ(p.f_nomsRessources.Count(), 0);
  // The same file past a lower minimum is read.
  EXPECT_EQ(Lire(p, fichier, "14062010").resultat, 0);
  EXPECT_EQ(p.f_auteur, "Ann Designer");
}

TEST_F(Projet, OptionTwentyNineTakesOptionSeventeenInFilesOf2010To2012) {
  struct Cas {
    const char* version;
    uint8_t option29;
  };
  // Each option holds its own index, so the result tells where it came from. 03042012 is the last
  // day on which option 29 takes the value of option 17; one day later it keeps its own 29.
  for (const Cas& c : {Cas{"04012010", 17}, Cas{"03042012", 17}, Cas{"04042012", 29}, Cas{"25112025", 29}}) {
    t_TrimoraViewerProject source;
    source.SetOption(17, 17);
    source.SetOption(29, 29);
    t_TrimoraViewerProject p;
    ASSERT_EQ(Lire(p, Ecrire(source, c.version)).resultat, 0) << c.version;
    EXPECT_EQ(p.GetOption(17), 17) << c.version;
    EXPECT_EQ(p.GetOption(29), c.option29) << c.version;
  }
}

TEST_F(Projet, FileOfMid2011HasNoRealByteNoCompressionNoSheets) {
  t_TrimoraViewerProject source;
  Remplir(source);
  // Doubles are asked for on purpose: a file of this date has no place for the real type, and
  // loading must report singles.
  const Bytes fichier = Ecrire(source, "15062011", rtDouble);
  const Bytes clair = Dechiffre(fichier);
  // After the stamp the body begins: the reserved flag, then the author's short string.
  EXPECT_EQ(clair[9], 7);
  // The text is a length byte followed by its characters, so the twelve letters occupy offsets 11
  // to 22.
  EXPECT_EQ(clair[10], 12);  // length of "Ann Designer"
  EXPECT_EQ(std::string(clair.begin() + 11, clair.begin() + 23), "Ann Designer");

  t_TrimoraViewerProject p;
  const t_Lu lu = Lire(p, fichier);
  EXPECT_EQ(lu.resultat, 0);
  EXPECT_EQ(lu.reel, rtSingle);
  EXPECT_EQ(p.f_auteur, "Ann Designer");
  // The source had false. A file of this date does not carry the field, so the default, true,
  // remains after loading.
  EXPECT_TRUE(p.f_afficherOutilsMesure);
  EXPECT_EQ(p.f_listePriseCotes->Count(), 0);
  EXPECT_EQ(p.f_indicesVoiles->Count(), 0);
  EXPECT_EQ(p.f_sailSpecs->Count(), 0);
  EXPECT_EQ(p.f_listesMateriaux.size(), 2u);  // after "01052011"
  EXPECT_EQ(p.f_pointDeVue.posOeil, source.f_pointDeVue.posOeil);  // written and read as singles
}

TEST_F(Projet, ChartFlagStartsAfterOctober2017) {
  t_TrimoraViewerProject source;
  Remplir(source);
  t_TrimoraViewerProject p;
  // The last stamp without a chart flag. If writer and reader disagreed by a day, the flag byte
  // would shift everything after it, hence the check on the sheet count.
  ASSERT_EQ(Lire(p, Ecrire(source, "15102017")).resultat, 0);
  EXPECT_EQ(p.f_sailChart, nullptr);
  EXPECT_EQ(p.f_listePriseCotes->Count(), 3);  // the blocks after it stay aligned
  ASSERT_EQ(Lire(p, Ecrire(source, "16102017")).resultat, 0);
  ASSERT_NE(p.f_sailChart, nullptr);
  EXPECT_EQ(p.f_sailChart->Count(), 2);
  EXPECT_EQ(p.f_listePriseCotes->Count(), 3);
}

TEST_F(Projet, NoChartAndEmptyLogoAndUnreadablePictures) {
  t_TrimoraViewerProject source;
  Remplir(source);
  source.f_sailChart.reset();
  // The source flag stays set while its picture is empty. Loading finds no picture bytes and
  // clears the flag, without touching the background picture next to it.
  source.f_logo = t_Bitmap32{};  // nothing to encode: a byte count of 0
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, Ecrire(source, "25112025")).resultat, 0);
  EXPECT_EQ(p.f_sailChart, nullptr);
  EXPECT_FALSE(p.f_afficherLogo);
  EXPECT_TRUE(p.f_afficherImageFond);

  // Bytes that do not decode: each flag cleared, the fields after each picture intact.
  Bytes fichier;
  {
    // Declared before the scope object, so it is destroyed after the former decoder has been put
    // back.
    t_ImagesIllisibles illisibles;
    t_ServiceImages service(&illisibles);
    t_TrimoraViewerProject complet;
    Remplir(complet);
    fichier = Ecrire(complet, "25112025");
    // Loaded while the failing service is still installed, since the decoding has to fail too.
    ASSERT_EQ(Lire(p, fichier).resultat, 0);
  }
  EXPECT_FALSE(p.f_afficherLogo);
  EXPECT_FALSE(p.f_afficherImageFond);
  EXPECT_FALSE(p.f_afficherImage);
  // The project was loaded once before, so an old picture must not remain beside a cleared flag.
  EXPECT_EQ(p.f_logo.Width, 0);
  EXPECT_EQ(p.f_couleurFond, 0x112233);
  EXPECT_TRUE(p.f_afficherHTML);
  EXPECT_EQ(p.f_texteHTML.Lines(), (std::vector<std::string>{"<p>Hello</p>"}));
  EXPECT_EQ(p.f_listePriseCotes->Count(), 3);
}

TEST_F(Projet, OldFilesKeepBmpPictures) {
  // Before "09072009" the logo and background are BMP file images.
  t_TrimoraViewerProject source;
  Remplir(source);
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, Ecrire(source, "01012009")).resultat, 0);
  EXPECT_TRUE(p.f_afficherLogo);
  // BMP loses nothing, so the pictures are compared exactly and not within a tolerance as for
  // JPEG.
  EXPECT_EQ(p.f_logo, source.f_logo);
  EXPECT_EQ(p.f_imageFond, source.f_imageFond);
  EXPECT_TRUE(p.f_afficherReglesMesure);
  EXPECT_EQ(p.f_nomsReglesMesure.Count(), 1);
}

TEST_F(Projet, FilesUpToNovember2013CopyTheMainsailValuesIntoTheBoatSheet) {
  // The two stamps lie on either side of the limit. At 07112013 the boat's 11, 12, 13 are replaced
  // by the mainsail's 1.5, 2.5, 3.5; one day later the boat keeps its own values.
  for (const char* version : {"07112013", "08112013"}) {
    t_TrimoraViewerProject source;
    Remplir(source);
    t_TrimoraViewerProject p;
    ASSERT_EQ(Lire(p, Ecrire(source, version)).resultat, 0);
    t_PriseTestOD* bateau = PriseDe(p, 0);
    const bool copie = std::string(version) == "07112013";
    EXPECT_EQ(bateau->f_valeurs[0], copie ? 1.5f : 11.0f) << version;
    EXPECT_EQ(bateau->f_valeurs[1], copie ? 2.5f : 12.0f) << version;
    EXPECT_EQ(bateau->f_valeurs[2], copie ? 3.5f : 13.0f) << version;
    // The references are set for both stamps; only the copy of the values depends on the date.
    EXPECT_EQ(bateau->f_refGv, PriseDe(p, 1));
  }
}

TEST_F(Projet, UnknownSheetClassIsKeptAndWrittenBackUnchanged) {
  t_TrimoraViewerProject source;
  Remplir(source);
  // JPEG pictures would not come back byte for byte.
  source.f_afficherLogo = source.f_afficherImageFond = source.f_afficherImage = false;
  // Stands for a sheet whose class has no registered factory. It keeps the class name and the raw
  // bytes, so the project can write back what it does not understand.
  auto futur = std::make_unique<t_PriseCotesODOpaque>("t_FutureSheetOD");
  TMemoryStream texte;
  // The content begins with its Int64 byte count, here 5 for the five characters that follow.
  WriteInt64ToStream(texte, 5);
  texte.WriteBuffer("<x/>\r", 5);
  texte.SetPosition(0);
  futur->LoadFromStream(texte);
  source.AjouterPriseCotes(std::move(futur), 1);

  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, Ecrire(source, "25112025")).resultat, 0);
  ASSERT_EQ(p.f_listePriseCotes->Count(), 4);
  // The opaque sheet was added last, so it sits at index 3 after the three sheets of Remplir.
  auto* opaque = dynamic_cast<t_PriseCotesODOpaque*>(p.f_listePriseCotes->get_PriseCotesOD(3));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->ClassName(), "t_FutureSheetOD");
  EXPECT_EQ(opaque->Octets(), OctetsDe("<x/>\r"));
  EXPECT_EQ(p.GetIndiceVoileDePriseCotes(3), 1);
  // The search for the mainsail sheet must pass over the opaque one, although that is bound to
  // sail 1.
  EXPECT_EQ(p.GetPriseCotesGv(), PriseDe(p, 1));
  // Compares the inflated bodies, so a difference would come from the content and not from the
  // compression or the cipher.
  EXPECT_EQ(Ouvrir(Ecrire(p, "25112025")).corps, Ouvrir(Ecrire(source, "25112025")).corps);
}

TEST_F(Projet, TwoBoatsComeBackWithTheirSails) {
  // Collects dialog texts; loading the boats must show none.
  testsupport::ScriptedDialogs dialogues;
  t_TrimoraViewerProject source;
  Remplir(source);
  source.f_bateaux->ajouter(BateauDeuxVoiles("A"));
  source.f_bateaux->ajouter(BateauDeuxVoiles("B"));
  t_TrimoraViewerProject p;
  const t_Lu lu = Lire(p, Ecrire(source, "25112025", rtDouble));
  EXPECT_EQ(lu.resultat, 0);
  ASSERT_EQ(p.f_bateaux->Count(), 2);
  for (int32_t b = 0; b < 2; ++b) {
    const t_liste_voiles& voiles = p.f_bateaux->get_bateau(b)->liste_voiles();
    ASSERT_EQ(voiles.Count(), 2) << b;
    for (int32_t i = 0; i < 2; ++i) {
      ASSERT_NE(voiles.get_voileSk(i), nullptr);
      // Names are made of prefix, SAIL and index, so a sail that landed in the wrong boat or order
      // would be caught.
      EXPECT_EQ(voiles.get_voileSk(i)->f_identificateur, std::string(b ? "B" : "A") + "SAIL" + std::to_string(i));
    }
  }
  // The blocks after the boats stay aligned.
  EXPECT_EQ(p.f_listePriseCotes->Count(), 3);
  EXPECT_EQ(OctetsSpecs(*p.f_sailSpecs), OctetsSpecs(*source.f_sailSpecs));
  EXPECT_TRUE(dialogues.texts().empty());
}

// Finds the library block from the end of the body, checks its count, then loads, saves and
// compares the block again. The second save uses the same stamp and real type as the first.
TEST_F(Projet, TheLibraryBlockIsWrittenBackByteForByte) {
  // Pictures go as JPEG here: the ones read are written back as stored, not encoded anew.
  t_TrimoraViewerProject source;
  Remplir(source);
  const Bytes premier = Ecrire(source, "25112025", rtDouble);
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, premier).resultat, 0);
  ASSERT_EQ(p.f_sailSpecs->Count(), 2);
  const t_SailSpec* main = p.f_sailSpecs->FindSailSpec("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->f_ListeParams.GetParam(0)->f_Category, main->f_ListeCategories.GetCategory(0));
  EXPECT_EQ(main->f_ListeParams.GetParam(0)->f_Picture.Width, 4);
  // Measured on the source. The same size serves for both files, so the last comparison also fails
  // if the record changes length.
  const size_t taille = OctetsSpecs(*source.f_sailSpecs).size();
  const Bytes bloc = BlocSpecs(Ouvrir(premier).corps, taille);
  int64_t compte = 0;
  std::memcpy(&compte, bloc.data(), 8);
  EXPECT_EQ(compte, int64_t(taille));
  EXPECT_EQ(BlocSpecs(Ouvrir(Ecrire(p, "25112025", rtDouble)).corps, taille), bloc);
}

// Gathers only warnings that mention the sail specification library, so unrelated log lines cannot
// upset the count in the test.
class t_JournalSpecs : public IAppender {
public:
  // Asks for the lowest level so that the logger holds nothing back; the choice is made in append.
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL && p_log.find("sail specification library") != std::string::npos)
      lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

// Damage confined to the library block must not cost the rest of the project. The unreadable bytes
// are kept, a warning is logged, and saving puts the same bytes back until a new library takes
// their place.
TEST_F(Projet, ADamagedLibraryIsKeptAsStoredWhileEverythingElseIsRead) {
  auto journal = std::make_shared<t_JournalSpecs>();
  GetSingletonLogger()->AddAppender(journal);
  t_TrimoraViewerProject source;
  Remplir(source);
  t_Corps c = Ouvrir(Ecrire(source, "25112025"));
  // The record cut short by 100 bytes, its count telling so: the block ends in time, the
  // library record does not.
  const size_t taille = OctetsSpecs(*source.f_sailSpecs).size() - 100;
  c.corps.resize(c.corps.size() - 100);
  const int64_t compte = int64_t(taille);
  // After the cut the record fills the last taille bytes and its count the eight before them. A
  // record of 1000 bytes, for instance, becomes 900, with its count at 908 bytes from the end.
  std::memcpy(&c.corps[c.corps.size() - taille - 8], &compte, 8);
  t_TrimoraViewerProject p;
  ASSERT_EQ(Lire(p, Refermer(c)).resultat, 0);
  EXPECT_EQ(p.f_sailSpecs->Count(), 0);
  EXPECT_EQ(p.f_sailSpecs->f_LibraryName, "");
  EXPECT_EQ(p.f_auteur, "Ann Designer");
  ASSERT_EQ(p.f_listePriseCotes->Count(), 3);
  // The sheets still get their library, empty as it is, exactly once each.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(PriseDe(p, i)->f_nbInitSpecs, 1);
  // Holds the record alone, without the eight bytes of its count.
  EXPECT_EQ(p.f_sailSpecsIllisibles.size(), taille);
  ASSERT_EQ(journal->lignes.size(), 1u);
  EXPECT_EQ(journal->lignes[0], "The sail specification library of the project could not be read (" +
                                    std::to_string(taille) + " bytes); it is kept as stored.");
  // Saved again, the damaged record goes back as it came.
  EXPECT_EQ(BlocSpecs(Ouvrir(Ecrire(p, "25112025")).corps, taille), BlocSpecs(c.corps, taille));
  // A library put in its place is written instead.
  testsupport::FillSailSpecLibrary(*p.f_sailSpecs, 1);
  TMemoryStream record;
  // Uses the project's own f_entierReserve1, which Remplir set to 1. OctetsSpecs passes 0 instead,
  // so it could not serve for this exact comparison.
  p.f_sailSpecs->SaveToStream(record, kVersionSailSpecProjet, p.f_entierReserve1, "", true, rtSingle);
  const Bytes neuf = record.Bytes();
  const Bytes corps = Ouvrir(Ecrire(p, "25112025")).corps;
  // Once the library holds something, it is written and the kept damaged bytes are not.
  EXPECT_EQ(Bytes(corps.end() - long(neuf.size()), corps.end()), neuf);
}

// ---- Damaged files

TEST_F(Projet, TruncatedBodyEndsWithTheReadErrorAndKeepsWhatWasRead) {
  t_TrimoraViewerProject source;
  Remplir(source);
  t_Corps c = Ouvrir(Ecrire(source, "25112025"));
  // Here the count is left as it was, so the block announces ten bytes more than the stream has.
  // Unlike a block that is damaged inside, this raises a read error.
  c.corps.resize(c.corps.size() - 10);  // inside the SailSpec block
  t_TrimoraViewerProject p;
  EXPECT_THROW(Lire(p, Refermer(c)), EReadError);
  // The error does not clear the project: fields and sheets read before the library remain.
  EXPECT_EQ(p.f_auteur, "Ann Designer");
  EXPECT_EQ(p.f_listePriseCotes->Count(), 3);

  c.corps.resize(1000);  // inside the header texts
  EXPECT_THROW(Lire(p, Refermer(c)), EReadError);
  // Resources open the body, so they are already in place when reading stops at byte 1000.
  EXPECT_EQ(p.f_nomsRessources.Count(), 2);
}

// Overwrites one count at a time with a huge or a negative value. Each must be refused as a read
// error before anything is allocated or indexed with it.
TEST_F(Projet, CountsBeyondTheBytesLeftAreRefused) {
  // A project without pictures, sheets, chart or HTML: the counts sit at fixed places.
  t_TrimoraViewerProject source;
  const t_Corps c = Ouvrir(Ecrire(source, "25112025"));
  const size_t fin = c.corps.size();
  // The library block closes the body, so the counts near the end are found by stepping back over
  // it.
  const size_t specs = 8 + 1356;  // Int64 count and the empty library record
  struct Cas {
    const char* quoi;
    size_t position;
  };
  // The first three places are offsets from the start; the material lists, for example, come to
  // 1040. The last three are Int32 counts that follow one another just before the library block,
  // at 12, 8 and 4 bytes.
  const Cas cas[] = {{"resources", 0},
                     {"material lists", 4 + 256 + 1 + 3 * 256 + 4 + 1 + 4 + 2},
                     {"rules texts", 1572},
                     {"sheets", fin - specs - 12},
                     {"free indices", fin - specs - 8},
                     {"sail indices", fin - specs - 4}};
  for (const Cas& k : cas) {
    for (int32_t valeur : {100000000, -2}) {
      // Every try starts from an intact copy, so one bad count cannot cover for another.
      t_Corps abime = c;
      int32_t avant = 0;
      std::memcpy(&avant, &abime.corps[k.position], 4);
      // Guards the offsets themselves: if the layout changes, this stops the test before a wrong
      // field is overwritten.
      ASSERT_EQ(avant, 0) << k.quoi;  // the place really holds an empty count
      PoserEntier(abime.corps, k.position, valeur);
      t_TrimoraViewerProject p;
      EXPECT_THROW(Lire(p, Refermer(abime)), EReadError) << k.quoi << " " << valeur;
    }
  }
  // The untouched body reads.
  t_TrimoraViewerProject p;
  EXPECT_EQ(Lire(p, Refermer(c)).resultat, 0);
}

TEST_F(Projet, StampThatIsNotADateIsAConversionError) {
  t_TrimoraViewerProject source;
  Bytes clair = Dechiffre(Ecrire(source, "25112025"));
  // Turns the stamp into "251x2025". The error is a conversion error and not a read error, because
  // the bytes are there but form no date.
  clair[3] = 'x';
  t_TrimoraViewerProject p;
  EXPECT_THROW(Lire(p, Chiffre(clair)), EConvertError);
}

TEST_F(Projet, RandomBytesReadOrRaiseTheReadersOwnErrors) {
  // A damaged file either reads (0, or -1 for a stamp after the program's) or raises one of
  // the errors the reader names: a stream read error, a stamp that is no date, or the
  // inflater's error. Anything else (an index out of range, a failed allocation) is a fault.
  std::mt19937 alea(20251125);
  // The generator above has a fixed seed, so each run makes the same inputs and a failing try can
  // be repeated by its number.
  t_TrimoraViewerProject source;
  Remplir(source);
  const t_Corps c = Ouvrir(Ecrire(source, "25112025"));
  int32_t lus = 0, refuses = 0;
  // Counts each try as read or refused. The exact errors are caught before std::exception, which
  // would otherwise take them all and report a proper refusal as a fault.
  auto essayer = [&](const Bytes& p_octets, int p_essai) {
    t_TrimoraViewerProject p;
    try {
      const int32_t resultat = Lire(p, p_octets).resultat;
      EXPECT_TRUE(resultat == 0 || resultat == -1) << "try " << p_essai << ": " << resultat;
      ++lus;
    } catch (const EReadError&) {
      ++refuses;
    } catch (const EConvertError&) {
      ++refuses;
    } catch (const EZLibError&) {
      ++refuses;
    } catch (const std::exception& e) {
      // Neither counter moves here, so the final sum would also fall short of 300.
      ADD_FAILURE() << "try " << p_essai << ": " << typeid(e).name() << ": " << e.what();
    }
  };
  for (int essai = 0; essai < 300; ++essai) {
    if (essai % 3 == 0) {
      // Tries 0, 3, 6 up to 297 are pure noise of 0 to 3999 bytes, including the case of an empty
      // file.
      Bytes hasard(size_t(alea() % 4000));
      for (auto& o : hasard) o = uint8_t(alea());
      essayer(hasard, essai);
      continue;
    }
    // A valid header and a damaged body: a few bytes changed or the body cut.
    t_Corps abime = c;
    // The damage goes into the inflated body, and Refermer compresses it again, so these tries
    // test the field readers and not the inflater.
    for (int k = 0; k < 4; ++k) abime.corps[alea() % abime.corps.size()] = uint8_t(alea());
    // One try in three is also cut at a random place, possibly down to nothing.
    if (essai % 3 == 2) abime.corps.resize(alea() % abime.corps.size());
    essayer(Refermer(abime), essai);
  }
  // Random bytes have no valid header: the reader refuses them at least.
  EXPECT_GE(refuses, 100);
  // Every try must have ended in one of the two counted ways.
  EXPECT_EQ(lus + refuses, 300);
}

// ---- Sheets and sails

class ProjetVoiles : public Projet {
protected:
  // The project owns the boat; bateau_ only points at it and is valid while the project keeps it.
  void SetUp() override {
    auto bateau = std::make_unique<t_bateau>();
    bateau_ = bateau.get();
    projet_.f_bateaux->ajouter(std::move(bateau));
  }
  // These sails have neither model nor geometry, only a name. Removal and duplication need no more
  // to be followed, and names start again at sail0 on each call.
  void AjouterVoiles(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      auto elt = std::make_unique<t_elt_listeVoiles>(nullptr, nullptr, -1, "sail" + std::to_string(i), 0, 0, 1);
      bateau_->AjouterVoile(std::move(elt));
    }
  }
  // Lists the names in the boat's order, so a single comparison shows both which sails are left
  // and how they are arranged.
  std::vector<std::string> NomsVoiles() const {
    std::vector<std::string> r;
    for (int32_t i = 0; i < bateau_->liste_voiles().Count(); ++i)
      r.push_back(bateau_->liste_voiles().get_element(i)->NomModele);
    return r;
  }

  t_TrimoraViewerProject projet_;
  t_bateau* bateau_ = nullptr;
};

// Sheets and sails refer to each other by position, so a removal has to correct every later index.
// Starting from 0, 2, 1 and -1, removing sail 1 takes out sheet "c", turns the 2 into 1, and
// leaves the unbound -1 alone.
TEST_F(ProjetVoiles, RemovingASailShiftsTheHigherSailIndicesDown) {
  AjouterVoiles(3);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "a"), 0);
  projet_.AjouterPriseCotes(Prise(kClasseGeKwoOD, "b"), 2);
  projet_.AjouterPriseCotes(Prise(kClasseGeKwoOD, "c"), 1);
  projet_.AjouterPriseCotes(Prise(kClasseBoatGenOD, "boat"), -1);
  for (int i = 0; i < 3; ++i) projet_.f_listesMateriaux.push_back(std::make_unique<TStringList>());
  projet_.f_listesMateriaux[2]->Add("m2");

  projet_.RetirerParVoile(1);  // the sail and its sheet "c"
  EXPECT_EQ(NomsVoiles(), (std::vector<std::string>{"sail0", "sail2"}));
  ASSERT_EQ(projet_.f_listePriseCotes->Count(), 3);
  EXPECT_EQ(projet_.f_indicesVoiles->Items(), (std::vector<int32_t>{0, 1, -1}));
  EXPECT_EQ(PriseDe(projet_, 1)->f_identificateur, "b");
  ASSERT_EQ(projet_.f_listesMateriaux.size(), 2u);
  // Material lists run parallel to the sails, so the list of sail 2 moves to index 1 together with
  // it.
  EXPECT_EQ(projet_.f_listesMateriaux[1]->Lines(), (std::vector<std::string>{"m2"}));
  // The boat sheet points at what is left.
  EXPECT_EQ(PriseDe(projet_, 2)->f_refGv, PriseDe(projet_, 0));
  EXPECT_EQ(PriseDe(projet_, 2)->f_refGe, PriseDe(projet_, 1));

  projet_.RetirerParPriseCotes(0);  // sheet "a" and sail 0
  EXPECT_EQ(NomsVoiles(), (std::vector<std::string>{"sail2"}));
  // Sheet "b" drops from 1 to 0 once sail 0 has gone.
  EXPECT_EQ(projet_.f_indicesVoiles->Items(), (std::vector<int32_t>{0, -1}));
  // No mainsail sheet is left, so the boat's reference is cleared and does not point at the
  // deleted one.
  EXPECT_EQ(PriseDe(projet_, 1)->f_refGv, nullptr);
}

TEST_F(ProjetVoiles, TheSailGeometryLeavesTheRigOnlyWhenThereWereSheets) {
  for (bool avecPrises : {false, true}) {
    // Each pass starts from an emptied project that keeps its boat, so bateau_ remains valid.
    projet_.Reinitialiser(false, true);
    t_elt3d_complexe& rig = *bateau_->Rig();
    // The geometry sits inside a group, which shows that it is found below the top level and that
    // the emptied group goes with it.
    auto groupe = std::make_unique<t_elt3d_complexe>();
    groupe->f_identificateur = "GROUP";
    auto geo = std::make_unique<testboat::t_TriangulationTest>(
        "TRIGV3", t_triangle{{0, 0, 0}, {-0.5f, 10, 0}, {-4, 0, 0}, {-1, 9.5f, 0}});
    geo->f_identificateur = "MAINGEO";
    groupe->ajouter_element(std::move(geo));
    rig.ajouter_element(std::move(groupe));
    rig.reassigne_scene(&rig);
    bateau_->RetrouverTrianguFromRig();
    ASSERT_EQ(bateau_->liste_triangu().Count(), 1);
    bateau_->AjouterVoile(std::make_unique<t_elt_listeVoiles>(nullptr, nullptr, 0, "main", 0, 0, 1));
    if (avecPrises) projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "main"), 0);

    // The sheet argument is -1 in both passes, so the outcome depends on whether the project holds
    // sheets: with one, the rig ends with no child; without, the group stays.
    projet_.RetirerVoileEtPriseCotes(0, -1);
    EXPECT_EQ(bateau_->liste_voiles().Count(), 0);
    EXPECT_EQ(rig.NbEnfants(), avecPrises ? 0 : 1) << avecPrises;
    EXPECT_EQ(bateau_->liste_triangu().Count(), avecPrises ? 0 : 1) << avecPrises;
  }
}

TEST_F(ProjetVoiles, DuplicatingCopiesTheSailTheSheetAndTheMaterials) {
  AjouterVoiles(2);
  projet_.AjouterPriseCotes(Prise(kClasseGeKwoOD, "unbound"), -1);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "main", 1, 2, 3), 0);
  projet_.f_listesMateriaux.push_back(std::make_unique<TStringList>());
  projet_.f_listesMateriaux[0]->Add("DCX");

  // Starting at 5 shows that a refused duplication sets both results to -1 and does not leave them
  // as they were.
  int32_t nouvellePrise = 5;
  int32_t nouvelleVoile = 5;
  // Sheet 0 is bound to no sail, so there is nothing to duplicate.
  projet_.DupliquerParPriseCotes(0, nouvellePrise, nouvelleVoile);
  EXPECT_EQ(nouvellePrise, -1);
  EXPECT_EQ(nouvelleVoile, -1);
  projet_.DupliquerVoileEtPriseCotes(0, 7, nouvellePrise, nouvelleVoile);  // no sheet 7
  EXPECT_EQ(nouvellePrise, -1);
  EXPECT_EQ(nouvelleVoile, -1);
  EXPECT_EQ(projet_.f_listePriseCotes->Count(), 2);

  // Sheet 1 belongs to sail 0. Both copies are added at the end, the sail at index 2 after two
  // sails and the sheet at index 2 after two sheets.
  projet_.DupliquerParPriseCotes(1, nouvellePrise, nouvelleVoile);
  EXPECT_EQ(nouvelleVoile, 2);
  EXPECT_EQ(nouvellePrise, 2);
  EXPECT_EQ(NomsVoiles(), (std::vector<std::string>{"sail0", "sail1", "sail0"}));
  t_PriseTestOD* copie = PriseDe(projet_, 2);
  ASSERT_NE(copie, nullptr);
  EXPECT_NE(copie, PriseDe(projet_, 1));
  EXPECT_EQ(copie->f_identificateur, "main_copy");
  // The copy is bound to the new sail, not to the one it was made from.
  EXPECT_EQ(copie->f_idVoile, 2);
  EXPECT_EQ(copie->f_valeurs[2], 3);
  EXPECT_EQ(projet_.GetIndiceVoileDePriseCotes(2), 2);
  ASSERT_EQ(projet_.f_listesMateriaux.size(), 2u);
  EXPECT_EQ(projet_.f_listesMateriaux[1]->Lines(), (std::vector<std::string>{"DCX"}));
  // The lists are separate objects, so a later change to one sail's materials does not reach the
  // other.
  EXPECT_NE(projet_.f_listesMateriaux[1].get(), projet_.f_listesMateriaux[0].get());
}

// Covers the lookup both ways, then the bounds. When several sheets share a sail the last wins:
// sheets 0 and 2 are both on sail 1, so the answer is 2.
TEST_F(ProjetVoiles, SheetIndicesOfSails) {
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "a"), 1);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "b"), 0);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "c"), 1);
  EXPECT_EQ(projet_.GetIndicePriseCotesDeVoile(1), 2);  // the last one
  EXPECT_EQ(projet_.GetIndicePriseCotesDeVoile(0), 1);
  EXPECT_EQ(projet_.GetIndicePriseCotesDeVoile(4), -1);
  for (int32_t hors : {-1, 3, 100}) EXPECT_EQ(projet_.GetIndiceVoileDePriseCotes(hors), -1) << hors;
  // There is no sheet 3 or -1. Writing to them is ignored and does not lengthen the list.
  projet_.SetIndiceVoileDePriseCotes(3, 9);
  projet_.SetIndiceVoileDePriseCotes(-1, 9);
  EXPECT_EQ(projet_.f_indicesVoiles->Items(), (std::vector<int32_t>{1, 0, 1}));
  projet_.SetIndiceVoileDePriseCotes(0, 4);
  EXPECT_EQ(projet_.GetIndiceVoileDePriseCotes(0), 4);
  // Valid options run from 0 to 100. Outside that range reading gives 0 and writing does nothing.
  EXPECT_EQ(projet_.GetOption(101), 0);
  projet_.SetOption(-1, 3);
  projet_.SetOption(101, 3);
  projet_.SetOption(100, 1);
  EXPECT_EQ(projet_.GetOption(100), 1);
}

TEST_F(ProjetVoiles, BoatSheetReferencesTheFirstSheetsOfEachKindOrTheExtraOne) {
  t_PriseTestOD* bateau = nullptr;
  {
    auto b = Prise(kClasseBoatGenOD, "boat");
    // The address is taken before the sheet is moved into the project, which then owns it; the
    // pointer stays good because the object itself does not move.
    bateau = b.get();
    projet_.AjouterPriseCotes(std::move(b), -1);
  }
  auto gvExtra = Prise(kClasseGvKwoOD, "extra main");
  auto geExtra = Prise(kClasseGeKwoOD, "extra jib");
  // The extra sheet belongs to no project list. It fills the reference of its own kind as long as
  // the project has no such sheet.
  projet_.SetPriseCotesRefs(bateau, gvExtra.get());
  EXPECT_EQ(bateau->f_refGv, gvExtra.get());
  EXPECT_EQ(bateau->f_refGe, nullptr);
  projet_.SetPriseCotesRefs(bateau, geExtra.get());
  // Each call sets both references anew, so the mainsail from the call before does not linger.
  EXPECT_EQ(bateau->f_refGv, nullptr);
  EXPECT_EQ(bateau->f_refGe, geExtra.get());

  projet_.AjouterPriseCotes(Prise(kClasseGeKwoOD, "jib 1"), 0);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "main 1"), 1);
  projet_.AjouterPriseCotes(Prise(kClasseGvKwoOD, "main 2"), 2);
  projet_.SetPriseCotesRefs(bateau, gvExtra.get());
  // The sheets now stand as boat, jib 1, main 1, main 2. The first mainsail, at index 2, wins over
  // both the second and the extra one.
  EXPECT_EQ(bateau->f_refGv, PriseDe(projet_, 2));
  EXPECT_EQ(bateau->f_refGe, PriseDe(projet_, 1));
  EXPECT_EQ(projet_.GetPriseCotesBateau(), bateau);
  EXPECT_EQ(projet_.GetPriseCotesGaff(), nullptr);
  projet_.SetPriseCotesRefs(nullptr, gvExtra.get());  // nothing to do
}

TEST_F(ProjetVoiles, ResetKeepsTheBoatsOnlyWhenAsked) {
  AjouterVoiles(2);
  bateau_->Rig()->ajouter_element(std::make_unique<t_elt3d_complexe>());
  // Fills the project, so the checks below compare against values that really had to be reset.
  Remplir(projet_);

  projet_.Reinitialiser(false, true);
  ASSERT_EQ(projet_.f_bateaux->Count(), 1);
  // The same boat object stays, emptied of its sails and rig elements. Pointers held to it remain
  // valid, unlike those to its sails.
  EXPECT_EQ(projet_.f_bateaux->get_bateau(0), bateau_);
  EXPECT_EQ(bateau_->liste_voiles().Count(), 0);
  EXPECT_EQ(bateau_->Rig()->NbEnfants(), 0);
  EXPECT_EQ(projet_.f_auteur, "");
  EXPECT_EQ(projet_.f_listePriseCotes->Count(), 0);
  EXPECT_EQ(projet_.f_sailChart, nullptr);
  EXPECT_EQ(projet_.f_couleurFond, 12290133);
  EXPECT_EQ(projet_.f_entierReserve2, -1);
  EXPECT_TRUE(projet_.f_afficherOutilsMesure);
  EXPECT_EQ(projet_.f_logo.Width, 0);
  EXPECT_EQ(projet_.f_fluxRessources.size(), 0u);

  // With the flags the other way round the boats go as well.
  projet_.Reinitialiser(true, false);
  EXPECT_EQ(projet_.f_bateaux->Count(), 0);
  // The boat was deleted with the list, so the fixture's pointer is cleared too.
  bateau_ = nullptr;
}

}  // namespace project_file_test
