/*
 * Holds the display state of a 3D view: colours, line width, drawing switches and two change
 * flags. The drawing switches share changerSwitch, which records a real change in
 * f_ensembleADessinerAChange and calls Invalidate; the timer tick raises f_uniformDirty instead.
 * Invalidate merely increments a counter, which a caller can compare to see whether a redraw was
 * requested. Colours are handed out by reference and can be edited in place, but such an edit
 * raises no flag, so ReDraw has to be called afterwards to signal it.
 */
#pragma once
// A skeletal second view control: its state and switches exist, its camera accessors are
// placeholders and it draws nothing. The 3D view window keeps one hidden instance.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "view3d/opengl_control.h"

class t_elt3d_complexe;

// The camera getters return this by value, so calling SetX on their result changes a temporary
// copy and not the view.
struct t_KVector3D {
  t_vect3 f_data{};
  void SetX(float p_value) { f_data[0] = p_value; }
  void SetY(float p_value) { f_data[1] = p_value; }
  void SetZ(float p_value) { f_data[2] = p_value; }
};

// Components are stored as given, without clamping to the range 0 to 1.
class t_KColorF {
public:
  t_KColorF(float p_red, float p_green, float p_blue, float p_alpha)
      : f_color{p_red, p_green, p_blue, p_alpha} {}
  float RedF() const { return f_color[0]; }
  float GreenF() const { return f_color[1]; }
  float BlueF() const { return f_color[2]; }
  float AlphaF() const { return f_color[3]; }
  void SetRedF(float p_value) { f_color[0] = p_value; }
  void SetGreenF(float p_value) { f_color[1] = p_value; }
  void SetBlueF(float p_value) { f_color[2] = p_value; }
  void SetAlphaF(float p_value) { f_color[3] = p_value; }

private:
  t_vect4 f_color;
};

using t_KMessageEvent = std::function<void(const std::string& p_message)>;

class t_KVisionneuse3D {
public:
  t_KVisionneuse3D();
  ~t_KVisionneuse3D();
  // The view owns its colours through unique pointers, and copying is ruled out explicitly.
  t_KVisionneuse3D(const t_KVisionneuse3D&) = delete;
  t_KVisionneuse3D& operator=(const t_KVisionneuse3D&) = delete;

  // The constructor creates the three colours and no method replaces them, so the accessors
  // dereference without a null check.
  t_KColorF& BackgroundColor() { return *f_backgroundColor; }
  t_KColorF& BackgroundGradiantColor() { return *f_backgroundGradiantColor; }
  t_KColorF& VisualElementColor() { return *f_visualElementColor; }
  float LineWidth() const { return f_lineWidth; }
  // Has no test for an equal value: setting the same width twice counts two invalidations, while
  // setting a switch twice to the same value counts at most one.
  void SetLineWidth(float p_value);
  t_KELightingMethod LigthingMethod() const { return f_lightingMethod; }
  // The argument is ignored, so LigthingMethod keeps returning Phong.
  void SetLigthingMethod(t_KELightingMethod) {}
  t_modeProjection ModeProjection() const { return f_modeProjection; }
  // Ignored as well; ModeProjection stays at MPPerspective.
  void SetModeProjection(t_modeProjection) {}
  t_modeRotation ModeRotation() const { return f_modeRotation; }

  // Placeholders: read 0 or (0, 0, 0), written to no effect.
  float NearPlane() const { return 0; }
  float FarPlane() const { return 0; }
  float CameraVerticalAngle() const { return 0; }
  float CameraLargeurChampOrtho() const { return 0; }
  t_KVector3D CameraPosition() const { return {}; }
  t_KVector3D CameraTarget() const { return {}; }
  t_KVector3D CameraUp() const { return {}; }
  void SetNearPlane(float) {}
  void SetFarPlane(float) {}
  void SetCameraVerticalAngle(float) {}
  void SetCameraLargeurChampOrtho(float) {}
  void SetCameraPosition(const t_KVector3D&) {}
  void SetCameraTarget(const t_KVector3D&) {}
  void SetCameraUp(const t_KVector3D&) {}

  bool DessinFilaire() const { return f_dessinFilaire; }
  bool DessinNormales() const { return f_dessinNormales; }
  bool DessinVolume() const { return f_dessinVolume; }
  bool DessinMailles() const { return f_dessinMailles; }
  bool DessinPoints() const { return f_dessinPoints; }
  bool DessinTextures() const { return f_dessinTextures; }
  bool RendreSurTexture() const { return f_aRendreSurTexture; }
  bool TriedreVisible() const { return f_triedreVisible; }
  void SetDessinFilaire(bool p_value) { changerSwitch(f_dessinFilaire, p_value); }
  void SetDessinNormales(bool p_value) { changerSwitch(f_dessinNormales, p_value); }
  void SetDessinVolume(bool p_value) { changerSwitch(f_dessinVolume, p_value); }
  void SetDessinMailles(bool p_value) { changerSwitch(f_dessinMailles, p_value); }
  void SetDessinPoints(bool p_value) { changerSwitch(f_dessinPoints, p_value); }
  void SetDessinTextures(bool p_value) { changerSwitch(f_dessinTextures, p_value); }
  void SetRendreSurTexture(bool p_value) { changerSwitch(f_aRendreSurTexture, p_value); }
  void SetTriedreVisible(bool p_value);
  bool EnsembleADessinerAChange() const { return f_ensembleADessinerAChange; }
  bool UniformDirty() const { return f_uniformDirty; }

  void ReDraw();
  void Invalidate() { ++f_invalidations; }
  int32_t Invalidations() const { return f_invalidations; }
  // The timer tick.
  void surTimer();
  // The window system's mouse entry points.
  void MouseDown(TMouseButton, TShiftState, int32_t, int32_t) {}
  // The mouse entry points for press, move and release do not raise onMouseDown, onMouseMove or
  // onMouseUp. Only DblClick forwards to its handler, and only if one is set.
  void MouseMove(TShiftState, int32_t, int32_t) {}
  void MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {}
  void DblClick();

  TNotifyEvent OnClick;
  TMouseEvent onMouseDown;
  TMouseMoveEvent onMouseMove;
  TMouseEvent onMouseUp;
  std::function<void()> onDblClick;
  t_KMessageEvent OnMessage;
  TAlign Align = alNone;
  bool Visible = true;

private:
  // A plain pointer that the destructor does not delete.
  t_elt3d_complexe* f_scene_ptr = nullptr;
  bool f_uniformDirty = false;
  t_modeProjection f_modeProjection = MPPerspective;
  t_modeRotation f_modeRotation = MRPhotoModeler;
  std::unique_ptr<t_KColorF> f_backgroundColor;
  std::unique_ptr<t_KColorF> f_backgroundGradiantColor;
  std::unique_ptr<t_KColorF> f_visualElementColor;
  float f_lineWidth = 1;
  t_KELightingMethod f_lightingMethod = Phong;
  bool f_dessinFilaire = false;
  bool f_dessinNormales = false;
  bool f_dessinVolume = false;
  bool f_dessinMailles = false;
  bool f_dessinPoints = false;
  // The one drawing switch that starts on.
  bool f_dessinTextures = true;
  bool f_aRendreSurTexture = false;
  bool f_triedreVisible = false;
  bool f_lumieresVisible = false;
  // Starts true, so a new view already reports that its content has to be drawn.
  bool f_ensembleADessinerAChange = true;
  float f_rayonSphere = 0;
  int32_t f_invalidations = 0;

  void changerSwitch(bool& p_switch, bool p_value);
};
