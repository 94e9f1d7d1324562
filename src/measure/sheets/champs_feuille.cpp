/*
 * Drives measurement sheets from static tables of member pointers, so that reading, writing,
 * copying, clearing and the spreadsheet columns work from shared descriptions instead of code for
 * each kind. The virtuals of t_PriseCotesChamps hand the tables from Entrees and Colonnes to the
 * walks in champs_feuille. A copy runs Nouvelle, then TransfererFrom, which takes the base part,
 * the table's entries and last what CopierGardees adds. t_PriseCotesVoile uses that last step for
 * the rig values and the two mast faces, which it receives through MAJInfoPositionnementGeometry.
 */
#include "measure/sheets/champs_feuille.h"

#include <pugixml.hpp>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"

namespace champs_feuille {

namespace {

constexpr const char* kLogSenderFeuilles = "MeasurementSheets";

void LireDate(TDateTime& p_date, const t_entree& p_entree, const std::string& p_data) {
  // A date the writer cannot have written keeps the sheet's, rather than losing the whole
  // project.
  try {
    // The assignment happens only once the text has parsed, so a throw leaves p_date with its
    // former value. Exceptions other than EConvertError still reach the caller.
    p_date = StrToDateJMA(p_data);
  } catch (const EConvertError&) {
    // An entry without its own label for unreadable dates is named by its XML key.
    LogToAttachedAppenders(WARN_LEVEL, kLogSenderFeuilles,
                           std::string(p_entree.dateIllisible ? p_entree.dateIllisible : p_entree.cle) + " \"" +
                               p_data + "\" unreadable, kept as it was.");
  }
}

}  // namespace

// A key absent from the XML leaves its member untouched, so the caller must reset the sheet first
// if old values may not survive. When a key occurs twice the later node wins. p_lu needs room for
// p_table.size() flags; entries that are not met are not set to false here.
void Lire(t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table, const pugi::xml_node& p_Node, bool* p_lu,
          const t_autreEntree& p_autre) {
  for (pugi::xml_node info = p_Node.first_child(); info; info = info.next_sibling()) {
    // Comments and plain text between the entries are passed over. A missing attribute reads as an
    // empty string in pugixml, so an element without a name still goes on to the lookup.
    if (info.type() != pugi::node_element) continue;
    const std::string nom = info.attribute("name").value();
    const std::string data = info.attribute("data").value();
    bool trouve = false;
    for (size_t i = 0; i < p_table.size(); ++i) {
      const t_entree& entree = p_table[i];
      if (nom != entree.cle) continue;
      trouve = true;
      if (p_lu) p_lu[i] = true;
      // The variant holds a pointer to member, and get_if returns a pointer to that, hence the
      // double star. The default is held as a float and truncated for an integer member; flags
      // ignore it and fall back to false.
      if (auto* e = std::get_if<int32_t t_PriseCotesOD::*>(&entree.champ))
        p_feuille.**e = StrToIntDefaut(data, int32_t(entree.defaut));
      else if (auto* r = std::get_if<float t_PriseCotesOD::*>(&entree.champ))
        p_feuille.**r = StrToReel(data, true, entree.defaut);
      else if (auto* b = std::get_if<bool t_PriseCotesOD::*>(&entree.champ))
        p_feuille.**b = Str01ToBool(data, false);
      else if (auto* t = std::get_if<std::string t_PriseCotesOD::*>(&entree.champ))
        p_feuille.**t = data;
      else
        LireDate(p_feuille.*std::get<TDateTime t_PriseCotesOD::*>(entree.champ), entree, data);
      // Keys are expected once in a table: with a repeated key only its first entry would be read,
      // though Ecrire would write both.
      break;
    }
    if (trouve) continue;
    if (p_autre) p_autre(nom, data);
    else p_feuille.LoadSailSpecValue(nom, data);
  }
}

void Ecrire(const t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table, pugi::xml_node& p_Node) {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
  // Table order is the order of the nodes in the XML, so moving an entry changes the written file
  // but not what Lire makes of it.
  for (const t_entree& entree : p_table) {
    std::string texte;
    if (auto* e = std::get_if<int32_t t_PriseCotesOD::*>(&entree.champ)) texte = EntierXML(p_feuille.**e);
    else if (auto* r = std::get_if<float t_PriseCotesOD::*>(&entree.champ)) texte = ReelXML(p_feuille.**r);
    else if (auto* b = std::get_if<bool t_PriseCotesOD::*>(&entree.champ)) texte = BoolToStr01(p_feuille.**b);
    else if (auto* t = std::get_if<std::string t_PriseCotesOD::*>(&entree.champ)) texte = p_feuille.**t;
    else texte = DateToStrJMA(p_feuille.*std::get<TDateTime t_PriseCotesOD::*>(entree.champ));
    AjouterInfoXML(p_Node, entree.cle).append_attribute("data") = texte.c_str();
  }
}

// The members were cast to the base type when the table was built, so nothing here checks that
// they exist in both sheets. Both must really be of the table's kind, otherwise the access is
// undefined; TransfererFrom tests the class before it calls this.
void Copier(t_PriseCotesOD& p_dest, const t_PriseCotesOD& p_source, std::span<const t_entree> p_table) {
  for (const t_entree& entree : p_table)
    std::visit([&](auto champ) { p_dest.*champ = p_source.*champ; }, entree.champ);
}

// Same walk and same precondition for a short list written at the call, meant for members that
// have no XML key.
void Copier(t_PriseCotesOD& p_dest, const t_PriseCotesOD& p_source, std::initializer_list<t_membre> p_membres) {
  for (const t_membre& membre : p_membres)
    std::visit([&](auto champ) { p_dest.*champ = p_source.*champ; }, membre.champ);
}

// The read default of the entry is not used here: a member that starts at another value than 0
// must be set again by the caller afterwards.
void Effacer(t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table) {
  for (const t_entree& entree : p_table) {
    if (auto* e = std::get_if<int32_t t_PriseCotesOD::*>(&entree.champ)) p_feuille.**e = 0;
    else if (auto* r = std::get_if<float t_PriseCotesOD::*>(&entree.champ)) p_feuille.**r = 0;
    else if (auto* b = std::get_if<bool t_PriseCotesOD::*>(&entree.champ)) p_feuille.**b = false;
    else if (auto* t = std::get_if<std::string t_PriseCotesOD::*>(&entree.champ)) (p_feuille.**t).clear();
  }
}

void NomsColonnes(std::span<const t_colonne> p_colonnes, TStringList& p_stringList) {
  // The position of a name in this list is the index ValeurColonne expects, as both follow the
  // same table.
  for (const t_colonne& colonne : p_colonnes) p_stringList.Add(colonne.nom);
}

t_ExcelVar ValeurColonne(const t_PriseCotesOD& p_feuille, std::span<const t_colonne> p_colonnes, int32_t p_index) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. With
  // 3 columns, -1 and 3 both give an empty text.
  if (p_index < 0 || size_t(p_index) >= p_colonnes.size()) return std::string();
  const t_colonne& colonne = p_colonnes[size_t(p_index)];
  // The condition comes before the value, so a computed column may count on it, for instance for a
  // divisor that must not be zero.
  if (colonne.quand && !colonne.quand(p_feuille)) return std::string();
  if (auto* calcul = std::get_if<t_calcul>(&colonne.valeur)) return (*calcul)(p_feuille);
  const t_champ& champ = std::get<t_champ>(colonne.valeur);
  if (auto* r = std::get_if<float t_PriseCotesOD::*>(&champ)) return double(p_feuille.**r);
  if (auto* d = std::get_if<TDateTime t_PriseCotesOD::*>(&champ)) {
    const t_dateTimeParts date = DecodeDateTime(p_feuille.**d);
    return DateCourteTexte(date.year, date.month, date.day);
  }
  // Reals and dates have returned above, so only integers, flags and texts get here at run time;
  // the lambda must still compile for all five member types.
  return std::visit([&](auto membre) -> t_ExcelVar { return p_feuille.*membre; }, champ);
}

void AjouterLignesInfo(const t_PriseCotesOD& p_feuille, TStringList& p_dest, const std::string& p_prefixe,
                       std::initializer_list<t_ligneInfo> p_lignes) {
  for (const t_ligneInfo& ligne : p_lignes)
    p_dest.Add(p_prefixe + ligne.libelle + ": " + ValeurInfoPriseCotes(p_feuille.*ligne.champ));
}

void AjouterLignesMembres(const t_PriseCotesOD& p_feuille, TStringList& p_dest,
                          std::initializer_list<t_ligneMembre> p_lignes) {
  for (const t_ligneMembre& ligne : p_lignes) {
    const std::string prefixe = std::string(ligne.libelle) + " : ";
    // Only integer and text members are accepted: any other type makes std::get throw
    // std::bad_variant_access.
    if (auto* e = std::get_if<int32_t t_PriseCotesOD::*>(&ligne.membre.champ))
      p_dest.Add(prefixe + std::to_string(p_feuille.**e));
    else
      p_dest.Add(prefixe + p_feuille.*std::get<std::string t_PriseCotesOD::*>(ligne.membre.champ));
  }
}

void EnteteInfo(TStringList& p_dest, const std::string& p_commentaire, int32_t p_modeIJPE,
                const std::string& p_identificateur) {
  // The list is emptied first, so this has to run before any other lines are added.
  p_dest.Clear();
  p_dest.Add("Comment: " + p_commentaire);
  p_dest.Add("ModeIJPE: " + std::to_string(p_modeIJPE));
  p_dest.Add("identificateur: " + p_identificateur);
}

bool Valider(const t_PriseCotesOD& p_feuille, std::string& p_errors, std::initializer_list<t_controle> p_controles) {
  bool valide = true;
  // The checks go on after a failure so that the user gets every failed label at once. The
  // conditions were already evaluated when the caller built the list, so one check cannot protect
  // the expression of another.
  for (const t_controle& controle : p_controles) {
    if (!controle.faute) continue;
    t_PriseCotesOD::AddErrorMessage(p_errors, controle.texte);
    valide = false;
  }
  return valide && p_feuille.SailSpecValuesValid(p_errors);
}

t_sailEdgesMeasurements BordsMesuresVoile(float p_luff, float p_leech, float p_foot, float p_head,
                                          int32_t p_leechMode) {
  // Starting from the defaults gives a defined value to any field that is not set below.
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  m.mode = 0;
  m.luffGeo = false;
  m.headGeo = false;
  m.footMode = 1;
  m.leechMode = p_leechMode;
  m.luffLength = p_luff;
  m.leechLength = p_leech;
  m.footLength = p_foot;
  m.clewThroatLength = 0;
  m.headLength = p_head;
  m.headAngle = 0;
  m.headTwist = 18;
  return m;
}

void AjouterAuCommentaire(std::string& p_commentaire, const TStringList& p_lignes) {
  for (const std::string& ligne : p_lignes.Lines()) {
    // The separator goes before a line, not after it, so the text never gains a trailing one: "a"
    // with the lines "b" and "c" becomes "a", CR LF, "b", CR LF, "c".
    if (!p_commentaire.empty()) p_commentaire += "\r\n";
    p_commentaire += ligne;
  }
}

t_etai Etai(const RigPlacementInfo& p_rig, int32_t p_etai) {
  if (p_etai == 0) return {p_rig.I, p_rig.J, p_rig.WaterlineToDeckAtForestayPos};
  if (p_etai == 1) return {p_rig.I1, p_rig.J1, p_rig.WaterlineToDeckAtInnerstayPos};
  return {p_rig.I2, p_rig.J2, p_rig.WaterlineToDeckAtBowspritPos};
}

std::unique_ptr<t_polygone_3d> CopieFace(const t_polygone_3d* p_face) {
  return p_face ? std::make_unique<t_polygone_3d>(*p_face) : nullptr;
}

// Refilling the existing polygon keeps its address, so a raw pointer to it stays valid; it is
// invalidated only when the source has no face and the polygon is released.
void TransfererFace(std::unique_ptr<t_polygone_3d>& pv_dest, const t_polygone_3d* p_source) {
  if (!p_source) pv_dest.reset();
  else if (pv_dest) pv_dest->transfererFrom(*p_source);
  else pv_dest = std::make_unique<t_polygone_3d>(*p_source);
}

}  // namespace champs_feuille

void t_PriseCotesChamps::LoadFromNodeXML(const pugi::xml_node& p_Node) { champs_feuille::Lire(*this, Entrees(), p_Node); }

void t_PriseCotesChamps::SaveToNodeXML(pugi::xml_node& p_Node) const {
  // Ecrire empties the node, so the sail specification values must be added after it or they would
  // be lost.
  champs_feuille::Ecrire(*this, Entrees(), p_Node);
  SaveSailSpecValuesToNodeXML(p_Node);
}

std::unique_ptr<t_PriseCotesOD> t_PriseCotesChamps::GetCopie() const {
  std::unique_ptr<t_PriseCotesOD> copie = Nouvelle();
  copie->TransfererFrom(*this);
  return copie;
}

void t_PriseCotesChamps::FillListeExcelVarsPriseCotes(TStringList& p_stringList) const {
  champs_feuille::NomsColonnes(Colonnes(), p_stringList);
}

t_ExcelVar t_PriseCotesChamps::GetExcelVarsPriseCotesValue(int32_t p_indexVar) const {
  return champs_feuille::ValeurColonne(*this, Colonnes(), p_indexVar);
}

void t_PriseCotesChamps::TransfererFrom(const t_PriseCotesOD& p_source) {
  // Stops a sheet from being transferred onto itself, which would also refill its faces from
  // themselves.
  if (&p_source == this) return;
  t_PriseCotesOD::TransfererFrom(p_source);
  // A sheet of another class, or one kept unread, has nothing more for this kind.
  const auto* source = dynamic_cast<const t_PriseCotesChamps*>(&p_source);
  // The cast alone would accept any table-driven kind; the class name makes sure that this table's
  // member pointers fit the source. The base part has already been taken when this returns early.
  if (!source || !p_source.EstDeClasse(ClassName())) return;
  champs_feuille::Copier(*this, *source, Entrees());
  CopierGardees(*source);
}

void t_PriseCotesChamps::AjouterLignesModes(TStringList& p_dest) const {
  champs_feuille::AjouterLignesMembres(*this, p_dest,
                                       {{"ISBOATMEASUREMENT", &t_PriseCotesChamps::f_ISBOATMEASUREMENT},
                                        {"ISMEASUREDSAIL", &t_PriseCotesChamps::f_ISMEASUREDSAIL},
                                        {"ModeIJPE", &t_PriseCotesChamps::f_ModeIJPE},
                                        {"MeasurementID", &t_PriseCotesOD::f_identificateur}});
}

void t_PriseCotesChamps::AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) {
  // The base handles the lines first, then they are appended to this kind's own comment text.
  t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
  champs_feuille::AjouterAuCommentaire(f_COMMENT, p_commentairesAdditionnels);
}

namespace {

// The rig values a sail sheet keeps: where the rig gives them and where the sheet keeps them.
struct t_valeurRig {
  float RigPlacementInfo::*rig;
  float t_PriseCotesVoile::*feuille;
};

// Filling, clearing and copying all loop over this table, so a new rig value needs a member and
// one row here.
const t_valeurRig kValeursRig[] = {
    {&RigPlacementInfo::BASRoof, &t_PriseCotesVoile::f_BASRoof},
    {&RigPlacementInfo::RoofHeight, &t_PriseCotesVoile::f_RoofHeight},
    {&RigPlacementInfo::MastRakeDegre, &t_PriseCotesVoile::f_MastRakeDegre},
    {&RigPlacementInfo::MastWidth, &t_PriseCotesVoile::f_MastWidth},
    {&RigPlacementInfo::WaterlineToDeckAtMastPos, &t_PriseCotesVoile::f_WaterlineToDeckAtMastPos},
    {&RigPlacementInfo::WaterlineToDeckAtStern, &t_PriseCotesVoile::f_WaterlineToDeckAtStern},
    {&RigPlacementInfo::MastBend, &t_PriseCotesVoile::f_MastBend},
    {&RigPlacementInfo::MastBendPos, &t_PriseCotesVoile::f_MastBendPos},
};

}  // namespace

// Defined here because the header only declares t_polygone_3d, and unique_ptr needs the complete
// type to delete the faces.
t_PriseCotesVoile::~t_PriseCotesVoile() = default;

void t_PriseCotesVoile::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
  for (const t_valeurRig& v : kValeursRig) this->*v.feuille = p_rig.*v.rig;
  // Copied before the old ones go: the caller may hand back the sheet's own.
  f_poly3dFaceAvantMat = champs_feuille::CopieFace(p_rig.poly3dFaceAvantMat);
  f_poly3dFaceArriereMat = champs_feuille::CopieFace(p_rig.poly3dFaceArriereMat);
}

// Afterwards the faces are null rather than empty polygons, so code using them must test the
// pointer.
void t_PriseCotesVoile::RazRig() {
  for (const t_valeurRig& v : kValeursRig) this->*v.feuille = 0;
  f_poly3dFaceAvantMat.reset();
  f_poly3dFaceArriereMat.reset();
}

void t_PriseCotesVoile::CopierGardees(const t_PriseCotesChamps& p_source) {
  // The unchecked cast relies on TransfererFrom having compared the class names. A kind that
  // overrides CopierGardees must call this one too, or its copies lose the rig values and faces.
  const auto& s = static_cast<const t_PriseCotesVoile&>(p_source);
  for (const t_valeurRig& v : kValeursRig) this->*v.feuille = s.*v.feuille;
  champs_feuille::TransfererFace(f_poly3dFaceAvantMat, s.f_poly3dFaceAvantMat.get());
  champs_feuille::TransfererFace(f_poly3dFaceArriereMat, s.f_poly3dFaceArriereMat.get());
}
