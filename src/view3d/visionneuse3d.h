#pragma once
// The OpenGL view on which every project is shown: it owns the scene root, the camera
// (eye, target, up direction, perspective or orthographic projection) and the mouse
// navigation (three rotation modes, pan, zoom by drag and wheel), and paints through the
// pipeline background, projection, scene, selection window. The window system calls the
// plain mouse methods of the base control; the camera routines bracket their GL reads with
// makeCurrent.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/rect.h"
#include "view3d/opengl_control.h"
#include "view3d/outils_3d.h"

class t_element3D;
class t_elt3d_complexe;
class t_lumiere;
class TLumieres;
class TStream;
class t_liste_textureInfo;
struct t_Bitmap32;

class TCouleurVisu {
public:
  TCouleurVisu() = default;
  TCouleurVisu(float p_r, float p_g, float p_b) : Fred(p_r), Fgreen(p_g), Fblue(p_b) {}
  float R() const { return Fred; }
  float G() const { return Fgreen; }
  float B() const { return Fblue; }
  void SetR(float p_value) { Fred = p_value; }
  void SetG(float p_value) { Fgreen = p_value; }
  void SetB(float p_value) { Fblue = p_value; }
  void Assign(const TCouleurVisu& p_source) { *this = p_source; }

private:
  float Fred = 0, Fgreen = 0, Fblue = 0;
};

// The state of a pick: the GL select buffer and where its named hit records start.
struct TSelectionVisionneuse3D {
  static constexpr int32_t kTailleBuffer = 1000;
  static constexpr int32_t kNbMaxHits = 200;
  bool en_cours = false;
  int32_t largeur = 1;                             // side of the pick box, pixels
  std::array<int32_t, kNbMaxHits> element{};       // buffer index of each named hit
  std::array<uint32_t, kTailleBuffer> buffer{};
  int32_t nombre = 0;                              // hits of the last pick
  int32_t x = 0, y = 0;                            // pick box centre, y from the top
  bool modeOpenGL = true;
};

// One named hit record of the select buffer.
struct TEnregistrementSelection {
  uint32_t zMin = 0, zMax = 0;
  int32_t nbNoms = 0;
  std::vector<uint32_t> noms;
};

class TVisionneuse3D : public TOpenGLControl {
public:
  TVisionneuse3D();
  ~TVisionneuse3D() override;

  // ---- Published properties
  const std::string& Version() const { return FVersion; }
  void SetVersion(const std::string& p_value);
  const TCouleurVisu& CouleurFond() const { return *FCouleurFond; }
  void SetCouleurFond(const TCouleurVisu& p_value);
  const TCouleurVisu& CouleurFondDegrade() const { return *FCouleurFondDegrade; }
  void SetCouleurFondDegrade(const TCouleurVisu& p_value) { FCouleurFondDegrade->Assign(p_value); }
  const TCouleurVisu& CouleurElementsVisu() const { return *FCouleurElementsVisu; }
  void SetCouleurElementsVisu(const TCouleurVisu& p_value) { FCouleurElementsVisu->Assign(p_value); }
  bool SphereVisible() const { return FSphereVisible; }
  void SetSphereVisible(bool p_value) { stocker(FSphereVisible, p_value); }
  bool LumiereVisible() const { return FLumiereVisible; }
  void SetLumiereVisible(bool p_value) { stocker(FLumiereVisible, p_value); }
  bool TriedreVisible() const { return FTriedreVisible; }
  void SetTriedreVisible(bool p_value) { stocker(FTriedreVisible, p_value); }
  double RayonSphere() const { return FRayonSphere; }
  void SetRayonSphere(double p_value) { stocker(FRayonSphere, p_value); }
  bool Antialiased() const { return FAntialiased; }
  void SetAntialiased(bool p_value) { stocker(FAntialiased, p_value); }
  bool DepthTest() const { return FDepthTest; }
  void SetDepthTest(bool p_value) { stocker(FDepthTest, p_value); }
  bool SemiDraw() const { return FSemiDraw; }
  void SetSemiDraw(bool p_value) { stocker(FSemiDraw, p_value); }
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double p_value) { stocker(FLineWidth, p_value); }
  double PointSize() const { return FPointSize; }
  void SetPointSize(double p_value) { stocker(FPointSize, p_value); }
  int32_t DepthTestMode() const { return FDepthTestMode; }
  void SetDepthTestMode(int32_t p_value) { stocker(FDepthTestMode, p_value); }
  t_position3d& PositionOeil() { return *f_positionOeil; }
  t_position3d& PositionVisee() { return *f_positionVisee; }
  t_position3d& PositionHaut() { return *f_positionHaut; }
  TLumieres& Lumieres() { return *FLumieres; }
  bool DessinMailles() const { return FDessinMailles; }
  void SetDessinMailles(bool p_value) { stocker(FDessinMailles, p_value); }
  bool DessinFilaire() const { return FDessinFilaire; }
  void SetDessinFilaire(bool p_value) { stocker(FDessinFilaire, p_value); }
  bool DessinVolume() const { return FDessinVolume; }
  void SetDessinVolume(bool p_value) { stocker(FDessinVolume, p_value); }
  bool DessinNormales() const { return FDessinNormales; }
  void SetDessinNormales(bool p_value) { stocker(FDessinNormales, p_value); }
  bool DessinPoints() const { return FDessinPoints; }
  void SetDessinPoints(bool p_value) { stocker(FDessinPoints, p_value); }
  t_modeRotation ModeRotation() const { return FModeRotation; }
  void SetModeRotation(t_modeRotation p_value) { FModeRotation = p_value; }
  t_modeProjection ModeProjection() const { return FModeProjection; }
  void SetModeProjection(t_modeProjection p_value);
  bool SelectionContinue() const { return FSelectionContinue; }
  void SetSelectionContinue(bool p_value) { FSelectionContinue = p_value; }
  int32_t LargeurSelection() const { return f_selectionV3D.largeur; }
  void SetLargeurSelection(int32_t p_value) { f_selectionV3D.largeur = p_value; }
  bool inverserFacettes() const { return FinverserFacettes; }
  void SetinverserFacettes(bool p_value) { stocker(FinverserFacettes, p_value); }
  bool DoubleDessin() const { return FdoubleDessin; }
  void SetDoubleDessin(bool p_value) { stocker(FdoubleDessin, p_value); }
  double AnglePerspectiveY() const { return f_anglePerspectiveY; }
  void SetAnglePerspectiveY(double p_value) { stocker(f_anglePerspectiveY, p_value); }
  bool DessinIndiceNoeuds() const { return FDessinIndiceNoeuds; }
  void SetDessinIndiceNoeuds(bool p_value) { stocker(FDessinIndiceNoeuds, p_value); }
  bool DessinIndiceFacettes() const { return FDessinIndiceFacettes; }
  void SetDessinIndiceFacettes(bool p_value) { stocker(FDessinIndiceFacettes, p_value); }

  // Published events; the base control's events of the same names are the control's own
  // handlers.
  TNotifyEvent onChangeVersion;
  TMouseEvent onMouseDown;
  TMouseMoveEvent onMouseMove;
  TMouseEvent onMouseUp;
  TNotifyEvent onDblClick;
  TOpenGlPaintEvent onOpenGLPaint;
  TOpenGlPaintEvent onOpenGLInit;
  TOpenGlPaintEvent onOpenGLFree;

  // ---- Public properties
  t_elt3d_complexe& Scene() { return *f_scene; }
  // The elements picked last; not owned.
  const std::vector<t_element3D*>& ElemsSelect() const { return f_ElemsSelect; }
  std::vector<t_element3D*>& ElemsSelect() { return f_ElemsSelect; }
  double LargeurChampOrtho() const { return f_largeurChampOrtho; }
  void SetLargeurChampOrtho(double p_value) { stocker(f_largeurChampOrtho, p_value); }
  // The widths, in pixels, that panels docked over the view cover at its left and right
  // edges: the target shows at the centre of the part left clear, and framings fit the
  // scene there (the field and the pixel size stay those of the whole view).
  void SetMargesCouvertes(int32_t p_gauche, int32_t p_droite);
  int32_t MargeCouverteGauche() const { return f_margeCouverteGauche; }
  int32_t MargeCouverteDroite() const { return f_margeCouverteDroite; }
  // The clear part's width (at least one pixel), and its centre in view pixels (y down).
  int32_t LargeurDegagee() const;
  double CentreDegageX() const;
  double CentreDegageY() const { return Height() / 2.0; }
  // The orthographic field of the whole view that fits a box p_largeur by p_hauteur, each
  // times p_marge, into the clear part.
  double LargeurChampCadree(double p_largeur, double p_hauteur, double p_marge) const;
  // The orthographic width that shows, in the plane of the target, what the perspective
  // shows there; 0 when the view has no size or the eye sits on the target.
  double LargeurOrthoEquivalente();
  // Switches the projection keeping the framing: going orthographic takes that width.
  void SetModeProjectionCadree(t_modeProjection p_value);
  bool UseTransparency() const { return FUseTransparency; }
  void SetUseTransparency(bool p_value) { stocker(FUseTransparency, p_value); }
  float FactMouvement() const { return FFactMouvement; }
  void SetFactMouvement(float p_value) { FFactMouvement = p_value; }
  float FactRotation() const { return FFactRotation; }
  void SetFactRotation(float p_value) { FFactRotation = p_value; }
  double NearClipPlanDist() const { return f_NearClipPlanDist; }
  void SetNearClipPlanDist(double p_value) { stocker(f_NearClipPlanDist, p_value); }
  double FarClipPlanDist() const { return f_FarClipPlanDist; }
  void SetFarClipPlanDist(double p_value) { stocker(f_FarClipPlanDist, p_value); }
  bool HideMouseOn3DViewRotation() const { return f_HideMouseOn3DViewRotation; }
  void SetHideMouseOn3DViewRotation(bool p_value) { stocker(f_HideMouseOn3DViewRotation, p_value); }
  bool Selection3DActive() const { return FSelection3DActive; }
  void SetSelection3DActive(bool p_value) { FSelection3DActive = p_value; }
  bool Selection3DOpenGL() const { return FSelection3DOpenGL; }
  // Shift+drag draws the selection window too, while the window that picks panels asks
  // for it: Alt+drag is taken by most Linux window managers.
  void SetFenetreSelectionAvecShift(bool p_value) { f_fenetreSelectionAvecShift = p_value; }
  bool ToucheFenetreSelection(TShiftState p_shift) const {
    return (p_shift & ssAlt) != 0 || (f_fenetreSelectionAvecShift && (p_shift & ssShift) != 0);
  }
  void SetSelection3DOpenGL(bool p_value) { FSelection3DOpenGL = p_value; }
  bool HasBackGroundBitmap() const { return f_indiceTextureFond >= 0; }
  int32_t indiceTextureFond() const { return f_indiceTextureFond; }
  void SetindiceTextureFond(int32_t p_value) { f_indiceTextureFond = p_value; }
  t_liste_textureInfo& ListTextures() { return *f_ListTextures; }
  bool DrawShadows() const { return FDrawShadows; }
  void SetDrawShadows(bool p_value) { FDrawShadows = p_value; }
  const t_vect3& VecteurShadows() const { return FVecteurShadows; }
  void SetVecteurShadows(const t_vect3& p_value) { FVecteurShadows = p_value; }
  const std::string& DebugMsg() const { return f_DebugMsg; }
  const std::string& DebugString() const { return f_debugString; }
  bool RotationAllowed() const { return FRotationAllowed; }
  void SetRotationAllowed(bool p_value) { FRotationAllowed = p_value; }
  bool ColorMaterial() const { return FColorMaterial; }
  void SetColorMaterial(bool p_value) { FColorMaterial = p_value; }
  bool AMD_mode() const { return f_AMD_mode; }
  void SetAMD_mode(bool p_value) { f_AMD_mode = p_value; }
  int32_t FonteBitmapListIndex() const { return f_fonteBitmapListIndex; }
  // The scene's element passes are recorded in display lists while only the camera moves
  // (a drag, a pan) and replayed on the next such frames. A change of the scene drops them:
  // the next paint draws the elements anew.
  void OublierListesScene() { f_listesPerimees = true; }
  // Frames whose element passes were replayed from a recording.
  int32_t ListesSceneRejouees() const { return f_listesRejouees; }
  // The depth of the last pick, which the pick stores.
  float ZClic() const { return f_ZClic; }
  void SetZClic(float p_value) { f_ZClic = p_value; }

  // ---- Scene and camera
  // Frees the root's children, last first, and forgets the picked elements.
  void vider_scene();
  t_viewPoint GetViewPoint();
  void SetViewPoint(const t_viewPoint& p_viewPoint);
  // The mouse point on the near plane, and the direction of the ray through it.
  void GetRayonSouris(TPoint p_MousePos, t_vect3& pv_MousePos3d, t_vect3& pv_vect);
  // Window coordinates of the points, y counted from the top.
  void GetPositionPtProj(const std::vector<t_vect3>& p_points, std::vector<t_vect2>& pv_positions);
  // The target moves onto the line through the view centre, at the depth of the last pick.
  void UpdatePositionViseeApresClickSouris();
  // False, and nothing changed, for a point outside the client area.
  bool WheelZoom(TPoint p_MousePos, int32_t p_delta);
  bool WheelZoomIn(TPoint p_MousePos) { return WheelZoom(p_MousePos, -100); }
  bool WheelZoomOut(TPoint p_MousePos) { return WheelZoom(p_MousePos, 100); }
  // A step of 100 scales by 1.05⁴; centred, the point under the mouse stays under it.
  void ZoomVue3D(double p_delta, bool p_CenterOnMousePos, int32_t p_MousePosX, int32_t p_MousePosY);
  void StartPanScene(int32_t p_PosX, int32_t p_PosY);
  void PanScene(int32_t p_PosX, int32_t p_PosY);
  void StartRotationScene(int32_t p_PosX, int32_t p_PosY);
  void RotationScene(int32_t p_PosX, int32_t p_PosY, bool p_recalleSouris, double p_sensivity);
  void EnableGesture(bool p_enable);

  // ---- Picking (visionneuse3d_selection.cpp). Each fills ElemsSelect with the selectable
  // elements hit; a point pick that hits also stores the click depth.
  void selectionnerPointOpenGL(int32_t X, int32_t Y, bool p_selectionLockedElements);
  void selectionnerRectangleOpenGL(int32_t X, int32_t Y, int32_t p_grabX, int32_t p_grabY);
  void selectionnerParRayon(int32_t X, int32_t Y, bool p_selectionLockedElements);
  void selectionnerRectangleParRayons(int32_t X, int32_t Y, int32_t p_grabX, int32_t p_grabY);
  // The two halves of a GL pick; the context must be current.
  void debuterSelectionPoint(int32_t X, int32_t Y);
  void debuterSelectionRectangle(int32_t X, int32_t Y, int32_t p_grabX, int32_t p_grabY);
  // Both start a pick in the box of that size centred on the point.
  void debuterSelection(int32_t p_x, int32_t p_y, double p_largeur, double p_hauteur);
  void terminerSelectionOpenGL();
  // 1 for the scene root, then depth-first pre-order.
  void numeroterElements();
  // None when no element carries the number.
  t_element3D* trouverElementParNumero(int32_t p_numero);
  // False for i outside the named hits of the last GL pick.
  bool lireEnregistrementSelection(int32_t i, TEnregistrementSelection& pv_enregistrement) const;
  const TSelectionVisionneuse3D& SelectionV3D() const { return f_selectionV3D; }
  // The intersection points and distances of the elements kept by the last ray pick.
  const std::vector<t_vect3>& PointsSelectionRayon() const { return f_pointsSelectionRayon; }
  const std::vector<float>& DistancesSelectionRayon() const { return f_distancesSelectionRayon; }
  // The counter the element model returns from a rectangle ray pick.
  int32_t DebugCountSelection() const { return f_debugCountSelection; }

  // ---- Drawing helpers (context current)
  // The render state of a normal pass.
  void appliquerEtatRendu();
  // Default materials of outlines, normals and points, and of facets and meshes.
  void appliquerMateriauLignes();
  void appliquerMateriauFacettes();
  // The colour (bytes) and a material of that colour with the given alpha.
  void appliquerCouleurMateriau(uint8_t p_rouge, uint8_t p_vert, uint8_t p_bleu, float p_alpha);
  // A line sphere of that radius about the current origin.
  void dessinerSphere(int32_t p_tranches, double p_rayon);
  // The four scene lights; sent to GL on the next frame.
  void creerLumieres(bool p_disableLightOnDestroy);
  void detruireLumieres();
  static constexpr int32_t kNbLumieres = 4;
  const t_lumiere* LumiereScene(int32_t p_indice) const { return f_lumiere[size_t(p_indice)].get(); }

  // ---- Textures and frame capture
  // Loads the picture (from the stream, a 32-bit BMP image, when given; else the file),
  // fits it into a power-of-two bitmap p_Bitmap32Ok and, when p_LoadOpenGLTexture, makes a
  // texture of it, the background when p_fond. pv_idTexture: the name or -1; pv_offset: the
  // empty margins as fractions of the texture; pv_BitmapSize: the picture's size. Returns
  // the texture size when p_crop, else the picture size; (1, -1) when nothing was loaded.
  TPoint LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename, TStream* p_stream,
                                                bool p_fond, bool p_crop, bool p_FlipVertAxis,
                                                int32_t& pv_idTexture, t_vect2& pv_offset,
                                                TPoint& pv_BitmapSize, t_Bitmap32& p_Bitmap32Ok,
                                                bool p_LoadOpenGLTexture);
  TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                               bool p_crop, bool p_FlipVertAxis, int32_t& pv_idTexture,
                               t_vect2& pv_offset, TPoint& pv_BitmapSize);
  TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                               bool p_crop, bool p_FlipVertAxis, int32_t& pv_idTexture);
  TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                               bool p_crop, bool p_FlipVertAxis);
  // The vertical gradient background: CouleurFondDegrade at the bottom, CouleurFond at the top.
  void LoadTextureDegrade();
  void RemoveTextureFond();
  // The rendered frame (the current read buffer), top row first; empty for an empty view.
  void RenderToBMP(t_Bitmap32& BMP);
  // A rectangle of it in GL window coordinates (y from the bottom), moved inside the
  // viewport and clipped to its size.
  void RenderPortionToBMP(t_Bitmap32& BMP, int32_t p_x, int32_t p_y, int32_t p_width,
                          int32_t p_height);

  // ---- Handlers installed on the base control's events
  void surPeindreOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc);
  void surInitOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc);
  void surLibererOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc);
  void surSourisEnfoncee(TOpenGLControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
  void surSourisDeplacee(TOpenGLControl* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void surSourisRelachee(TOpenGLControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
  void surDoubleClic(TOpenGLControl* Sender);

protected:
  // Steps of the paint pipeline and the picks whose bodies come with the scene drawing
  // and picking.
  virtual void dessinerFond();
  void appliquerProjection();
  virtual void dessinerScene(bool p_selection, bool p_selectionLockedElements, bool p_UseTexture,
                             int32_t p_TextureMode);
  virtual void dessinerAvecOmbres();
  virtual void dessinerFenetreSelection();
  virtual void dessinerVolumesOmbres();
  // The pixel buffer of a texture; false when memory runs out.
  virtual bool allouerTamponTexture(std::vector<uint8_t>& pv_tampon, size_t p_taille);
  virtual void selectionnerPoint(int32_t X, int32_t Y, bool p_selectionLockedElements,
                                 bool p_openGL);
  virtual void selectionnerFenetre(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool p_openGL);
  virtual void selectionSurvol(int32_t X, int32_t Y, bool p_selectionLockedElements, bool p_openGL);

  // ---- Fields
  std::string FVersion;
  std::unique_ptr<TCouleurVisu> FCouleurFond, FCouleurFondDegrade, FCouleurElementsVisu;
  bool FSphereVisible, FLumiereVisible, FTriedreVisible;
  double FRayonSphere;
  bool FAntialiased, FDepthTest, FSemiDraw;
  double FLineWidth, FPointSize;
  int32_t FDepthTestMode;
  bool FDessinFilaire, FDessinVolume, FDessinPoints, FDessinMailles, FDessinNormales;
  bool FinverserFacettes, FdoubleDessin;
  t_modeRotation FModeRotation;
  t_modeProjection FModeProjection;
  bool FUseTransparency;
  bool FSelectionContinue, FSelection3DActive, FSelection3DOpenGL;
  bool FDessinIndiceNoeuds, FDessinIndiceFacettes;
  bool f_lumieresInitialisees, f_lumieresCrees;
  std::unique_ptr<t_position3d> f_positionOeil, f_positionVisee, f_positionHaut;
  std::array<std::unique_ptr<t_lumiere>, 8> f_lumiere;
  std::unique_ptr<TLumieres> FLumieres;
  double f_x, f_y, f_z;
  t_resultat_contact_sphere_droite f_contacts;
  int32_t f_xSouris, f_ySouris;
  int32_t f_xFinFenSelect, f_yFinFenSelect;
  bool f_DrawFenSelect;
  bool f_fenetreSelectionAvecShift = false;
  bool f_deplacement_en_cours;
  t_vect3 f_depart, f_arrivee;
  bool f_right_enfonce, f_ctrl_enfonce, f_shift_enfonce, f_alt_enfonce;
  bool f_desactiveMouvement;
  double f_largeurChampOrtho;
  double f_anglePerspectiveY;
  double f_NearClipPlanDist, f_FarClipPlanDist;
  std::unique_ptr<t_elt3d_complexe> f_scene;
  int32_t f_fonteBitmapListIndex;
  TSelectionVisionneuse3D f_selectionV3D;
  std::vector<t_element3D*> f_ElemsSelect;
  int32_t f_indiceTextureFond;
  std::unique_ptr<t_liste_textureInfo> f_ListTextures;
  float FFactMouvement, FFactRotation;
  bool FDrawShadows;
  t_vect3 FVecteurShadows;
  std::string f_DebugMsg, f_debugString;
  bool f_HideMouseOn3DViewRotation;
  bool FRotationAllowed;
  int32_t f_oldX, f_oldY;
  float f_ZClic;
  bool FColorMaterial;
  bool f_AMD_mode;
  std::vector<t_vect3> f_pointsSelectionRayon;
  std::vector<float> f_distancesSelectionRayon;
  int32_t f_debugCountSelection = 0;

private:
  // What the recorded element passes depend on besides the scene: a recording is replayed
  // only under the same settings.
  struct t_reglagesPasses {
    bool useTexture = false;
    int32_t textureMode = 0;
    bool depthTest = false;
    int32_t depthTestMode = 0;
    bool filaire = false, normales = false, volume = false, mailles = false, points = false;
    bool doubleDessin = false, inverserFacettes = false, colorMaterial = false, amd = false;
    double pointSize = 0;
    bool operator==(const t_reglagesPasses&) const = default;
  };
  struct t_passeEnregistree {
    t_reglagesPasses reglages;
    uint32_t liste = 0;
  };
  std::vector<t_passeEnregistree> f_passesEnregistrees;
  // Paint requests of camera moves, and the counts seen at the last paint.
  uint64_t f_demandesCamera = 0, f_demandesCameraPeintes = 0, f_autresDemandesPeintes = 0;
  bool f_cameraSeuleBougee = false, f_listesPerimees = false;
  int32_t f_listesRejouees = 0;
  // A paint request for a camera move (immediate or merged).
  void demanderPeintureCamera(bool p_immediate);
  void libererListesScene();
  t_reglagesPasses reglagesPasses(bool p_UseTexture, int32_t p_TextureMode) const;
  void dessinerPassesElements(t_elt3d_complexe& p_scene, bool p_selection, bool p_selectionLockedElements,
                              bool p_UseTexture, int32_t p_TextureMode);
  void dessinerPassesEnregistrees(t_elt3d_complexe& p_scene, bool p_UseTexture, int32_t p_TextureMode);

  template <typename T>
  void stocker(T& p_field, T p_value) {
    p_field = p_value;
    Invalidate();
  }
  void installerGestionnaires();
  // The window point unprojected on the near plane; the context must be current.
  t_vect3 deprojeter(double x, double y);
  int32_t f_margeCouverteGauche = 0, f_margeCouverteDroite = 0;
  // The mouse point unprojected, the context made current for it; kept as the last point.
  t_vect3 deprojeterSouris(int32_t X, int32_t Y);
  // The sphere contact of the ray through the window point, nearer the eye first.
  t_vect3 contactSphereSouris(int32_t X, int32_t Y);
  // The pan plane's point under the window point.
  t_vect3 pointPlanPan(int32_t X, int32_t Y);
  void tournerCamera(const t_vect3& p_axe, const t_vect3& p_centre, double p_angle);
  t_vect3 axeRotationSouris(int32_t X, int32_t Y);
  void changerAngleVue(double r);
  void rapprocherOeil(double r);
  void roulerCamera(int32_t X, int32_t Y);
  void glisserSphere(int32_t X, int32_t Y);
  void glisserBougePointVise(int32_t X, int32_t Y);
  // The colour as colour and as every material term, shininess 128.
  void appliquerCouleurUnie(float p_r, float p_g, float p_b, float p_a);
  void creerTexture(const uint8_t* p_rgba, int32_t p_W, int32_t p_H, uint32_t& pv_nom);
  void tracerTempsScene(double p_ms1, double p_ms2, double p_ms3);
};
