#pragma once
// Routines shared by the structural exports of the rig elements: the steps every export
// starts with, the mast frame that holds an element, the mass and centre of a polyline whose linear mass varies along
// it, and the interpolation of a 2D point by a parameter.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class t_element3D;
class t_repere_mat;
class t_polygone_3d;
class t_listeSectionProperties;
class t_CST_PTS;
class t_CST_PTD;
class t_CST_LSN;
class t_CST_LSQ;
struct t_ArgsExportCST;
enum t_NaturePTS : uint8_t;

// The steps every rig element's export starts with: an element already exported, one of
// the Qel system "Undefined" in a Qel model (p_QelSystem, for the kinds that name a
// system), or one the element base does not admit adds nothing and gives false. The
// admission comes last: it records the element and exports what it depends on.
bool AdmettreExportCSTRig(t_element3D& p_element, const t_ArgsExportCST& p_args,
                          const std::string* p_QelSystem = nullptr);
// A model to name the objects and a list to add them to.
bool ModeleExportCST(const t_ArgsExportCST& p_args);
// The admission, then a model and a list: where most kinds' exports start.
bool DemarrerExportCSTRig(t_element3D& p_element, const t_ArgsExportCST& p_args,
                          const std::string* p_QelSystem = nullptr);

// A free point of an element's export, not yet added: its source (the element's
// identifier), its one model name, its sail system (-1: none), nature, freedom and position.
std::unique_ptr<t_CST_PTS> NouveauPTSRig(const std::string& p_source, const std::string& p_nom,
                                         int32_t p_iSailSystem, t_NaturePTS p_nature,
                                         int32_t p_liberte, const t_vect3& p_pos);
// A dependent point, not yet added: source, one model name, sail system, the point it
// hangs on and its rotation point; the caller sets its position once the links are there.
std::unique_ptr<t_CST_PTD> NouveauPTDRig(const std::string& p_source, const std::string& p_nom,
                                         int32_t p_iSailSystem, t_element3D* p_lienP,
                                         t_CST_PTS* p_lienPr);

// A link between two nodes of an element's export, not yet added.
std::unique_ptr<t_CST_LSN> NouveauLSNRig(const std::string& p_source, const std::string& p_nom,
                                         t_element3D* p_1, t_element3D* p_2, double p_raideur);
// A blocking link between two rotation points, not yet added: blocking type, penalty, the
// vector and the local axis it follows (-1: none).
std::unique_ptr<t_CST_LSQ> NouveauLSQRig(const std::string& p_source, const std::string& p_nom,
                                         t_element3D* p_1, t_element3D* p_2, int32_t p_type,
                                         float p_K, const t_vect3& p_vecteur, int32_t p_axe = -1);

// The element itself when it is a mast frame, else the frame of the groups that hold
// it, nearest first; none outside any frame.
t_repere_mat* TrouverRepereMat(t_element3D* p_element);

// Each segment is cut into ten parts whose linear mass is interpolated between its
// ends (Sec_ML of records i and i + 1, or p_masseLineique without a list). The centre
// is the first point when the mass is (nearly) zero, the origin for an empty polyline.
void MasseEtCentrePolyligne(const t_polygone_3d& p_polyligne,
                            const t_listeSectionProperties* p_proprietes, float p_masseLineique,
                            float& pv_masse, t_vect3& pv_centre);

// The mass and barycentre of an element's physical beams, for its CalculeMasseEtBarycentre:
// zero when it is hidden or, with p_IncludeMode, left out of the trimming pre-process; else
// the element alone exported to a temporary EF model of stamp p_versionFSI (as for the
// trimming pre-process when p_pourTrimming, listing what it exports when p_listerExportes,
// below p_root), its beams weighed in p_repere (the identity when placed globally).
void MasseEtBarycentreModeleEFRig(t_element3D& p_element, const t_mat44& p_repere,
                                  bool p_IncludeMode, int32_t p_versionFSI, bool p_pourTrimming,
                                  bool p_listerExportes, t_element3D* p_root, float& pv_MasseKG,
                                  t_vect3& pv_BaryCentre);

// The rotation of a segment's frame (T, E2, E3) for the direction p_T, E2 near p_haut:
// E3 = T × haut and E2 = E3 × T, both made unit.
t_vect4 QuaternionSegmentCST(const t_vect3& p_T, const t_vect3& p_haut);
// The rotation of a segment relative to that of its first node: the quaternion of
// Mn⁻¹ · Mq (EF models).
t_vect4 QuaternionRelatifNoeudCST(const t_vect4& p_q, const t_vect4& p_qNoeud);

// A + (B − A)·(t − t_A)/(t_B − t_A), coordinate by coordinate; t_A must differ from t_B.
void InterpolerPoint2DParametre(const t_vect2& p_A, const t_vect2& p_B, t_vect2& pv_point,
                                float p_t, float p_tA, float p_tB);
