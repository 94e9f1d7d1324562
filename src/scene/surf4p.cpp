// The cloth surface element: life cycle, stream record, references and DES text.

#include "scene/surf4p.h"

#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "platform/string_list.h"
#include "scene/element_rig_outils.h"

t_Surf4P::t_Surf4P() : t_Surf4P(std::make_unique<t_pSurf4P>()) {}

// InitDefaults installs a default block first, so a null argument still leaves pSurf4P usable.
// InitCommune must come last, because it derives the placement from whichever block is finally
// held.
t_Surf4P::t_Surf4P(std::unique_ptr<t_pSurf4P> p_pSurf4P) {
  t_Surf4P::InitDefaults();
  if (p_pSurf4P) pSurf4P = std::move(p_pSurf4P);
  InitCommune();
}

t_Surf4P::~t_Surf4P() = default;

void t_Surf4P::InitDefaults() {
  t_3dFilaire::InitDefaults();
  pSurf4P = std::make_unique<t_pSurf4P>();
  OublierConstruction();
  f_genreElt = SURF4P;
  f_genre = "SURF4P";
  f_positionnementGlobal = true;
}

// Also serves as the class's kInitialiser. pSurf4P must be set beforehand, since ReInitFromParams
// reads its angles and position.
void t_Surf4P::InitCommune() {
  f_genreElt = SURF4P;
  f_genre = "SURF4P";
  f_positionnementGlobal = true;
  ReInitFromParams(true);
  f_centre_local = {0, 0, 0};
  f_rayon_Englobant = 0;
  OublierConstruction();
}

void t_Surf4P::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*pSurf4P, [&](const std::string& l) { p_liste.Add(l); });
  p_liste.Add(pSurf4P->LigneDescriptionDES());
  p_liste.Add(pSurf4P->LigneInstallationDES());
}

// Forgets the corners and curves but does not touch the mesh itself, which ConstruireMaillage
// clears through invalider3D.
void t_Surf4P::OublierConstruction() {
  H1 = H2 = B1 = B2 = {0, 0, 0};
  Haut.reset();
  Base.reset();
  Cote1.reset();
  Cote2.reset();
  Generatrice.reset();
}

void t_Surf4P::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_3dFilaire::ReInitFromParams(p_updateMatiereRecurse);
  MatriceTransformation44(pSurf4P->angles, pSurf4P->posi, 1, f_position);
}

// The order H1, H2, B1, B2 is a contract: ConstruireMaillage resolves its corners by these
// positions and SetNomRefElementDependant renames by them.
void t_Surf4P::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                       bool p_onlyIfVisible,
                                       TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  // Blank names are added too, so that entry i remains corner i. The second list receives this
  // element's own name once per reference, which keeps both lists parallel.
  for (const std::string* nom : {&pSurf4P->NomH1, &pSurf4P->NomH2, &pSurf4P->NomB1, &pSurf4P->NomB2}) {
    p_liste_refs.Add(*nom);
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(pSurf4P->nom);
  }
}

void t_Surf4P::GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool /*p_recurse*/,
                                              bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  for (const std::string* nom : {&pSurf4P->NomH1Interne, &pSurf4P->NomH2Interne,
                                 &pSurf4P->NomB1Interne, &pSurf4P->NomB2Interne})
    p_liste_refsInternes.Add(*nom);
}

// Changes the stored name alone; the corners keep the values of the last build until the next one.
// Index 2 renames NomB1, and an index outside 0 to 3 is ignored.
void t_Surf4P::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  std::string* noms[] = {&pSurf4P->NomH1, &pSurf4P->NomH2, &pSurf4P->NomB1, &pSurf4P->NomB2};
  if (p_index >= 0 && p_index < 4) *noms[p_index] = p_nouveauNom;
}

void t_Surf4P::SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  std::string* noms[] = {&pSurf4P->NomH1Interne, &pSurf4P->NomH2Interne, &pSurf4P->NomB1Interne,
                         &pSurf4P->NomB2Interne};
  if (p_index >= 0 && p_index < 4) *noms[p_index] = p_nouveauNom;
}
