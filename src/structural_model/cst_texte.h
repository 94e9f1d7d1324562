#pragma once
// The CST text: a structural model written by the outside FSI tools as keyword sections
// ("PTS", "SFT", "T3L" ...), one object per line. This program only reads it, chiefly for
// the node count of every cable of a result set.
//
// Errors pass to the caller: a field that must be an integer and is not raises
// EConvertError, a negative section outline count EListError; the target list then holds
// the objects made so far. A real that does not convert reads as 0. Counts read from the
// text reserve nothing: the objects grow as their tokens are read.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TStringList;
class t_CST_listeObject;
class t_element3D;
class t_liste_entiers;

// Cuts the next token off the front of pv_texte: blanks, then tabs, commas and line
// breaks, then blanks again are dropped; the token runs up to the next tab, line break,
// blank or comma, where the text left starts. A comma met after the blanks gives "".
std::string ExtraireMotCST(std::string_view& pv_texte);

// The names of a point from the rest of its line: each part between double quotes when
// the rest begins with one (an unclosed last part runs to the end), else the whole rest;
// every name trimmed; an empty rest gives none.
std::vector<std::string> LireNomsCST(std::string_view p_reste);

// Skips the six header lines from pv_indiceLigne (fewer when the text is shorter), the
// blank lines after them and an optional "DES" line with the line after it.
void LireEnteteFichierCST(const TStringList& p_lignes, int32_t& pv_indiceLigne);

// The objects of a family by indice. Built over a whole tree, an indice held by several
// objects keeps the first in search order (the list's own children, then its sub-lists).
using t_TableIndicesCST = std::unordered_map<int32_t, t_element3D*>;
// Every structural and dependent point of the tree of p_liste's top list.
void IndexerPTDPTSParIndice(t_CST_listeObject* p_liste, t_TableIndicesCST& pv_table);
// Every fabric of the tree of p_liste's top list.
void IndexerTISParIndice(t_CST_listeObject* p_liste, t_TableIndicesCST& pv_table);

// Reads the sections from pv_indiceLigne to the end into p_liste. With a filter, only the
// sections whose keyword occurs in it (upper-cased) are read. p_vider frees the list's
// objects first; p_grouperMembranes puts the membrane elements of each "T3L" section into
// a locked sub-list named by the section's non-object lines.
void LireObjetsCST(const TStringList& p_lignes, int32_t& pv_indiceLigne, t_CST_listeObject* p_liste,
                   const std::string& p_filtre, bool p_vider, bool p_grouperMembranes);

// Appends to pv_nbNoeuds the node count of every cable of the CST text p_nomFichier, in
// file order: its intermediate points + 2. Nothing when the file does not exist.
void LireNbNoeudsCablesCST(const std::string& p_nomFichier, t_liste_entiers& pv_nbNoeuds);
