// The picture mapping element: creation, copy, record, DES text and scaling.

#include "scene/picture_mapping.h"

#include "foundation/UnitConversionUnite.h"
#include "platform/paths.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"
#include "scene/noms_fichiers.h"

// Builds the element around its parameter block, duplicates it, writes the block as DES lines and
// scales it. Both constructors end in InitCommune, which tags the element and brings it in line
// with the block. The mesh construction refills the texture stream only while f_pictureChanged is
// set, so creation and copy set the stream and the flag together.
t_PictureMapping::t_PictureMapping() : t_PictureMapping(std::make_unique<t_pPictureMapping>()) {}

t_PictureMapping::t_PictureMapping(std::unique_ptr<t_pPictureMapping> p_pPictureMapping)
    : f_pPictureMapping(std::move(p_pPictureMapping)) {
  InitCommune();
}

t_PictureMapping::~t_PictureMapping() = default;

void t_PictureMapping::InitCommune() {
  f_genreElt = PICTUREMAPPING;
  f_genre = "PICTUREMAPPING";
  ReInitFromParams(true);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  // ChargerImage clears this stream without testing it, so it must exist before the first mesh
  // construction.
  f_TextureMemoryStream = std::make_unique<TMemoryStream>();
  f_pictureChanged = true;
}

void t_PictureMapping::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_PictureMapping*>(&p_elt);
  if (source == nullptr) return;
  f_TextureMemoryStream = std::make_unique<TMemoryStream>();
  // Each element owns its stream, so the bytes are duplicated. When the copied flag is false, the
  // next mesh construction loads nothing and relies on them.
  std::vector<uint8_t> octets = source->f_TextureMemoryStream->Bytes();
  f_TextureMemoryStream->SetBytes(std::move(octets));
  f_pictureChanged = source->f_pictureChanged;
}

TStream* t_PictureMapping::GetStreamTexture() { return f_TextureMemoryStream.get(); }

void t_PictureMapping::LignesDES(TStringList& p_StringList, const std::string& p_destPath) const {
  const t_pPictureMapping& p = *f_pPictureMapping;
  // A picture beside the written text keeps no folder, so that both can move together.
  // A bare picture name has no folder to write (a lone delimiter would name the root).
  const std::string dossier = AvecDelimiteurFinal(DossierDuFichier(p.PictureFilename));
  const bool memeDossier =
      SameText(AvecDelimiteurFinal(NativePath(dossier)), AvecDelimiteurFinal(NativePath(p_destPath)));
  // Written ahead of the description line, whose reader joins the folder already in chemin to the
  // bare picture name.
  p_StringList.Add("chemin=" + (memeDossier ? std::string() : dossier));

  p_StringList.Add(des_bloc::LigneCouleur(p, false));
  for (const std::string& ligne : des_bloc::LignesPlacement(p)) p_StringList.Add(ligne);
  des_bloc::AjouterLigneCode(p, false, p_StringList);
  p_StringList.Add("longueur=" + ReelToStrPoint(p.diago));

  // Point count, then the x,y pairs; a null shape gives "0", so it still keeps its group in the
  // sectionscustom line.
  auto pointsTexte = [](const t_polygone_2d* p_forme) {
    std::string texte = std::to_string(p_forme ? p_forme->Count() : 0);
    if (p_forme)
      for (const t_vect2& pt : p_forme->Items())
        texte += "," + ReelToStrPoint(pt[0]) + "," + ReelToStrPoint(pt[1]);
    return texte;
  };
  if (p.ListPolyShape.Count() > 0) {
    std::string ligne = "sectionscustom=";
    for (const auto& forme : p.ListPolyShape.Items()) ligne += "(" + pointsTexte(forme.get()) + ")";
    p_StringList.Add(ligne);
  }

  auto couleur = [](const t_coulRGB& c) {
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
  };
  // The frame's leading count tells the reader where the picture name starts: the default frame
  // begins 4, then eight coordinates. Each colour is followed by its value, whereas the stream
  // record puts both colours first.
  p_StringList.Add("description=(" + pointsTexte(&p.CadreMappedOnPicture) + "," +
                   NomFichierNu(p.PictureFilename) + "," +
                   couleur(p.PressureFileGeneratorMaxColor) + "," +
                   ReelToStrPoint(p.PressureFileGeneratorMaxValue) + "," +
                   couleur(p.PressureFileGeneratorMinColor) + "," +
                   ReelToStrPoint(p.PressureFileGeneratorMinValue) + "," +
                   std::to_string(p.PressureFileGeneratorDefHoriz) + "," +
                   std::to_string(p.PressureFileGeneratorDefVert) + ")");
}

void t_PictureMapping::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pPictureMapping& p = *f_pPictureMapping;
  p.diago *= p_facteur;
  // The frame stays unscaled because it is in picture pixels: at factor 2, a 4 by 3 bounding box
  // becomes 8 by 6 and shows the same part of the picture.
  p.ListPolyShape.Scale({p_facteur, p_facteur});
  if (p_elemPosFixe != this)
    for (float& c : p.posi) c *= p_facteur;
  ReInitFromParams(true);
}
