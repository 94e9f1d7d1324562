#pragma once
// The small floating window that draws one measurement of the current measurement rules
// flat: the sail's outline, the curves and points the measurement is built from, their
// names, the comments and the warning. The 3D view's measurement-rules panel places it,
// shows it while a line of its list is pressed and hides it on release.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system_colors.h"
#include "view3d/tooltip_gauge.h"

class QLabel;
class TGraphicEditor32;
class t_gaugeParameters;
class t_liste_polygone_2d;

class TFormToolTipGauge : public QWidget, public t_interfaceToolTipGauge {
public:
  explicit TFormToolTipGauge(QWidget* p_parent = nullptr);
  ~TFormToolTipGauge() override;

  // ---- The 3D view's interface
  void Afficher() override;
  void Masquer() override;
  void Deplacer(int32_t p_gauche, int32_t p_haut) override;
  int32_t Hauteur() const override;
  void AmenerDevant() override;
  // p_ligne is a line of the rules panel: the measurement's name, " = ", its value.
  void redessiner(const std::string& p_ligne, const std::string& p_avertissement, int32_t p_taillePolice) override;

  // Fills the editor with the selected measurement of the current rules.
  void DessinerMesureSelectionnee();

  // ---- Handlers as plain methods
  void FormCreate();
  void FormDestroy();
  void FormKeyPress(char p_touche);
  void PanelGaugeNameMouseUp();
  void GraphicEditorGaugeToolTipMouseUp();

  // ---- Controls, top to bottom
  QLabel* LabelWarning = nullptr;
  QLabel* PanelGaugeName = nullptr;
  QWidget* TBXAlignmentPanelGraph = nullptr;
  TGraphicEditor32* GraphicEditorGaugeToolTip = nullptr;
  QWidget* TBXAlignmentPanelMessage = nullptr;
  QLabel* LabelMessage = nullptr;

  // ---- Fields
  TColor FColorKey = 0;  // kept with the window's fields; not used by it
  std::string f_Warning;
  std::unique_ptr<t_liste_polygone_2d> f_liste_poly;  // the polygons the editor's elements point to
  int32_t f_FontSize = 0;

protected:
  void keyPressEvent(QKeyEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  // The current rules of the software object, asked anew at each use.
  static t_gaugeParameters* GaugeParametersCourant();
  void appliquerTaillePolice();
};
