#pragma once
// The points of the mast frame above an element, as the structural model holds them,
// and the test of a point that has no freedom left. The frame is reached through the
// lookup the rig registers (SetMastFrameLookup).

class t_element3D;
class t_CST_listeObject;
class t_CST_PT;
class t_CST_PTS;
class t_SuiviModelFile;

// The point of the frame's reference (or its moving point when the frame turns), the
// point that carries its rotation and its rotation point; all none outside any frame or
// when the model holds no such point. A position point without a rotation point gets a
// new one ("quat") in p_listeCourante, except in the EF model.
void RechercherPointsCSTRepereMat(t_element3D* p_element, t_SuiviModelFile* p_SuiviModel,
                                  t_CST_listeObject* p_listeCourante, t_CST_PTS*& pv_ptRotation,
                                  t_element3D*& pv_ptReference, t_CST_PT*& pv_ptTrouve);

// True for no point, or for a fixed point whose fixed rotation point is p_R.
bool EstPointCSTBloque(const t_element3D* p_P, const t_element3D* p_second,
                       const t_element3D* p_R);
