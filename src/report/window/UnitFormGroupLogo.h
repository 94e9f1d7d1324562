#pragma once
// The holder of the user groups' logos, never shown: it picks the logo of the present
// user's group for the report's full form. This program ships no group logo, so its
// table is empty and every look-up answers none.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_decode.h"

// One row of the group table: a group name and its logo, if any.
struct t_logoGroupe {
  std::string nom;
  // Index into the holder's pictures, -1 for a group without a logo.
  int32_t image = -1;
  // The logo is given only for sub-image 0.
  bool seulementSousImage0 = false;
};

// The index of the picture for the group name, or -1: the first row whose name is equal,
// case included; -1 for no row, a row without picture, a sub-image other than 0 on a row
// that depends on it, and whenever the group's identity is hidden.
int32_t ChercherLogoGroupe(const std::vector<t_logoGroupe>& p_table, const std::string& p_nomGroupe,
                           bool p_identiteMasquee, int32_t p_subImageIndex);

class TFormGroupLogo : public QWidget {
public:
  explicit TFormGroupLogo(QWidget* p_parent = nullptr);
  // A holder with other rows and pictures.
  TFormGroupLogo(std::vector<t_logoGroupe> p_table, std::vector<t_Bitmap32> p_images, QWidget* p_parent = nullptr);

  // The logo of the software object's group, or none. The caller copies it.
  const t_Bitmap32* GetImageGroup(int32_t p_subImageIndex) const;

  // Hides the group's identity: no group logo whatever the table says. The host sets it
  // with the software object's flag.
  bool f_identiteGroupeMasquee = false;

  const std::vector<t_logoGroupe>& Table() const { return f_table; }

private:
  std::vector<t_logoGroupe> f_table;
  std::vector<t_Bitmap32> f_images;
};

// The holder as the report window reaches it: the program registers its getter at
// start-up (the window table lives above this folder).
using t_accesFormGroupLogo = std::function<TFormGroupLogo*()>;
void SetAccesFormGroupLogo(t_accesFormGroupLogo p_acces);
// The group's logo through the registered getter; none without one.
const t_Bitmap32* LogoGroupeRapport(int32_t p_subImageIndex);
