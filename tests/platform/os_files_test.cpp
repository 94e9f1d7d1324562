// The system's file calls behind the platform layer: what a planted link, a FIFO or an
// existing name does to each way of opening, and the rights of the files made for the
// user only.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os_files.h"
#include "support/temp_folder.h"

namespace os_files_test {

namespace fs = std::filesystem;

uint32_t permissionsDe(const fs::path& p_chemin) {
  t_etatFichierOs etat;
  EXPECT_TRUE(EtatFichier(p_chemin.string(), etat)) << p_chemin;
  return etat.permissions;
}

void ecrireTexte(const fs::path& p_chemin, const std::string& p_texte) { std::ofstream(p_chemin) << p_texte; }

TEST(OsFiles, WritesAndReadsBackWholeBlocks) {
  testsupport::TempFolder dossier;
  const std::string chemin = (dossier.path() / "a.bin").string();
  std::string octets(70000, '\0');
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = char(i * 7);
  {
    t_fichierOs f = CreerFichierVide(chemin, 0644);
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f.EcrireTout(octets.data(), octets.size()));
    EXPECT_TRUE(f.Synchroniser());
    EXPECT_TRUE(f.Fermer());
  }
  t_fichierOs f = OuvrirFichierLecture(chemin);
  ASSERT_TRUE(f.ok());
  std::string lus(octets.size() + 10, 'x');
  EXPECT_EQ(f.LireBloc(lus.data(), int64_t(lus.size())), int64_t(octets.size()));  // short only at the end
  lus.resize(octets.size());
  EXPECT_EQ(lus, octets);
  EXPECT_EQ(f.LireUneFois(lus.data(), 1), 0);
  t_etatFichierOs etat;
  ASSERT_TRUE(f.Etat(etat));
  EXPECT_TRUE(etat.regulier);
  EXPECT_TRUE(etat.aUtilisateurEffectif);
  EXPECT_EQ(etat.taille, int64_t(octets.size()));
}

TEST(OsFiles, ExclusiveCreationRefusesATakenName) {
  testsupport::TempFolder dossier;
  const fs::path chemin = dossier.path() / "pris";
  ecrireTexte(chemin, "old");
  bool existait = false;
  EXPECT_FALSE(CreerFichierExclusif(chemin.string(), 0600, &existait).ok());
  EXPECT_TRUE(existait);
  // A link to nowhere is a taken name too: nothing is created through it.
  fs::create_symlink(dossier.path() / "cible", dossier.path() / "lien");
  EXPECT_FALSE(CreerFichierExclusif((dossier.path() / "lien").string(), 0600, &existait).ok());
  EXPECT_TRUE(existait);
  EXPECT_FALSE(fs::exists(dossier.path() / "cible"));
  // A missing folder is no taken name.
  EXPECT_FALSE(CreerFichierExclusif((dossier.path() / "non" / "x").string(), 0600, &existait).ok());
  EXPECT_FALSE(existait);
  EXPECT_TRUE(CreerFichierExclusif((dossier.path() / "neuf").string(), 0600, &existait).ok());
}

TEST(OsFiles, PrivateAppendKeepsOthersOutAndMayRefuseLinks) {
  testsupport::TempFolder dossier;
  const fs::path ancien = dossier.path() / "log.txt";
  ecrireTexte(ancien, "a");
  ::chmod(ancien.c_str(), 0644);
  {
    t_fichierOs f = OuvrirAjoutPrive(ancien.string(), /*p_suivreLien=*/false);
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f.EcrireTout("b", 1));
  }
  EXPECT_EQ(permissionsDe(ancien), 0600u);
  std::ifstream lu(ancien);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "ab");

  const fs::path lien = dossier.path() / "lien.txt";
  fs::create_symlink(ancien, lien);
  EXPECT_FALSE(OuvrirAjoutPrive(lien.string(), /*p_suivreLien=*/false).ok());
  EXPECT_TRUE(OuvrirAjoutPrive(lien.string(), /*p_suivreLien=*/true).ok());

  const fs::path neuf = dossier.path() / "neuf.txt";
  ASSERT_TRUE(OuvrirAjoutPrive(neuf.string(), false).ok());
  EXPECT_EQ(permissionsDe(neuf), 0600u);
  std::FILE* flux = OuvrirAjoutPrive(neuf.string(), true).VersFluxC("ab");
  ASSERT_NE(flux, nullptr);
  EXPECT_EQ(std::fputs("x", flux), 1);
  EXPECT_EQ(std::fclose(flux), 0);
  EXPECT_EQ(fs::file_size(neuf), 1u);
}

TEST(OsFiles, SafeReadingRefusesWhatAnotherProcessMayHavePlanted) {
  testsupport::TempFolder dossier;
  const fs::path fichier = dossier.path() / "requete";
  ecrireTexte(fichier, "go\n");
  const fs::path lien = dossier.path() / "lien";
  fs::create_symlink(fichier, lien);
  const fs::path fifo = dossier.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct t_cas {
    fs::path chemin;
    t_ouvertureSure attendu;
  };
  const t_cas cas[] = {
      {fichier, t_ouvertureSure::Ouvert},
      {dossier.path() / "absent", t_ouvertureSure::Absent},
      {lien, t_ouvertureSure::Refuse},
      {fifo, t_ouvertureSure::Refuse},  // and the opening does not wait for a writer
      {dossier.path(), t_ouvertureSure::Refuse},
  };
  for (const t_cas& c : cas) {
    t_fichierOs f;
    EXPECT_EQ(OuvrirFichierLectureSur(c.chemin.string(), f), c.attendu) << c.chemin;
    EXPECT_EQ(f.ok(), c.attendu == t_ouvertureSure::Ouvert) << c.chemin;
  }
}

TEST(OsFiles, TemporaryNamesPrivateFoldersAndRights) {
  testsupport::TempFolder dossier;
  std::string modele = (dossier.path() / "mmfXXXXXX.trx").string();
  t_fichierOs f = CreerFichierTemporaire(modele, 4);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(modele.find("XXXXXX"), std::string::npos);
  EXPECT_EQ(fs::path(modele).extension(), ".trx");
  EXPECT_TRUE(fs::exists(modele));

  const fs::path prive = dossier.path() / "prive";
  EXPECT_TRUE(CreerDossierPrive(prive.string()));
  EXPECT_EQ(permissionsDe(prive), 0700u);
  EXPECT_TRUE(CreerDossierPrive(prive.string()));  // already there
  EXPECT_FALSE(CreerDossierPrive((dossier.path() / "non" / "x").string()));

  const fs::path programme = dossier.path() / "prog";
  ecrireTexte(programme, "#!/bin/sh\n");
  EXPECT_FALSE(EstExecutable(programme.string()));
  ::chmod(programme.c_str(), 0755);
  EXPECT_TRUE(EstExecutable(programme.string()));
  EXPECT_TRUE(EstModifiable(programme.string()));
  EXPECT_FALSE(EstExecutable((dossier.path() / "absent").string()));

  t_etatFichierOs lienEtat, cibleEtat;
  fs::create_symlink(programme, dossier.path() / "lien");
  ASSERT_TRUE(EtatLien((dossier.path() / "lien").string(), lienEtat));
  ASSERT_TRUE(EtatFichier((dossier.path() / "lien").string(), cibleEtat));
  EXPECT_FALSE(lienEtat.regulier);
  EXPECT_TRUE(cibleEtat.regulier);
  EXPECT_EQ(cibleEtat.noeud, [&] {
    t_etatFichierOs e;
    EtatFichier(programme.string(), e);
    return e.noeud;
  }());
}

}  // namespace os_files_test
