/*
 * Holds light settings and forwards the GL ones as they are set. The setters of name, ID and
 * enabled state request a repaint through the collection when the value really changes; the other
 * setters write straight to OpenGL, so they need a current context. The collection owns its items,
 * and each item points back to it.
 */
#include "view3d/collection_lumieres.h"

#include <GL/gl.h>

#include <stdexcept>

#include "view3d/outils_3d.h"
#include "view3d/visionneuse3d.h"

// Nothing is sent to GL here. A cutoff of 180 means no spot cone, and factors 1, 0, 0 mean no
// fading with distance.
TLumiere::TLumiere(TLumieres* Collection)
    : f_collection(Collection),
      FNom("LumDefault"),
      FID(0),
      FEnabled(true),
      f_directionnelle(false),
      FPosition(std::make_unique<t_position3d>()),
      FDirection(std::make_unique<t_position3d>()),
      f_attenuation{1, 0, 0},
      f_spot_cutoff(180),
      f_spot_exponent(0) {
  FPosition->set_xyz({0, 0, 1});
  FDirection->set_xyz({0, 0, -1});
}

TLumiere::~TLumiere() = default;

// Requests one repaint, even when nothing differs.
void TLumiere::Assign(const TLumiere& p_source) {
  FNom = p_source.FNom;
  FID = p_source.FID;
  FEnabled = p_source.FEnabled;
  changer();
}

std::string TLumiere::DisplayName() const { return FNom.empty() ? "TLumiere" : FNom; }

// ID 3 gives GL_LIGHT0 + 3; ID 8 or above passes through unchanged.
uint32_t TLumiere::lumiereGL() const {
  return FID >= 0 && FID < 8 ? uint32_t(GL_LIGHT0 + FID) : uint32_t(FID);
}

void TLumiere::changer() {
  if (f_collection) f_collection->Update(this);
}

void TLumiere::SetNom(const std::string& p_value) {
  if (p_value == FNom) return;
  FNom = p_value;
  changer();
}

void TLumiere::SetID(int32_t p_value) {
  if (p_value == FID) return;
  FID = p_value;
  changer();
}

void TLumiere::SetEnabled(bool p_value) {
  if (p_value == FEnabled) return;
  FEnabled = p_value;
  changer();
}

// The fourth component decides: 0 puts the light at infinity, 1 at a point. GL transforms these
// vectors by the modelview matrix current at the call.
void TLumiere::envoyerPosition() {
  if (f_directionnelle) {
    const t_vect3 d = FDirection->xyz();
    const GLfloat position[4] = {d[0], d[1], d[2], 0};
    glLightfv(lumiereGL(), GL_POSITION, position);
  } else {
    const t_vect3 p = FPosition->xyz();
    const GLfloat position[4] = {p[0], p[1], p[2], 1};
    glLightfv(lumiereGL(), GL_POSITION, position);
    const t_vect3 d = FDirection->xyz();
    glLightfv(lumiereGL(), GL_SPOT_DIRECTION, d.data());
  }
}

// Resends even an unchanged value, so it also pushes vectors edited through Position() or
// Direction().
void TLumiere::Setdirectionnelle(bool p_value) {
  f_directionnelle = p_value;
  envoyerPosition();
}

void TLumiere::Setattenuation_constante(float p_value) {
  f_attenuation[0] = p_value;
  glLightf(lumiereGL(), GL_CONSTANT_ATTENUATION, p_value);
}

void TLumiere::Setattenuation_lineaire(float p_value) {
  f_attenuation[1] = p_value;
  glLightf(lumiereGL(), GL_LINEAR_ATTENUATION, p_value);
}

void TLumiere::Setattenuation_quadratique(float p_value) {
  f_attenuation[2] = p_value;
  glLightf(lumiereGL(), GL_QUADRATIC_ATTENUATION, p_value);
}

void TLumiere::Setspot_cutoff(float p_value) {
  f_spot_cutoff = p_value;
  glLightf(lumiereGL(), GL_SPOT_CUTOFF, p_value);
}

void TLumiere::Setspot_exponent(float p_value) {
  f_spot_exponent = p_value;
  glLightf(lumiereGL(), GL_SPOT_EXPONENT, p_value);
}

// ---- TLumieres

TLumieres::TLumieres(TVisionneuse3D* Visionneuse3D) : FVisionneuse3D(Visionneuse3D) {}

TLumieres::~TLumieres() = default;

// Items are held by pointer, so the returned reference survives later additions, until the item is
// deleted.
TLumiere& TLumieres::Add() {
  f_items.push_back(std::make_unique<TLumiere>(this));
  Update(nullptr);
  return *f_items.back();
}

TLumiere& TLumieres::Items(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) throw std::out_of_range("TLumieres: index out of range");
  return *f_items[size_t(p_indice)];
}

void TLumieres::Delete(int32_t p_indice) {
  // Called for its range check, which throws before anything is erased.
  Items(p_indice);
  f_items.erase(f_items.begin() + p_indice);
  Update(nullptr);
}

void TLumieres::Clear() {
  if (f_items.empty()) return;
  f_items.clear();
  Update(nullptr);
}

void TLumieres::Update(TLumiere*) {
  if (FVisionneuse3D) FVisionneuse3D->Invalidate();
}
