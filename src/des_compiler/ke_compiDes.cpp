/*
 * Builds a tree of scene elements from DES text, one line at a time. A "{" pushes a group on a
 * stack, a "[" opens a parameter block that "key=value" lines fill, "]" turns the block into an
 * element, and "}" hands the finished group to the one around it, or to the caller's target group
 * when none is open. On the way, names, anchorage names and flat panels go to the lists the caller
 * supplied. A separate recursive walk lists the identifiers of an existing tree.
 */
#include "des_compiler/ke_compiDes.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "des_compiler/developpement_des.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "platform/paths.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/flat/image_base.h"
#include "scene/ancrage.h"
#include "scene/element_factory.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "scene/noms_fichiers.h"
#include "scene/param_block.h"
#include "scene/solides.h"

namespace {

// Deeper "{" nesting than any rig needs is read as if the extra braces were absent, so
// that a damaged text cannot build a tree too deep for the recursive tree walks.
constexpr size_t kProfondeurMaxGroupes = 1000;

// The kinds whose block keeps the folder a "chemin" line names.
constexpr t_SetOfGenreElt kGenresAvecChemin{FICHIER, GENERAT, DXFMESH, WING, PICTUREMAPPING,
                                            FSIBATCH};

// The trimmed text after the first "=".
std::string valeurApresEgal(const std::string& p_ligne) {
  const size_t egal = p_ligne.find('=');
  return egal == std::string::npos ? std::string() : Trim(std::string_view(p_ligne).substr(egal + 1));
}

// The folder of a file name without its final separator.
std::string dossierSansSeparateurFinal(const std::string& p_nomFichier) {
  std::string dossier = DossierDuFichier(p_nomFichier);
  if (!dossier.empty() && (dossier.back() == '\\' || dossier.back() == '/')) dossier.pop_back();
  return dossier;
}

// The markers of one line, in the order they are acted on.
struct t_marqueurs {
  // Several can hold for one line: "[" in front, an "=" inside and "]" at the end set ouvreBloc,
  // parametre and fermeBloc, so a whole element fits on a single line.
  bool ouvreGroupe = false;
  bool ouvreBloc = false;
  bool parametre = false;
  bool fermeBloc = false;
  bool fermeGroupe = false;
};

class CompilateurDES {
public:
  CompilateurDES(const ElementFactory& p_fabrique, t_elt3d_complexe& p_cible,
                 const std::string& p_nomSource, TStringList* p_nomsAncrages,
                 TStringList* p_identificateurs, t_liste_ImageBase* p_panneaux)
      : f_fabrique(p_fabrique),
        f_cible(p_cible),
        f_scene(p_cible.f_scene),
        f_nomSource(p_nomSource),
        f_nomsAncrages(p_nomsAncrages),
        f_identificateurs(p_identificateurs),
        f_panneaux(p_panneaux) {}

  // Only "]" builds an element, so a block still open when the text ends is dropped, while the
  // groups around it are kept.
  void compiler(const TStringList& p_lignes) {
    for (const std::string& ligne : p_lignes.Lines()) traiterLigne(ligne);
    // A text cut short keeps what it built: the open groups close as "}" would close them.
    f_groupesIgnores = 0;
    while (!f_groupes.empty()) fermerGroupe();
  }

private:
  void traiterLigne(const std::string& p_ligne) {
    const std::string texte = Trim(p_ligne);
    // This test comes before the one for a continued value, so blank lines and lines starting with
    // "#" are skipped inside such a value too.
    if (texte.empty() || texte.front() == '#') return;
    t_marqueurs m;
    // While a value runs over several lines, braces, brackets and "=" in it are data, so no
    // structure is looked for.
    if (f_suiteSaisie) {
      m.parametre = true;
    } else {
      m.ouvreGroupe = texte.front() == '{';
      m.fermeGroupe = texte.front() == '}' || texte.back() == '}';
      m.ouvreBloc = texte.front() == '[';
      m.fermeBloc = texte.front() == ']' || texte.back() == ']';
      m.parametre = p_ligne.find('=') != std::string::npos;
    }
    // The order matters for lines with several markers: a parameter needs its block open and must
    // be read before "]" consumes it, and for "] }" the element must enter its group before that
    // group is closed.
    if (m.ouvreGroupe) ouvrirGroupe(p_ligne);
    if (m.ouvreBloc) ouvrirBloc(p_ligne);
    if (m.parametre) lireParametre(p_ligne);
    if (m.fermeBloc) fermerBloc();
    if (m.fermeGroupe) fermerGroupe();
  }

  // ---- "{"

  void ouvrirGroupe(const std::string& p_ligne) {
    f_locked = false;
    f_displayAll = true;
    if (f_groupes.size() >= kProfondeurMaxGroupes) {
      // Excess braces are counted so that their "}" do not close real groups: with 1000 groups
      // open, two more "{" set the count to 2, and the next two "}" only bring it back to 0.
      ++f_groupesIgnores;
      return;
    }
    const t_genreElt genre = GenreGroupeFromLigneFichierDES(p_ligne);
    std::unique_ptr<t_elt3d_complexe> groupe = creerGroupe(genre);
    f_blocPossede.reset();
    // Lines after "{" fill the group's own block until a "[" takes over. The pointer stays good
    // after the push below, since moving the unique_ptr does not move the group.
    f_blocCourant = groupe->GetPElt();
    f_genreCourant = f_blocCourant != nullptr ? genre : ELTVIDE;
    f_blocIgnore = false;
    groupe->reassigne_scene(f_scene);
    f_groupes.push_back(std::move(groupe));
  }

  // The group of a keyword with its parameter block, or a plain frame group.
  std::unique_ptr<t_elt3d_complexe> creerGroupe(t_genreElt p_genre) {
    if (p_genre != ELTVIDE) {
      std::unique_ptr<t_element3D> element =
          f_fabrique.BuildFromParams(p_genre, f_fabrique.CreateParamBlock(p_genre));
      // The cast is tested before release(), so an element that is not a group stays owned here
      // and is destroyed before the plain frame group is returned.
      if (dynamic_cast<t_elt3d_complexe*>(element.get()) != nullptr)
        return std::unique_ptr<t_elt3d_complexe>(static_cast<t_elt3d_complexe*>(element.release()));
    }
    return std::make_unique<t_repere_cplx>();
  }

  // ---- "["

  void ouvrirBloc(const std::string& p_ligne) {
    f_locked = false;
    f_displayAll = true;
    f_genreCourant = GenreEltFromMotCleDES(p_ligne, kDesKeywordsFrench | kDesKeywordsEnglish);
    f_blocPossede = f_genreCourant == ELTVIDE ? nullptr : f_fabrique.CreateParamBlock(f_genreCourant);
    f_blocCourant = f_blocPossede.get();
    // An unknown keyword leaves no block to fill. Without this flag, lireParametre would offer the
    // lines of the unknown element to the enclosing group and change that instead.
    f_blocIgnore = f_genreCourant == ELTVIDE;
  }

  // ---- "key=value", or the next line of a value

  void lireParametre(const std::string& p_ligne) {
    // A continuation line carries no key of its own, so the parameter found on the value's first
    // line stays in force.
    if (!f_suiteSaisie) f_param = ParametreFromMotCleDES(p_ligne);
    if (f_blocIgnore) return;
    bool pris = false;
    if (f_blocCourant != nullptr) {
      // The reader works on a copy, so anything it does to the text cannot reach the group's
      // reader or the cases below, which need the original line.
      std::string ligne = p_ligne;
      pris = f_blocCourant->LireParamValueFromLigneFichierDES(f_param, ligne, f_suiteSaisie);
    }
    // A line the block does not take, or one outside a block, is offered to the innermost group,
    // but only when that is a plain frame group.
    if (!pris) {
      if (auto* repere = dynamic_cast<t_repere_cplx*>(groupeCourant())) {
        std::string ligne = p_ligne;
        repere->LireParamValueFromLigneFichierDES(f_param, ligne, f_suiteSaisie);
      }
    }
    switch (f_param) {
      case pa_chemin:
        lireChemin(p_ligne);
        break;
      case pa_locked:
        f_locked = valeurApresEgal(p_ligne) == "1";
        if (appliquerAuGroupeTransmis())
          if (t_elt3d_complexe* groupe = groupeCourant()) groupe->SetLocked(f_locked);
        break;
      case pa_DisplayAllChildElems:
        f_displayAll = valeurApresEgal(p_ligne) == "1";
        if (appliquerAuGroupeTransmis())
          if (t_elt3d_complexe* groupe = groupeCourant()) groupe->SetDisplayAllChildElems(f_displayAll);
        break;
      default:
        break;
    }
  }

  // The group flags go to the group at once when no element block holds them until "]"
  // (a mast frame's block is the group's own).
  bool appliquerAuGroupeTransmis() const {
    return f_blocCourant == nullptr || f_genreCourant == REPEREMAT;
  }

  void lireChemin(const std::string& p_ligne) {
    if (f_blocCourant == nullptr || !kGenresAvecChemin.Contains(f_genreCourant)) return;
    std::string* chemin = f_fabrique.PathField(f_genreCourant, *f_blocCourant);
    if (chemin == nullptr) return;
    *chemin = UpperCase(valeurApresEgal(p_ligne));
    // An empty value means the folder of the source itself. This fallback keeps its letter case,
    // whereas a folder given in the text is turned to upper case.
    if (chemin->empty()) *chemin = dossierSansSeparateurFinal(f_nomSource);
  }

  // ---- "]"

  void fermerBloc() {
    const t_genreElt genre = f_genreCourant;
    std::unique_ptr<t_element3D> element;
    // The block's ownership passes to the factory here. A "]" without an open element block finds
    // f_blocPossede empty and builds nothing.
    if (f_blocPossede && !f_blocIgnore) element = f_fabrique.BuildFromParams(genre, std::move(f_blocPossede));
    if (element) placerElement(genre, std::move(element));
    f_genreCourant = ELTVIDE;
    f_blocPossede.reset();
    // From here on lines no longer reach any block, not even the one of the enclosing group;
    // lireParametre can only offer them to a plain frame group.
    f_blocCourant = nullptr;
    // The flags are cleared only now because placerElement has just applied them to the new
    // element.
    f_locked = false;
    f_displayAll = true;
    f_blocIgnore = false;
  }

  void placerElement(t_genreElt p_genre, std::unique_ptr<t_element3D> p_element) {
    t_element3D& element = *p_element;
    t_pElt* bloc = element.GetPElt();
    // The genre is kept as its DES keyword, in the same form that estGenreListe compares against.
    element.f_genre = GenreEltToMotCleDES(p_genre, 0);
    if (bloc != nullptr) element.f_aDessiner = bloc->visible;
    element.reassigne_scene(f_scene);
    if (bloc != nullptr) ajouterIdentificateur(bloc->nom);
    if (auto* complexe = dynamic_cast<t_elt3d_complexe*>(&element)) {
      complexe->SetLocked(f_locked);
      complexe->SetDisplayAllChildElems(f_displayAll);
    }
    // The reference taken above is still used after this move, so the code relies on the receiving
    // group keeping the element alive. Adding it first also puts a cone ahead of its anchorages in
    // the group.
    ajouterAuGroupeCourant(std::move(p_element));

    if ((p_genre == ANCRAGE || p_genre == CARRE) && bloc != nullptr) ajouterNomAncrage(bloc->nom);
    if (p_genre == CONE)
      if (auto* cone = dynamic_cast<t_Cone*>(&element)) ajouterAncragesEtSymetrique(*cone);
    f_fabrique.RunPostBuild(p_genre, element);
    if (f_panneaux != nullptr && bloc != nullptr && bloc->Developpement)
      if (auto* maillage = dynamic_cast<t_3dFilaire*>(&element))
        DevelopperElementDES(*maillage, maillage->GetInfosZones(), *f_panneaux);
  }

  // A named cone marks its base and its far end with anchorages; a symmetric one also
  // gets its mirror image across the centre plane, whose colour its group takes.
  void ajouterAncragesEtSymetrique(t_Cone& p_cone) {
    const t_pCone& bloc = p_cone.pCone();
    ajouterAncragesCone(p_cone, "BASE", "EXT");
    if (!bloc.Symetrique) return;
    auto copie = std::make_unique<t_pCone>(bloc);
    // Mirroring across the z = 0 plane: a first angle of 0.5 becomes pi - 0.5, about 2.6416, while
    // a third angle of 0.2 becomes -0.2 and a z of 1.5 becomes -1.5. The remaining values are
    // copied unchanged.
    copie->angles[0] = float(std::numbers::pi - double(copie->angles[0]));
    copie->angles[2] = -copie->angles[2];
    copie->posi[2] = -copie->posi[2];
    auto miroir = std::make_unique<t_Cone>(std::move(copie));
    t_Cone& cone = *miroir;
    cone.f_aDessiner = p_cone.f_aDessiner;
    cone.f_genre = p_cone.f_genre;
    cone.reassigne_scene(f_scene);
    ajouterIdentificateur(cone.pCone().nom);
    ajouterAuGroupeCourant(std::move(miroir));
    if (!f_groupes.empty()) f_groupes.back()->SetCouleur(cone.f_couleur);
    // Suffixes of their own keep the names apart, as the mirror shares the cone's name: a cone
    // "MAT" yields MATBASE and MATEXT, its mirror MATBASES and MATEXTS.
    ajouterAncragesCone(cone, "BASES", "EXTS");
  }

  void ajouterAncragesCone(const t_Cone& p_cone, const char* p_suffixeBase,
                           const char* p_suffixeExt) {
    const std::string& nom = p_cone.pCone().nom;
    if (nom.empty()) return;
    ajouterAncrageCone(p_cone, nom + p_suffixeBase, 0);
    ajouterAncrageCone(p_cone, nom + p_suffixeExt, p_cone.pCone().Longueur);
  }

  void ajouterAncrageCone(const t_Cone& p_cone, const std::string& p_nom, float p_z) {
    auto bloc = std::make_unique<t_pAncrage>();
    bloc->nom = p_nom;
    bloc->posi = {0, 0, p_z};
    bloc->visible = p_cone.f_aDessiner;
    auto ancrage = std::make_unique<t_Ancrage>(std::move(bloc));
    // The anchorage's own matrix is copied first because the product below writes its result into
    // the same f_position it would otherwise read.
    const t_mat44 propre = ancrage->f_position;
    ProduitMatrices44(p_cone.f_position, propre, ancrage->f_position);
    ancrage->f_aDessiner = p_cone.f_aDessiner;
    ancrage->f_genre = p_cone.f_genre;
    ancrage->reassigne_scene(f_scene);
    ajouterNomAncrage(p_nom);
    ajouterIdentificateur(p_nom);
    ajouterAuGroupeCourant(std::move(ancrage));
  }

  // ---- "}"

  void fermerGroupe() {
    f_locked = false;
    f_displayAll = true;
    // Ignored braces are the innermost ones, so their closings must be used up before any real
    // group may close.
    if (f_groupesIgnores > 0) {
      --f_groupesIgnores;
      return;
    }
    if (f_groupes.empty()) return;
    std::unique_ptr<t_elt3d_complexe> groupe = std::move(f_groupes.back());
    f_groupes.pop_back();
    // The closed group's block belongs to it from now on; the lines that follow are the
    // enclosing group's.
    if (f_blocCourant == groupe->GetPElt()) {
      f_blocCourant = nullptr;
      f_genreCourant = ELTVIDE;
    }
    // The group was built at "{" with its parameters still unread; now that its lines are in the
    // block, it is set up again from them before joining its parent.
    groupe->ReInitFromParams(false);
    ajouterAuGroupeCourant(std::move(groupe));
  }

  // ---- Shared steps

  t_elt3d_complexe* groupeCourant() const {
    return f_groupes.empty() ? nullptr : f_groupes.back().get();
  }

  void ajouterAuGroupeCourant(std::unique_ptr<t_element3D> p_element) {
    t_elt3d_complexe* groupe = groupeCourant();
    (groupe != nullptr ? *groupe : f_cible).ajouter_element(std::move(p_element));
  }

  // Empty names are added too, unlike in ajouterNomAncrage, so this list can hold blank entries.
  void ajouterIdentificateur(const std::string& p_nom) {
    if (f_identificateurs != nullptr) f_identificateurs->Add(p_nom);
  }

  void ajouterNomAncrage(const std::string& p_nom) {
    if (f_nomsAncrages != nullptr && !p_nom.empty()) f_nomsAncrages->Add(p_nom);
  }

  const ElementFactory& f_fabrique;
  // Receives what is built outside any "{". It is not on the stack, so neither a stray "}" nor the
  // group flags touch it.
  t_elt3d_complexe& f_cible;
  t_element3D* f_scene;
  const std::string& f_nomSource;
  TStringList* f_nomsAncrages;
  TStringList* f_identificateurs;
  t_liste_ImageBase* f_panneaux;

  std::vector<std::unique_ptr<t_elt3d_complexe>> f_groupes;  // open groups, innermost last
  size_t f_groupesIgnores = 0;                               // "{" beyond the depth limit
  t_genreElt f_genreCourant = ELTVIDE;
  std::unique_ptr<t_pElt> f_blocPossede;  // the open element block's, until "]"
  t_pElt* f_blocCourant = nullptr;        // that block, or the open group's own
  bool f_blocIgnore = false;
  bool f_locked = false;
  bool f_displayAll = true;
  bool f_suiteSaisie = false;
  t_parametre f_param = pa_rien;
};

// The keywords are looked up once, on the first call. The comparison is exact, whereas genreExclu
// ignores letter case.
bool estGenreListe(const std::string& p_genre) {
  static const std::string kGenres[] = {GenreEltToMotCleDES(ANCRAGE, 0),
                                        GenreEltToMotCleDES(SINVELRESULTSSET, 0),
                                        GenreEltToMotCleDES(EFRESULTSSET, 0),
                                        GenreEltToMotCleDES(QELRESULTSSET, 0)};
  for (const std::string& g : kGenres)
    if (p_genre == g) return true;
  return false;
}

bool genreExclu(const TStringList* p_genresExclus, const std::string& p_genre) {
  if (p_genresExclus == nullptr) return false;
  for (const std::string& g : p_genresExclus->Lines())
    if (SameText(g, p_genre)) return true;
  return false;
}

}  // namespace

// A file that can be found wins over p_lignes, even if it turns out empty; the lines serve only
// when no name is given or the name resolves to nothing. Results are added to the target group,
// whose present content stays.
void compiler_fichier_DES(const std::string& p_nomFichier, const TStringList* p_lignes,
                          t_elt3d_complexe* p_groupeCible, const std::string& p_nomSource,
                          TStringList* p_listeNomsAncrages, TStringList* p_listeIdentificateurs,
                          t_liste_ImageBase* p_listePanneaux) {
  if (p_groupeCible == nullptr) return;
  CompilateurDES compilateur(TheElementFactory(), *p_groupeCible, p_nomSource, p_listeNomsAncrages,
                             p_listeIdentificateurs, p_listePanneaux);
  if (!p_nomFichier.empty()) {
    const std::string chemin = ResolvePathIgnoringCase(p_nomFichier);
    if (!chemin.empty()) {
      TStringList lignes;
      lignes.LoadFromFile(chemin);
      compilateur.compiler(lignes);
      return;
    }
  }
  if (p_lignes != nullptr && p_lignes->Count() > 0) compilateur.compiler(*p_lignes);
}

// Compiles from memory only, as the empty file name skips the file branch. Identifiers and panels
// go to local lists that vanish on return, so the caller gets the elements and, if asked for, the
// anchorage names.
void compiler_lignes_DES(const TStringList& p_lignes, const std::string& p_nomSource,
                         t_elt3d_complexe* p_groupeCible, TStringList* p_listeNomsAncrages) {
  TStringList identificateurs;
  TStringList nomsAncrages;
  t_liste_ImageBase panneaux;
  compiler_fichier_DES("", &p_lignes, p_groupeCible, p_nomSource,
                       p_listeNomsAncrages != nullptr ? p_listeNomsAncrages : &nomsAncrages,
                       &identificateurs, &panneaux);
}

// Walks the tree depth first, listing an element before its descendants. An excluded identifier or
// genre is compared without regard to letter case.
void ListerIdentificateursElements(t_elt3d_complexe* p_groupe, TStringList& p_identificateurs,
                                   const std::string& p_identExclu, bool p_respecterVerrou,
                                   t_liste_Boolean* p_visibilites,
                                   const t_element3D* p_elementASauter,
                                   const TStringList* p_genresExclus) {
  if (p_groupe == nullptr || p_groupe == p_elementASauter) return;
  // A locked group hides its descendants unless it allows selection while locked. The group itself
  // may still be listed, since its parent's loop handles it before this call.
  if (p_respecterVerrou && p_groupe->f_locked && !p_groupe->f_enableSelectIfLocked) return;
  for (const auto& enfant : p_groupe->f_elements.Items()) {
    if (!enfant) continue;
    const bool liste = (dynamic_cast<const t_ElementRig*>(enfant.get()) != nullptr ||
                        estGenreListe(enfant->f_genre)) &&
                       !genreExclu(p_genresExclus, enfant->f_genre) &&
                       !SameText(enfant->GetIdentificateur(), p_identExclu);
    if (liste) {
      // Both lists grow in the same step, so if they start with equal lengths, entry i of one
      // belongs to entry i of the other.
      p_identificateurs.Add(enfant->GetIdentificateur());
      if (p_visibilites != nullptr) p_visibilites->ajouter(enfant->IsVisibleRecurse());
    }
    // The descent does not depend on whether the child was listed, so leaving out a genre or a
    // name removes that entry but not the elements below it.
    if (auto* complexe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      ListerIdentificateursElements(complexe, p_identificateurs, p_identExclu, p_respecterVerrou,
                                    p_visibilites, p_elementASauter, p_genresExclus);
  }
}
