// The two text exports of the mould mesh: the node list and the Tecplot finite-element
// file. Each text is built whole in memory and written in one atomic step.

#include <memory>
#include <string>

#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/atomic_write.h"
#include "sail/shape/surface_coons.h"
#include "scene/filaire3d.h"

namespace {

constexpr const char* kExpFinLigne = "\r\n";
constexpr int kExpDecimalesNoeuds = 10;
constexpr int kExpDecimalesTecplot = 6;

}  // namespace

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillageExport() {
  construirePourAffichage();
  auto m = std::make_unique<t_3dFilaire>();
  for (auto& P : f_patch_liste) {
    P->f_n = f_n;
    P->f_ns = f_ns;
    P->f_nt = f_nt;
    P->drawSurface3(*m, /*p_afficherRecouvrement=*/true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
  }
  m->f_maillage_Ok = true;
  return m;
}

std::string TexteNoeudsMaillage(const t_3dFilaire& p_maillage) {
  std::string texte;
  for (const t_vect3& P : p_maillage.f_Noeuds.Items()) {
    texte += FormatFixed(P[0], kExpDecimalesNoeuds) + '\t' + FormatFixed(P[1], kExpDecimalesNoeuds) + '\t' +
             FormatFixed(P[2], kExpDecimalesNoeuds) + kExpFinLigne;
  }
  return texte;
}

std::string TexteTecplotMaillage(const t_3dFilaire& p_maillage) {
  // An element of one or two indices repeats its last one (a degenerate triangle); one
  // without any index has no valid node to write and is left out.
  std::string elements;
  int32_t nbElements = 0;
  for (int32_t i = 0; i < p_maillage.f_Mailles.Count(); ++i) {
    const t_liste_entiers* L = p_maillage.f_Mailles.Get_liste(i);
    if (!L || L->Count() == 0) continue;
    int32_t valeur = 0;
    for (int32_t k = 0; k < 3; ++k) {
      if (k < L->Count()) valeur = L->get_valeur(k) + 1;
      elements += std::to_string(valeur) + ' ';
    }
    elements += kExpFinLigne;
    ++nbElements;
  }
  std::string texte = std::string("TITLE = Mould Mesh") + kExpFinLigne + kExpFinLigne +
                      "VARIABLES = \"X\", \"Y\", \"Z\"" + kExpFinLigne + "ZONE T= Mould, F=FEPOINT, N= " +
                      std::to_string(p_maillage.f_Noeuds.Count()) + ", E= " + std::to_string(nbElements) +
                      ", ET=TRIANGLE" + kExpFinLigne;
  for (const t_vect3& P : p_maillage.f_Noeuds.Items()) {
    texte += FormatFixed(P[0], kExpDecimalesTecplot) + ' ' + FormatFixed(P[1], kExpDecimalesTecplot) + ' ' +
             FormatFixed(P[2], kExpDecimalesTecplot) + kExpFinLigne;
  }
  return texte + elements;
}

void t_surface_coons::ExportSurfaceTriangle(const std::string& p_filename) {
  SaveBytesAtomically(p_filename, TexteNoeudsMaillage(*MaillageExport()));
}

void t_surface_coons::ExportSurfaceTriangle2(const std::string& p_filename) {
  SaveBytesAtomically(p_filename, TexteTecplotMaillage(*MaillageExport()));
}
