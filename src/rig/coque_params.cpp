// The parametric hull's parameter block: defaults, copy, element record, DES keyword
// lines, the description line and the block's DES lines.

#include "rig/coque_params.h"

#include <array>
#include <string>

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/UnitConversionUnite.h"
#include "rig/ancrages_induits_rig.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"

namespace {

std::string texteReelCoque(float p_valeur) { return ReelToStrPoint(double(p_valeur)); }

// The thirteen main dimensions, in their declaration order.
template <class Cotes>
auto champsCotesCoque(Cotes& c) {
  // This order is a file format: both the binary record and the description line walk it, so
  // moving an entry would make existing data land in the wrong fields. Being a template, it yields
  // pointers to const for a const block, which lets the writers share it.
  return std::array{&c.Long_tot,      &c.Larg_bas_Tab_arr, &c.Larg_haut_Tab_arr,
                    &c.Pos_Larg_max,  &c.Larg_max,         &c.Pos_Pont_max,
                    &c.Pont_max,      &c.H_bas_Tab_arr,    &c.H_haut_Tab_arr,
                    &c.alpha_Tab,     &c.H_bas_Etrave,     &c.H_haut_Etrave,
                    &c.alpha_Etrave};
}

template <class Cotes>
auto champsCotesRoof(Cotes& c) {
  // The widths run maximum, back, front, and the position of the maximum closes the list; the
  // record and the description line depend on that order as well.
  return std::array{&c.Roof_pos_front,    &c.Roof_pos_inter,    &c.Roof_pos_back,
                    &c.Roof_height_front, &c.Roof_height_inter, &c.Roof_height_back,
                    &c.Roof_width_max,    &c.Roof_width_back,   &c.Roof_width_front,
                    &c.Roof_width_max_pos};
}

template <class Cotes>
auto champsCotesCata(Cotes& c) {
  return std::array{&c.HullMaxBeam, &c.FrontCrossBeamPos, &c.FrontCrossBeamHeight,
                    &c.SeagullStrikerHeight};
}

// A section's four reals.
template <class Flux, class Section>
void parcourirSectionCoque(Flux& f, Section& x) {
  // The DES groups of the "sections" line use the same order.
  f.R(x.pos);
  f.R(x.hmax);
  f.R(x.hLmax);
  f.R(x.Lmax);
}

// The hull's fields after the base block, in stream order; no stamp gates.
template <class Flux, class Coque>
void parcourirCoque(Flux& f, Coque& m) {
  // One walk serves reading and writing, so the two cannot drift apart; a field added here changes
  // the record in both directions. Only the section list needs the branch, as it has separate
  // methods for each direction.
  if constexpr (Flux::kLecture) m.f_listeParams->ReadFromStream(f.stream, f.version, f.reelType);
  else m.f_listeParams->WriteToStream(f.stream, f.version, f.reelType);
  f.R(m.f_Longueur);
  f.R(m.diago);
  f.liste(*m.listeParamsAncragesInduits);
  f.I(m.typeBateau);
  f.R(m.cotesGen.InternalPointRefX);
  f.R(m.cotesGen.InternalPointRefY);
  f.R(m.cotesGen.InternalPointRefZ);
  f.I(m.cotesGen.NewRefMode);
  f.B(m.cotesGen.DrawCentralLine);
  for (auto* v : champsCotesCoque(m.cotesCoque)) f.R(*v);
  for (auto* v : champsCotesRoof(m.cotesRoof)) f.R(*v);
  for (auto* v : champsCotesCata(m.cotesCata)) f.R(*v);
}

}  // namespace

// ---- Sections

void t_param_section::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirSectionCoque(f, *this);
}

void t_param_section::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirSectionCoque(f, *this);
}

void t_liste_param_section::set_param_section(int32_t p_indice, const t_param_section& p_param) {
  // An index at or past the end appends, whatever its value: index 7 in a list of two lands at
  // position 2.
  if (p_indice >= Count()) {
    add(std::make_unique<t_param_section>(p_param));
  } else {
    // Negative indices reach this check. The slot must hold a section, because the assignment
    // writes through its pointer.
    checkIndex(p_indice);
    *f_items[size_t(p_indice)] = p_param;
  }
}

void t_liste_param_section::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) {
  const int64_t nb = ReadInt64FromStream(p_stream);
  // The count is checked before the loop against the smallest size of a section, four reals, or 16
  // bytes when a real takes 4.
  CheckStreamCount(p_stream, nb, 4 * int64_t(ReelSize(p_reelType)));
  for (int64_t i = 0; i < nb; ++i) {
    t_param_section s;
    s.ReadFromStream(p_stream, p_version, p_reelType);
    // On an empty list, as the stream constructor supplies, this appends. On a filled list it
    // would overwrite the first nb sections and leave the rest in place.
    set_param_section(int32_t(i), s);
  }
}

void t_liste_param_section::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  WriteInt64ToStream(p_stream, Count());
  // An empty slot is written as a default section, so the number of records matches the count
  // written before them.
  for (const auto& s : f_items) (s ? *s : t_param_section()).WriteToStream(p_stream, p_version, p_reelType);
}

// ---- Construction

t_pCoque::t_pCoque()
    : f_listeParams(std::make_unique<t_liste_param_section>()),
      listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {
  teinte = {50, 50, 50};
}

// Both lists are duplicated, so the copy and its source own separate sections and anchorages.
// Members are listed by hand: a new field must be added here too, or the copy silently keeps its
// default.
t_pCoque::t_pCoque(const t_pCoque& p_source)
    : t_blocCopiable(p_source),
      f_listeParams(std::make_unique<t_liste_param_section>(*p_source.f_listeParams)),
      f_Longueur(p_source.f_Longueur),
      diago(p_source.diago),
      listeParamsAncragesInduits(
          t_liste_param_ancrage_induit::copie(*p_source.listeParamsAncragesInduits)),
      typeBateau(p_source.typeBateau),
      cotesGen(p_source.cotesGen),
      cotesCoque(p_source.cotesCoque),
      cotesRoof(p_source.cotesRoof),
      cotesCata(p_source.cotesCata) {}

t_pCoque::t_pCoque(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType),
      f_listeParams(std::make_unique<t_liste_param_section>()),
      listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {
  // The two lists are created in the initialisers because the walk dereferences them, and the base
  // has by then read its own part of the stream.
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCoque(f, *this);
}

t_pCoque::~t_pCoque() = default;

void t_pCoque::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType) const {
  // The base part goes first, matching the reading constructor, whose base is built before the
  // hull's fields are read.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCoque(f, *this);
}

// ---- DES lines

bool t_pCoque::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie) {
  // The base block gets the first chance at a keyword; what it does not take is tried here, and
  // the rest goes to the anchorage reader, whose answer is returned.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_Longueur:
      f_Longueur = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    case pa_sections:
      p_suiteSaisie = ParcourirGroupesRigDES(p_ligne, [this](std::string& p_groupe) {
        t_param_section s;
        s.pos = PrendreReelDES(p_groupe);
        s.hmax = PrendreReelDES(p_groupe);
        s.hLmax = PrendreReelDES(p_groupe);
        s.Lmax = PrendreReelDES(p_groupe);
        // Passing Count() as the index makes this an append, so successive groups add up in
        // reading order: "(0, 1, 0.5, 2)" gives pos 0, hmax 1, hLmax 0.5 and Lmax 2. The result of
        // the walk tells the caller whether the entry goes on.
        f_listeParams->set_param_section(f_listeParams->Count(), s);
      });
      return true;
    default:
      return LireParamAncragesInduitsDES(p_param, p_ligne, p_suiteSaisie, diago,
                                         *listeParamsAncragesInduits);
  }
}

void t_pCoque::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Values are taken off the front of the line one after another, with no names to guide them. The
  // sequence must therefore stay the same as in GetLigneDescription.
  CouperAvantParenthese(p_ligne);
  for (float* v : champsCotesCoque(cotesCoque)) *v = PrendreReelDES(p_ligne);
  cotesGen.InternalPointRefX = PrendreReelDES(p_ligne);
  cotesGen.InternalPointRefY = PrendreReelDES(p_ligne);
  cotesGen.InternalPointRefZ = PrendreReelDES(p_ligne);
  cotesGen.NewRefMode = PrendreEntierDES(p_ligne);
  for (float* v : champsCotesRoof(cotesRoof)) *v = PrendreReelDES(p_ligne);
  typeBateau = PrendreEntierDES(p_ligne);
  for (float* v : champsCotesCata(cotesCata)) *v = PrendreReelDES(p_ligne);
  cotesGen.DrawCentralLine = LireBoolApresEgal(p_ligne, true, false);

  // This works on the anchorages read so far, so their lines have to precede the description in
  // the file. The turn negates x and z and leaves y: (3, 1, -2) becomes (-3, 1, 2).
  if (cotesGen.NewRefMode == 0) {
    // Older files gave the points in the design frame: the half turn brings them over.
    for (auto& param : listeParamsAncragesInduits->Items()) {
      if (!param) continue;
      for (t_vect3* p : {&param->PtRail1, &param->PtRail2, &param->PtRailInter}) {
        (*p)[0] = -(*p)[0];
        (*p)[2] = -(*p)[2];
      }
    }
    // Records that the points are converted; the block is then saved with mode 1, and reading it
    // back does not turn them again.
    cotesGen.NewRefMode = 1;
  }
}

void t_pCoque::EcrireLignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
  // Without sections the keyword is left out altogether rather than written with an empty value.
  if (f_listeParams->Count() > 0) {
    std::string ligne = "sections=";
    for (const auto& s : f_listeParams->Items()) {
      // An empty slot becomes a default section here as in the binary record, which keeps the
      // positions of those after it.
      const t_param_section r = s ? *s : t_param_section();
      ligne += "(" + texteReelCoque(r.pos) + ", " + texteReelCoque(r.hmax) + ", " +
               texteReelCoque(r.hLmax) + ", " + texteReelCoque(r.Lmax) + ")";
    }
    p_liste.Add(ligne);
  }
  p_liste.Add(des_bloc::LigneDistorsion(*this));
  p_liste.Add("longueur=" + texteReelCoque(f_Longueur));
  // The anchorages must stay ahead of the description line, whose reading may convert the points
  // already loaded.
  EcrireLignesAncragesInduitsDES(p_liste, diago, *listeParamsAncragesInduits);
  p_liste.Add(GetLigneDescription());
}

std::string t_pCoque::GetLigneDescription() const {
  std::string texte = "description=(";
  // A comma follows each value passed through here; the closing flag is added by hand at the end,
  // so no comma stands before the parenthesis.
  auto ajouter = [&texte](const std::string& v) { texte += v + ","; };
  for (const float* v : champsCotesCoque(cotesCoque)) ajouter(texteReelCoque(*v));
  ajouter(texteReelCoque(cotesGen.InternalPointRefX));
  ajouter(texteReelCoque(cotesGen.InternalPointRefY));
  ajouter(texteReelCoque(cotesGen.InternalPointRefZ));
  ajouter(std::to_string(cotesGen.NewRefMode));
  for (const float* v : champsCotesRoof(cotesRoof)) ajouter(texteReelCoque(*v));
  ajouter(std::to_string(typeBateau));
  for (const float* v : champsCotesCata(cotesCata)) ajouter(texteReelCoque(*v));
  return texte + BoolToStr01(cotesGen.DrawCentralLine) + ")";
}
