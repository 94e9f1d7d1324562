#pragma once
// The DES text reader: builds the elements that "[" blocks describe, nests them in the
// groups that "{" lines open, and attaches the whole to a target group. The elements
// write their own text; this unit only reads it. Also the identifier lister that walks
// a rig for the names other elements may refer to.

#include <string>

class TStringList;
class t_element3D;
class t_elt3d_complexe;
class t_liste_Boolean;
class t_liste_ImageBase;

// Reads the file when a name is given and the file exists (Windows-1252 unless a
// byte-order mark says otherwise; a file that cannot be opened raises the file error),
// else the lines when there is at least one, else does nothing. Built elements and
// closed groups go to p_groupeCible; groups still open at the end are attached as their
// "}" would. p_nomSource is the DES file name that relative paths start from. The
// optional lists receive the anchor names, the names of the elements built and the
// developed panels of meshes that ask for development.
void compiler_fichier_DES(const std::string& p_nomFichier, const TStringList* p_lignes,
                          t_elt3d_complexe* p_groupeCible, const std::string& p_nomSource,
                          TStringList* p_listeNomsAncrages, TStringList* p_listeIdentificateurs,
                          t_liste_ImageBase* p_listePanneaux);

// The lines compiled with throw-away identifier and panel lists, and a throw-away
// anchor-name list when none is given.
void compiler_lignes_DES(const TStringList& p_lignes, const std::string& p_nomSource,
                         t_elt3d_complexe* p_groupeCible, TStringList* p_listeNomsAncrages);

// Appends the identifiers of the group's rig elements and anchorage-like elements, the
// whole tree down (complex children are always entered). Nothing for the group
// p_elementASauter, nor with p_respecterVerrou for a locked group that does not allow
// selection. A child is left out when its kind text is in p_genresExclus or its
// identifier equals p_identExclu ignoring case. p_visibilites, when given, receives in
// step whether each listed element is visible up to the scene root.
void ListerIdentificateursElements(t_elt3d_complexe* p_groupe, TStringList& p_identificateurs,
                                   const std::string& p_identExclu, bool p_respecterVerrou,
                                   t_liste_Boolean* p_visibilites,
                                   const t_element3D* p_elementASauter,
                                   const TStringList* p_genresExclus);
