/*
 * Gives a leaf whose answers come from plain fields set by a test, so a group's sums, frames and
 * output can be checked against known inputs. Mass and node count go out through reference
 * parameters, while the scale, the last frame received and the journal keep what came down. A
 * template builds named children and hands them to a group.
 */
#pragma once
// Leaves for the group tests: a test leaf that answers the tree-wide operations a group
// passes down (mass, scaling, counters, exports, frames) and records what it was given.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "scene/elt3d_complexe.h"
#include "test_elements.h"

namespace testscene {

class t_FeuilleTest : public t_EltTest {
public:
  float f_masse = 0;
  t_vect3 f_centreMasse{0, 0, 0};  // local frame
  float f_echelle = 1;
  int32_t f_nbNoeuds = 0;
  t_mat44 f_repereRecu = mat44_identite;
  std::vector<std::string>* f_journal = nullptr;  // receives "<name>:<operation>"

  std::unique_ptr<t_element3D> get_copy() const override {
    auto copie = std::make_unique<t_FeuilleTest>();
    copie->copie(*this);
    return copie;
  }
  void noter(const std::string& p_operation) {
    if (f_journal != nullptr) f_journal->push_back(f_identificateur + ":" + p_operation);
  }
  void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool, t_element3D*, float& pv_masse,
                                t_vect3& pv_centre) override {
    pv_masse = f_masse;
    // The centre is stored in the leaf's own frame, so the received frame and f_position are
    // combined before it is transformed.
    t_mat44 repere;
    ProduitMatrices44(p_repere, f_position, repere);
    TransformerPoint44(repere, f_centreMasse, pv_centre);
  }
  void ScaleElem(float p_facteur, t_element3D*) override { f_echelle *= p_facteur; }
  // The factors are ignored; a test makes the leaf refuse by setting f_echelle to zero or below.
  void ScaleElemVect3(const t_vect3&, bool, bool, bool& pv_res) override { pv_res = f_echelle > 0; }
  void NbNoeuds(int32_t& p_nb) override {
    // Adds to the caller's running total, so siblings accumulate and a hidden leaf counts for
    // nothing.
    if (f_aDessiner) p_nb += f_nbNoeuds;
  }
  void Eclater(const t_mat44& p_repere, t_elt3d_complexe*, const TFunctionVect3Parameter&,
               float) override {
    f_repereRecu = p_repere;
  }
  void invalider3D() override { noter("invalider3D"); }
  void EcrireDXF3D(TStream& p_stream, bool p_parent) override {
    const std::string ligne = f_identificateur + (p_parent ? "!" : "") + "\r\n";
    p_stream.WriteBuffer(ligne.data(), int64_t(ligne.size()));
  }
  void EcrireDAT3D(TStream& p_stream, bool p_parent) override { EcrireDXF3D(p_stream, p_parent); }
  void EcrireIGS3D(TStream&, bool, std::vector<t_liste_vect3>& p_courbes,
                   const std::string&) override {
    t_liste_vect3 courbe;
    // The mass serves as x, so a curve can be traced to its leaf.
    courbe.ajouter({f_masse, 0, 0});
    p_courbes.push_back(std::move(courbe));
  }
};

// Appends a new element named p_nom (block name too, for a leaf) to p_groupe.
template <class T>
T* ajouterA(t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  auto e = std::make_unique<T>();
  e->f_identificateur = p_nom;
  if (auto* feuille = dynamic_cast<t_EltTest*>(e.get())) feuille->f_bloc->nom = p_nom;
  // Taken before the move, which leaves e empty.
  T* p = e.get();
  p_groupe.ajouter_element(std::move(e));
  return p;
}

}  // namespace testscene
