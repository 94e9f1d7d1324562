#include "scene/element_factory.h"

#include <stdexcept>
#include <string>

#include "platform/dialogs.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/maillage_dxf.h"
#include "scene/maillage_rig.h"
#include "scene/param_block.h"
#include "scene/picture_mapping.h"

namespace {

constexpr const char* kPasDeClasse = "t_elt3d_complexe.createFromStream for %s not yet implemented.";

std::string messagePasDeClasse(t_genreElt p_genre) {
  std::string texte = kPasDeClasse;
  texte.replace(texte.find("%s"), 2, GenreEltToMotCleDES(p_genre, 1));
  return texte;
}

}  // namespace

void ElementFactory::RegisterElement(t_genreElt p_genre, ElementCreator p_creator) {
  if (!GenreAClasseElement(p_genre))
    throw std::logic_error("no element class for kind " + GenreEltToMotCleDES(p_genre, 0));
  f_elements[p_genre] = std::move(p_creator);
}

void ElementFactory::RegisterParamBlock(t_genreElt p_genre, ParamBlockCreator p_creator) {
  if (!GenreAClasseParametre(p_genre))
    throw std::logic_error("no parameter class for kind " + GenreEltToMotCleDES(p_genre, 0));
  f_blocs[p_genre] = std::move(p_creator);
}

std::unique_ptr<t_element3D> ElementFactory::CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                                              const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType) const {
  if (p_stream == nullptr) return nullptr;
  if (p_genre >= kNbGenreElt || !GenreAClasseElement(p_genre) || !f_elements[p_genre]) {
    ShowMessage(messagePasDeClasse(p_genre));
    return nullptr;
  }
  return f_elements[p_genre](*p_stream, p_version, p_reelType, Callback());
}

t_CreateNewElement ElementFactory::Callback() const {
  return [this](t_genreElt p_genre, TStream* p_stream, const t_chaine8& p_version,
                t_ReelTypeEnum p_reelType) {
    return CreateNewElement(p_genre, p_stream, p_version, p_reelType);
  };
}

std::unique_ptr<t_pElt> ElementFactory::CreateParamBlock(t_genreElt p_genre) const {
  if (p_genre >= kNbGenreElt || !f_blocs[p_genre]) return nullptr;
  return f_blocs[p_genre]();
}

ElementFactory& TheElementFactory() {
  static ElementFactory factory;
  return factory;
}

std::unique_ptr<t_element3D> CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                              const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) {
  return TheElementFactory().CreateNewElement(p_genre, p_stream, p_version, p_reelType);
}

// The element classes of this subsystem register here as they are written.
void RegisterSceneElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(ELT_CPLX, ElementCreatorOf<t_elt3d_complexe>());
  p_factory.RegisterElement(ELT_REP_CPLX, ElementCreatorOf<t_repere_cplx>());
  p_factory.RegisterElement(ELT3DFILAIRE, ElementCreatorOf<t_3dFilaire>());

  // Picture mapping, rig mesh and DXF mesh.
  p_factory.RegisterElement(PICTUREMAPPING, ElementCreatorOf<t_PictureMapping>());
  p_factory.RegisterParamBlock(PICTUREMAPPING, [] { return std::make_unique<t_pPictureMapping>(); });
  p_factory.RegisterElement(MESH, ElementCreatorOf<t_Mesh>());
  p_factory.RegisterParamBlock(MESH, [] { return std::make_unique<t_pMesh>(); });
  p_factory.RegisterElement(DXFMESH, ElementCreatorOf<t_DXFMesh>());
  p_factory.RegisterParamBlock(DXFMESH, [] { return std::make_unique<t_pDXFMesh>(); });
}
