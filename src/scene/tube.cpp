/*
 * Turns a list of elliptic sections into a group of cones along local Z, and carries the tube's
 * parameters through the binary record and the DES text. The block is filled first, from either
 * source; InitCommune then builds the children from it. The children are therefore derived data: a
 * change to the block reaches them when InitCommune runs again, and those stored in a stream are
 * dropped after reading. Section sizes are semi-axes in the block and full sizes in the text, so
 * the reader halves them and the writer doubles them.
 */
#include "scene/tube.h"

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/des_lignes_communes.h"
#include "scene/solides.h"

// ---- t_pTube

namespace {

// The tube's fields after the base block; no stamp gates. The point count is that of
// every child cone's ring.
template <class Flux, class Bloc>
void parcourirTube(Flux& f, Bloc& b) {
  for (auto* reel : {&b.longueur, &b.vaCintre, &b.poCintre}) f.R(*reel);
  f.IMax(b.nPoints, kNpointsMaxCone);
  f.liste(b.sections);
  f.B(b.DemiTube);
}

}  // namespace

t_pTube::t_pTube(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pTube::ParcourirChamps(t_LectureEnregistrement& f) { parcourirTube(f, *this); }

void t_pTube::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirTube(f, *this); }

bool t_pTube::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  auto lireReel = [&p_ligne] { return LireReelApresEgalPoint(p_ligne, true, true, 0); };
  switch (p_param) {
    case pa_Longueur:
      longueur = lireReel();
      return true;
    case pa_cintre:
      CouperAvantParenthese(p_ligne);
      vaCintre = lireReel();
      poCintre = lireReel();
      return true;
    case pa_sections: {
      // A final "/" tells the caller that the next line continues this list. Sections are appended
      // rather than replaced, which lets the continuation add to those already read.
      p_suiteSaisie = FinitPar('/', p_ligne);
      // The text gives full sizes; the block keeps semi-axes.
      const int32_t nb = CompterParentheses(p_ligne);
      // The count is taken before the loop because the passes consume p_ligne.
      for (int32_t i = 0; i < nb; ++i) {
        CouperAvantParenthese(p_ligne);
        const float x = lireReel();
        const float y = lireReel();
        const float z = lireReel();
        // The text "(2,0.5,0.3)" is stored as position 2 with semi-axes 0.25 and 0.15; the
        // position is not halved.
        sections.ajouter({x, y / 2, z / 2});
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- t_Tube

t_Tube::t_Tube() : t_Tube(std::make_unique<t_pTube>()) {}

// p_bloc must not be null, since InitCommune dereferences it at once.
t_Tube::t_Tube(std::unique_ptr<t_pTube> p_bloc) : f_pTube(std::move(p_bloc)) { InitCommune(); }

t_Tube::~t_Tube() = default;

// Empties the group before filling it, so a repeated call replaces the children instead of
// doubling them.
void t_Tube::InitCommune() {
  f_genreElt = TUBE;
  f_genre = "TUBE";
  ReInitFromParams(false);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_elements.vider();
  const t_pTube& p = *f_pTube;
  // n sections give n - 1 cones; an empty list or a lone section gives none. Sections at 0, 2 and
  // 5 give lengths 2 and 3, placed at Z = 0 and Z = 2.
  for (int32_t i = 0; i + 1 < p.sections.Count(); ++i) {
    const t_vect3 s0 = p.sections.get_element(i);
    const t_vect3 s1 = p.sections.get_element(i + 1);
    auto cone = std::make_unique<t_pCone>();
    cone->Longueur = s1[0] - s0[0];
    // The components are swapped on purpose: a section holds its Y semi-axis before its X one, and
    // the cone expects X first.
    cone->SectionBase = {s0[2], s0[1]};
    cone->SectionSommet = {s1[2], s1[1]};
    cone->Npoints = p.nPoints;
    cone->posi = {0, 0, s0[0]};
    if (p.DemiTube)
      ajouter_element(std::make_unique<t_DemiCone>(std::move(cone)));
    else
      ajouter_element(std::make_unique<t_Cone>(std::move(cone)));
  }
}

void t_Tube::ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType,
                                    const t_CreateNewElement& p_createElement) {
  // InitCommune has to have built the children by now. Those read from the stream come after them,
  // so removing from the end back to this count leaves the rebuilt ones.
  const int32_t nbReconstruits = NbEnfants();
  t_elt3d_complexe::ReadChildrenFromStream(p_stream, p_version, p_reelType, p_createElement);
  while (NbEnfants() > nbReconstruits) retirer_element_at_indice(NbEnfants() - 1);
}

std::string t_Tube::MotCleDES() const { return f_pTube->DemiTube ? "DEMITUBE" : "TUBE"; }

void t_Tube::LignesDES(TStringList& p_liste) const {
  const t_pTube& p = *f_pTube;
  p_liste.Add("longueur=" + ReelToStrPoint(p.longueur));
  p_liste.Add("cintre=(" + ReelToStrPoint(p.vaCintre) + "," + ReelToStrPoint(p.poCintre) +
                   ")");
  for (const std::string& ligne : LignesCouleurPositionCodeDES(p)) p_liste.Add(ligne);
  if (p.sections.Count() > 0) {
    std::string ligne = "sections=";
    // The whole list goes on one line, without the continuation mark the reader also accepts.
    for (int32_t i = 0; i < p.sections.Count(); ++i) {
      const t_vect3 s = p.sections.get_element(i);
      ligne += "(" + ReelToStrPoint(s[0]) + "," + ReelToStrPoint(2 * s[1]) + "," +
               ReelToStrPoint(2 * s[2]) + ")";
    }
    p_liste.Add(ligne);
  }
  p_liste.Add(LigneDossierDES(p.infos_dossier));
}
