#include "scene/fichier3d.h"

#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/des_lignes_communes.h"
#include "scene/fichier_points_3dp.h"

namespace {

// Numbers taken from one line of the mesh-line file; the rest of the line is ignored.
constexpr int32_t kMaxNumerosParMaille = 500;

// The lines of the file the stored path names, found ignoring case; false when there is
// no such file or it cannot be read.
bool lireLignes(const std::string& p_chemin, TStringList& p_lignes) {
  const std::string trouve = ResolvePathIgnoringCase(p_chemin);
  if (trouve.empty()) return false;
  try {
    p_lignes.LoadFromFile(trouve);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// The next token of the line (blanks, tabs and commas separate); always shortens the line.
std::string jetonSuivant(std::string& p_ligne) {
  const size_t avant = p_ligne.size();
  std::string jeton = LireJeton(p_ligne, true, false, false);
  if (p_ligne.size() == avant && !p_ligne.empty()) p_ligne.erase(0, 1);
  return jeton;
}

}  // namespace

// ---- t_fichier

t_fichier::t_fichier() : t_fichier(std::make_unique<t_pFichier>()) {}

t_fichier::t_fichier(std::unique_ptr<t_pFichier> p_bloc) : f_pFichier(std::move(p_bloc)) {
  InitCommune();
}

t_fichier::~t_fichier() = default;

void t_fichier::InitCommune() {
  f_genreElt = FICHIER;
  invalider3D();
  ReInitFromParams(false);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_genre = "FICHIER";
}

void t_fichier::LignesDES(TStringList& p_liste) const {
  p_liste.Add("chemin=" + f_pFichier->chemin);
  for (const std::string& ligne : LignesCouleurPositionCodeDES(*f_pFichier)) p_liste.Add(ligne);
}

void t_fichier::ConstruireMaillage() {
  invalider3D();
  const t_pFichier& p = *f_pFichier;
  const std::string base = RemoveExtension(p.nom);

  std::vector<t_vect3> points;
  LireFichierPoints3DP(JoinStoredPath(p.chemin, base + ".3DP"), t_optionsLecture3DP{}, points);
  for (const t_vect3& point : points) Allouer_Noeud(point);

  TStringList lignes;
  if (lireLignes(JoinStoredPath(p.chemin, base + ".3DM"), lignes)) {
    const int32_t nbNoeuds = f_Noeuds.Count();
    for (std::string ligne : lignes.Lines()) {
      std::vector<int32_t> maille;
      int32_t nbNumeros = 0;
      while (!ligne.empty() && nbNumeros < kMaxNumerosParMaille) {
        int32_t numero = 0;
        if (!TryStrToInt(jetonSuivant(ligne), numero)) continue;
        ++nbNumeros;
        // A number naming no node read is dropped, so that no reader of the mesh line
        // indexes past the nodes.
        if (numero >= 1 && numero <= nbNoeuds) maille.push_back(numero - 1);
      }
      Allouer_maille(maille);
    }
  }

  const t_vect3& d = p.distorsion;
  for (int32_t i = 0; i < f_Noeuds.Count(); ++i) {
    const t_vect3 n = f_Noeuds.get_element(i);
    f_Noeuds.set_element(i, {n[0] * d[0], n[1] * d[1], n[2] * d[2]});
  }
  f_maillage_Ok = true;
}
