/*
 * Lays a sail out as a flat triangle from three corner distances and writes it as DES text, with
 * the margins and head-board values in the placement line. The same fields feed the information
 * lines and the edge measurements, and saving to XML leaves the node without children. Copies are
 * made by transferring into a new sheet, so they carry just what the transfer handles.
 */
#include "measure/sheets/UnitSpiGenOD.h"

#include <pugixml.hpp>

#include "measure/sheets/champs_feuille.h"
#include "measure/sheets/des_blocs_prise_cotes.h"

namespace {
// Below this a corner distance counts as not given.
constexpr double kDistanceSpiGenMin = 0.001;
}  // namespace

void t_SpiGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
}

void t_SpiGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  champs_feuille::AjouterLignesMembres(*this, p_dest,
                                       {{"Commentaire", &t_SpiGenOD::f_Spigen_Commentaire},
                                        {"ISBOATMEASUREMENT", &t_SpiGenOD::f_ISBOATMEASUREMENT},
                                        {"ISMEASUREDSAIL", &t_SpiGenOD::f_ISMEASUREDSAIL}});
}

t_sailEdgesMeasurements t_SpiGenOD::getSailEdgesMeasurements() const {
  // Any nonzero mode gives the default edges; the sheet's own lengths count only at 0.
  if (f_ISBOATMEASUREMENT != 0) return SailEdgesMeasurementsDefaut();
  return champs_feuille::BordsMesuresVoile(f_S_LUFF, f_S_LEECH, f_S_FOOT, 0.01f, 0);
}

void t_SpiGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
  if (&p_source == this) return;
  // The base part is transferred before the cast, so a source of another class still hands it
  // over.
  t_PriseCotesOD::TransfererFrom(p_source);
  const auto* s = dynamic_cast<const t_SpiGenOD*>(&p_source);
  if (!s) return;
  // A field added to the class must be listed here too, or GetCopie leaves it at its default.
  champs_feuille::Copier(
      *this, *s,
      {&t_SpiGenOD::f_Spigen_distamuredrisse, &t_SpiGenOD::f_Spigen_distpouliedrisse,
       &t_SpiGenOD::f_Spigen_distpoulieamure, &t_SpiGenOD::f_Spigen_marqueenmagasineur, &t_SpiGenOD::f_Spigen_model,
       &t_SpiGenOD::f_Spigen_TetiereLongueur, &t_SpiGenOD::f_Spigen_TetiereAngle, &t_SpiGenOD::f_Spigen_TetiereTwist,
       &t_SpiGenOD::f_Spigen_Commentaire, &t_SpiGenOD::f_Spigen_MargeAmure, &t_SpiGenOD::f_Spigen_MargeDrisse,
       &t_SpiGenOD::f_Spigen_MargeEcoute, &t_SpiGenOD::f_S_LUFF, &t_SpiGenOD::f_S_LEECH, &t_SpiGenOD::f_S_FOOT,
       &t_SpiGenOD::f_ISBOATMEASUREMENT, &t_SpiGenOD::f_ISMEASUREDSAIL});
}

std::unique_ptr<t_PriseCotesOD> t_SpiGenOD::GetCopie() const {
  auto copie = std::make_unique<t_SpiGenOD>();
  copie->TransfererFrom(*this);
  return copie;
}

void t_SpiGenOD::SaveToDES(const std::string& /*p_ident*/, TStringList* p_stringList) {
  using namespace des_prise_cotes;
  if (!p_stringList) return;
  const double a = f_Spigen_distamuredrisse, b = f_Spigen_distpoulieamure, c = f_Spigen_distpouliedrisse;
  // The negated tests also reject NaN, and leaving here, before any group is opened, keeps
  // half-written blocks out and b safe to divide by.
  if (!(a > kDistanceSpiGenMin) || !(b > kDistanceSpiGenMin) || !(c > kDistanceSpiGenMin)) return;
  // Twice the area over the base b is the head's height; d is its distance aft of the tack. With a
  // = 5, b = 6, c = 5 the area is 12, so e = 4, d = 3 and the head lands at (-3, 4).
  const double e = 2 * AireHeron(a, b, c) / b;
  const double d = Racine(a * a - e * e);

  TStringList& l = *p_stringList;
  OuvrirGroupe(l, "Spigen");
  OuvrirGroupe(l, "Spigen_elements");
  AjouterAncrage(l, "Tack", {0, 0, 0});
  AjouterAncrage(l, "Head", Vect3(P2{-d, e}));
  AjouterAncrage(l, "Clew", Vect3(P2{-b, 0}));
  FermerGroupe(l);
  FermerGroupe(l);
  const double valeurs[] = {f_Spigen_TetiereLongueur, f_Spigen_TetiereAngle, f_Spigen_TetiereTwist,
                            f_Spigen_MargeAmure,      f_Spigen_MargeDrisse,  f_Spigen_MargeEcoute,
                            0.5,                      30};
  std::string description = "description=(Tack, Head, Clew, ";
  for (size_t i = 0; i < std::size(valeurs); ++i) description += (i ? "," : "") + Nombre(valeurs[i]);
  AjouterElementPlacement(l, "TRIANCRAGES_SpiGEN", description + ", , , )");
}
