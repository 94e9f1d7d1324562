#pragma once
// The sail chart window: draws a crossover chart (zones and reef curves in the TWA-TWS
// plane, cartesian or polar), places each zone's label in the part of it no other zone
// covers, edits zones and control points with the mouse, filters by group, and reads and
// writes the chart files. Every handler is a plain method, so tests drive the window
// without showing it.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/system_colors.h"
#include "editor2d/GraphicEditor.h"
#include "view2d/tirage_bord_gauche.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QMimeData;
class QMenu;
class QPushButton;
class QTabBar;
class QToolBar;
class QToolButton;
class TGraphicEditor32;
class t_SailChart;
class t_ZoneSailChart;
class t_liste_indice;
class t_liste_polygone_2d;
class t_polygone_2d;

class TFormSailChart : public QWidget {
public:
  enum t_boutonSouris : uint8_t { BoutonGauche, BoutonDroit, BoutonMilieu };
  // Keys and buttons held during a mouse event, one bit each.
  using t_etatTouches = uint16_t;
  static constexpr t_etatTouches kShift = 1u << 0, kAlt = 1u << 1, kCtrl = 1u << 2, kGauche = 1u << 3,
                                 kDroit = 1u << 4;
  // The version stamp and real width of the chart files this window writes.
  static constexpr const char* kVersionFichierChart = "27102023";
  // A release this close to its press (both ways, pixels) is a click.
  static constexpr int32_t kToleranceClic = 2;
  // Pick distance of zones and control points, pixels.
  static constexpr int32_t kSeuilSelection = 3;
  static constexpr float kFactZoomMax = 0.001f;
  // Longest name or group a chart stream can hold.
  static constexpr int32_t kLongueurTexteMax = 255;
  // Narrowest width the left strip's drag leaves the docked chart.
  static constexpr int32_t kLargeurMinDeplacementBord = 120;
  // Height of the toolbar and the tool row.
  static constexpr int32_t kHauteurOutils = 57;

  explicit TFormSailChart(QWidget* p_parent = nullptr);
  ~TFormSailChart() override;

  // ---- Model
  bool f_interfaceConnected = false;
  bool f_ZoneAjouteeASelectionLorsMouseDown = false;
  bool f_deplaceZone = false;
  t_vect2 f_oldPos{0, 0};
  int32_t f_oldX = 0, f_oldY = 0;
  int32_t f_oldXMouseDown = 0, f_oldYMouseDown = 0;
  t_selectionGraphicEditor f_selection;
  int32_t f_idZoneOver = -1;
  int32_t f_idZoneOverOnMouseDown = -1;
  std::unique_ptr<t_liste_indice> f_listeZoneSelected;
  bool f_locked = false;
  bool f_zoneSelectionAllowed = true;
  std::unique_ptr<t_SailChart> f_SailChart;
  std::unique_ptr<t_liste_polygone_2d> f_listePolydessin;
  std::vector<std::string> f_listeZoneGroupFilter;

  t_SailChart& SailChart() { return *f_SailChart; }
  const std::vector<std::string>& listeZoneGroupFilter() const { return f_listeZoneGroupFilter; }

  // ---- Hooks: the dialogs (Qt's unless a test installs its own)
  // The colour dialog on a colour; true when a colour was chosen.
  std::function<bool(TColor& pv_couleur)> f_choisirCouleur;
  // Open and save dialogs, starting in p_dossier; true with the chosen file.
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, const std::string& p_dossier,
                     std::string& pv_fichier)>
      f_choisirFichierOuverture;
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, const std::string& p_ext,
                     const std::string& p_dossier, std::string& pv_fichier)>
      f_choisirFichierEnregistrement;

  // ---- Drawing
  void Dessiner();
  bool ZoneAffichee(int32_t p_indice) const;
  void NettoyerFiltreGroupes();
  // The label anchor of a zone: the middle of the largest part of its outline that the
  // other obstacles leave uncovered; a curve's at its outline point nearest the mean.
  static t_vect2 CalculerPositionTexteZone(int32_t p_typeZone, t_polygone_2d& p_contour,
                                           const std::vector<t_polygone_2d*>& p_obstacles);
  // The first shown closed zone holding the chart point; -1 for none.
  int32_t ZoneSousPoint(const t_vect2& p_point);
  // A pixel of the editor as (TWA, TWS).
  t_vect2 PositionChart(int32_t p_X, int32_t p_Y);
  // The readout text of a chart position.
  std::string TexteLecture(const t_vect2& p_position) const;
  // The first selected zone; -1 for none.
  int32_t ZoneCourante() const;
  bool ZoneSelectionnee(int32_t p_indice) const;

  // ---- Mouse editing
  void GraphicEditor32ChartMouseDown(t_boutonSouris p_bouton, t_etatTouches p_shift, int32_t p_X, int32_t p_Y);
  void GraphicEditor32ChartMouseMove(t_etatTouches p_shift, int32_t p_X, int32_t p_Y);
  void GraphicEditor32ChartMouseUp(t_boutonSouris p_bouton, t_etatTouches p_shift, int32_t p_X, int32_t p_Y);
  void ModifierPointControle(const t_vect2& p_position, int32_t p_idZone, t_etatTouches p_shift, int32_t p_idPoint);
  void DeplacerZone(const t_vect2& p_vecteur, int32_t p_idZone);
  void RAZSelectionGraphique();
  void DeselectionnerZones(bool p_redessiner);
  // Editor pixels; always handled.
  bool FormMouseWheelDown(int32_t p_X, int32_t p_Y);
  bool FormMouseWheelUp(int32_t p_X, int32_t p_Y);

  // ---- Commands
  void TBXItemOpenChartClick();
  void TBXItemSaveChartClick();
  void TBXItemImportChartClick();
  void TBXItemNewSailZoneClick();
  void TBXItemNewCurveClick();
  void TBXItemDeleteSailZoneClick();
  void TBXItemLockClick();
  void TBXItemCopyToClipboardClick();
  void TBXItemGetClipboardInfoForAdminClick();
  void TBXSubmenuItemSelectZonePopup();
  void SelectZoneItemClick(int32_t p_indice);
  void TBXSubmenuItemGroupFilterPopup();
  void GroupFilterItemClick(const std::string& p_groupe);
  void TBXItemGroupFilterAllClick();
  void TBXItemGroupFilterNoneClick();
  void TBXItemHelpClick();
  void EditSailIDKeyPressEnter();
  void ShapeZoneColorMouseDown();
  void ShapeTextColorMouseDown();
  void ComboBoxGroupDropDown();
  void ComboBoxGroupChange();
  void CheckBoxVisibleClick();
  void ComboBoxExOutlineCurveStyleChange();
  void JvSpeedButtonMoveTextClick(int32_t p_dx, int32_t p_dy);
  void TabControlGraphModeChange();
  void AppliquerModeCoordonnees();

  // ---- Files
  void SauverChartFichier(const std::string& p_fichier, const std::string& p_version, t_ReelTypeEnum p_reelType);
  void ChargerChartFichier(const std::string& p_fichier, bool p_import);
  // The dropped files, in drop order.
  void DeposerFichiers(const std::vector<std::string>& p_fichiers);
  // The local file names of a drop, whole whatever their length.
  static std::vector<std::string> FichiersDeposes(const QMimeData& p_donnees);

  // ---- Services for the other windows
  void SetModeLectureSeule();
  void ShowCloseMessage(bool p_show);
  // A window of its own with its tools shown widened to hold its toolbar and tool row.
  void AjusterLargeurOutils();
  // Shows the window application-modal and returns once it is closed or hidden.
  void ShowModal();
  // Mode 0: a JPEG (quality 90) under the name; mode 1: the clipboard. Always true.
  bool SaveSailChartPicture(int32_t p_mode, const std::string& p_destFilename);

  // ---- Controls
  TGraphicEditor32* GraphicEditor32Chart = nullptr;
  QFrame* PanelLeft = nullptr;
  QWidget* TBXAlignmentPanelTools = nullptr;
  QToolBar* TBXToolbar1 = nullptr;
  // The row of the close message, shown with it.
  QToolBar* TBXToolbarCloseMessage = nullptr;
  QAction *TBXItemOpenChart = nullptr, *TBXItemSaveChart = nullptr, *TBXItemImportChart = nullptr,
          *TBXItemNewSailZone = nullptr, *TBXItemNewCurve = nullptr, *TBXItemDeleteSailZone = nullptr,
          *TBXItemLock = nullptr, *TBXItemCopyToClipboard = nullptr, *TBXItemGetClipboardInfoForAdmin = nullptr,
          *TBXSubmenuItemSelectZone = nullptr, *TBXSubmenuItemGroupFilter = nullptr, *TBXItemHelp = nullptr,
          *TBXLabelItemCloseWindow = nullptr;
  QMenu *MenuSelectZone = nullptr, *MenuGroupFilter = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* EditSailID = nullptr;
  QComboBox* ComboBoxExOutlineCurveStyle = nullptr;
  QFrame *ShapeZoneColor = nullptr, *ShapeTextColor = nullptr;
  QLabel *LabelT1 = nullptr, *LabelT2 = nullptr;
  QToolButton *JvSpeedButtonMoveTextLeft = nullptr, *JvSpeedButtonMoveTextRight = nullptr,
              *JvSpeedButtonMoveTextUp = nullptr, *JvSpeedButtonMoveTextDown = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBoxGroup = nullptr;
  QCheckBox* CheckBoxVisible = nullptr;
  QTabBar* TabControlGraphMode = nullptr;
  QPushButton* ButtonClose = nullptr;
  // The image index of the lock item: 2 locked, 3 unlocked.
  int32_t f_imageIndexLock = 3;
  TColor CouleurSwatchZone() const;
  TColor CouleurSwatchTexte() const;

protected:
  void showEvent(QShowEvent* p_event) override;
  void hideEvent(QHideEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  void dragEnterEvent(QDragEnterEvent* p_event) override;
  void dropEvent(QDropEvent* p_event) override;

private:
  void creerControles();
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void rafraichirOutils();
  // The selection and coordinate mode the chart holds, shown.
  void reprendreEtatChart();
  // The left strip's drag: the window's left edge follows the mouse; true when handled.
  t_tirageBordGauche f_tirageBord;
  // The tool row under the toolbar.
  QLayout* f_rangeeOutils = nullptr;
  // The current zone changed, then the chart drawn again; nothing without a current zone.
  void changerZoneCourante(const std::function<void(t_ZoneSailChart&)>& p_changement);
  void ajouterElementsZone(int32_t p_indice, t_polygone_2d* p_contour, const std::vector<t_polygone_2d*>& p_obstacles);
  void SetCouleurSwatch(QFrame* p_swatch, TColor p_couleur);
  std::vector<std::string> groupesDistincts() const;
  // The colour dialog on a colour (the hook's, else Qt's).
  bool choisirCouleur(TColor& pv_couleur);
  // The open dialog (the hook's, else Qt's).
  bool choisirFichierOuverture(const std::string& p_titre, std::string& pv_fichier);
  bool f_detruite = false;
  class QEventLoop* f_boucleModale = nullptr;
  TColor f_couleurSwatchZone = clWhite, f_couleurSwatchTexte = clBlack;
};
