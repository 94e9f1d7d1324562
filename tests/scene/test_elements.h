#pragma once
// Small element classes for the element base's tests: a leaf with a parameter block,
// its own data and references to other elements by name, and a group that holds
// children and answers the tree questions the base asks of its scene.

#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "scene/param_block.h"

namespace testscene {

// A leaf with a parameter block; its class data is the block and one integer.
class t_EltTest : public t_element3D {
public:
  std::unique_ptr<t_pElt> f_bloc;
  int32_t f_extra = 0;
  std::vector<std::string> f_refs;         // names of referred elements
  std::vector<std::string> f_refsInternes; // one internal name per reference
  std::vector<std::string> f_ancragesInduits;

  t_EltTest() { InitDefaults(); }

  void InitDefaults() override {
    t_element3D::InitDefaults();
    f_genreElt = CABLE;
    f_genre = "CABLE";
    f_bloc = std::make_unique<t_pElt>();
    f_extra = 0;
  }
  t_pElt* GetPElt() const override { return f_bloc.get(); }
  void ReadDataFromStream(TStream& s, const t_chaine8& v, t_ReelTypeEnum r,
                          const t_CreateNewElement&) override {
    f_bloc = std::make_unique<t_pElt>(s, v, r);
    f_extra = ReadIntegerFromStream(s);
  }
  void WriteDataToStream(TStream& s, const t_chaine8& v, t_ReelTypeEnum r, bool) override {
    f_bloc->WriteToStream(s, v, r);
    WriteIntegerToStream(s, f_extra);
  }
  void GetRefElementDependants(TStringList& l, bool, bool, TStringList*) override {
    for (const auto& n : f_refs) l.Add(n);
  }
  void GetRefInterneElementDependants(TStringList& l, bool, bool) override {
    for (const auto& n : f_refsInternes) l.Add(n);
  }
  void SetNomRefElementDependant(int32_t i, const std::string& n) override { f_refs[size_t(i)] = n; }
  void SetNomRefInterneElementDependant(int32_t i, const std::string& n) override {
    f_refsInternes[size_t(i)] = n;
  }
  void FillNomsAncragesInduitsDependantNomElem(const std::string& nom, TStringList& l) override {
    for (const auto& a : f_ancragesInduits) l.Add(nom + "_" + a);
  }
};

// A leaf with no parameter block and no class data of its own.
class t_EltNu : public t_element3D {
public:
  void ReadDataFromStream(TStream&, const t_chaine8&, t_ReelTypeEnum,
                          const t_CreateNewElement&) override {}
  void WriteDataToStream(TStream&, const t_chaine8&, t_ReelTypeEnum, bool) override {}
};

// A group answering the tree questions: depth-first search by name, parent, visibility.
class t_GroupeTest : public t_element3D {
public:
  std::vector<std::unique_ptr<t_element3D>> f_enfants;

  template <class T>
  T* ajouter(std::unique_ptr<T> e) {
    T* p = e.get();
    f_enfants.push_back(std::move(e));
    return p;
  }
  bool IsComposite() const override { return true; }
  t_element3D* trouve_element_and_level(const std::string& ident, bool, int32_t niveau,
                                        int32_t& res) override {
    if (auto* e = t_element3D::trouve_element_and_level(ident, false, niveau, res)) return e;
    for (auto& c : f_enfants)
      if (auto* e = c->trouve_element_and_level(ident, false, niveau + 1, res)) return e;
    return nullptr;
  }
  t_element3D* parent_element(const t_element3D* p) override {
    for (auto& c : f_enfants) {
      if (c.get() == p) return this;
      if (auto* r = c->parent_element(p)) return r;
    }
    return nullptr;
  }
  bool IsElementVisible(const t_element3D* p) override {
    if (p == this) return f_aDessiner;
    if (!f_aDessiner) return false;
    for (auto& c : f_enfants)
      if (c->IsElementVisible(p)) return true;
    return false;
  }
  bool CompleterListeElementCSTFile(const t_mat44& r, const t_mat44& rr, t_SuiviModelFile* s,
                                    t_CST_listeObject* o, bool t, const ElementRefs* x, bool f,
                                    bool rec, TStringList* done, t_element3D* root,
                                    t_element3D* single, t_CST_listeObject* d, bool q) override {
    if (!t_element3D::CompleterListeElementCSTFile(r, rr, s, o, t, x, f, rec, done, root, single,
                                                   d, q))
      return false;
    for (auto& c : f_enfants) {
      if (single != nullptr && c.get() != single &&
          (!c->IsComposite() || c->parent_element(single) == nullptr))
        continue;
      c->CompleterListeElementCSTFile(r, rr, s, o, t, x, f, rec, done, root, single, d, q);
    }
    return true;
  }
};

}  // namespace testscene
