/*
 * Looks up the report's group logo in a table matched on the software object's group name. The
 * report asks LogoGroupeRapport, which goes through the registered getter to the holder and its
 * GetImageGroup; a missing getter, holder, row or picture gives null.
 */
#include "report/window/UnitFormGroupLogo.h"

#include <utility>

#include "config/UnitTrimoraSoftware.h"

namespace {
t_accesFormGroupLogo g_accesFormGroupLogo;
}  // namespace

int32_t ChercherLogoGroupe(const std::vector<t_logoGroupe>& p_table, const std::string& p_nomGroupe,
                           bool p_identiteMasquee, int32_t p_subImageIndex) {
  if (p_identiteMasquee || p_nomGroupe.empty()) return -1;
  for (const t_logoGroupe& ligne : p_table) {
    if (ligne.nom != p_nomGroupe) continue;
    // The first row with the name decides, even when it refuses: for sub-image 2 on such a row the
    // answer is -1, and a later row of the same name is not tried.
    if (ligne.seulementSousImage0 && p_subImageIndex != 0) return -1;
    return ligne.image;
  }
  return -1;
}

// No group logo ships with this program: the table stays empty.
TFormGroupLogo::TFormGroupLogo(QWidget* p_parent) : TFormGroupLogo({}, {}, p_parent) {}

TFormGroupLogo::TFormGroupLogo(std::vector<t_logoGroupe> p_table, std::vector<t_Bitmap32> p_images,
                               QWidget* p_parent)
    : QWidget(p_parent, Qt::Window), f_table(std::move(p_table)), f_images(std::move(p_images)) {
  setObjectName("FormGroupLogo");
  setWindowTitle("FormGroupLogo");
}

const t_Bitmap32* TFormGroupLogo::GetImageGroup(int32_t p_subImageIndex) const {
  const std::string nom = TrimoraSoftware ? TrimoraSoftware->GetGroupName() : std::string();
  const int32_t i = ChercherLogoGroupe(f_table, nom, f_identiteGroupeMasquee, p_subImageIndex);
  // A row's index may be -1 or lie past the pictures, and both give null. The returned pointer
  // refers into f_images, so it lives no longer than the holder.
  if (i < 0 || size_t(i) >= f_images.size()) return nullptr;
  return &f_images[size_t(i)];
}

void SetAccesFormGroupLogo(t_accesFormGroupLogo p_acces) { g_accesFormGroupLogo = std::move(p_acces); }

const t_Bitmap32* LogoGroupeRapport(int32_t p_subImageIndex) {
  TFormGroupLogo* porteur = g_accesFormGroupLogo ? g_accesFormGroupLogo() : nullptr;
  return porteur ? porteur->GetImageGroup(p_subImageIndex) : nullptr;
}
