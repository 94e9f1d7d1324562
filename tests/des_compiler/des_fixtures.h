#pragma once
// Shared pieces of the DES text tests: the factory tables filled once (scene kinds, the
// placement kinds and a stand-in mast frame for "{REPEREMAT"), texts as line lists, and
// a scene root to compile into.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "support/locale_free_numbers.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "support/scripted_dialogs.h"

namespace destest {

// Stand-in mast frame block: remembers the "longueur=" lines it is given.
class t_pRepereTest : public t_pElt {
public:
  float longueur = -1;
  std::unique_ptr<t_pElt> get_copy() const override {
    return std::make_unique<t_pRepereTest>(*this);
  }
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override {
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
    if (p_param != pa_Longueur) return false;
    longueur = float(testsupport::ReelC(p_ligne.substr(p_ligne.find('=') + 1)));
    return true;
  }
};

// Stand-in mast frame: a frame group that owns its block.
class t_repereTest : public t_repere_cplx {
public:
  explicit t_repereTest(std::unique_ptr<t_pRepereTest> p_bloc) : f_bloc(std::move(p_bloc)) {}
  t_pElt* GetPElt() const override { return f_bloc.get(); }
  std::unique_ptr<t_pRepereTest> f_bloc;
};

inline void EnregistrerGenres() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    ElementFactory& f = TheElementFactory();
    RegisterSceneElementClasses(f);
    RegisterPlacementElementClasses(f);
    f.RegisterParamBlock(REPEREMAT, [] { return std::make_unique<t_pRepereTest>(); });
    f.RegisterBuilder(REPEREMAT, DesBuilderOf<t_repereTest, t_pRepereTest>());
  });
}

inline TStringList Lignes(std::initializer_list<const char*> p_lignes) {
  TStringList l;
  for (const char* s : p_lignes) l.Add(s);
  return l;
}

// A scene root that is its own scene, and the three lists of a compilation.
class DesTest : public ::testing::Test {
protected:
  DesTest() {
    EnregistrerGenres();
    racine_.reassigne_scene(&racine_);
  }

  void compiler(const TStringList& p_lignes, const std::string& p_source = "/rigs/boat.des") {
    compiler_fichier_DES("", &p_lignes, &racine_, p_source, &ancrages_, &identificateurs_,
                         nullptr);
  }

  t_element3D* enfant(int32_t i) { return racine_.Enfant(i); }
  t_elt3d_complexe* groupe(int32_t i) {
    return dynamic_cast<t_elt3d_complexe*>(racine_.Enfant(i));
  }

  testsupport::ScriptedDialogs dialogues_;
  t_elt3d_complexe racine_;
  TStringList ancrages_;
  TStringList identificateurs_;
};

inline std::vector<std::string> Textes(const TStringList& p_liste) { return p_liste.Lines(); }

inline t_vect3 Origine(const t_mat44& m) { return {m[3], m[7], m[11]}; }

inline ::testing::AssertionResult PointsProches(const t_vect3& a, const t_vect3& b, float tol) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure()
             << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", " << b[1]
             << ", " << b[2] << "), tolerance " << tol;
  return ::testing::AssertionSuccess();
}

}  // namespace destest
