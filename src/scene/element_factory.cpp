/*
 * Turns an element kind into objects through tables indexed by that kind: one creates elements
 * from a stream, others supply parameter blocks, build elements from a block, run a step after
 * building, or locate a path inside a block. RegisterSceneElementClasses fills the tables and has
 * to run on the shared factory before they are consulted. Reading passes the factory's own
 * callback to each creator, so nested elements come from the same tables. Building from DES text
 * goes through a block, which the builder takes over. A kind without an entry yields null or no
 * action, and only stream creation also notifies the user.
 */
#include "scene/element_factory.h"

#include <stdexcept>
#include <string>

#include "scene/ancrage.h"
#include "scene/avis_utilisateur.h"
#include "scene/cable.h"
#include "scene/camera.h"
#include "scene/catenoide.h"
#include "scene/elt3d_complexe.h"
#include "scene/elt_note.h"
#include "scene/fichier3d.h"
#include "scene/filaire3d.h"
#include "scene/maillage_dxf.h"
#include "scene/maillage_rig.h"
#include "scene/param_block.h"
#include "scene/picture_mapping.h"
#include "scene/solides.h"
#include "scene/surf4p.h"
#include "scene/tube.h"

namespace {

// The "%s" is a marker replaced by hand in messagePasDeClasse, not by a printf call.
constexpr const char* kPasDeClasse = "t_elt3d_complexe.createFromStream for %s not yet implemented.";

std::string messagePasDeClasse(t_genreElt p_genre) {
  std::string texte = kPasDeClasse;
  // The marker must stay in the text: if find missed it, replace would receive npos and throw
  // std::out_of_range instead of giving a message.
  texte.replace(texte.find("%s"), 2, GenreEltToMotCleDES(p_genre, 1));
  return texte;
}

}  // namespace

namespace {

// Stores the kind's entry of a table; registering a kind that lacks the class the table
// is about is a programming error.
template <class Table, class Entree>
void enregistrer(Table& p_table, t_genreElt p_genre, Entree p_entree, bool p_aLaClasse,
                 const char* p_classe) {
  // Checked before the table is touched, so a refused registration changes nothing and the error
  // shows at registration rather than at first use.
  if (!p_aLaClasse)
    throw std::logic_error(std::string("no ") + p_classe + " class for kind " +
                           GenreEltToMotCleDES(p_genre, 0));
  // A second registration for the same kind replaces the first without notice.
  p_table[p_genre] = std::move(p_entree);
}

}  // namespace

// This table is checked against the kinds that have an element class; the other four are checked
// against those that have a parameter class. A kind may therefore be accepted by one and refused
// by the other.
void ElementFactory::RegisterElement(t_genreElt p_genre, ElementCreator p_creator) {
  enregistrer(f_elements, p_genre, std::move(p_creator), GenreAClasseElement(p_genre), "element");
}

void ElementFactory::RegisterParamBlock(t_genreElt p_genre, ParamBlockCreator p_creator) {
  enregistrer(f_blocs, p_genre, std::move(p_creator), GenreAClasseParametre(p_genre), "parameter");
}

void ElementFactory::RegisterBuilder(t_genreElt p_genre, DesBuilder p_builder) {
  enregistrer(f_builders, p_genre, std::move(p_builder), GenreAClasseParametre(p_genre),
              "parameter");
}

void ElementFactory::RegisterPostBuild(t_genreElt p_genre, DesPostBuildHook p_hook) {
  enregistrer(f_postBuild, p_genre, std::move(p_hook), GenreAClasseParametre(p_genre), "parameter");
}

// The entry is a function that finds the path inside a block it is given, so one registration
// serves all blocks of the kind.
void ElementFactory::RegisterPathField(t_genreElt p_genre, DesPathField p_field) {
  enregistrer(f_paths, p_genre, std::move(p_field), GenreAClasseParametre(p_genre), "parameter");
}

std::unique_ptr<t_element3D> ElementFactory::CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                                              const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType) const {
  // No stream is answered with a silent null, unlike an unknown kind, which notifies the user.
  // Callers must handle null in both cases.
  if (p_stream == nullptr) return nullptr;
  // The range test comes first because p_genre then indexes the table. The last test catches a
  // kind that has an element class but no creator registered.
  if (p_genre >= kNbGenreElt || !GenreAClasseElement(p_genre) || !f_elements[p_genre]) {
    AvisUtilisateur(messagePasDeClasse(p_genre));
    return nullptr;
  }
  return f_elements[p_genre](*p_stream, p_version, p_reelType, Callback());
}

t_CreateNewElement ElementFactory::Callback() const {
  // The lambda holds the factory's address, not a copy, so the factory must outlive it. It looks
  // in the table when called, and thus sees registrations made after it was handed out.
  return [this](t_genreElt p_genre, TStream* p_stream, const t_chaine8& p_version,
                t_ReelTypeEnum p_reelType) {
    return CreateNewElement(p_genre, p_stream, p_version, p_reelType);
  };
}

std::unique_ptr<t_pElt> ElementFactory::CreateParamBlock(t_genreElt p_genre) const {
  // Null here is an ordinary answer, given without a message: it tells the caller that the kind
  // has no block registered.
  if (p_genre >= kNbGenreElt || !f_blocs[p_genre]) return nullptr;
  return f_blocs[p_genre]();
}

// The block is taken over in all cases. If no builder is registered it is destroyed on return, so
// the caller cannot fall back on it after a null.
std::unique_ptr<t_element3D> ElementFactory::BuildFromParams(t_genreElt p_genre,
                                                             std::unique_ptr<t_pElt> p_bloc) const {
  if (!p_bloc || p_genre >= kNbGenreElt || !f_builders[p_genre]) return nullptr;
  return f_builders[p_genre](std::move(p_bloc));
}

void ElementFactory::RunPostBuild(t_genreElt p_genre, t_element3D& p_element) const {
  // A kind without a hook is left as built; this is not an error.
  if (p_genre < kNbGenreElt && f_postBuild[p_genre]) f_postBuild[p_genre](p_element);
}

std::string* ElementFactory::PathField(t_genreElt p_genre, t_pElt& p_bloc) const {
  // Null means that no path field is registered for the kind, so the result must be tested before
  // the path is read or changed.
  if (p_genre >= kNbGenreElt || !f_paths[p_genre]) return nullptr;
  return f_paths[p_genre](p_bloc);
}

ElementFactory& TheElementFactory() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  // It starts empty and lives until the program ends, which keeps the callbacks it hands out
  // valid.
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
  // These three kinds receive a stream creator only: this function registers neither a block nor a
  // DES builder for them.
  p_factory.RegisterElement(ELT_CPLX, ElementCreatorOf<t_elt3d_complexe>());
  p_factory.RegisterElement(ELT_REP_CPLX, ElementCreatorOf<t_repere_cplx>());
  p_factory.RegisterElement(ELT3DFILAIRE, ElementCreatorOf<t_3dFilaire>());

  // Simple solids, tube, outside file and note.
  p_factory.RegisterElement(CONE, ElementCreatorOf<t_Cone>());
  p_factory.RegisterElement(DEMICONE, ElementCreatorOf<t_DemiCone>());
  p_factory.RegisterElement(TUBE, ElementCreatorOf<t_Tube>());
  p_factory.RegisterElement(CUBE, ElementCreatorOf<t_CUBE>());
  p_factory.RegisterElement(FICHIER, ElementCreatorOf<t_fichier>());
  p_factory.RegisterElement(CARRE, ElementCreatorOf<t_Carre>());
  p_factory.RegisterElement(ELTNOTE, ElementCreatorOf<t_EltNote>());
  p_factory.RegisterParamBlock(CONE, [] { return std::make_unique<t_pCone>(); });
  // Shares the cone's block class, so the element class alone makes the difference between the two
  // kinds.
  p_factory.RegisterParamBlock(DEMICONE, [] { return std::make_unique<t_pCone>(); });
  p_factory.RegisterParamBlock(TUBE, [] { return std::make_unique<t_pTube>(); });
  // The half tube has a block and a builder but no stream creator in this function; its element is
  // a t_Tube.
  p_factory.RegisterParamBlock(DEMITUBE, [] { return std::make_unique<t_pTube>(); });
  p_factory.RegisterParamBlock(CUBE, [] { return std::make_unique<t_pCube>(); });
  p_factory.RegisterParamBlock(FICHIER, [] { return std::make_unique<t_pFichier>(); });
  p_factory.RegisterParamBlock(CARRE, [] { return std::make_unique<t_pCarre>(); });
  p_factory.RegisterParamBlock(ELTNOTE, [] { return std::make_unique<t_pEltNote>(); });

  // Anchorage and cable.
  p_factory.RegisterElement(ANCRAGE, ElementCreatorOf<t_Ancrage>());
  p_factory.RegisterParamBlock(ANCRAGE, [] { return std::make_unique<t_pAncrage>(); });
  p_factory.RegisterElement(CABLE, ElementCreatorOf<t_Cable>());
  p_factory.RegisterParamBlock(CABLE, [] { return std::make_unique<t_pCable>(); });

  // Cloth surface, catenoid membrane and camera.
  p_factory.RegisterElement(SURF4P, ElementCreatorOf<t_Surf4P>());
  p_factory.RegisterParamBlock(SURF4P, [] { return std::make_unique<t_pSurf4P>(); });
  p_factory.RegisterElement(CATENOIDE, ElementCreatorOf<t_Catenoide>());
  p_factory.RegisterParamBlock(CATENOIDE, [] { return std::make_unique<t_pCatenoide>(); });
  p_factory.RegisterElement(CAMERA, ElementCreatorOf<t_Camera>());
  p_factory.RegisterParamBlock(CAMERA, [] { return std::make_unique<t_pCamera>(); });

  // Picture mapping, rig mesh and DXF mesh.
  p_factory.RegisterElement(PICTUREMAPPING, ElementCreatorOf<t_PictureMapping>());
  p_factory.RegisterParamBlock(PICTUREMAPPING, [] { return std::make_unique<t_pPictureMapping>(); });
  p_factory.RegisterElement(MESH, ElementCreatorOf<t_Mesh>());
  p_factory.RegisterParamBlock(MESH, [] { return std::make_unique<t_pMesh>(); });
  p_factory.RegisterElement(DXFMESH, ElementCreatorOf<t_DXFMesh>());
  p_factory.RegisterParamBlock(DXFMESH, [] { return std::make_unique<t_pDXFMesh>(); });

  // The same kinds built from DES text.
  p_factory.RegisterBuilder(CONE, DesBuilderOf<t_Cone, t_pCone>());
  p_factory.RegisterBuilder(DEMICONE, DesBuilderOf<t_DemiCone, t_pCone>());
  p_factory.RegisterBuilder(TUBE, DesBuilderOf<t_Tube, t_pTube>());
  p_factory.RegisterBuilder(DEMITUBE, [](std::unique_ptr<t_pElt> p_bloc) -> std::unique_ptr<t_element3D> {
    // A half tube is a tube told before it builds its children that they are half cones.
    if (auto* tube = dynamic_cast<t_pTube*>(p_bloc.get())) tube->DemiTube = true;
    return DesBuilderOf<t_Tube, t_pTube>()(std::move(p_bloc));
  });
  p_factory.RegisterBuilder(ANCRAGE, DesBuilderOf<t_Ancrage, t_pAncrage>());
  p_factory.RegisterBuilder(CUBE, DesBuilderOf<t_CUBE, t_pCube>());
  p_factory.RegisterBuilder(FICHIER, DesBuilderOf<t_fichier, t_pFichier>());
  p_factory.RegisterBuilder(CARRE, DesBuilderOf<t_Carre, t_pCarre>());
  p_factory.RegisterBuilder(ELTNOTE, DesBuilderOf<t_EltNote, t_pEltNote>());
  p_factory.RegisterBuilder(CABLE, DesBuilderOf<t_Cable, t_pCable>());
  p_factory.RegisterBuilder(SURF4P, DesBuilderOf<t_Surf4P, t_pSurf4P>());
  p_factory.RegisterBuilder(CATENOIDE, DesBuilderOf<t_Catenoide, t_pCatenoide>());
  p_factory.RegisterBuilder(CAMERA, DesBuilderOf<t_Camera, t_pCamera>());
  p_factory.RegisterBuilder(PICTUREMAPPING, DesBuilderOf<t_PictureMapping, t_pPictureMapping>());
  p_factory.RegisterBuilder(MESH, DesBuilderOf<t_Mesh, t_pMesh>());
  p_factory.RegisterBuilder(DXFMESH, DesBuilderOf<t_DXFMesh, t_pDXFMesh>());
  // Of the kinds registered here, these three have a path that PathField can return.
  p_factory.RegisterPathField(FICHIER, DesPathFieldOf<t_pFichier>());
  p_factory.RegisterPathField(DXFMESH, DesPathFieldOf<t_pDXFMesh>());
  p_factory.RegisterPathField(PICTUREMAPPING, DesPathFieldOf<t_pPictureMapping>());
}
