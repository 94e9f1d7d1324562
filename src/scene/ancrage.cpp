// The anchorage: its parameter block (record, DES reader) and the element (diamonds,
// DES text, scaling, Qel search, deformed-rig context).

#include "scene/ancrage.h"

#include "foundation/file_numbers.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "platform/text_file.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"

// ---- t_pAncrage

t_pAncrage::t_pAncrage(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // The record carries no field tags, so these reads must follow WriteToStream field for field;
  // one read added or swapped shifts all that follows it in the stream. The base constructor has
  // already taken its own part.
  diago = ReadReelFromStream(p_stream, p_reelType);
  f_representation = ReadIntegerFromStream(p_stream);
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_StructureAttachmentMode = ReadIntegerFromStream(p_stream);
  f_Qel_System = ReadStringFromStream(p_stream);
}

void t_pAncrage::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, diago);
  WriteIntegerToStream(p_stream, f_representation);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteIntegerToStream(p_stream, f_StructureAttachmentMode);
  WriteStringToStream(p_stream, f_Qel_System);
}

// The text order is exclusion, attachment mode, representation, Qel system, as lignesDES writes
// it. The binary record differs: there the representation comes before the exclusion. Only the
// exact value 1 means excluded.
void t_pAncrage::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  f_ExcludedFromTrimmingPreProcess = PrendreEntierDES(p_ligne) == 1;
  f_StructureAttachmentMode = PrendreEntierDES(p_ligne);
  f_representation = PrendreEntierDES(p_ligne);
  f_Qel_System = LireJetonParentheses(p_ligne);
}

bool t_pAncrage::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                   bool& p_suiteSaisie) {
  // The base gets the line first and a true answer ends the search, so "longueur" is looked at
  // here only when the base has not claimed it.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_Longueur) return false;
  diago = LireReelApresEgalPoint(p_ligne, true, true, 0);
  return true;
}

// ---- t_Ancrage

t_Ancrage::t_Ancrage() : t_Ancrage(std::make_unique<t_pAncrage>()) {}

// A null block is replaced before InitialiserAncrage runs, since that method reads diago through
// the pointer without a test.
t_Ancrage::t_Ancrage(std::unique_ptr<t_pAncrage> p_pAncrage) : f_pAncrage(std::move(p_pAncrage)) {
  if (!f_pAncrage) f_pAncrage = std::make_unique<t_pAncrage>();
  InitialiserAncrage();
}

t_Ancrage::~t_Ancrage() = default;

// Needs the block in place. It also gives the three deformed-rig fields their first values, as the
// class declares them without initialisers.
void t_Ancrage::InitialiserAncrage() {
  f_genreElt = ANCRAGE;
  f_genre = "ANCRAGE";
  ReInitFromParams(true);
  SetCentre_local({0, 0, 0});
  // Every diamond tip lies at distance diago from the local origin, so a sphere of that radius
  // around the origin holds the whole drawing.
  SetRayon_Englobant(f_pAncrage->diago);
  f_ListeObjRigDeforme = nullptr;
  f_MatMiseEnPlaceCSTRigDeforme = mat44_identite;
  f_modelTypeRigDeforme = MT_SINVEL;
}

void t_Ancrage::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  f_ListeObjRigDeforme = nullptr;
  // Only another anchorage has a matrix and model type to hand over; with a source of another
  // kind, this element keeps its own.
  if (const auto* source = dynamic_cast<const t_Ancrage*>(&p_elt)) {
    f_MatMiseEnPlaceCSTRigDeforme = source->f_MatMiseEnPlaceCSTRigDeforme;
    f_modelTypeRigDeforme = source->f_modelTypeRigDeforme;
  }
}

void t_Ancrage::trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                          bool p_onlyVisible, bool p_onlyUnlocked) {
  t_3dFilaire::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  if (SameText(f_pAncrage->f_Qel_System, p_Qel_System) && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

void t_Ancrage::lignesDES(TStringList& p_liste, bool p_formeFichier) const {
  auto ajouter = [&](const std::string& l) { p_liste.Add(l); };
  const t_pAncrage& bloc = *f_pAncrage;
  if (p_formeFichier) {
    ajouter("longueur=" + FormatFixedFile(bloc.diago, 3, 8));
  } else {
    ajouter("longueur=" + ReelToStrPoint(bloc.diago));
  }
  EcrireLignesDESBloc(bloc, ajouter);
  // These values must stay in the order DES_InitFromLigneDescription takes them. An anchorage that
  // is not excluded, with mode 1, representation 1 and Qel system Q1, gives "description=(,
  // 0,1,1,Q1)".
  ajouter("description=(, " + std::string(bloc.f_ExcludedFromTrimmingPreProcess ? "1" : "0") +
            "," + std::to_string(bloc.f_StructureAttachmentMode) + "," +
            std::to_string(bloc.f_representation) + "," + bloc.f_Qel_System + ")");
}

void t_Ancrage::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_3dFilaire::ScaleElem(p_facteur, p_elemPosFixe);
  f_pAncrage->diago *= p_facteur;
  // The fixed element still changes size but stays where it is. With factor 2, another anchorage
  // at (2, 0, 1) moves to (4, 0, 2).
  if (p_elemPosFixe != this)
    for (float& c : f_pAncrage->posi) c *= p_facteur;
  ReInitFromParams(true);
}

void t_Ancrage::setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                      t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                      const t_mat44& p_MatMiseEnPlaceCST,
                                      int32_t p_modelTypeRigDeforme) {
  t_3dFilaire::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                     p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
  // The list is borrowed, so whoever passes it keeps it alive; the points-and-quaternions argument
  // goes to the base only and is not stored here.
  f_ListeObjRigDeforme = p_ListeObjRigDeforme;
  f_MatMiseEnPlaceCSTRigDeforme = p_MatMiseEnPlaceCST;
  f_modelTypeRigDeforme = IntToModelType(p_modelTypeRigDeforme);
}

void t_Ancrage::ConstruireMaillage() {
  invalider3D();
  const float d = f_pAncrage->diago;
  struct Losange {
    t_vect3 pointes[4];
    t_vect3 normale;
  };
  const Losange losanges[3] = {
      {{{0, 0, d}, {-d, 0, 0}, {0, 0, -d}, {d, 0, 0}}, {0, 1, 0}},
      {{{0, d, 0}, {-d, 0, 0}, {0, -d, 0}, {d, 0, 0}}, {0, 0, 1}},
      {{{0, 0, d}, {0, -d, 0}, {0, 0, -d}, {0, d, 0}}, {1, 0, 0}},
  };
  // Any representation other than 1 draws just the first diamond, the one in the XZ plane.
  const int32_t nb = f_pAncrage->f_representation == 1 ? 3 : 1;
  for (int32_t i = 0; i < nb; ++i) {
    // The centre takes index c and the four tips must follow as c + 1 to c + 4; the line and the
    // facets below rely on that allocation order.
    const int32_t c = Allouer_Noeud({0, 0, 0});
    for (const t_vect3& pointe : losanges[i].pointes) Allouer_Noeud(pointe);
    const int32_t n = Allouer_Normale(losanges[i].normale);
    Allouer_maille({c, c + 1, c + 2, c + 3, c + 4, c + 1});
    // Four triangles fan out from the centre, each corner given as a normal and node pair. The
    // modulo closes the fan: for k = 4 the last corner is c + 1, the first tip again.
    for (int32_t k = 1; k <= 4; ++k) Allouer_facette({n, c, n, c + k, n, c + (k % 4) + 1});
  }
  f_maillage_Ok = true;
}
