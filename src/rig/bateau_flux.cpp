// The boat list record of a project file: boats, their sail entries (each with the
// sail's whole design stream and its native chord geometry as DES text) and their rig.

#include <memory>
#include <string>
#include <utility>

#include "des_compiler/ke_compiDes.h"
#include "config/hote_logiciel.h"
#include "des_compiler/ke_desStream.h"
#include "foundation/stream_primitives.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"

namespace {

// Stamps up to these dates lack the field (a field is present only in later stamps).
constexpr const char* kVersionAttachesVoile = "02032008";
// Gate for the drawn flag of a sail entry. Loading and saving test the same constant, so both
// agree on whether the byte is there.
constexpr const char* kVersionVoileDessinee = "29072009";
constexpr const char* kVersionRigEnregistrement = "17062025";  // DES text up to it, element record after
constexpr const char* kVersionSansDescripteur = "06082025";    // descriptor flag up to it

// Shown when a sail's design bytes give no sail, whether the loader returned false or threw.
constexpr const char* kMessageVoileIllisible = "Problem during file loading, the file may be invalid";
// Identifier the rig root carries after a read; a reset of the boat names it "ROOT", so the name
// is put back afterwards.
constexpr const char* kNomRigBateau = "Rig";

// Smallest sizes on disk, so that a damaged count fails before anything is built: a
// boat is its sail count and at least one byte of rig; a sail entry its ungated fields
// (four short texts, two 64-bit lengths, the geometry index).
constexpr int64_t kTailleMinBateau = 4 + 1;
// This comes to 1044 bytes: a count of 10 sails therefore needs at least 10440 bytes. The four
// texts are the file name, the sail identifier, the native geometry's identifier and the model
// name, each counted at 256 bytes. Fields that depend on the stamp are left out, because counting
// them would refuse valid older records.
constexpr int64_t kTailleMinEntreeVoile = 4 * 256 + 2 * 8 + 4;

// The native geometry named p_ident compiled from its DES text, taken out of the
// temporary group; none when the text holds no chord geometry of that name.
std::unique_ptr<t_tri_Cordes> compilerGeometrieNative(const TStringList& p_texte, const std::string& p_ident) {
  if (p_texte.Count() == 0) return nullptr;
  t_elt3d_complexe temporaire;
  // The group acts as its own scene while the text compiles, so nothing of the boat's tree is
  // involved.
  temporaire.reassigne_scene(&temporaire);
  try {
    compiler_fichier_DES("", &p_texte, &temporaire, "", nullptr, nullptr, nullptr);
  } catch (const std::exception&) {
    // A text that does not compile counts as a missing geometry, not as a read error: the caller
    // keeps the text and goes on with the entry.
    return nullptr;
  }
  // The search is limited to the children, so the temporary group itself cannot be the answer.
  t_element3D* trouve = temporaire.trouve_element(p_ident, true);
  // One test covers both refusals: a name that was not found and an element of another type. It
  // also makes the static_cast below valid.
  if (!dynamic_cast<t_tri_Cordes*>(trouve)) return nullptr;
  // The geometry must leave the group before the function returns, since the group frees the
  // elements it still owns when it is destroyed.
  std::unique_ptr<t_element3D> retire = temporaire.retirer_element_global(trouve);
  if (!retire) return nullptr;
  return std::unique_ptr<t_tri_Cordes>(static_cast<t_tri_Cordes*>(retire.release()));
}

// The sail loaded from its own design bytes; none (after the message) when they do not load.
std::unique_ptr<t_VoileSk> chargerVoileFluxBateau(TMemoryStream& p_memoire, const std::string& p_nomFichier,
                                                  const std::string& p_ident,
                                                  const TStringList* p_longueursLattesCalibrees) {
  auto voile = std::make_unique<t_VoileSk>();
  voile->f_filename = p_nomFichier;
  voile->f_identificateur = p_ident;
  // The calibrated batten lengths have to be in place before the load below; without a project
  // there are none to hand over.
  if (p_longueursLattesCalibrees) voile->InitialiseLongueurLattesCalibreesFromStringList(p_longueursLattesCalibrees);
  // Filling the memory stream left its position at the end, so it is rewound before the sail reads
  // it.
  p_memoire.SetPosition(0);
  bool ok = false;
  try {
    ok = voile->Charger_Voile(p_memoire, OCV_Tout, /*p_UseTempStream=*/true, /*p_resetIdTexture=*/true,
                              /*p_optimisation_NoYarnScriptCalculation=*/false, /*p_debugReelType=*/false);
  } catch (const std::exception&) {
    // An exception inside the sail's own data ends like a plain refusal. The user is told and the
    // caller receives no sail, but the boat goes on loading.
    ok = false;
  }
  if (ok) return voile;
  HoteLogiciel().Informer(kMessageVoileIllisible);
  return nullptr;
}

// The rig read as one group, joined to the boat's root as the reader of DES text joins it.
void joindreRigLu(t_elt3d_complexe& p_root, std::unique_ptr<t_elt3d_complexe> p_groupe, bool p_AjouterAuBateauExistant,
                  bool p_AjouterDansNouveauRepere) {
  // The group is its own scene while its names are checked against the root, and only then takes
  // the root's scene.
  p_groupe->reassigne_scene(p_groupe.get());
  p_groupe->CheckNomsEnDouble(p_groupe.get(), &p_root);
  p_groupe->reassigne_scene(p_root.f_scene);
  // The group stays together when it joins a rig that already has children or when a new frame is
  // asked for. Otherwise its children go straight under the root. Adding to an empty rig without a
  // new frame thus gives the same tree as replacing it.
  if ((p_root.NbEnfants() > 0 && p_AjouterAuBateauExistant) || p_AjouterDansNouveauRepere) {
    // A wrapper around a single child is dropped and the child joins alone. With three children,
    // or with none, the group itself becomes one new child of the root.
    if (p_groupe->NbEnfants() == 1) {
      std::unique_ptr<t_element3D> enfant = p_groupe->retirer_element_at_indice(0);
      // A nameless child takes over the group's name, which would otherwise be lost with the
      // wrapper.
      if (enfant->f_identificateur.empty()) enfant->f_identificateur = p_groupe->f_identificateur;
      p_groupe.reset();
      p_root.ajouter_element(std::move(enfant));
    } else {
      p_root.ajouter_element(std::move(p_groupe));
    }
  } else {
    while (p_groupe->NbEnfants() > 0) p_root.ajouter_element(p_groupe->retirer_element_at_indice(0));
  }
  // Run over the whole tree once everything is attached, so that the elements just moved have the
  // root as their scene.
  p_root.reassigne_scene(&p_root);
}

}  // namespace

// ---- Sail entry

std::unique_ptr<t_elt_listeVoiles> t_elt_listeVoiles::LoadELVFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                        t_ReelTypeEnum /*p_reelType*/,
                                                                        const TStringList* p_longueursLattesCalibrees,
                                                                        t_element3D* p_Scene) {
  // Collects the entry's raw values as they are read, so they are at hand if the sail or the
  // native geometry turns out not to be buildable.
  t_donneesLuesConservees lu;
  lu.f_nomFichier = ReadShortStringAsStringFromStream(p_stream);
  lu.f_identificateur = ReadShortStringAsStringFromStream(p_stream);
  const int64_t taille = ReadInt64FromStream(p_stream);
  // The length is checked against the stream before it is used, so a damaged value fails here and
  // not during the copy.
  CheckStreamCount(p_stream, taille, 1);
  // The sail reads from its own copy of its N bytes: whatever fails inside it, the
  // outer stream is already past them.
  TMemoryStream memoire;
  if (taille > 0) memoire.CopyFrom(p_stream, taille);
  std::unique_ptr<t_VoileSk> voile =
      chargerVoileFluxBateau(memoire, lu.f_nomFichier, lu.f_identificateur, p_longueursLattesCalibrees);
  // The design bytes are kept only when no sail came out of them; a loaded sail is written again
  // from its own state.
  if (!voile) lu.f_fluxVoile = memoire.Bytes();

  // Entries too old to hold these fields keep the zeros: mode 0, where the sail follows the boat
  // geometry, and corner 0 for both points.
  int32_t mode = 0, fixe = 0, orientation = 0;
  if (VersionPosterieureA(kVersionAttachesVoile, p_version)) {
    mode = ReadIntegerFromStream(p_stream);
    fixe = ReadIntegerFromStream(p_stream);
    orientation = ReadIntegerFromStream(p_stream);
  }
  if (VersionPosterieureA(kVersionVoileDessinee, p_version)) {
    // Stored in the kept data as well as on the sail, so the flag survives a save even when the
    // sail did not load.
    lu.f_aDessiner = ReadBooleanFromStream(p_stream);
    if (voile) voile->f_aDessiner = lu.f_aDessiner;
  }

  lu.f_identNative = ReadShortStringAsStringFromStream(p_stream);
  LireStringListDeStream(lu.f_texteNative, p_stream);
  std::unique_ptr<t_tri_Cordes> native = compilerGeometrieNative(lu.f_texteNative, lu.f_identNative);
  // The geometry was compiled inside a group that no longer exists, so it is given the boat's root
  // as its scene.
  if (native && p_Scene) native->reassigne_scene(p_Scene);

  // The index is taken exactly as stored; any shift for geometries already in the boat is applied
  // by LoadBoatFromStream.
  const int32_t indiceTri = ReadIntegerFromStream(p_stream);
  const std::string nomModele = ReadShortStringAsStringFromStream(p_stream);

  // Both flags must be set before the pointers are moved into the entry, because a moved-from
  // unique_ptr is null and would look like a failed build.
  lu.f_voileConservee = !voile;
  lu.f_nativeConservee = !native;
  auto elt = std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), indiceTri, nomModele, mode, fixe,
                                                 orientation);
  elt->f_conserve = std::move(lu);
  return elt;
}

// Mirrors LoadELVFromStream field by field, with the same stamp tests. For the sail and the native
// geometry alike, the live object is written if there is one, else the data kept from the read.
void t_elt_listeVoiles::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                      const t_chaine8& p_versionTrd) const {
  // Kept data counts only while the object is absent. If a sail is set on the entry later, the
  // sail is what gets saved.
  const bool voileConservee = !VoileSk && f_conserve.f_voileConservee;
  const bool nativeConservee = !TriNative && f_conserve.f_nativeConservee;
  // Tested before the first byte of the entry goes out, so a refused entry is never half written.
  if ((!VoileSk && !voileConservee) || (!TriNative && !nativeConservee)) {
    const std::string ident = VoileSk ? VoileSk->f_identificateur : f_conserve.f_identificateur;
    throw EWriteError("The sail \"" + ident + "\" cannot be saved: its design or its native geometry is missing");
  }

  if (VoileSk) {
    WriteStringAsShortStringToStream(p_stream, VoileSk->f_filename);
    WriteStringAsShortStringToStream(p_stream, VoileSk->f_identificateur);
    // The design is written to memory first because its length has to precede it in the stream.
    TMemoryStream memoire;
    VoileSk->Ecrire_StreamVoile(memoire, /*p_compressedAndCrypted=*/false, p_versionTrd.Text(), p_reelType);
    WriteInt64ToStream(p_stream, memoire.Size());
    memoire.SetPosition(0);
    if (memoire.Size() > 0) p_stream.CopyFrom(memoire, memoire.Size());
  } else {
    WriteStringAsShortStringToStream(p_stream, f_conserve.f_nomFichier);
    WriteStringAsShortStringToStream(p_stream, f_conserve.f_identificateur);
    // Same layout as for a live sail: length, then bytes. An empty block is a length of 0 with
    // nothing after it.
    WriteInt64ToStream(p_stream, int64_t(f_conserve.f_fluxVoile.size()));
    if (!f_conserve.f_fluxVoile.empty())
      p_stream.WriteBuffer(f_conserve.f_fluxVoile.data(), int64_t(f_conserve.f_fluxVoile.size()));
  }

  if (VersionPosterieureA(kVersionAttachesVoile, p_version)) {
    WriteIntegerToStream(p_stream, AttachmentsMode);
    WriteIntegerToStream(p_stream, AttachmentsFixedPoint);
    WriteIntegerToStream(p_stream, AttachmentsOrientationPoint);
  }
  if (VersionPosterieureA(kVersionVoileDessinee, p_version))
    WriteBooleanToStream(p_stream, VoileSk ? VoileSk->f_aDessiner : f_conserve.f_aDessiner);

  if (TriNative) {
    // The reader looks the geometry up by this name in the text that follows, so the two must
    // match.
    WriteStringAsShortStringToStream(p_stream, TriNative->f_identificateur);
    TStringList texte;
    TriNative->Ecrire_DansStringList(texte, "", nullptr, /*p_SaveOnlyVisibleElements=*/false,
                                     /*p_includeHiddenMeshes=*/true);
    EcrireObjetDansStream(texte, p_stream);
  } else {
    WriteStringAsShortStringToStream(p_stream, f_conserve.f_identNative);
    // The text goes back as it was read, including one that did not compile.
    EcrireObjetDansStream(f_conserve.f_texteNative, p_stream);
  }
  WriteIntegerToStream(p_stream, indiceTriBateau);
  WriteStringAsShortStringToStream(p_stream, NomModele);
}

// ---- Boat

void t_bateau::LoadBoatFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                  const TStringList* p_longueursLattesCalibrees, const std::string& p_SourceFilename,
                                  bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere) {
  const int32_t nbVoiles = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nbVoiles, kTailleMinEntreeVoile);
  // Number of geometries the boat holds before the read. It is taken now because the geometry list
  // is rebuilt once the rig has been joined.
  int32_t decalage = 0;
  if (p_AjouterAuBateauExistant) {
    decalage = f_liste_triangu->Count();
  } else {
    f_liste_voiles->vider();
  }
  for (int32_t i = 0; i < nbVoiles; ++i) {
    std::unique_ptr<t_elt_listeVoiles> elt =
        t_elt_listeVoiles::LoadELVFromStream(p_stream, p_version, p_reelType, p_longueursLattesCalibrees, f_rig.get());
    // With 3 geometries already present, a stored index of 1 becomes 4. An index of -1 means no
    // geometry and is left alone.
    if (p_AjouterAuBateauExistant && elt->indiceTriBateau >= 0) elt->indiceTriBateau += decalage;
    AjouterVoile(std::move(elt));
  }

  // In these stamps the rig is DES text and closes the boat record. The early return also skips
  // the descriptor flag, which is read only after an element record.
  if (!VersionPosterieureA(kVersionRigEnregistrement, p_version)) {
    TStringList texteRig;
    LireStringListDeStream(texteRig, p_stream);
    InitialiserWithStringList(texteRig, kNomRigBateau, p_SourceFilename, p_AjouterAuBateauExistant,
                              p_AjouterDansNouveauRepere);
    return;
  }

  // The old rig is kept only when adding to a boat whose rig has children; in the other cases the
  // root is emptied before the new rig joins it.
  if (!(p_AjouterAuBateauExistant && f_rig->NbEnfants() > 0)) ResetBateau();
  t_desStreamReader lecteur(&p_stream);
  std::unique_ptr<t_element3D> lu =
      CreateElementFromStream<t_elt3d_complexe>(p_stream, p_version, p_reelType, lecteur.Callback());
  // Ownership passes from the generic element pointer to a group pointer; the cast relies on the
  // reader having been asked for exactly that type.
  joindreRigLu(*f_rig, std::unique_ptr<t_elt3d_complexe>(static_cast<t_elt3d_complexe*>(lu.release())),
               p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
  f_rig->f_chemin = p_SourceFilename;
  f_rig->invalider3D();
  f_rig->f_identificateur = kNomRigBateau;
  // The geometry and rig-group lists only point into the tree, so they are rebuilt now that its
  // content has changed.
  RetrouverTrianguFromRig();
  f_recalculerAvantDessin = true;

  if (!VersionPosterieureA(kVersionSansDescripteur, p_version)) {
    // The descriptor is read and dropped: its bytes have to be consumed so that the next boat
    // starts at the right place.
    if (ReadBooleanFromStream(p_stream)) (void)t_desFileDescriptor::CreateDFDFromStream(p_stream);
  }
}

void t_bateau::WriteBoatToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                 const std::string& p_destPath, const t_chaine8& p_versionTrd,
                                 bool p_includeHiddenMeshes) const {
  WriteIntegerToStream(p_stream, f_liste_voiles->Count());
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    const t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    // The count is already in the stream, so an empty entry cannot simply be skipped: the reader
    // would take the bytes that follow for a sail.
    if (!elt) throw EWriteError("The sail entry " + std::to_string(i) + " cannot be saved: it is empty");
    elt->WriteToStream(p_stream, p_version, p_reelType, p_versionTrd);
  }

  if (VersionPosterieureA(kVersionRigEnregistrement, p_version)) {
    // The list of hidden meshes to leave out is filled only when they are unwanted; otherwise the
    // writer gets no list at all.
    ElementRefs maillagesCaches;
    if (!p_includeHiddenMeshes) f_rig->FillListeWithHiddenMeshes(maillagesCaches);
    f_rig->WriteElt3dToStream(&p_stream, p_version, p_reelType, t_SetOfGenreElt{},
                              p_includeHiddenMeshes ? nullptr : &maillagesCaches,
                              /*p_saveOnlyVisibleElements=*/false);
    // Stamps that expect the flag get false, which tells the reader that no descriptor follows.
    if (!VersionPosterieureA(kVersionSansDescripteur, p_version)) WriteBooleanToStream(p_stream, false);
    return;
  }

  TStringList texteRig;
  // The children are written without the root, whose name the reader supplies itself.
  for (int32_t i = 0; i < f_rig->NbEnfants(); ++i)
    if (t_element3D* enfant = f_rig->Enfant(i))
      enfant->Ecrire_DansStringList(texteRig, p_destPath, nullptr, /*p_SaveOnlyVisibleElements=*/false,
                                    p_includeHiddenMeshes);
  // An empty rig is stored as an empty block of two lines, not as a text without lines.
  if (texteRig.Count() == 0) {
    texteRig.Add("{");
    texteRig.Add("}");
  }
  EcrireObjetDansStream(texteRig, p_stream);
}

// ---- Boat list

void t_liste_bateaux::LoadListBoatFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                             const TStringList* p_longueursLattesCalibrees,
                                             const std::string& p_SourceFilename, bool p_AjouterAuBateauExistant,
                                             bool p_AjouterDansNouveauRepere) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, kTailleMinBateau);
  for (int32_t i = 0; i < nb; ++i) {
    // Boats already in the list are reloaded in place and missing ones are created. With 3 boats
    // present and 2 in the record, the first two are reloaded and the third is removed at the end.
    if (i < Count()) {
      get_bateau(i)->LoadBoatFromStream(p_stream, p_version, p_reelType, p_longueursLattesCalibrees, p_SourceFilename,
                                        p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
    } else {
      // A new boat joins the list only once it is whole.
      auto bateau = std::make_unique<t_bateau>();
      // If this read throws, the local pointer frees the partial boat and the list has gained
      // nothing.
      bateau->LoadBoatFromStream(p_stream, p_version, p_reelType, p_longueursLattesCalibrees, p_SourceFilename,
                                 p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
      ajouter(std::move(bateau));
    }
  }
  while (Count() > nb) supprimer(Count() - 1);
}

// Writes the count and then the boats in list order, which is the order in which the reader
// matches them to existing boats.
void t_liste_bateaux::WriteListBoatToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                            const std::string& p_destPath, const t_chaine8& p_versionTrd,
                                            bool p_includeHiddenMeshes) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& bateau : f_items)
    bateau->WriteBoatToStream(p_stream, p_version, p_reelType, p_destPath, p_versionTrd, p_includeHiddenMeshes);
}
