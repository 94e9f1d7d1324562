// The logic of the show/hide fibre scripts window.

#include "sail/element/afficher_scripts.h"

#include <algorithm>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/rw_StringSail.h"

namespace {

// The first item number shown in the captions.
constexpr int32_t kPremierNumeroScript = 1001;
constexpr uint32_t kBlancVignette = 0xFFFFFF, kNoirVignette = 0x000000;
// The sail-modified flag of a change of the scripts shown.
constexpr int32_t kDrapeauScriptsAffiches = 1;

}  // namespace

// Without a sail, a fibres plan or a zone tree the list is empty. MAJ and ItemClick pair scripts
// with items by index, so both must gather them through this same walk.
std::vector<t_ScriptStringSail*> t_ShowHideStringScripts::Scripts(t_VoileSk* p_voile) {
  std::vector<t_ScriptStringSail*> scripts;
  t_plan_de_coupe* plan = p_voile ? p_voile->PlanFibres() : nullptr;
  if (t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr)
    zone_fibres::FillList_ScriptStringSailRecurse(*racine, scripts, nullptr);
  return scripts;
}

t_ShowHideStringScripts::t_vignette t_ShowHideStringScripts::Vignette(int32_t p_couleur) {
  const uint32_t c = uint32_t(p_couleur);
  // Swaps the first and third bytes, because the script colour keeps red lowest and the swatch
  // keeps it highest: 0x00112233 becomes 0x332211. The top byte is dropped.
  const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  t_vignette v;
  v.fill(kBlancVignette);
  // The frame from (2, 1) to (13, 13), filled inside.
  constexpr int32_t x0 = 2, y0 = 1, x1 = kCoteVignette - 1, y1 = kCoteVignette - 1;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x)
      v[size_t(y * kCoteVignette + x)] = (x == x0 || x == x1 || y == y0 || y == y1) ? kNoirVignette : rgb;
  return v;
}

void t_ShowHideStringScripts::MAJ() {
  if (!f_voileSk) return;
  const std::vector<t_ScriptStringSail*> scripts = Scripts(f_voileSk);
  f_items.resize(scripts.size());
  for (size_t i = 0; i < scripts.size(); ++i) {
    t_item& item = f_items[i];
    t_ScriptStringSail* s = scripts[i];
    item.script = s;
    // A null script still takes an item, with a number, no name, an unticked box and a black
    // swatch, so the indices stay in step with Scripts. Item 0 is captioned 1001.
    item.caption = std::to_string(kPremierNumeroScript + int32_t(i)) + " - " + (s ? s->f_Identificateur : "");
    item.coche = s ? s->f_scriptVisible3D : false;
    item.vignette = Vignette(s ? s->f_FiberColor : 0);
  }
}

bool t_ShowHideStringScripts::ItemClick() {
  if (!f_interfaceConnected) return false;
  // The items may be stale: the scripts are the sail's as they are now.
  const std::vector<t_ScriptStringSail*> scripts = Scripts(f_voileSk);
  bool change = false;
  // Pairs by position and stops at the shorter list; the script pointers held in the items are not
  // followed. Scripts beyond the last item keep their visibility.
  for (size_t i = 0; i < scripts.size() && i < f_items.size(); ++i) {
    t_ScriptStringSail* s = scripts[i];
    if (!s || s->f_scriptVisible3D == f_items[i].coche) continue;
    s->f_scriptVisible3D = f_items[i].coche;
    change = true;
  }
  if (change) SignalerChangement();
  return change;
}

void t_ShowHideStringScripts::ColumnClick() {
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  // Read before the loop, so one state decides for the whole sail. While the flag is off, an
  // ItemClick raised meanwhile returns at once and cannot write old boxes back.
  const bool toutCoche = ToutCoche();
  if (f_voileSk)
    for (t_ScriptStringSail* s : Scripts(f_voileSk))
      if (s) s->f_scriptVisible3D = !toutCoche;
  f_interfaceConnected = connecte;
  if (!f_voileSk) return;
  SignalerChangement();
  // The boxes and the header show the new state at once.
  MAJ();
}

bool t_ShowHideStringScripts::ToutCoche() const {
  return std::all_of(f_items.begin(), f_items.end(), [](const t_item& i) { return i.coche; });
}

void t_ShowHideStringScripts::SignalerChangement() {
  // The redraw goes to the host's current sail, which need not be the one held here; with none,
  // nothing is invalidated or reported.
  t_VoileSk* courante = HoteLogiciel().GetCurrentVoileSk();
  if (!courante) return;
  courante->invaliderRepresentation3dVSk(/*p_voileModified=*/false);
  HoteLogiciel().DoSailModified(kDrapeauScriptsAffiches);
}
