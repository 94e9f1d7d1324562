#pragma once
// What the 3D view window asks of the sections window; the sections window implements it
// and the main window hands it to the 3D view window.

class t_liste_voiles;

// The sections window's modes, in the order of its mode toolbar.
enum t_modeVisuSection : int {
  MVS_Sections = 0,
  MVS_Verticales = 1,
  MVS_CourburesPolaires = 2,
  MVS_CourburesCouleurs = 3,
};

class t_interfaceVisuSection {
public:
  virtual ~t_interfaceVisuSection() = default;

  // The sections must be recomputed when the window is next shown.
  virtual void Setinvalide(bool p_valeur) = 0;
  // While set, the window's own refresh does not ask the 3D view to rebuild.
  virtual void SetRefreshGlobalDemande(bool p_valeur) = 0;
  virtual bool RefreshGlobalDemande() const = 0;
  virtual bool Visible() const = 0;
  virtual void Afficher() = 0;
  // Recomputes the sections, then refreshes when "Auto refresh" is checked.
  virtual void MAJ() = 0;
  // Checks the mode's item (the colour-curvatures item is made visible first by the caller).
  virtual void CocherMode(t_modeVisuSection p_mode) = 0;
  virtual void RendreVisibleModeCourburesCouleurs() = 0;
  // Shows the panel of each checked mode.
  virtual void TBXItemModeClick() = 0;

  // The sails whose surfaces take the verticals and curvature settings; not owned.
  virtual void SetlisteVoileSk(t_liste_voiles* /*p_liste*/) {}
};
