#pragma once
// The dhow rig: a locked frame group that builds a whole lateen rig (hull, masts, bow
// support, the Dastor spar with its base, the yards on their frames) from the fifty
// numbers of its parameter block, and publishes the named anchorages the sail
// geometries hang on. Every rebuild frees and recreates the parts: the block is the
// only stored truth.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/detail/element_a_bloc.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

class t_pDhowRig : public scene_detail::t_blocCopiable<t_pDhowRig> {
public:
  // Lengths in metres, angles in radians; in stream and DES order.
  float longueurCoque = 18.288f;
  float largeurCoque = 4.2f;
  float hauteurCoque = 1.5f;
  float largeurTabArrCoque = 1.97f;
  int32_t nbSail = 2;  // a second mast and yard above 1
  float MainsailPosEcouteLongitudinale = 0.3f;
  float MainsailPosEcouteTransversale = 0.9f;
  float MainMastBottomSection = 0.2f;
  float MainMastTopSection = 0.15f;
  float MainMastPositionFromBow = 6.3f;
  float MainMastStep = 0.5f;
  float MainMastRakeRad = -0.05235988f;
  float MainMastLength = 11.6f;
  float MainFarmanMinSection = 0.1f;
  float MainFarmanMaxSection = 0.2f;
  float MainFarmanHeight = 11.35f;
  float MainFarmanUsedLength = 19.81f;
  float MainFarmanPosition = 9.91f;
  float DastorBaseSection = 0.2f;
  float DastorEndSection = 0.15f;
  float DastorLength = 11.58f;
  float DastorHeight = 0.45f;
  float DastorBowSupportWidth = 0.1f;
  float DastorTrim = 0.75f;
  float DastorBend = 0.1f;
  int32_t DastorSide = 0;     // 1: the base on the other side of the main mast
  int32_t DastorBowSide = 0;  // 1: the Dastor passes the bow support on the other side
  float MainFarmanBend = 0.55f;
  float MainFarmanAngleRad = 0.7592182f;
  float MainFarmanTwistRad = 0.06981317f;
  float MainFarmanRotationRad = 0.5585054f;
  float SecondSailPosEcouteLongitudinale = 0.85f;
  float SecondSailPosEcouteTransversale = 0.2f;
  float SecondSailPosTackLongitudinale = 15.5f;
  float SecondSailPosTackTransversale = 0.3f;
  float SecondMastBottomSection = 0.2f;
  float SecondMastTopSection = 0.15f;
  float SecondMastPositionFromBow = 12.05f;
  float SecondMastStep = 0.5f;
  float SecondMastRakeRad = -0.01745329f;
  float SecondMastLength = 9.8f;
  float SecondFarmanMinSection = 0.06f;
  float SecondFarmanMaxSection = 0.2f;
  float SecondFarmanHeight = 9.6f;
  float SecondFarmanUsedLength = 16.76f;
  float SecondFarmanPosition = 9.0f;
  float SecondFarmanBend = 0.48f;
  float SecondFarmanAngleRad = 0.7330383f;
  float SecondFarmanTwistRad = 0;
  float SecondFarmanRotationRad = 0.6981317f;

  // create: the defaults above, in brown (83, 41, 0).
  t_pDhowRig();
  t_pDhowRig(const t_pDhowRig& p_source) = default;
  // LoadfromStream: the base block, then the fifty fields; no stamp gates. A stream cut
  // short raises EReadError.
  t_pDhowRig(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The fifty values in field order; unreadable ones read as 0.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base keywords, then "longueur", "cintre" and "sections" taken and ignored.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  // The fields after the base block.
  void LoadfromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "description=(v1,v2,...,v50," (no closing bracket).
  std::string LigneDescriptionDES() const;
};

// A generated part's full name: the rig's name, "_" and the part's suffix.
std::string ConcatenerNomPartie(const std::string& p_nom, const std::string& p_suffixe);

class t_DhowRig : public scene_detail::t_elementABloc<t_DhowRig, t_repere_cplx, t_pDhowRig> {
public:
  // A default block (the stream reader's starting point).
  t_DhowRig();
  // create: takes the block and builds the parts.
  explicit t_DhowRig(std::unique_ptr<t_pDhowRig> p_pDhowRig);
  ~t_DhowRig() override;

  std::unique_ptr<t_pDhowRig> f_pDhowRig;
  // Suffixes of the parts and names of the anchorages; fixed, set before anything else.
  std::string f_nomElemCoque;
  std::string f_nomElemDastor;
  std::string f_nomElemMainFarman;
  std::string f_nomElemSecondFarman;
  std::string f_nomAncMainsailTack;
  std::string f_nomAncMainsailHeadFwd;
  std::string f_nomAncMainsailHeadAft;
  std::string f_nomAncMainsailClew;
  std::string f_nomAncSecondSailTack;
  std::string f_nomAncSecondSailHeadFwd;
  std::string f_nomAncSecondSailHeadAft;
  std::string f_nomAncSecondSailClew;

  const t_pDhowRig& pDhowRig() const { return *f_pDhowRig; }
  t_pDhowRig& pDhowRig() { return *f_pDhowRig; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  t_genreElt GetGenreElt() const override;
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  // The stored parts are read past and freed: the parts come from the parameters.
  void ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType,
                              const t_CreateNewElement& p_createElement) override;
  // Frees every part and builds them again from the block.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Proposes the new names of the hull, the yards and the Dastor for a renamed rig.
  void FillListDependantChildElems(ElementRefs& p_liste_elems, const std::string& p_parentNewName,
                                   TStringList& p_liste_elems_NewNames) override;
  void Ecrire_DebutDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;
  void Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                    const TStringList* p_ListeGenreNotSaved,
                                    bool p_SaveOnlyVisibleElements,
                                    bool p_includeHiddenMeshes) override;
  // The parts only when unlocked; the rig locks itself, so they are left out.
  void Ecrire_ElementsDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                     const TStringList* p_ListeGenreNotSaved,
                                     bool p_SaveOnlyVisibleElements,
                                     bool p_includeHiddenMeshes) override;
  void Ecrire_FinDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;

private:
  void InitialiserNoms();
  void InitialiserDhowRig();
  void ConstruireParties();

public:
  static constexpr auto kBloc = &t_DhowRig::f_pDhowRig;
  static constexpr auto kInitialiser = &t_DhowRig::InitialiserDhowRig;
};
