// The advanced hull's sections, section lists and parameter block: copies, streams and
// DES lines.

#include "rig/coque_adv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/ke_toolsGen.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/ancrages_induits_rig.h"
#include "scene/des_lignes_bloc.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"

namespace {

// Holds a hull as data and moves it between memory, binary streams and DES text. A section keeps
// its points and two flag lists in parallel, index i meaning the same point in all three, and
// AjouterPoint extends them together. The section list owns its sections and allows empty slots,
// so its methods test for null before using one. The block owns two such lists, the user's
// sections and the induced ones: the stream carries both, the DES lines just the first. Values in
// a stream or in a DES section group carry no names, so a reader and its writer must keep the same
// order.
std::string texteReelCoqueAdv(float p_valeur) { return ReelToStrPoint(double(p_valeur)); }

// A section's fixed part: int64 point count, two int32 flag counts and the position.
int64_t tailleMinimaleSectionCoqueAdv(t_ReelTypeEnum p_reelType) {
  // An empty section takes exactly this much, for instance 20 bytes when a real takes 4, so no
  // section can be smaller. The list reader passes it to CheckStreamCount along with the section
  // count.
  return 8 + 4 + 4 + int64_t(ReelSize(p_reelType));
}

}  // namespace

// ---- Section

t_sectionCoque::t_sectionCoque()
    : f_listePoints(std::make_unique<t_polygone_2d>()),
      f_listePointEstLisse(std::make_unique<t_liste_Boolean>()),
      f_listePointEstNeutre(std::make_unique<t_liste_Boolean>()) {}

// Delegates to the default constructor first, because copie writes through the three list pointers
// and they must already exist.
t_sectionCoque::t_sectionCoque(const t_sectionCoque& p_source) : t_sectionCoque() {
  copie(p_source);
}

t_sectionCoque& t_sectionCoque::operator=(const t_sectionCoque& p_source) {
  if (&p_source != this) copie(p_source);
  return *this;
}

t_sectionCoque::~t_sectionCoque() = default;

// Fills the lists this section already owns instead of replacing them, so the list pointers stay
// the same. The copy constructor and the assignment both rely on this method, so a new field has
// to be added here.
void t_sectionCoque::copie(const t_sectionCoque& p_sectionCoque) {
  f_listePoints->transfererFrom(*p_sectionCoque.f_listePoints);
  f_listePointEstLisse->transfererFrom(*p_sectionCoque.f_listePointEstLisse);
  f_listePointEstNeutre->transfererFrom(*p_sectionCoque.f_listePointEstNeutre);
  f_posLongitudinale = p_sectionCoque.f_posLongitudinale;
}

void t_sectionCoque::AjouterPoint(const t_vect2& p_point, bool p_EstLisse, bool p_EstNeutre) {
  f_listePoints->Ajouter(p_point);
  f_listePointEstLisse->ajouter(p_EstLisse);
  f_listePointEstNeutre->ajouter(p_EstNeutre);
}

void t_sectionCoque::ScaleX(float p_coef) { f_posLongitudinale *= p_coef; }

void t_sectionCoque::ScaleY(float p_coef) {
  for (int32_t i = 0; i < f_listePoints->Count(); ++i) {
    t_vect2 p = f_listePoints->get_element(i);
    p[1] *= p_coef;
    f_listePoints->set_element(i, p);
  }
}

void t_sectionCoque::ScaleZ(float p_coef) {
  for (int32_t i = 0; i < f_listePoints->Count(); ++i) {
    t_vect2 p = f_listePoints->get_element(i);
    p[0] *= p_coef;
    f_listePoints->set_element(i, p);
  }
}

// Walks inwards from both ends: with 27 points it compares 0 with 26, 1 with 25, and so on. With
// an odd count the middle point meets itself, which demands that twice its x stays within p_eps. A
// section without points counts as symmetric.
bool t_sectionCoque::IsSymetrique(float p_eps) const {
  const int32_t n = f_listePoints->Count();
  // A flag list shorter than the point list is tolerated: a missing flag reads as false.
  auto drapeau = [](const t_liste_Boolean& l, int32_t i) { return i < l.Count() && l.GET_valeur(i); };
  for (int32_t i = 0, j = n - 1; i <= j; ++i, --j) {
    const t_vect2 a = f_listePoints->get_element(i);
    const t_vect2 b = f_listePoints->get_element(j);
    if (std::fabs(a[0] + b[0]) > p_eps || std::fabs(a[1] - b[1]) > p_eps) return false;
    if (drapeau(*f_listePointEstLisse, i) != drapeau(*f_listePointEstLisse, j)) return false;
    if (drapeau(*f_listePointEstNeutre, i) != drapeau(*f_listePointEstNeutre, j)) return false;
  }
  return true;
}

// Sets the flags already in the list and adds none, so its length is unchanged. The neutral flags
// are left alone.
void t_sectionCoque::SetAllPtsLisses() {
  for (int32_t i = 0; i < f_listePointEstLisse->Count(); ++i) f_listePointEstLisse->SET_valeur(i, true);
}

// Must mirror WriteToStream field by field. The lists are read into the existing objects.
void t_sectionCoque::LoadfromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                    const t_chaine8& p_version) {
  f_listePoints->ReadFromStream(p_stream, p_reelType, p_version);
  f_listePointEstLisse->Lire_Stream(p_stream);
  f_listePointEstNeutre->Lire_Stream(p_stream);
  f_posLongitudinale = ReadReelFromStream(p_stream, p_reelType);
}

void t_sectionCoque::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                   const t_chaine8& p_version) const {
  f_listePoints->WriteToStream(p_stream, p_reelType, p_version);
  f_listePointEstLisse->Ecrire_sur_stream(p_stream);
  f_listePointEstNeutre->Ecrire_sur_stream(p_stream);
  WriteReelToStream(p_stream, p_reelType, f_posLongitudinale);
}

// ---- Section list

void t_listeSectionsCoque::set_section(int32_t p_indice, std::unique_ptr<t_sectionCoque> p_section) {
  // Any index from Count() up appends at the end without leaving a gap: in a list of 7, index 12
  // stores the section at 7.
  if (p_indice >= Count()) {
    add(std::move(p_section));
  } else {
    // The upper bound is already excluded here, so a negative index is the case left to check.
    checkIndex(p_indice);
    f_items[size_t(p_indice)] = std::move(p_section);
  }
}

void t_listeSectionsCoque::inserer_section(std::unique_ptr<t_sectionCoque> p_section, int32_t p_indice) {
  // A negative index would put the insertion point before the start of the vector, so it is
  // refused before f_items is touched.
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  if (p_indice >= Count()) add(std::move(p_section));
  else f_items.insert(f_items.begin() + p_indice, std::move(p_section));
}

void t_listeSectionsCoque::Scale(float p_facteur) {
  for (auto& s : f_items) {
    // A slot may hold no section, since set_section and inserer_section store whatever pointer
    // they are given.
    if (!s) continue;
    s->ScaleX(p_facteur);
    s->ScaleY(p_facteur);
    s->ScaleZ(p_facteur);
  }
}

void t_listeSectionsCoque::ScaleVect3(const t_vect3& p_facteur) {
  for (auto& s : f_items) {
    if (!s) continue;
    s->ScaleX(p_facteur[0]);
    s->ScaleY(p_facteur[1]);
    s->ScaleZ(p_facteur[2]);
  }
}

bool t_listeSectionsCoque::IsSymetrique(float p_eps) const {
  for (const auto& s : f_items)
    if (s && !s->IsSymetrique(p_eps)) return false;
  return true;
}

// Comparing with the first section is enough, as equal counts carry over from one section to the
// next. front() is reached only inside the loop, hence never on an empty list.
bool t_listeSectionsCoque::MemeNombrePoints() const {
  for (const auto& s : f_items)
    if (s && f_items.front() && s->Count() != f_items.front()->Count()) return false;
  return true;
}

void t_listeSectionsCoque::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                          const t_chaine8& p_version) {
  vider();
  const int64_t nb = ReadInt64FromStream(p_stream);
  // The count is checked before the loop, so that a damaged value is judged before sections are
  // allocated for it.
  CheckStreamCount(p_stream, nb, tailleMinimaleSectionCoqueAdv(p_reelType));
  for (int64_t i = 0; i < nb; ++i) {
    auto s = std::make_unique<t_sectionCoque>();
    s->LoadfromStream(p_stream, p_reelType, p_version);
    ajouter(std::move(s));
  }
}

void t_listeSectionsCoque::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                         const t_chaine8& p_version) const {
  WriteInt64ToStream(p_stream, Count());
  // The count written above includes empty slots, so each of them must still produce a record; it
  // goes out as an empty section and comes back as one. The conditional yields a temporary, so a
  // real section is copied before it is written.
  for (const auto& s : f_items) (s ? *s : t_sectionCoque()).WriteToStream(p_stream, p_reelType, p_version);
}

// ---- Parameter block

t_pCoqueAdv::t_pCoqueAdv()
    : f_listeSectionsCoque(std::make_unique<t_listeSectionsCoque>()),
      f_listeSectionsCoqueInduites(std::make_unique<t_listeSectionsCoque>()),
      listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {
  teinte = {50, 50, 50};
}

// The unique_ptr members cannot be copied by default, so new lists are built from the source's.
// The constructor is written by hand: a field left out of it would silently take its default value
// in every copy.
t_pCoqueAdv::t_pCoqueAdv(const t_pCoqueAdv& p_source)
    : t_blocCopiable(p_source),
      f_listeSectionsCoque(std::make_unique<t_listeSectionsCoque>(*p_source.f_listeSectionsCoque)),
      f_listeSectionsCoqueInduites(
          std::make_unique<t_listeSectionsCoque>(*p_source.f_listeSectionsCoqueInduites)),
      diago(p_source.diago),
      listeParamsAncragesInduits(
          t_liste_param_ancrage_induit::copie(*p_source.listeParamsAncragesInduits)),
      f_PrecisionNbSectionsInduites(p_source.f_PrecisionNbSectionsInduites) {}

// The base constructor consumes its part of the stream first; the body then reads the fields in
// the order in which WriteToStream puts them out.
t_pCoqueAdv::t_pCoqueAdv(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType),
      f_listeSectionsCoque(std::make_unique<t_listeSectionsCoque>()),
      f_listeSectionsCoqueInduites(std::make_unique<t_listeSectionsCoque>()),
      listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {
  f_listeSectionsCoque->ReadFromStream(p_stream, p_reelType, p_version);
  f_listeSectionsCoqueInduites->ReadFromStream(p_stream, p_reelType, p_version);
  diago = ReadReelFromStream(p_stream, p_reelType);
  listeParamsAncragesInduits->ReadFromStream(p_stream, p_reelType, p_version);
  f_PrecisionNbSectionsInduites = ReadIntegerFromStream(p_stream);
}

t_pCoqueAdv::~t_pCoqueAdv() = default;

void t_pCoqueAdv::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  f_listeSectionsCoque->WriteToStream(p_stream, p_reelType, p_version);
  f_listeSectionsCoqueInduites->WriteToStream(p_stream, p_reelType, p_version);
  WriteReelToStream(p_stream, p_reelType, diago);
  listeParamsAncragesInduits->WriteToStream(p_stream, p_reelType, p_version);
  WriteIntegerToStream(p_stream, f_PrecisionNbSectionsInduites);
}

// ---- DES lines

bool t_pCoqueAdv::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                    bool& p_suiteSaisie) {
  // The base block gets the first look at the parameter; what it accepts never reaches the switch.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_sections:
      // Each group is one section: point count, position, then x, y, smooth and neutral for each
      // point. So (2,-18,0.5,0,1,0,-0.5,0,1,0) gives a section at -18 with the points (0.5, 0) and
      // (-0.5, 0), both smooth and not neutral.
      p_suiteSaisie = ParcourirGroupesRigDES(p_ligne, [this](std::string& p_groupe) {
        const float n = PrendreReelDES(p_groupe);
        // A point takes more than one character of the line: a count beyond what is left
        // is damaged text and must not size the section.
        const float plafond = float(p_groupe.size());
        // A count that is not finite or not positive gives 0 points, and the finite test must
        // precede the conversion to an integer. With 40 characters left, a count of 1000000 is cut
        // to 40, while 27 stays 27.
        const int32_t nbPoints =
            std::isfinite(n) && n > 0 ? int32_t(std::nearbyint(std::min(n, plafond))) : 0;
        auto s = std::make_unique<t_sectionCoque>();
        s->f_posLongitudinale = PrendreReelDES(p_groupe);
        for (int32_t i = 0; i < nbPoints; ++i) {
          const float x = PrendreReelDES(p_groupe);
          const float y = PrendreReelDES(p_groupe);
          const bool lisse = PrendreReelDES(p_groupe) == 1;
          const bool neutre = PrendreReelDES(p_groupe) == 1;
          s->AjouterPoint({x, y}, lisse, neutre);
        }
        // Appends without emptying the list, so sections already in the block stay in front. A
        // group with no points still adds its section, with the position read.
        f_listeSectionsCoque->ajouter(std::move(s));
      });
      return true;
    default:
      // Parameters other than the sections go to the anchorage reader, which receives diago and
      // the list so that it can fill them.
      return LireParamAncragesInduitsDES(p_param, p_ligne, p_suiteSaisie, diago,
                                         *listeParamsAncragesInduits);
  }
}

// Counterpart of the last line of EcrireLignesDES: description=(10) sets the precision to 10.
void t_pCoqueAdv::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  f_PrecisionNbSectionsInduites = PrendreEntierDES(p_ligne);
}

void t_pCoqueAdv::EcrireLignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*this, [&p_liste](const std::string& l) { p_liste.Add(l); });
  p_liste.Add(des_bloc::LigneDistorsion(*this));
  EcrireLignesAncragesInduitsDES(p_liste, diago, *listeParamsAncragesInduits);
  // All the sections share one line, their groups set side by side without a separator, in the
  // form LireParamValueFromLigneFichierDES takes apart. With no section the line is just the key
  // and the equals sign.
  std::string sections = "sections=";
  for (const auto& s : f_listeSectionsCoque->Items()) {
    // Empty slots leave no trace in the text, whereas the stream keeps a record for them.
    if (!s) continue;
    sections += "(" + std::to_string(s->Count()) + "," + texteReelCoqueAdv(s->f_posLongitudinale);
    for (int32_t i = 0; i < s->Count(); ++i) {
      const t_vect2 p = s->f_listePoints->get_element(i);
      // A point without a flag of its own is written with 0, so that each point always fills four
      // values.
      const bool lisse = i < s->f_listePointEstLisse->Count() && s->f_listePointEstLisse->GET_valeur(i);
      const bool neutre = i < s->f_listePointEstNeutre->Count() && s->f_listePointEstNeutre->GET_valeur(i);
      sections += "," + texteReelCoqueAdv(p[0]) + "," + texteReelCoqueAdv(p[1]) + "," +
                  BoolToStr01(lisse) + "," + BoolToStr01(neutre);
    }
    sections += ")";
  }
  p_liste.Add(sections);
  p_liste.Add("description=(" + std::to_string(f_PrecisionNbSectionsInduites) + ")");
}
