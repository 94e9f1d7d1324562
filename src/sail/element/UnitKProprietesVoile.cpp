// Sail properties: defaults, the properties section of the design container, copies,
// and the partial properties of a production-details file.

#include "sail/element/UnitKProprietesVoile.h"

#include <algorithm>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/UnitPreNestingData.h"

namespace {

// Pictures are copied between streams in blocks of this size.
constexpr int64_t kTailleBlocImage = 1048576;
// Serves as the item size wherever a counted list holds short strings, which relies on each one
// taking the full 256 bytes on the stream even when its text is shorter.
constexpr int64_t kOctetsChaineCourte = 256;

// Widened to int64_t so that the item sizes built from it, such as 2 * r or 3 * r, are computed in
// 64 bits.
int64_t tailleReel(t_ReelTypeEnum p_reelType) { return int64_t(ReelSize(p_reelType)); }

// ---- Pictures: Int64 byte count, then the bytes; 0 or less is no picture ----

std::unique_ptr<TMemoryStream> lireImage(TStream& p_stream) {
  // The count and the bytes are all that is stored, so a null picture and an empty one look the
  // same on the stream and both come back as nullptr.
  const int64_t n = ReadInt64FromStream(p_stream);
  if (n <= 0) return nullptr;
  // The count comes from the stream, so it is checked against the stream before SetSize allocates
  // that many bytes.
  CheckStreamCount(p_stream, n, 1);
  auto image = std::make_unique<TMemoryStream>();
  image->SetSize(n);
  // The last block takes what remains: for n = 2500000 the blocks are 1048576, 1048576 and 402848
  // bytes.
  for (int64_t fait = 0; fait < n;) {
    const int64_t bloc = std::min(kTailleBlocImage, n - fait);
    p_stream.ReadBuffer(image->Memory() + fait, bloc);
    fait += bloc;
  }
  // The bytes went straight into the image's memory; the position is put at the start so that the
  // caller can read the picture from its first byte.
  image->SetPosition(0);
  return image;
}

// Copies from Memory() rather than through the picture's own read position, so the source stream
// stays const and its position has no effect on what is written. A null picture writes the count 0
// and nothing else.
void ecrireImage(TStream& p_stream, const TMemoryStream* p_image) {
  const int64_t n = p_image ? int64_t(p_image->Bytes().size()) : 0;
  WriteInt64ToStream(p_stream, n);
  for (int64_t fait = 0; fait < n;) {
    const int64_t bloc = std::min(kTailleBlocImage, n - fait);
    p_stream.WriteBuffer(p_image->Memory() + fait, bloc);
    fait += bloc;
  }
}

// ---- Polygons: Int32 n and n vect2; lists and lists of lists as Int32 count and items ----

void lirePolygone(TStream& p_stream, t_ReelTypeEnum p_reelType, int32_t p_nbPoints, t_polygone_2d& pv_poly) {
  // Points are appended and pv_poly is not cleared here; both callers pass a polygon they have
  // just made. The count is read by the caller because the old frame form needs to see a zero
  // before it creates a polygon.
  for (int32_t i = 0; i < p_nbPoints; ++i) {
    t_vect2 p{};
    ReadVect2FromStream(p_stream, p_reelType, p);
    pv_poly.ajouter(p);
  }
}

// Reads the count, then the points. A count of 0 gives an empty polygon, never a null pointer, so
// lists filled from here hold no null items.
std::unique_ptr<t_polygone_2d> lirePolygone(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  auto poly = std::make_unique<t_polygone_2d>();
  lirePolygone(p_stream, p_reelType, ReadSectionCountFromStream(p_stream, 2 * tailleReel(p_reelType)), *poly);
  return poly;
}

// A null polygon is written as 0 points and therefore comes back as an empty polygon, not as null.
void ecrirePolygone(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_polygone_2d* p_poly) {
  WriteIntegerToStream(p_stream, p_poly ? p_poly->Count() : 0);
  if (p_poly)
    for (const t_vect2& p : p_poly->Items()) WriteVect2ToStream(p_stream, p_reelType, p);
}

// Appends to pv_liste without clearing it, so the caller passes a new list or empties it first.
// The count is also the caller's to read, since the old outline form treats 0 as no list at all.
void lireListePolygones(TStream& p_stream, t_ReelTypeEnum p_reelType, int32_t p_nbPolys,
                        t_liste_polygone_2d& pv_liste) {
  for (int32_t i = 0; i < p_nbPolys; ++i) pv_liste.Ajouter(lirePolygone(p_stream, p_reelType));
}

// A null list is written as the count 0; ecrireExportSettings relies on this when it has no first
// list to give to the old form.
void ecrireListePolygones(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_liste_polygone_2d* p_liste) {
  WriteIntegerToStream(p_stream, p_liste ? p_liste->Count() : 0);
  if (p_liste)
    for (const auto& poly : p_liste->Items()) ecrirePolygone(p_stream, p_reelType, poly.get());
}

void lireListeListesPolygones(TStream& p_stream, t_ReelTypeEnum p_reelType, t_liste_liste_polygone_2d& pv_liste) {
  pv_liste.vider();
  // The item size is 4 because even an empty inner list takes its own Int32 count. One inner list
  // with two empty polygons is stored as the four integers 1, 2, 0, 0, which is 16 bytes.
  const int32_t n = ReadSectionCountFromStream(p_stream, 4);
  for (int32_t i = 0; i < n; ++i) {
    auto liste = std::make_unique<t_liste_polygone_2d>();
    lireListePolygones(p_stream, p_reelType, ReadSectionCountFromStream(p_stream, 4), *liste);
    pv_liste.ajouter(std::move(liste));
  }
}

void ecrireListeListesPolygones(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                const t_liste_liste_polygone_2d& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (const auto& liste : p_liste.Items()) ecrireListePolygones(p_stream, p_reelType, liste.get());
}

// ---- Plain lists ----

void lireBooleens(TStream& p_stream, t_liste_Boolean& pv_liste) {
  pv_liste.vider();
  const int32_t n = ReadSectionCountFromStream(p_stream, 1);
  for (int32_t i = 0; i < n; ++i) pv_liste.ajouter(ReadBooleanFromStream(p_stream));
}

void ecrireBooleens(TStream& p_stream, const t_liste_Boolean& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (bool b : p_liste.Items()) WriteBooleanToStream(p_stream, b);
}

// Replaces the list's content. Each line is one short string, so the number of lines alone gives
// the size of the data that follows the count.
void lireChainesCourtes(TStream& p_stream, TStringList& pv_liste) {
  pv_liste.Clear();
  const int32_t n = ReadSectionCountFromStream(p_stream, kOctetsChaineCourte);
  for (int32_t i = 0; i < n; ++i) pv_liste.Add(ReadShortStringAsStringFromStream(p_stream));
}

void ecrireChainesCourtes(TStream& p_stream, const TStringList& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (const std::string& s : p_liste.Lines()) WriteStringAsShortStringToStream(p_stream, s);
}

// ---- The uninterpreted block ----

void lireBlocNonInterprete(TStream& p_stream, const t_chaine8& p_version, t_UninterpretedBlock& pv_bloc) {
  // These two gates fix the layout of an entry: the id is 4 or 8 bytes, and the value with its
  // integer is there or not. ecrireBlocNonInterprete must use the same dates, or the entries would
  // be read out of step.
  const bool id64 = VersionPosterieureA("22022012", p_version);
  const bool avecValeur = VersionPosterieureA("09112020", p_version);
  // Everything is reset first, so the parts that an older stamp does not carry, such as entier3,
  // hold their initial values and not those of an earlier read.
  pv_bloc = {};
  // Only the id is counted in the item size. It is a lower bound: with the 64-bit id, the double
  // and the integer an entry really takes 8 + 8 + 4 = 20 bytes.
  const int32_t n = ReadSectionCountFromStream(p_stream, id64 ? 8 : 4);
  pv_bloc.entries.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    t_UninterpretedBlock::Entry e;
    e.id = id64 ? ReadInt64FromStream(p_stream) : ReadIntegerFromStream(p_stream);
    // Without this part the entry keeps the initial valeur and entier of its type.
    if (avecValeur) {
      e.valeur = ReadDoubleFromStream(p_stream);
      e.entier = ReadIntegerFromStream(p_stream);
    }
    pv_bloc.entries.push_back(e);
  }
  pv_bloc.drapeau = ReadBooleanFromStream(p_stream);
  pv_bloc.entier1 = ReadIntegerFromStream(p_stream);
  pv_bloc.entier2 = ReadIntegerFromStream(p_stream);
  // The third integer was added at the end of the block, after the two that are read for each
  // stamp.
  if (VersionPosterieureA("23012013", p_version)) pv_bloc.entier3 = ReadIntegerFromStream(p_stream);
}

// Mirror of lireBlocNonInterprete: the content is carried through a load and a save without being
// acted on here, so the field order is the only thing that must be kept.
void ecrireBlocNonInterprete(TStream& p_stream, const t_chaine8& p_version, const t_UninterpretedBlock& p_bloc) {
  const bool id64 = VersionPosterieureA("22022012", p_version);
  const bool avecValeur = VersionPosterieureA("09112020", p_version);
  WriteIntegerToStream(p_stream, int32_t(p_bloc.entries.size()));
  for (const auto& e : p_bloc.entries) {
    // The older form has room for 32 bits only, so the id is narrowed when the target stamp calls
    // for it.
    if (id64) WriteInt64ToStream(p_stream, e.id);
    else WriteIntegerToStream(p_stream, int32_t(e.id));
    if (avecValeur) {
      WriteDoubleToStream(p_stream, e.valeur);
      WriteIntegerToStream(p_stream, e.entier);
    }
  }
  WriteBooleanToStream(p_stream, p_bloc.drapeau);
  WriteIntegerToStream(p_stream, p_bloc.entier1);
  WriteIntegerToStream(p_stream, p_bloc.entier2);
  if (VersionPosterieureA("23012013", p_version)) WriteIntegerToStream(p_stream, p_bloc.entier3);
}

// ---- Measurement notes: several lines, stored as a string list ----

std::string lireNotes(TStream& p_stream) {
  // The separator goes between lines and not after the last one: three lines give two CR LF pairs,
  // and an empty list gives an empty string.
  TStringList lignes;
  LireStringListDeStream(lignes, p_stream);
  std::string notes;
  for (int32_t i = 0; i < lignes.Count(); ++i) {
    if (i > 0) notes += "\r\n";
    notes += lignes[i];
  }
  return notes;
}

void ecrireNotes(TStream& p_stream, const std::string& p_notes) {
  TStringList lignes;
  // SetText splits the notes into lines, which lireNotes later joins again with CR LF.
  lignes.SetText(p_notes);
  EcrireObjetDansStream(lignes, p_stream);
}

}  // namespace

// ---- t_proprietesVoile ----

t_proprietesVoile::t_proprietesVoile() : f_FabSheet_Date(Now()) {}

t_proprietesVoile::~t_proprietesVoile() { ViderTextureCompo(); }

// Brings the composition to its "none" state: position and size are zero and the six parallel
// lists are null together. The lists are indexed by the same picture number, so they must be
// created, filled and dropped as one set.
void t_proprietesVoile::ViderTextureCompo() {
  f_TextureCompo_Pos = {0, 0};
  f_TextureCompo_Size = {0, 0};
  f_TextureCompo_listeIdent.reset();
  f_TextureCompo_listeLogoBitmapMemoryStream.reset();
  f_TextureCompo_listePosBitmap.reset();
  f_TextureCompo_listeScaleBitmap.reset();
  f_TextureCompo_listeAngleBitmap.reset();
  f_TextureCompo_listeAlphaBitmap.reset();
}

// Takes over the fabrication sheet and the production details only; comments, textures, export
// settings and the other properties keep their values. The identifier of the partial properties
// has no counterpart here and is not copied. The details are duplicated, so p_source keeps its
// own, and the ones held before are released.
void t_proprietesVoile::copierValeursFrom(const t_proprietesPartielVoile& p_source) {
  f_FabSheet_OrderRef = p_source.f_FabSheet_OrderRef;
  f_FabSheet_Customer = p_source.f_FabSheet_Customer;
  f_FabSheet_EndUser = p_source.f_FabSheet_EndUser;
  f_FabSheet_Sail = p_source.f_FabSheet_Sail;
  f_FabSheet_SailType = p_source.f_FabSheet_SailType;
  f_FabSheet_Boat = p_source.f_FabSheet_Boat;
  f_FabSheet_Date = p_source.f_FabSheet_Date;
  f_FabSheet_MeasurementNotes = p_source.f_FabSheet_MeasurementNotes;
  f_FabSheet_Config = p_source.f_FabSheet_Config;
  f_SailProductionDetails = CopyProductionDetails(p_source.f_SailProductionDetails.get());
}

// The nesting preview is the part of the properties asked for variables here; without a preview
// list there is nothing to add.
void t_proprietesVoile::FillVariableList(const t_VariableTableCollect& p_table,
                                         const std::string& p_reference) const {
  if (f_NestingPreviewList) f_NestingPreviewList->FillVariableList(p_table, p_reference);
}

// Without a preview list pv_needRecalc is left as the caller set it, so the flag can be carried
// through several such calls.
void t_proprietesVoile::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  if (f_NestingPreviewList) f_NestingPreviewList->UpdateVariables(p_table, pv_needRecalc);
}

// Reads into a fresh object, so a field that the stamp does not cover has its default. If a read
// throws, the half-filled object is released and the caller receives nothing.
std::unique_ptr<t_proprietesVoile> t_proprietesVoile::LoadPropFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version,
                                                                         t_ReelTypeEnum p_reelType) {
  auto proprietes = std::make_unique<t_proprietesVoile>();
  proprietes->lireSection(p_stream, p_version, p_reelType);
  return proprietes;
}

// Reads the fields in the exact order in which ecrire_sur_stream writes them. There are no tags or
// lengths to skip by, so one field read or left out wrongly shifts all that follow. A new field
// needs the same gate, at the same place, in both methods. Most fields whose gate is closed simply
// keep the value they had.
void t_proprietesVoile::lireSection(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Stamps are written day first, then month, then year, so their text order is not their time
  // order; comparisons have to go through VersionPosterieureA.
  auto apres = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };

  // The guarded part: each gate opens the next.
  if (apres("07122004")) {
    // The two comments changed from short strings to strings of free length; the place in the
    // stream is the same, only the encoding differs.
    if (apres("13022025")) {
      f_commentaireDesign = ReadStringFromStream(p_stream);
      f_commentairePrivate = ReadStringFromStream(p_stream);
    } else {
      f_commentaireDesign = ReadShortStringAsStringFromStream(p_stream);
      f_commentairePrivate = ReadShortStringAsStringFromStream(p_stream);
    }
    if (apres("09102005")) {
      lireBlocNonInterprete(p_stream, p_version, f_uninterpretedBlock);
      if (apres("11122005")) {
        f_FabSheet_OrderRef = ReadShortStringAsStringFromStream(p_stream);
        f_FabSheet_Customer = ReadShortStringAsStringFromStream(p_stream);
        // The end user was put between two older fields, so the gate has to stand exactly here and
        // not at the end of the sheet.
        if (apres("03042013")) f_FabSheet_EndUser = ReadShortStringAsStringFromStream(p_stream);
        f_FabSheet_Sail = ReadShortStringAsStringFromStream(p_stream);
        f_FabSheet_Boat = ReadShortStringAsStringFromStream(p_stream);
        f_FabSheet_Date = ReadDateTimeFromStream(p_stream);
        // The sail type follows the date on the stream, although it is handled beside the sail
        // name elsewhere.
        if (apres("25032010")) f_FabSheet_SailType = ReadShortStringAsStringFromStream(p_stream);
        // The notes have three forms: absent, one short string, then a list of lines. The outer
        // test decides whether there is anything to read, the inner one how to read it.
        if (apres("14022006"))
          f_FabSheet_MeasurementNotes =
              apres("04102011") ? lireNotes(p_stream) : ReadShortStringAsStringFromStream(p_stream);
        if (apres("30032016")) f_FabSheet_Config = ReadShortStringAsStringFromStream(p_stream);
        // Both adjustment lists sit inside this gate because their own dates are later; a stamp
        // that has them has the export settings as well.
        if (apres("19082008")) {
          lireExportSettings(p_stream, p_version, p_reelType);
          if (apres("27092010")) lireChainesCourtes(p_stream, f_defaultMRulesAjustementList);
          if (apres("20102025")) lireChainesCourtes(p_stream, f_customMRulesAjustementList);
        }
      }
    }
  }
  // A stamp without a custom list gets a copy of the default one, so both start equal and can then
  // be changed apart. This stands outside the nested gates so that it also applies when they were
  // not entered.
  if (!apres("20102025")) f_customMRulesAjustementList.Lines() = f_defaultMRulesAjustementList.Lines();

  // End of the guarded part: the texture and the logo start from nothing whatever the stamp.
  f_projectionTexture = t_projectionTexture{};
  f_LogoBitmapMemoryStream.reset();

  if (apres("05032012")) {
    (void)ReadIntegerFromStream(p_stream);  // the texture id of the writer's session
    // The id read just before is dropped and idTexture keeps its initial value; the reference is
    // what identifies the texture after a load.
    f_projectionTexture.textureRef = ReadIntegerFromStream(p_stream);
    ReadVect2FromStream(p_stream, p_reelType, f_projectionTexture.texturePos);
    f_projectionTexture.textureScale = ReadReelFromStream(p_stream, p_reelType);
    f_projectionTexture.textureRotation = ReadReelFromStream(p_stream, p_reelType);
    // May be null: a stored count of 0 means that there is no logo.
    f_LogoBitmapMemoryStream = lireImage(p_stream);
  }
  if (apres("14012021")) lireTextureCompo(p_stream, p_version, p_reelType);
  if (apres("13112014")) {
    // Dropped before the flag is read, so that a false flag leaves no details instead of the
    // earlier ones.
    f_SailProductionDetails.reset();
    if (ReadBooleanFromStream(p_stream))
      f_SailProductionDetails = ReadProductionDetails(p_stream, p_version, p_reelType);
  }
  if (apres("05042017")) {
    // Same pattern as the production details: a boolean tells whether a list follows, and false
    // leaves the pointer null.
    f_NestingPreviewList.reset();
    if (ReadBooleanFromStream(p_stream))
      f_NestingPreviewList = t_NestingPreviewList::LoadFromStream(p_stream, p_version, p_reelType);
  }
  if (apres("26102020")) {
    f_Zelt_OrderId = ReadIntegerFromStream(p_stream);
    f_Zelt_System = ReadIntegerFromStream(p_stream);
  }
  if (apres("31052022")) {
    f_SpreaderPatchesInfos_MaxHoist = ReadReelFromStream(p_stream, p_reelType);
    f_SpreaderPatchesMeasurements.vider();
    // One measurement is a vector of three reals, hence the item size of 3 * r; with 4-byte reals,
    // 10 measurements take 120 bytes after the count.
    const int32_t n = ReadSectionCountFromStream(p_stream, 3 * tailleReel(p_reelType));
    for (int32_t i = 0; i < n; ++i) {
      t_vect3 p{};
      ReadVect3FromStream(p_stream, p_reelType, p);
      f_SpreaderPatchesMeasurements.ajouter(p);
    }
  }
}

// Called from inside the gates of lireSection, and mirrored by ecrireExportSettings. Older stamps
// hold simpler shapes for some fields; these are rebuilt here into the present ones, so the rest
// of the program sees a single form.
void t_proprietesVoile::lireExportSettings(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) {
  auto apres = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };
  const int64_t r = tailleReel(p_reelType);

  f_ExportSettings_PanelPos.vider();
  // n is reused for each count below; it is always read again just before the loop or call that
  // uses it.
  int32_t n = ReadSectionCountFromStream(p_stream, 2 * r);
  for (int32_t i = 0; i < n; ++i) {
    t_vect2 p{};
    ReadVect2FromStream(p_stream, p_reelType, p);
    f_ExportSettings_PanelPos.ajouter(p);
  }

  f_ExportSettings_PanelRot.vider();
  if (apres("27022012")) {
    n = ReadSectionCountFromStream(p_stream, r);
    for (int32_t i = 0; i < n; ++i) f_ExportSettings_PanelRot.Ajouter(ReadReelFromStream(p_stream, p_reelType));
  } else {
    // Older stamps have no rotations, so each position gets a rotation of 0: five positions give
    // five zeros, and the two lists keep the same length.
    for (int32_t i = 0; i < f_ExportSettings_PanelPos.Count(); ++i) f_ExportSettings_PanelRot.Ajouter(0);
  }

  // One gate governs two fields, the outlines and the frames: before it, each had one level of
  // nesting less.
  const bool listesDeListes = apres("10032015");
  if (listesDeListes) {
    lireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailOutline);
  } else {
    f_ExportSettings_StringSailOutline.vider();
    n = ReadSectionCountFromStream(p_stream, 4);
    // The old form is a single list of polygons, wrapped here as the only item of the outer list.
    // With n = 3 the outer list gets one item holding three polygons; with n = 0 it stays empty
    // and does not get an empty item.
    if (n > 0) {
      auto liste = std::make_unique<t_liste_polygone_2d>();
      lireListePolygones(p_stream, p_reelType, n, *liste);
      f_ExportSettings_StringSailOutline.ajouter(std::move(liste));
    }
  }
  if (apres("03022020"))
    lireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailBattenSlidesControlPoints);
  if (apres("28042015"))
    lireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailShapeCurvesControlPoints);
  lireBooleens(p_stream, f_ExportSettings_3DString);
  if (apres("20032012")) lireBooleens(p_stream, f_ExportSettings_NoExport);

  f_ExportSettings_Frame2DString.vider();
  if (listesDeListes) {
    // Here the count is a number of polygons, each taking at least its own 4-byte count; in the
    // old form below the count is a number of points, hence 2 * r.
    lireListePolygones(p_stream, p_reelType, ReadSectionCountFromStream(p_stream, 4), f_ExportSettings_Frame2DString);
  } else {
    n = ReadSectionCountFromStream(p_stream, 2 * r);
    // A frame without points becomes no frame at all, which matches what ecrireExportSettings
    // writes in the old form for an empty list.
    if (n > 0) {
      auto poly = std::make_unique<t_polygone_2d>();
      lirePolygone(p_stream, p_reelType, n, *poly);
      f_ExportSettings_Frame2DString.Ajouter(std::move(poly));
    }
  }
}

void t_proprietesVoile::lireTextureCompo(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) {
  // This date is later than the one that lets lireSection call this method, so stamps between the
  // two have a composition without position and identifiers.
  const bool avecIdent = VersionPosterieureA("15012021", p_version);
  const int64_t r = tailleReel(p_reelType);
  // The position is zeroed here, and it stays so when the stamp does not carry it.
  ViderTextureCompo();
  if (avecIdent) ReadVect2FromStream(p_stream, p_reelType, f_TextureCompo_Pos);
  ReadVect2FromStream(p_stream, p_reelType, f_TextureCompo_Size);
  // Least size of one picture: the identifier if present, 8 bytes for the image's byte count, and
  // six reals for position, scale, angle and alpha. With 4-byte reals that is 256 + 8 + 24 = 288
  // bytes, or 32 without the identifier.
  const int32_t n = ReadSectionCountFromStream(p_stream, (avecIdent ? kOctetsChaineCourte : 0) + 8 + 6 * r);
  // Without pictures the six lists stay null, while the size and position just read are kept.
  if (n <= 0) return;
  f_TextureCompo_listeIdent = std::make_unique<TStringList>();
  f_TextureCompo_listeLogoBitmapMemoryStream = std::make_unique<std::vector<std::unique_ptr<TMemoryStream>>>();
  f_TextureCompo_listePosBitmap = std::make_unique<t_liste_vect2>();
  f_TextureCompo_listeScaleBitmap = std::make_unique<t_liste_vect2>();
  f_TextureCompo_listeAngleBitmap = std::make_unique<t_liste_reels>();
  f_TextureCompo_listeAlphaBitmap = std::make_unique<t_liste_reels>();
  for (int32_t i = 0; i < n; ++i) {
    // An empty identifier is added when none is stored, so that index i means the same picture in
    // all six lists.
    f_TextureCompo_listeIdent->Add(avecIdent ? ReadShortStringAsStringFromStream(p_stream) : std::string());
    std::unique_ptr<TMemoryStream> image = lireImage(p_stream);
    // A missing picture takes its slot as an empty stream, so the list holds no null items.
    // ecrireImage writes it as the count 0 again, and a load followed by a save gives the same
    // bytes for it.
    f_TextureCompo_listeLogoBitmapMemoryStream->push_back(image ? std::move(image)
                                                                 : std::make_unique<TMemoryStream>());
    t_vect2 v{};
    ReadVect2FromStream(p_stream, p_reelType, v);
    f_TextureCompo_listePosBitmap->ajouter(v);
    ReadVect2FromStream(p_stream, p_reelType, v);
    f_TextureCompo_listeScaleBitmap->ajouter(v);
    f_TextureCompo_listeAngleBitmap->Ajouter(ReadReelFromStream(p_stream, p_reelType));
    f_TextureCompo_listeAlphaBitmap->Ajouter(ReadReelFromStream(p_stream, p_reelType));
  }
}

// Writes for the given stamp, not necessarily the newest one, so that older forms can be produced;
// what the older form cannot hold is left out. The order and the gates have to match lireSection.
void t_proprietesVoile::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  auto apres = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };

  if (apres("13022025")) {
    WriteStringToStream(p_stream, f_commentaireDesign);
    WriteStringToStream(p_stream, f_commentairePrivate);
  } else {
    WriteStringAsShortStringToStream(p_stream, f_commentaireDesign);
    WriteStringAsShortStringToStream(p_stream, f_commentairePrivate);
  }
  // From here to the date nothing tests the oldest gates of lireSection, and neither does the
  // notes field. For the result to be readable, p_version must be later than all of those, the one
  // for the notes included.
  ecrireBlocNonInterprete(p_stream, p_version, f_uninterpretedBlock);
  WriteStringAsShortStringToStream(p_stream, f_FabSheet_OrderRef);
  WriteStringAsShortStringToStream(p_stream, f_FabSheet_Customer);
  if (apres("03042013")) WriteStringAsShortStringToStream(p_stream, f_FabSheet_EndUser);
  WriteStringAsShortStringToStream(p_stream, f_FabSheet_Sail);
  WriteStringAsShortStringToStream(p_stream, f_FabSheet_Boat);
  WriteDateTimeToStream(p_stream, f_FabSheet_Date);
  if (apres("25032010")) WriteStringAsShortStringToStream(p_stream, f_FabSheet_SailType);
  if (apres("04102011")) ecrireNotes(p_stream, f_FabSheet_MeasurementNotes);
  else WriteStringAsShortStringToStream(p_stream, f_FabSheet_MeasurementNotes);
  if (apres("30032016")) WriteStringAsShortStringToStream(p_stream, f_FabSheet_Config);
  if (apres("19082008")) ecrireExportSettings(p_stream, p_version, p_reelType);
  // These two tests stand side by side here and are nested under the export settings in
  // lireSection. The result is the same because their dates are later than that of the export
  // settings.
  if (apres("27092010")) ecrireChainesCourtes(p_stream, f_defaultMRulesAjustementList);
  if (apres("20102025")) ecrireChainesCourtes(p_stream, f_customMRulesAjustementList);

  if (apres("05032012")) {
    // Written to keep the layout; lireSection reads this value and drops it.
    WriteIntegerToStream(p_stream, f_projectionTexture.idTexture);
    WriteIntegerToStream(p_stream, f_projectionTexture.textureRef);
    WriteVect2ToStream(p_stream, p_reelType, f_projectionTexture.texturePos);
    WriteReelToStream(p_stream, p_reelType, f_projectionTexture.textureScale);
    WriteReelToStream(p_stream, p_reelType, f_projectionTexture.textureRotation);
    ecrireImage(p_stream, f_LogoBitmapMemoryStream.get());
  }
  if (apres("14012021")) ecrireTextureCompo(p_stream, p_version, p_reelType);
  if (apres("13112014")) {
    // The flag is written even when there are no details, since the reader expects it as soon as
    // the gate is open.
    WriteBooleanToStream(p_stream, f_SailProductionDetails != nullptr);
    if (f_SailProductionDetails)
      WriteProductionDetails(p_stream, *f_SailProductionDetails, p_version, p_reelType);
  }
  if (apres("05042017")) {
    WriteBooleanToStream(p_stream, f_NestingPreviewList != nullptr);
    if (f_NestingPreviewList) f_NestingPreviewList->ecrire_sur_stream(p_stream, p_version, p_reelType);
  }
  if (apres("26102020")) {
    WriteIntegerToStream(p_stream, f_Zelt_OrderId);
    WriteIntegerToStream(p_stream, f_Zelt_System);
  }
  if (apres("31052022")) {
    WriteReelToStream(p_stream, p_reelType, f_SpreaderPatchesInfos_MaxHoist);
    WriteIntegerToStream(p_stream, f_SpreaderPatchesMeasurements.Count());
    for (const t_vect3& p : f_SpreaderPatchesMeasurements.Items()) WriteVect3ToStream(p_stream, p_reelType, p);
  }
}

// Mirror of lireExportSettings, with the same order and the same dates.
void t_proprietesVoile::ecrireExportSettings(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  auto apres = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };

  WriteIntegerToStream(p_stream, f_ExportSettings_PanelPos.Count());
  for (const t_vect2& p : f_ExportSettings_PanelPos.Items()) WriteVect2ToStream(p_stream, p_reelType, p);
  // For an older stamp the rotations are left out without a trace, and they come back as zeros.
  if (apres("27022012")) {
    WriteIntegerToStream(p_stream, f_ExportSettings_PanelRot.Count());
    for (float a : f_ExportSettings_PanelRot.Items()) WriteReelToStream(p_stream, p_reelType, a);
  }
  const bool listesDeListes = apres("10032015");
  // In the old form an empty outer list is passed on as null and written as the count 0, which the
  // reader turns back into an empty outer list.
  if (listesDeListes) {
    ecrireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailOutline);
  } else {
    // The old form holds the first list only.
    ecrireListePolygones(p_stream, p_reelType,
                         f_ExportSettings_StringSailOutline.Count() > 0
                             ? f_ExportSettings_StringSailOutline.Items()[0].get()
                             : nullptr);
  }
  if (apres("03022020"))
    ecrireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailBattenSlidesControlPoints);
  if (apres("28042015"))
    ecrireListeListesPolygones(p_stream, p_reelType, f_ExportSettings_StringSailShapeCurvesControlPoints);
  ecrireBooleens(p_stream, f_ExportSettings_3DString);
  if (apres("20032012")) ecrireBooleens(p_stream, f_ExportSettings_NoExport);
  if (listesDeListes) {
    ecrireListePolygones(p_stream, p_reelType, &f_ExportSettings_Frame2DString);
  } else {
    // The old form holds the first frame only.
    ecrirePolygone(p_stream, p_reelType,
                   f_ExportSettings_Frame2DString.Count() > 0 ? f_ExportSettings_Frame2DString.Items()[0].get()
                                                              : nullptr);
  }
}

void t_proprietesVoile::ecrireTextureCompo(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  const bool avecIdent = VersionPosterieureA("15012021", p_version);
  if (avecIdent) WriteVect2ToStream(p_stream, p_reelType, f_TextureCompo_Pos);
  WriteVect2ToStream(p_stream, p_reelType, f_TextureCompo_Size);
  // n stays 0 unless all six lists exist and have the same length. Three identifiers with two
  // angles, for instance, give 0: no picture is written, rather than items with missing parts.
  int32_t n = 0;
  if (f_TextureCompo_listeIdent && f_TextureCompo_listeLogoBitmapMemoryStream && f_TextureCompo_listePosBitmap &&
      f_TextureCompo_listeScaleBitmap && f_TextureCompo_listeAngleBitmap && f_TextureCompo_listeAlphaBitmap) {
    n = f_TextureCompo_listeIdent->Count();
    if (int32_t(f_TextureCompo_listeLogoBitmapMemoryStream->size()) != n ||
        f_TextureCompo_listePosBitmap->Count() != n || f_TextureCompo_listeScaleBitmap->Count() != n ||
        f_TextureCompo_listeAngleBitmap->Count() != n || f_TextureCompo_listeAlphaBitmap->Count() != n)
      n = 0;
  }
  // The count is written in all cases, because the reader expects it after the size even when
  // there is no composition.
  WriteIntegerToStream(p_stream, n);
  for (int32_t i = 0; i < n; ++i) {
    if (avecIdent) WriteStringAsShortStringToStream(p_stream, f_TextureCompo_listeIdent->Strings(i));
    ecrireImage(p_stream, (*f_TextureCompo_listeLogoBitmapMemoryStream)[size_t(i)].get());
    // Same field order as in lireTextureCompo: identifier, image, position, scale, angle, alpha.
    WriteVect2ToStream(p_stream, p_reelType, f_TextureCompo_listePosBitmap->get_element(i));
    WriteVect2ToStream(p_stream, p_reelType, f_TextureCompo_listeScaleBitmap->get_element(i));
    WriteReelToStream(p_stream, p_reelType, f_TextureCompo_listeAngleBitmap->GET_valeur(i));
    WriteReelToStream(p_stream, p_reelType, f_TextureCompo_listeAlphaBitmap->GET_valeur(i));
  }
}

// ---- t_proprietesPartielVoile ----

t_proprietesPartielVoile::t_proprietesPartielVoile()
    : f_FabSheet_Date(EncodeDateTime(1970, 1, 1, 0, 0, 0, 0)), f_SailProductionDetails(NewProductionDetails()) {}

// The reverse of copierValeursFrom: it takes the same sheet fields and a duplicate of the
// production details, and adds the identifier given by the caller. A field added to one of the two
// has to be added to the other.
t_proprietesPartielVoile::t_proprietesPartielVoile(const std::string& p_identificateur,
                                                   const t_proprietesVoile& p_proprietesVoile)
    : f_identificateur(p_identificateur),
      f_FabSheet_OrderRef(p_proprietesVoile.f_FabSheet_OrderRef),
      f_FabSheet_Customer(p_proprietesVoile.f_FabSheet_Customer),
      f_FabSheet_EndUser(p_proprietesVoile.f_FabSheet_EndUser),
      f_FabSheet_Sail(p_proprietesVoile.f_FabSheet_Sail),
      f_FabSheet_SailType(p_proprietesVoile.f_FabSheet_SailType),
      f_FabSheet_Boat(p_proprietesVoile.f_FabSheet_Boat),
      f_FabSheet_Date(p_proprietesVoile.f_FabSheet_Date),
      f_FabSheet_MeasurementNotes(p_proprietesVoile.f_FabSheet_MeasurementNotes),
      f_FabSheet_Config(p_proprietesVoile.f_FabSheet_Config),
      f_SailProductionDetails(CopyProductionDetails(p_proprietesVoile.f_SailProductionDetails.get())) {}

t_proprietesPartielVoile::~t_proprietesPartielVoile() = default;

// This format differs from the properties section: strings have free length, the date is stored as
// text and no field here is gated. The stamp and the type of real are only passed on to the
// production details.
std::unique_ptr<t_proprietesPartielVoile> t_proprietesPartielVoile::CreateFromStream(TStream& p_stream,
                                                                                   const t_chaine8& p_version,
                                                                                   t_ReelTypeEnum p_reelType) {
  auto p = std::make_unique<t_proprietesPartielVoile>();
  // The default constructor creates a set of details; it is dropped so that a false flag further
  // down gives null and not an empty set.
  p->f_SailProductionDetails.reset();
  p->f_identificateur = ReadStringFromStream(p_stream);
  p->f_FabSheet_OrderRef = ReadStringFromStream(p_stream);
  p->f_FabSheet_Customer = ReadStringFromStream(p_stream);
  p->f_FabSheet_EndUser = ReadStringFromStream(p_stream);
  p->f_FabSheet_Sail = ReadStringFromStream(p_stream);
  p->f_FabSheet_SailType = ReadStringFromStream(p_stream);
  p->f_FabSheet_Boat = ReadStringFromStream(p_stream);
  p->f_FabSheet_Date = ReadDateTimeTextFromStream(p_stream);
  p->f_FabSheet_MeasurementNotes = ReadStringFromStream(p_stream);
  p->f_FabSheet_Config = ReadStringFromStream(p_stream);
  if (ReadBooleanFromStream(p_stream))
    p->f_SailProductionDetails = ReadProductionDetails(p_stream, p_version, p_reelType);
  return p;
}

// Must keep the order of CreateFromStream, field by field, since neither side has tags to find its
// place again. Null details are written as a false flag and come back as null.
void t_proprietesPartielVoile::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  WriteStringToStream(p_stream, f_identificateur);
  WriteStringToStream(p_stream, f_FabSheet_OrderRef);
  WriteStringToStream(p_stream, f_FabSheet_Customer);
  WriteStringToStream(p_stream, f_FabSheet_EndUser);
  WriteStringToStream(p_stream, f_FabSheet_Sail);
  WriteStringToStream(p_stream, f_FabSheet_SailType);
  WriteStringToStream(p_stream, f_FabSheet_Boat);
  WriteDateTimeTextToStream(p_stream, f_FabSheet_Date);
  WriteStringToStream(p_stream, f_FabSheet_MeasurementNotes);
  WriteStringToStream(p_stream, f_FabSheet_Config);
  WriteBooleanToStream(p_stream, f_SailProductionDetails != nullptr);
  if (f_SailProductionDetails) WriteProductionDetails(p_stream, *f_SailProductionDetails, p_version, p_reelType);
}
