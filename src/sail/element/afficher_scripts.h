#pragma once
// What the show/hide fibre scripts window shows and what its clicks do, apart from the
// widgets: one item per fibre or tape script of the sail's fibres plan in tree order, with
// the script's 3D visibility as its check box and a swatch of its colour.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class t_ScriptStringSail;
class t_VoileSk;

class t_ShowHideStringScripts {
public:
  static constexpr int32_t kCoteVignette = 14;
  // Pixels row by row, 0xRRGGBB.
  using t_vignette = std::array<uint32_t, kCoteVignette * kCoteVignette>;

  struct t_item {
    std::string caption;
    bool coche = true;
    t_ScriptStringSail* script = nullptr;  // the item's data, not owned
    t_vignette vignette{};
  };

  // The scripts of the sail's fibres plan: zone, branch A, branch B, then the layers.
  static std::vector<t_ScriptStringSail*> Scripts(t_VoileSk* p_voile);
  // White, the colour (0x00BBGGRR) inset one pixel at the top and two at the left, framed
  // in black.
  static t_vignette Vignette(int32_t p_couleur);

  t_VoileSk* VoileSk() const { return f_voileSk; }
  // The list follows at the next refresh.
  void SetVoileSk(t_VoileSk* p_voile) { f_voileSk = p_voile; }

  // Items reused in place, extra ones deleted; without a sail the items stay.
  void MAJ();
  // The items' check boxes as the list shows them: the scripts are gathered again and
  // each one whose visibility differs from its item's box takes it. Ignored while not
  // connected. True when a script changed.
  bool ItemClick();
  // All hidden when all boxes were ticked, else all shown; then the list is refreshed.
  void ColumnClick();

  // Header: image 1 and "Hide all scripts" when every box is ticked (also with no item),
  // else image 0 and "Display all scripts".
  bool ToutCoche() const;
  int32_t ImageEntete() const { return ToutCoche() ? 1 : 0; }
  std::string CaptionEntete() const { return ToutCoche() ? "Hide all scripts" : "Display all scripts"; }

  std::vector<t_item> f_items;
  bool f_interfaceConnected = true;

private:
  t_VoileSk* f_voileSk = nullptr;
  // The main window's current sail redrawn without (or with) the scripts.
  static void SignalerChangement();
};
