#pragma once
// Small pieces shared by the rig elements and their parameter records: the stream form
// of a name list inside a record, and the DES text of their parameter blocks.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/UnitConversionUnite.h"

class TStream;
class TStringList;
class t_pElt;
struct t_LectureEnregistrement;
struct t_EcritureEnregistrement;

// An Int32 count, then one long text per name. The reader replaces the list and checks
// the count against the bytes left before reading any name.
void EcrireNomsDansStream(TStream& p_stream, const TStringList& p_noms);
void LireNomsDepuisStream(TStream& p_stream, TStringList& p_noms);
// The same name list as one field of a record's walk.
void NomsEnregistrement(t_LectureEnregistrement& p_flux, TStringList& p_noms);
void NomsEnregistrement(t_EcritureEnregistrement& p_flux, const TStringList& p_noms);

// "couleur=(R,G,B,alpha)", "position=(x,y,z)", the angles line, then at most one code
// line (the first flag set), each handed to p_ajouter.
void EcrireLignesDESBloc(const t_pElt& p_bloc,
                         const std::function<void(const std::string&)>& p_ajouter);
