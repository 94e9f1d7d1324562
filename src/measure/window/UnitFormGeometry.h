#pragma once
// The base of the measurement input windows an agent fills: the descendant's own first
// page, then one page per page of the sheet's sail specification whose rows follow the
// conditions of the choices shown. The layout is t_geometryPageModel's; the widgets here
// mirror it and feed the user's changes back.

#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "measure/forms/geometry_page_model.h"
#include "platform/string_list.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QVariantAnimation;
class QPixmap;
class t_PriseCotesOD;
class t_PriseCotesChamps;
class t_BoatGenOD;
class t_ListeSailSpec;
class t_liste_Boolean;
class t_listeTypeMesure;
class t_listeUniteMesure;

class TFormGeometry : public QWidget {
public:
  // p_dpiLogique <= 0: the screen's logical pixels per inch.
  explicit TFormGeometry(QWidget* p_parent = nullptr, double p_dpiLogique = 0);
  ~TFormGeometry() override;

  // Virtual operations, in slot order.
  virtual void ApplyHints() {}
  virtual void FillInterfaceWithGeometry(std::string& p_errors) = 0;
  virtual void FillGeometryWithInterface() = 0;
  virtual void GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) = 0;
  virtual void InitValuesFromBoatPC(t_BoatGenOD* p_BoatPC) = 0;
  virtual bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) = 0;
  virtual void LaunchActionsModeAuto(int32_t p_param) = 0;
  virtual void InitFromInfosTrmParamValues(const TStringList& /*p_infosTrmListeParamName*/,
                                           const TStringList& /*p_infosTrmListeParamValue*/,
                                           const t_listeTypeMesure& /*p_infosTrmListeParamValueTypeMesure*/,
                                           const t_listeUniteMesure& /*p_infosTrmListeParamValueUniteMesure*/) {}
  virtual void initSize(int32_t /*p_height*/) {}

  t_PriseCotesOD* Geometry() const { return f_geometry; }
  void SetGeometry(t_PriseCotesOD* p_geometry) { f_geometry = p_geometry; }
  t_ListeSailSpec* ListeSailSpec() const { return f_listeSailSpec; }
  void SetListeSailSpec(t_ListeSailSpec* p_liste) { f_listeSailSpec = p_liste; }
  const std::string& IdentificateurGeo() const { return f_identificateurGeo; }
  void SetIdentificateurGeo(const std::string& p_id) { f_identificateurGeo = p_id; }
  bool NewPC() const { return f_NewPC; }
  void SetNewPC(bool p_new) { f_NewPC = p_new; }
  float Scale() const { return f_scale; }
  // One slot per parameter: its input, nil until built.
  const std::vector<QWidget*>& ListeSailSpecComponents() const { return f_ListeSailSpecComponents; }
  const t_geometryPageModel& PageModel() const { return f_modele; }
  const std::vector<QScrollArea*>& ScrollBoxes() const { return f_listeScrollBoxes; }

  void CreateAndFillSailSpecInterface(QTabWidget* p_parent, int32_t p_OriginTop, int32_t p_OriginLeft,
                                      bool p_refresh, const TStringList* p_TempValues, std::string& p_errors);
  void FillSailSpecValues(TStringList& p_listeValues, t_liste_Boolean* p_listeParamsVisibleOut) const;
  void set_Hints(const TStringList* p_HintsFields, const TStringList* p_HintsValues);
  // Any control kind: the key's text becomes its hint when the key has one.
  void SetHintFromKey(QWidget* p_control, const std::string& p_key);
  static int32_t GetInfosTrmParamValue(float& pv_value, const std::string& p_name1, const std::string& p_name2,
                                       const std::string& p_name3, const std::string& p_name4,
                                       const TStringList& p_names, const TStringList& p_values,
                                       const t_listeTypeMesure& p_kinds, const t_listeUniteMesure& p_units);

  // Handlers, reachable by the tests.
  void ProcOnComboChange(QComboBox* p_combo);
  void ProcOnMouseEnter(QWidget* p_input);
  void ProcOnMouseLeave(QWidget*) {}
  void ProcOnMouseUpLabel(QLabel* p_label, bool p_shift);
  void ProcOnClickSetFocusToParentScrollBox(QWidget* p_control);
  void OnComboDropDown(QComboBox* p_combo);
  void OnComboCloseUp(QComboBox* p_combo);
  // Scrolls a focused box by the wheel's lines; false (not handled) for another box.
  bool JvScrollBoxMouseWheel(QScrollArea* p_box, int32_t p_lines, bool p_shift);
  // Ends the smooth scroll at once (its target reached).
  void FinirDefilement();

  QLabel* LabelComment = nullptr;
  QLabel* Image32ParameterHintImage = nullptr;
  QWidget* TBXToolWindowInfosMesures = nullptr;
  QLabel* ImageSketch = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  // A wheel event on the box or its viewport scrolls the box by the wheel's lines when it
  // has the focus; true when it did.
  bool RoulerBoite(QScrollArea* p_boite, QObject* p_objet, QEvent* p_event);

  t_PriseCotesOD* f_geometry = nullptr;
  t_ListeSailSpec* f_listeSailSpec = nullptr;
  std::string f_identificateurGeo;
  std::vector<QWidget*> f_ListeSailSpecComponents;
  std::vector<QWidget*> f_ListeSailSpecPanels;
  std::vector<QScrollArea*> f_listeScrollBoxes;
  QTabWidget* f_CurrentParentControl = nullptr;
  int32_t f_CurrentOriginTop = 0;
  int32_t f_CurrentOriginLeft = 0;
  bool f_NewPC = true;
  float f_scale = 1.0f;
  std::vector<std::string> f_comboItemsComments;
  std::vector<QPixmap> f_comboItemsBitmapList;
  TStringList f_HintsFields;
  TStringList f_HintsValues;

private:
  void construireWidgets(QTabWidget* p_parent);
  void synchroniserWidgets();
  int32_t paramDe(const QWidget* p_control) const;
  // The control lies on a page of the sail order form.
  bool surPageCommande(const QWidget* p_control) const;
  void defilerVersLigne(QWidget* p_row);

  t_geometryPageModel f_modele;
  std::vector<QWidget*> f_contenusPages;
  QVariantAnimation* f_animation = nullptr;
  QScrollArea* f_boiteAnimee = nullptr;
  int32_t f_cibleDefilement = 0;
};

// The base of the sail input windows hosted by the boat and rig window: one measurements
// tab whose scroll box holds the main column (identifier, comments, the kind's panels and
// a spacer filling it to the window's height), the captions of its rows, the unit captions
// shown again each time the window is, and the box's clicks and wheel.
class TFormGeometryVoile : public TFormGeometry {
public:
  explicit TFormGeometryVoile(QWidget* p_parent = nullptr, double p_dpiLogique = 0);
  // A kind's window: its object name, title, width and height, and the identifier of its
  // kind of sheet.
  TFormGeometryVoile(QWidget* p_parent, double p_dpiLogique, const char* p_nom, const char* p_titre, int p_largeur,
                     int p_hauteur, const char* p_identificateur);
  ~TFormGeometryVoile() override;

  // The window's sheet into the controls, the same walk for every kind: the method and
  // mode choices, the bound lengths and angles, what the kind shows beside them, the
  // comment and the identifier, then the sail order form pages.
  void FillInterfaceWithGeometry(std::string& p_errors) override;
  // The controls into the window's sheet.
  void FillGeometryWithInterface() override;
  // A draft of the window's kind filled from the controls, with the faults and
  // the identifier of the sheet's sail order form.
  bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override;
  void GetDefaultValuesFromBoatPC(t_BoatGenOD* /*p_BoatPC*/) override {}
  void InitValuesFromBoatPC(t_BoatGenOD* p_BoatPC) override { f_PCBoat = p_BoatPC; }
  void LaunchActionsModeAuto(int32_t /*p_param*/) override {}
  void initSize(int32_t p_height) override;
  virtual void UpdateUnitCaptions() {}
  // The caption of an input row, or the text of the button standing for it; empty for one
  // without.
  QString Legende(QWidget* p_edit) const;

  bool f_interfaceConnected = true;
  t_BoatGenOD* f_PCBoat = nullptr;  // not owned

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetMeasurements = nullptr;
  QWidget* TBXAlignmentPanelMainContainer = nullptr;
  QWidget* TBXAlignmentPanelModeIJPE = nullptr;
  QLineEdit* LabeledEditMeasurementID = nullptr;
  // The choice between rig and sail measurements, on the windows that offer it.
  QWidget* TBXAlignmentPanelMeasurementType = nullptr;
  QRadioButton* RadioButtonBoatMeasurements = nullptr;
  QRadioButton* RadioButtonSailMeasurements = nullptr;
  // The choice between quotation (estimated) and measurement mode, on the windows that offer it.
  QRadioButton* RadioButtonModeIJPE = nullptr;
  QRadioButton* RadioButtonMeasurementMode = nullptr;
  QWidget* TBXAlignmentPanelComments = nullptr;
  QPlainTextEdit* MemoComment = nullptr;
  QWidget* TBXAlignmentPanelSpacer = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  // An empty sheet of the window's kind, with what the window does not show taken from its sheet.
  virtual std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const = 0;
  // The sheet when it is of the window's kind; nil otherwise.
  virtual t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const = 0;
  // What the kind shows and reads beside the choices and the bound reals, on a sheet of its kind.
  virtual void EcrireControles(const t_PriseCotesChamps& p_feuille) = 0;
  virtual void LireControles(t_PriseCotesChamps& p_feuille) = 0;
  // What the kind lays out once its sheet and the order form pages are shown.
  virtual void ApresEcriture() { initSize(height()); }
  // The controls into a sheet; nothing for a sheet of another kind.
  void RemplirFeuille(t_PriseCotesOD& p_feuille);
  // What a kind lays out again before the spacer is measured.
  virtual void AjusterPanneaux() {}

  // The measurements tab and its scroll box, whose viewport's clicks and wheel this
  // window handles.
  QScrollArea* OngletMesures(const char* p_nomDefilement, const char* p_titre);
  // The box's content: a row with the main column at its left; the kind adds its pictures
  // to the row, then gives the content to the box.
  QWidget* ContenuMesures();
  // A real of the sheet an edit shows as it is: a length, or an angle in degrees, in the
  // display units.
  struct t_champReel {
    float t_PriseCotesOD::*champ;
    bool angle = false;

    template <class C>
    t_champReel(float C::*p_champ, bool p_angle = false)
        : champ(static_cast<float t_PriseCotesOD::*>(p_champ)), angle(p_angle) {}
  };
  // A row of a panel whose caption Legende and LegendesUnite find.
  QLineEdit* LigneLegendee(QWidget* p_panneau, const char* p_nom, const char* p_legende, const char* p_marque = nullptr);
  // The same row bound to a real of the sheet, which the window base writes and reads.
  QLineEdit* LigneLegendee(QWidget* p_panneau, const char* p_nom, const char* p_legende, t_champReel p_champ,
                           const char* p_marque = nullptr);
  // The hidden panel of a custom leech roach: its max camber and that camber's position,
  // bound to the sheet's fields.
  QWidget* PanneauCreuxChute(QLineEdit*& pv_creux, QLineEdit*& pv_position, t_champReel p_creux,
                             t_champReel p_position);
  // An edit bound to a real of the sheet; a text that does not read leaves the value.
  void Lier(QLineEdit* p_edit, t_champReel p_champ) { f_saisies.push_back({p_edit, p_champ}); }
  // The captions of the given rows: prefix, the symbol and ")".
  void LegendesUnite(std::initializer_list<std::pair<QWidget*, const char*>> p_lignes, const std::string& p_symbole);
  // The same for rows built with a caption ending in "()", whose prefix is that caption without
  // its ")".
  void LegendesUnite(std::initializer_list<QWidget*> p_lignes, const std::string& p_symbole);
  QLabel* LegendeDe(QWidget* p_edit) const;
  // An edit whose caption is the text of the button that chooses it.
  void LegendeParBouton(QWidget* p_edit, QAbstractButton* p_bouton) { f_boutonsLegende[p_edit] = p_bouton; }
  // The identifier panel, the comments panel and the spacer.
  void ConstruireIdentifiant(const char* p_legende = "Sail ID");
  void ConstruireCommentaires();
  void ConstruireEspaceur();

  std::map<QWidget*, QLabel*> f_legendes;
  QButtonGroup* f_groupeMethode = nullptr;

private:
  struct t_saisieReelle {
    QLineEdit* edit;
    t_champReel champ;
  };
  void EcrireSaisies(const t_PriseCotesOD& p_feuille);
  void LireSaisies(t_PriseCotesOD& p_feuille) const;
  // The comment (lines ended by CR LF in the sheet) and the identifier into the controls, and
  // back with the sail order form's values.
  void EcrireCommentaireEtIdentifiant(const t_PriseCotesChamps& p_feuille);
  void LireCommentaireEtIdentifiant(t_PriseCotesChamps& p_feuille);

  std::map<QWidget*, QAbstractButton*> f_boutonsLegende;
  // The caption prefixes of the rows built with an empty unit "()".
  std::map<QWidget*, std::string> f_prefixesUnite;
  // The bound edits, in the order they were built.
  std::vector<t_saisieReelle> f_saisies;
  QScrollArea* f_boiteMesures = nullptr;
};

// A 32-bit library picture as a pixmap; null for an empty one.
QPixmap PixmapDeBitmap32(const struct t_Bitmap32& p_bitmap);
