#pragma once
// The small tool window that shows or hides the fibre and tape scripts of a sail in the 3D
// view: one check box per script with a swatch of its colour, and a header that shows or
// hides them all. Its logic is t_ShowHideStringScripts; the window only mirrors it.

#include <QImage>
#include <QWidget>

#include <vector>

#include "sail/element/afficher_scripts.h"

class QTreeWidget;
class QTreeWidgetItem;
class t_VoileSk;

class TFormShowHideStringScripts : public QWidget {
public:
  explicit TFormShowHideStringScripts(QWidget* p_parent = nullptr);
  ~TFormShowHideStringScripts() override;

  // The list follows at the next showing.
  void SetVoileSk(t_VoileSk* p_voile) { f_logique.SetVoileSk(p_voile); }
  t_VoileSk* VoileSk() const { return f_logique.VoileSk(); }

  void MAJ();
  // The check boxes as the list shows them given to the scripts (while connected).
  void ListViewScriptsClick();
  void ListViewScriptsColumnClick();

  QTreeWidget* ListViewScripts = nullptr;
  // The two header images (0: some hidden, 1: all shown), then one swatch per item.
  std::vector<QImage> ImageList;
  const t_ShowHideStringScripts& Logique() const { return f_logique; }

protected:
  void showEvent(QShowEvent* p_event) override;

private:
  t_ShowHideStringScripts f_logique;
  bool f_detruite = false;
  void FormCreate();
  void FormDestroy();
  void majEntete();
};

// The window, created on first use; null until then.
extern TFormShowHideStringScripts* FormShowHideStringScripts;
TFormShowHideStringScripts* GetFormShowHideStringScripts();
