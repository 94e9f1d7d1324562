#pragma once
// The CST objects of a structural model other than its points and object lists: beams
// and sections, cables and cable types, fabrics, sails and membrane elements, links,
// fibre bundles and files, windage, sensors and the objects of the Qel model. Fields
// are in their declaration order with their values when new; links are raw pointers to
// objects owned by the model's root list.
//
// get_copy: the beam, cable, section, fabric, membrane and sliding-link classes copy
// their fields (links as references, owned lists as new lists); the other classes
// return a new object with its default values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "scene/filaire3d.h"

class t_CST_listeObject;
class t_CST_PRL;
class t_CST_RLS;
class t_CST_VOI;

// An empty placeholder.
class t_CST_NUL : public t_element3D {
public:
  std::string source;
  std::string nomCST;
};

// A link between two nodes.
class t_CST_LSN : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  t_element3D* lienP1 = nullptr;
  t_element3D* lienP2 = nullptr;
  double raideurLiaison = 1e10;
  bool exporter = true;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A beam cross-section.
class t_CST_SCM : public t_element3D {
public:
  t_liste_vect2 listeCoordsPtsSection;
  t_liste_vect2 listeCoordsPtsSection2;
  std::string source;
  std::string nomCST;
  int32_t NbFaces = 0;
  double ES = 7.35e7;
  double EIy = 76000;
  double EIz = 76000;
  double GJ = 140000;
  float Ml = 0.001f;  // mass per length
  float kCisy = 0.5f;
  float kCisz = 0.5f;
  int32_t indice = -1;
  bool alreadyInitialised = false;
  std::string comment;

  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
};

// A beam between two points.
class t_CST_PRL : public t_3dFilaire {
public:
  std::string source;
  std::string nomCST;
  t_element3D* lienP1 = nullptr;
  t_element3D* lienP2 = nullptr;
  t_element3D* lienPR1 = nullptr;
  t_element3D* lienPR2 = nullptr;
  t_CST_SCM* lienSec1 = nullptr;
  t_CST_SCM* lienSec2 = nullptr;
  int32_t discretisation = 5;
  float longueurNaturelle = 0;
  t_vect4 quaternion{0, 0, 0, 1};
  bool exporter = true;
  float AverageSectionArea = 0;
  float AverageSectionI1 = 0;
  float AverageSectionI2 = 0;
  float AverageSectionI12 = 0;
  float AverageSectionJ = 0;
  float YoungModulusGPa = 0;
  float ShearModulusGpa = 0;
  float PoissonRatio = 0;
  float MassDensity = 0;
  bool Qel_isPoutreLatteVoile = false;
  t_vect4 Qel_quaternionSecDeb{0, 0, 0, 1};
  t_vect4 Qel_quaternionSecFin{0, 0, 0, 1};
  t_vect3 Qel_posPtFibreNeutreDebAvantDec{0, 0, 0};
  t_vect3 Qel_posPtFibreNeutreFinAvantDec{0, 0, 0};
  t_vect4 Qel_quaternionAvantDec{0, 0, 0, 1};
  bool Qel_useInfoAvantDec = false;
  bool Qel_useElementForDTConvergence = false;
  int32_t indice = -1;
  int32_t indiceNastranPBar = 0;
  int32_t indiceNastranCBar = 0;
  int32_t indiceNastranMat = 0;

  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ConstruireMaillage() override;
};

// A blocking link between two reference points.
class t_CST_LSQ : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  t_element3D* lienPR1 = nullptr;
  t_element3D* lienPR2 = nullptr;
  int32_t typeBlocage = 1;
  float Kpenalisation = 1e6f;
  t_vect3 VecteurLiaison{1, 0, 0};
  t_CST_PRL* PRL = nullptr;
  int32_t VecteurLiaisonAxis = -1;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A beam as a chain of nodes: nodes i and i + 1 bound segment i.
class t_CST_PhysicalBeam : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  int32_t discretisation = 5;
  int32_t iModel = -1;
  ElementRefs listeNodes;
  std::vector<t_CST_SCM*> listeSections;  // one per segment
  t_liste_vect4 listeQuaternions;         // one per segment
  t_liste_reels listeLongueursNaturelles;  // one per segment
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A cable type.
class t_CST_TFL : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  float RayonExt = 0.005f;
  float RigiditeEA_N = 1e6f;
  float MinBreakingLoad_N = 0;
  float masseL = 0.001f;
  float SectionArea = 0;
  float TorsionalConstant = 0;
  float YoungModulusGPa = 0;
  float ShearModulusGpa = 0;
  float PoissonRatio = 0;
  float MassDensity = 0;
  int32_t indice = -1;
  bool alreadyInitialised = false;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A cable through points.
class t_CST_SFT : public t_3dFilaire {
public:
  std::string source;
  std::string nomCST;
  t_element3D* lienP1 = nullptr;
  t_element3D* lienP2 = nullptr;
  ElementRefs PtsIntermediaires;
  t_CST_TFL* lienTFL = nullptr;
  float deltaIni = 0;  // added to the geometric length
  int32_t subElementNumber = 1;
  bool nobuckle = false;
  bool notrim = false;
  int32_t indice = -1;
  int32_t indiceNastranConRod = 0;
  int32_t indiceNastranMat = 0;
  float longueurNaturelleInitiale = 0;
  float longueurNaturelleInitialeCableCompletForQel = -1.0f;
  float longueurTargetCableCompletForQel = -1e-6f;
  bool checkCableLengthVsRayon = true;
  int32_t iSailSystem = -1;
  int32_t solverMode = 0;

  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ConstruireMaillage() override;
};

// Windage over cables and physical beams.
class t_CST_Windage : public t_element3D {
public:
  std::string source;
  std::string NomCST;
  ElementRefs listeLiensCables;
  ElementRefs listeLiensPhysicalBeams;
  int32_t nGauss = 5;
  bool computeFSI = true;
  int32_t wind = 0;
  float cd0 = -2.0f;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A fabric.
class t_CST_TIS : public t_element3D {
public:
  std::string f_Descriptif = "default";
  std::string source;
  std::string NomCST = "Default tis.";
  float MasseSurfaciqueKgM2 = 0.03f;
  float Epaisseur = 0.001f;
  // Membrane stiffness matrix: row and column in the name.
  float MComp11 = 1691484.0f;
  float MComp21 = 304945.09375f;
  float MComp31 = 0;
  float MComp12 = 304945.09375f;
  float MComp22 = 1691484.0f;
  float MComp32 = 0;
  float MComp13 = 0;
  float MComp23 = 0;
  float MComp33 = 355769.1875f;
  bool NonLinearFabric = true;
  float Qel_Young = 4.8e9f;
  float Qel_Poisson = 0.3f;
  float Qel_ShearStiffness = 0;
  float Qel_StiffnessYarn1 = 0;
  float Qel_DirYarn1 = 0;
  float Qel_DensityYarn1 = 0;
  float Qel_StiffnessYarn2 = 0;
  float Qel_DirYarn2 = 0;
  float Qel_DensityYarn2 = 0;
  int32_t indice = -1;
  int32_t indiceNastranMat = 0;
  int32_t indiceNastranShell = 0;
  bool alreadyInitialised = false;
  TStringList multiTissu;

  std::unique_ptr<t_element3D> get_copy() const override;
  // Stored with every ";" turned into ",".
  void SetDescriptif(const std::string& p_descriptif);
  void CalculerMatriceRaideurPourMatIsotrope(float p_moduleYoung_Mpa, float p_poisson,
                                             float p_epaisseur_m);
};

// A sail.
class t_CST_VOI : public t_element3D {
public:
  ElementRefs listePTSPTD;
  TStringList listeNomPanneaux;
  t_element3D* Pt_Tack = nullptr;
  t_element3D* Pt_Clew = nullptr;
  t_element3D* Pt_HeadAft = nullptr;
  t_element3D* Pt_HeadFwd = nullptr;
  std::string source;
  std::string nomCST;
  int32_t Nx = 12;
  int32_t Ny = 18;
  int32_t indice = -1;
  t_element3D* dataElemSource = nullptr;  // the scene element

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A fibre crossing a membrane element.
class t_FibreDansTriangle {
public:
  float epsi1, epsi2, epsi3, epsj1, epsj2, epsj3;
  float modulo1, modulo2, naturalLength;
  int32_t groupe;

  t_FibreDansTriangle() { raz(); }
  void raz();
  void transfererFrom(const t_FibreDansTriangle& p_source);
};

class t_listeFibreDansTriangle : public t_ownedList<t_FibreDansTriangle> {
public:
  int32_t ajouter(std::unique_ptr<t_FibreDansTriangle> p_fibre) { return add(std::move(p_fibre)); }
  const t_FibreDansTriangle* get_element(int32_t p_indice) const { return get(p_indice); }
  t_FibreDansTriangle* get_element(int32_t p_indice) { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // Empties the list, then appends a copy of each source entry.
  void TransfererFrom(const t_listeFibreDansTriangle& p_source);
};

// A membrane element on three points, or four for a quadrangle.
class t_CST_T3L : public t_3dFilaire {
public:
  std::string source;
  std::string nomCST;
  std::string sailName;
  t_element3D* lienP1 = nullptr;
  t_element3D* lienP2 = nullptr;
  t_element3D* lienP3 = nullptr;
  t_element3D* lienP4 = nullptr;  // set only for a quadrangle
  t_CST_TIS* Tissu = nullptr;
  float AngleTissu = 0;
  float L1 = 0, L2 = 0, L3 = 0, L4 = 0, L5 = 0, L6 = 0;
  bool IsTriangleRenfort = false;
  std::string commentaire;
  int32_t iSailInfo = -1;
  std::unique_ptr<t_listeFibreDansTriangle> listeFibreDansTriangle;
  t_CST_VOI* Qel_VOI = nullptr;
  int32_t indice = -1;
  int32_t indiceNastran = 0;
  // Absolute positions of the points when the element was made.
  t_vect3 tempPosP1{0, 0, 0};
  t_vect3 tempPosP2{0, 0, 0};
  t_vect3 tempPosP3{0, 0, 0};
  t_vect3 tempPosP4{0, 0, 0};
  int32_t indiceRenfortParent = -1;
  t_vect2 tempPosP1_2d{0, 0};
  t_vect2 tempPosP2_2d{0, 0};
  t_vect2 tempPosP3_2d{0, 0};
  t_vect2 tempPosP4_2d{0, 0};

  t_CST_T3L();
  ~t_CST_T3L() override;
  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ConstruireMaillage() override;
};

// Beams along a polyline.
class t_CST_RLS : public t_element3D {
public:
  std::vector<t_CST_PRL*> listePRL;
  std::string source;
  std::string nomCST;
  int32_t nSection = 0;
  float y = 0;  // section offsets
  float z = 0;
  t_polygone_3d listePtsRLS;
  TStringList listePtsRLSMatSource;
  // Holds references to points owned elsewhere; emptied without freeing them.
  std::unique_ptr<t_CST_listeObject> listePTDPTSRLS;
  int32_t iSailSystem = -1;
  t_element3D* PhysicalBeam = nullptr;
  int32_t indice = -1;
  int32_t indiceNastran = 0;

  t_CST_RLS();
  ~t_CST_RLS() override;
  std::unique_ptr<t_element3D> get_copy() const override;
};

// A list of segments.
class t_CST_BLSEG : public t_element3D {
public:
  ElementRefs liste;
  std::string source;
  std::string nomCST;
  int32_t indice = -1;
  int32_t indiceNastran = 0;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A sliding link.
class t_CST_GLD : public t_element3D {
public:
  ElementRefs listePtsGlissants;
  std::string source;
  std::string nomCST;
  t_element3D* RailRef = nullptr;
  float kgli = 1e6f;  // sliding stiffness
  int32_t indice = -1;
  bool alreadyInitialised = false;
  int32_t indiceNastran = 0;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A fibre file.
class t_CST_FFF : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  int32_t idSail = -1;
  int32_t indice = -1;
  std::string filename;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A fibre bundle.
class t_CST_FFB : public t_element3D {
public:
  std::string f_TypeFibre;
  std::string source;
  std::string nomCST;
  int32_t idSail = -1;
  float ModuleEquivalent = 1000;
  float LargeurFuseau = 0.01f;  // bundle width
  float MasseLineaire = 0.01f;
  t_liste_polygone_3d ListePassages;
  t_liste_indice ListeIndicesPassages;
  t_CST_FFF* FichierFibre = nullptr;
  int32_t indice = -1;
  bool alreadyInitialised = false;
  t_CST_VOI* VoiRef = nullptr;

  std::unique_ptr<t_element3D> get_copy() const override;
  // Stored with every ";" turned into ",".
  void SetTypeFibre(const std::string& p_typeFibre);
};

// A contact segment of the Qel model.
class t_CST_QelContactSegment : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  ElementRefs listePTSPTDSegment;
  float CSRadius = 0;
  float CSBulkModulus = 1e6f;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A contact between a line and a sail polyline in the Qel model.
class t_CST_QelContactLineToPolyline : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  int32_t idContactLine = -1;
  t_CST_QelContactSegment* ContactSegment = nullptr;
  std::string SailRef;
  ElementRefs listePTSPTDPolyline;
  t_CST_RLS* RLSPolyline = nullptr;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A beam end release of the Qel model.
class t_CST_QelBeamRelease : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  t_CST_PRL* PRLRef = nullptr;
  bool ReleaseStart = true;  // else the end
  int32_t AxeRelease = -1;
  int32_t indice = -1;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A rigid body of the Qel model.
class t_CST_QelRigidBody : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  ElementRefs listePTS;
  int32_t idPTSRef = -1;
  t_element3D* PTSConnectedTo = nullptr;
  bool ReleaseX = false;
  bool ReleaseY = false;
  bool ReleaseZ = false;
  t_vect3 AxeReleaseX{0, 0, 0};
  t_vect3 AxeReleaseY{0, 0, 0};
  t_vect3 AxeReleaseZ{0, 0, 0};
  float MassKg = 0;
  t_vect3 GravityCenterPosition{0, 0, 0};
  t_liste_liste_indice Parts;  // groups of indices into listePTS
  t_liste_polygone_3d ListePolysGeneratrices3D;
  int32_t indice = 0;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// A sensor on a point.
class t_CST_Sensor : public t_element3D {
public:
  std::string source;
  std::string nomCST;
  int32_t SensorType = 0;
  float SensorSize = 0.1f;
  float SensorCoreRadius = 0.005f;
  bool UseFixedPositionDesignState_ForQel = false;
  t_element3D* lienP = nullptr;
  int32_t indice = 0;

  std::unique_ptr<t_element3D> get_copy() const override;
};

// The sum of the distances between the absolute positions of the cable's ends and
// intermediate points in order, plus deltaIni unless p_bare.
float LongueurCableSFT(const t_CST_SFT* p_cable, bool p_bare);

// |b − a| > tolerance × max(1, |a|, |b|), the product taken as a single.
bool ValeursDifferentesRel(float p_tolerance, double a, double b);
// Whether two sections have the same properties (and names when p_compareNoms).
bool SectionsCSTIdentiques(const t_CST_SCM* p_a, const t_CST_SCM* p_b, bool p_compareNoms);
