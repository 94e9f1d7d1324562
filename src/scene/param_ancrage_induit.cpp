// Induced anchorage parameters and their stored list.

#include "scene/param_ancrage_induit.h"

#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/element_rig_outils.h"

// modeAncrageInduit and nb have no initial value in the class, so the reset is what makes them
// defined.
t_param_ancrage_induit::t_param_ancrage_induit() { Reinitialiser(); }

t_param_ancrage_induit::t_param_ancrage_induit(TStream& p_stream, const t_chaine8& /*p_version*/,
                                               t_ReelTypeEnum p_reelType) {
  Reinitialiser();
  // The fields carry no tags in the stream: these reads must follow the writes of WriteToStream
  // one for one, and a field added to one side needs its counterpart on the other.
  f_listeTravelerPosition.Lire_Stream(p_stream, p_reelType);
  LireNomsDepuisStream(p_stream, f_listeTravelerNames);
  nom = ReadStringFromStream(p_stream);
  modeAncrageInduit = ReadIntegerFromStream(p_stream);
  nb = ReadIntegerFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, PtRail1);
  ReadVect3FromStream(p_stream, p_reelType, PtRail2);
  ReadVect3FromStream(p_stream, p_reelType, PtRailInter);
}

void t_param_ancrage_induit::WriteToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                           t_ReelTypeEnum p_reelType) const {
  f_listeTravelerPosition.Ecrire_sur_stream(p_stream, p_reelType);
  EcrireNomsDansStream(p_stream, f_listeTravelerNames);
  WriteStringToStream(p_stream, nom);
  WriteIntegerToStream(p_stream, modeAncrageInduit);
  WriteIntegerToStream(p_stream, nb);
  WriteVect3ToStream(p_stream, p_reelType, PtRail1);
  WriteVect3ToStream(p_stream, p_reelType, PtRail2);
  WriteVect3ToStream(p_stream, p_reelType, PtRailInter);
}

void t_param_ancrage_induit::Reinitialiser() {
  nom.clear();
  modeAncrageInduit = 0;
  nb = 1;
  PtRail1 = {0, 0, 0};
  PtRail2 = {0, 0, 0};
  PtRailInter = {0, 0, 0};
  // Both lists are emptied before their single entry is added, so that repeated resets leave one
  // traveller and the names stay parallel to the positions.
  f_listeTravelerPosition.vider();
  f_listeTravelerPosition.Ajouter(0);
  f_listeTravelerNames.Clear();
  f_listeTravelerNames.Add("");
}

void t_param_ancrage_induit::TransfererFrom(const t_param_ancrage_induit& p_param_source) {
  // Copying a record onto itself returns before either list is touched.
  if (&p_param_source == this) return;
  nom = p_param_source.nom;
  modeAncrageInduit = p_param_source.modeAncrageInduit;
  nb = p_param_source.nb;
  PtRail1 = p_param_source.PtRail1;
  PtRail2 = p_param_source.PtRail2;
  PtRailInter = p_param_source.PtRailInter;
  f_listeTravelerPosition.transfererFrom(p_param_source.f_listeTravelerPosition);
  f_listeTravelerNames = p_param_source.f_listeTravelerNames;
}

float t_param_ancrage_induit::TravelerPosition() const {
  return f_listeTravelerPosition.Count() > 0 ? f_listeTravelerPosition.GET_valeur(0) : 0.0f;
}

void t_param_ancrage_induit::SetTravelerPosition(float p_value) {
  f_listeTravelerPosition.SET_valeur(0, p_value);
}

// ---- The list

std::unique_ptr<t_liste_param_ancrage_induit> t_liste_param_ancrage_induit::copie(
    const t_liste_param_ancrage_induit& p_source) {
  auto liste = std::make_unique<t_liste_param_ancrage_induit>();
  for (const auto& source : p_source.Items()) {
    auto param = std::make_unique<t_param_ancrage_induit>();
    // A null source item becomes a reset record instead of being skipped, so that every index
    // means the same item in both lists.
    if (source) param->TransfererFrom(*source);
    liste->ajouter(std::move(param));
  }
  return liste;
}

void t_liste_param_ancrage_induit::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                                  const t_chaine8& p_version) {
  const int64_t nb = ReadInt64FromStream(p_stream);
  // The smallest item: two empty lists, an empty name, mode, nb and nine reals.
  const int64_t octetsMin = 4 + 4 + 8 + 4 + 4 + 9 * int64_t(ReelSize(p_reelType));
  // With 4-byte reals the smallest item takes 24 + 36 = 60 bytes, so a count of 100 needs at least
  // 6000 bytes left. If a field is added to the record, octetsMin has to follow.
  CheckStreamCount(p_stream, nb, octetsMin);
  // The room is added to the present size because reading appends to the items already held.
  f_items.reserve(f_items.size() + size_t(nb));
  for (int64_t i = 0; i < nb; ++i)
    ajouter(std::make_unique<t_param_ancrage_induit>(p_stream, p_version, p_reelType));
}

void t_liste_param_ancrage_induit::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                                 const t_chaine8& p_version) const {
  // Null items are included in this count, which is why the loop must write something for each of
  // them.
  WriteInt64ToStream(p_stream, Count());
  for (const auto& param : Items()) {
    // A missing item goes out as a reset one, so that the count stays true.
    if (param)
      param->WriteToStream(p_stream, p_version, p_reelType);
    else
      t_param_ancrage_induit().WriteToStream(p_stream, p_version, p_reelType);
  }
}

void t_liste_param_ancrage_induit::AjouterNomsAncrages(const std::string& p_nomElem,
                                                      TStringList& p_listeNomsAncrages) const {
  for (const auto& param : Items()) {
    if (!param) continue;
    // A single anchorage publishes its name unchanged, even an empty one; the element's name
    // replaces a blank one only in a series.
    if (param->modeAncrageInduit == 0) {
      p_listeNomsAncrages.Add(param->nom);
      continue;
    }
    // Trim only decides whether the name is blank; a name that is used keeps its spaces. A series
    // named "Rail" with nb 3 gives "Rail0", "Rail1" and "Rail2"; with a blank name on an element
    // called "Coque" it gives "Coque0" to "Coque2".
    const std::string base = Trim(param->nom).empty() ? p_nomElem : param->nom;
    // Numbers start at 0, and an nb of 0 or less publishes no name.
    for (int32_t k = 0; k < param->nb; ++k) p_listeNomsAncrages.Add(base + std::to_string(k));
  }
}
