// The library record and the records inside it. A field gated by a date is in the stream
// exactly when the record's stamp is later than that date; the reader then gives the
// absent value. The item records go through one walk for both directions.

#include <algorithm>
#include <filesystem>
#include <utility>

#include "foundation/ke_toolsGen.h"
#include "config/hote_logiciel.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"
#include "production_details/picture_record.h"

namespace {

// Versions that brought each field.
constexpr const char* kSpecGateNomParam = "17082011";
constexpr const char* kSpecGateImages = "15082011";  // picture library, pages, page index, texts
constexpr const char* kSpecGateDrapeaux = "22082011";
constexpr const char* kSpecGateNomBiblio = "31082011";
constexpr const char* kSpecGateExports = "06092011";
constexpr const char* kSpecGateListesOptions = "26102011";
constexpr const char* kSpecGateGroupe = "03012012";
constexpr const char* kSpecGateLogo = "04012012";
constexpr const char* kSpecGateExportsNommes = "08012012";
constexpr const char* kSpecGateExcelAuto = "23112012";
constexpr const char* kSpecGateMessage = "09122012";
constexpr const char* kSpecGateFormatImage = "23102013";
constexpr const char* kSpecGateNomRegle = "27012014";
constexpr const char* kSpecGateTackRef = "29122016";
constexpr const char* kSpecGateMethode = "01022017";
constexpr const char* kSpecGateConditionOption = "27102019";
constexpr const char* kSpecGateAttachments = "02112022";
constexpr const char* kSpecGateCommentaireOption = "05042023";
constexpr const char* kSpecGateBarberBlock = "19062023";
constexpr const char* kSpecGateBarberRing = "24042024";
constexpr const char* kSpecGateOctetReel = "22092024";
// The latest of the gates. The copy stamp in the header is later still, so a copy through a memory
// stream carries every gated field. A new gate at or past that stamp would drop its field from
// copies until the stamp moves too.
constexpr const char* kSpecGateValeurCachee = "05112024";

// The name a library gets from a record that has none.
constexpr const char* kSpecNomBiblioAncien = "20110901";
// Given to the export of a record too old to name it, and to the one export supplied when a
// specification or a record has none.
constexpr const char* kSpecNomExportDefaut = "Default";
// The record holds no real: the width byte of a copy only travels.
constexpr t_ReelTypeEnum kSpecReelCopie = rtSingle;

// The fewest bytes each counted item takes, to refuse a count the stream cannot hold.
constexpr int64_t kSpecCourte = 256;
// A name slot of 256 bytes and a value count of 4, so 260 bytes even for an empty list. These
// minimums must not exceed what a real record can take, or valid files would be refused.
constexpr int64_t kSpecMinListeOptions = kSpecCourte + 4;
constexpr int64_t kSpecMinImage = kSpecCourte + 8;
constexpr int64_t kSpecMinOption = kSpecCourte;
// Counted for the oldest layout, which has one text where later ones have name and caption: 256
// for that text, 4 for the kind, 1 for the mandatory flag, 4 for the option count, 256 for the
// variable name and 12 for type, unit and category index, 533 in all.
constexpr int64_t kSpecMinParam = kSpecCourte + 4 + 1 + 4 + kSpecCourte + 3 * 4;
// The element kind and the two counts; a rule with no parameter and no value takes just these 12
// bytes when the stamp has no rule name.
constexpr int64_t kSpecMinRegle = 3 * 4;
constexpr int64_t kSpecMinExport = kSpecCourte + 3 * 8;
// The name, then the category, parameter and rule counts: 268 bytes, the sections that every stamp
// has.
constexpr int64_t kSpecMinSpec = kSpecCourte + 3 * 4;

// A text cut to the 255 characters of a short string, counted in the code page.
std::string texteCourt(const std::string& p_texte) {
  // The length is taken after conversion because UTF-8 may use several bytes where the code page
  // uses one: 200 accented letters are 400 bytes in UTF-8 but 200 here, and stay whole. Cutting
  // the UTF-8 text itself could also split a character.
  const std::string octets = Utf8ToCp1252(p_texte);
  return octets.size() <= 255 ? p_texte : Cp1252ToUtf8(std::string_view(octets).substr(0, 255));
}

bool fichierPresent(const std::string& p_chemin) {
  // With an error code the test answers false for an unreadable path instead of throwing in the
  // middle of a save.
  std::error_code ec;
  return std::filesystem::is_regular_file(p_chemin, ec);
}

// The held bytes replaced by the file's (emptied when the name is empty or the file is
// missing; a missing file is told).
void relireFichierStocke(TMemoryStream& pv_octets, const std::string& p_nom, const std::string& p_dossierBase) {
  pv_octets.Clear();
  if (p_nom.empty()) return;
  const std::string chemin = CheminAbsoluDepuis(p_nom, p_dossierBase);
  if (!fichierPresent(chemin)) {
    // The user is told and the save goes on; the stream stays empty, so the record gets a zero
    // length for this file.
    HoteLogiciel().Informer("File not found: \r\n" + CouperCheminLong(chemin));
    return;
  }
  TFileStream fichier(chemin, fmOpenRead | fmShareDenyNone);
  // A count of 0 asks CopyFrom for the whole source.
  pv_octets.CopyFrom(fichier, 0);
  pv_octets.SetPosition(0);
}

using t_imagesGardees = std::vector<t_sailSpecStoredPicture>;

// FNV-1a over the size and the pixels.
uint64_t empreinteImage(const t_Bitmap32& p_image) {
  // The multiplication wraps modulo 2^64, which the hash relies on; the type must stay unsigned.
  uint64_t h = 14695981039346656037ull;
  auto melanger = [&](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  // The dimensions are mixed in first, so that a 2 by 8 and a 4 by 4 picture with the same pixel
  // bytes get different fingerprints.
  melanger(reinterpret_cast<const uint8_t*>(&p_image.Width), sizeof p_image.Width);
  melanger(reinterpret_cast<const uint8_t*>(&p_image.Height), sizeof p_image.Height);
  melanger(p_image.Pixels.data(), p_image.Pixels.size());
  return h;
}

// The reading side of the record walks. SpecEcrivain has the same method names, so one template
// walk describes the layout for both directions, and kLecture selects the few steps that differ.
// Both hold references: the stream and the stamp must outlive them.
struct SpecLecteur {
  static constexpr bool kLecture = true;
  TStream& stream;
  const t_chaine8& version;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  // Gives a field the value it has when the record is too old to hold it. The writer's counterpart
  // does nothing, so a walk can name the fallback without asking which way it goes.
  template <class T, class V>
  void absent(T& p_champ, const V& p_valeur) const { p_champ = p_valeur; }

  void I(int32_t& v) { v = ReadIntegerFromStream(stream); }
  void B(bool& v) { v = ReadBooleanFromStream(stream); }
  void S(std::string& v) { v = ReadShortStringAsStringFromStream(stream); }
  void W(std::string& v) { v = LireChaineDeStream(stream); }
  void L(TStringList& v) {
    v.Clear();
    LireStringListDeStream(v, stream);
  }
  // Int64 count, then the bytes.
  void O(TMemoryStream& v, const std::string& /*p_nomFichier*/) {
    v.Clear();
    const int64_t n = ReadInt64FromStream(stream);
    // Zero must not reach CopyFrom, where it means the whole source: an empty stored file would
    // otherwise swallow the rest of the record.
    if (n > 0) {
      CheckStreamCount(stream, n, 1);
      v.CopyFrom(stream, n);
      v.SetPosition(0);
    }
  }
  // The record's bytes are kept beside the picture, for writing it back unchanged.
  void image(t_Bitmap32& v, const std::string& p_nom, t_imagesGardees& pv_gardees) {
    const bool drapeau = present(kSpecGateFormatImage);
    // The record is read twice from this position: once decoded into the picture, once as raw
    // bytes to keep.
    const int64_t debut = stream.Position();
    v = t_Bitmap32{};
    LoadBitmap32FromStream(stream, v, drapeau);
    const int64_t fin = stream.Position();
    t_sailSpecStoredPicture gardee;
    gardee.name = p_nom;
    // Taken from the decoded pixels, because the writer can compute the same value from the
    // picture it holds and so tell whether it changed since reading.
    gardee.fingerprint = empreinteImage(v);
    // Second pass over the same bytes: the format flag when the stamp has one, the Int64 size,
    // then the data. With a flag and 1000 bytes of data that is 4 + 8 + 1000 = 1012 bytes.
    stream.SetPosition(debut);
    if (drapeau) gardee.format = ReadIntegerFromStream(stream);
    const int64_t taille = ReadInt64FromStream(stream);
    if (taille > 0) {
      gardee.bytes.resize(size_t(taille));
      stream.ReadBuffer(gardee.bytes.data(), taille);
    }
    // The next field starts where the decoder stopped, whatever the raw pass consumed.
    stream.SetPosition(fin);
    pv_gardees.push_back(std::move(gardee));
  }
  // A count, refused before anything is allocated when the stream cannot hold it.
  void nombre(int32_t& v, int64_t p_octetsMin) {
    v = ReadIntegerFromStream(stream);
    CheckStreamCount(stream, v, p_octetsMin);
  }
  // An enumeration takes a four-byte integer in the record but only its low byte counts: a stored
  // 0x103 reads as 3. The writer leaves the three upper bytes at zero.
  template <class E>
  void octetBas(E& v) {
    v = E(uint8_t(ReadIntegerFromStream(stream)));
  }
};

// The writing side of the walks. garderStocke decides the source of pictures and files: true
// writes what the objects hold, false takes them again from files under dossierBase.
struct SpecEcrivain {
  static constexpr bool kLecture = false;
  TStream& stream;
  const t_chaine8& version;
  const std::string& dossierBase;
  bool garderStocke;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  template <class T, class V>
  void absent(const T&, const V&) const {}

  void I(const int32_t& v) { WriteIntegerToStream(stream, v); }
  void B(const bool& v) { WriteBooleanToStream(stream, v); }
  void S(const std::string& v) { WriteStringAsShortStringToStream(stream, texteCourt(v)); }
  void W(const std::string& v) { EcrireChaineDansStream(stream, v); }
  void L(const TStringList& v) { EcrireObjetDansStream(v, stream); }
  // The stream parameter is not const although the saving methods are: a const object still gives
  // access to the stream its unique_ptr holds. When garderStocke is false, a save therefore
  // changes the bytes held in memory.
  void O(TMemoryStream& v, const std::string& p_nomFichier) {
    if (!garderStocke) relireFichierStocke(v, p_nomFichier, dossierBase);
    WriteInt64ToStream(stream, v.Size());
    if (v.Size() > 0) stream.CopyFrom(v, 0);
  }
  // A picture unchanged since it was read goes back as its stored bytes, when the stamp
  // can say what they are (a JPEG needs the format flag).
  void image(const t_Bitmap32& v, const std::string& p_nomFichier, const t_imagesGardees& p_gardees) {
    const bool drapeau = present(kSpecGateFormatImage);
    if (garderStocke) {
      const uint64_t empreinte = empreinteImage(v);
      for (const t_sailSpecStoredPicture& g : p_gardees) {
        // Name and pixels must both match, the name with its letter case. A renamed or edited
        // picture finds no entry and is encoded below.
        if (g.name != p_nomFichier || g.fingerprint != empreinte || (!drapeau && g.format != 0)) continue;
        if (drapeau) WriteIntegerToStream(stream, g.format);
        WriteInt64ToStream(stream, int64_t(g.bytes.size()));
        if (!g.bytes.empty()) stream.WriteBuffer(g.bytes.data(), int64_t(g.bytes.size()));
        return;
      }
    }
    // Reached for a picture that is new, changed or to be taken from its file, and for one whose
    // stored format the older stamp cannot express.
    WritePictureToStream(stream, &v, p_nomFichier, dossierBase, /*p_fromObject=*/garderStocke, drapeau,
                         /*p_jpeg=*/true);
  }
  // The minimum size matters to the reader alone; the parameter is here so that the walks can make
  // the same call.
  void nombre(const int32_t& v, int64_t) { WriteIntegerToStream(stream, v); }
  template <class E>
  void octetBas(const E& v) {
    WriteIntegerToStream(stream, int32_t(uint8_t(v)));
  }
};

// The page travels as an index. The writer must have it renewed by UpdatePageIndex beforehand, and
// the reader turns it into a pointer with ResolvePage afterwards; the fallback of -1 resolves to
// no page.
template <class Io, class Cat>
void parcourirCategorie(Io& io, Cat& c) {
  io.S(c.f_Name);
  if (io.present(kSpecGateImages)) io.I(c.f_PageIndex);
  else io.absent(c.f_PageIndex, -1);
}

// The layout of one parameter for both directions. The order of the calls is the order of the
// bytes, so moving a line breaks the reading of existing records. Pictures are absent here: the
// parameter stores their names and the specification holds the bitmaps.
template <class Io, class Param>
void parcourirParam(Io& io, Param& p) {
  if (io.present(kSpecGateNomParam)) {
    io.S(p.f_Name);
    io.S(p.f_Caption);
  } else if constexpr (Io::kLecture) {
    // The single text of an old record is first read as the caption; the exchange below then moves
    // it into the name.
    p.f_Name.clear();
    io.S(p.f_Caption);
  } else {
    io.S(p.f_Name);  // the one text of the record is the parameter's name
  }
  if constexpr (Io::kLecture) {
    // Rules and sheets find parameters by name, so a name left empty takes the caption: name ""
    // with caption "Luff" becomes name "Luff" with caption "", which is still shown as "Luff".
    // This also applies to recent records that hold an empty name.
    if (p.f_Name.empty()) p.f_Name = std::exchange(p.f_Caption, std::string());
  }
  io.I(p.f_Kind);
  io.B(p.f_Mandatory);

  int32_t nbOptions = p.OptionCount();
  // The minimum grows with the stamp: 256 bytes for the value alone, 512 with the condition, 520
  // with the comment and picture name as well. A fixed figure would either refuse old records or
  // let overlarge counts through in new ones.
  int64_t minOption = kSpecMinOption;
  if (io.present(kSpecGateConditionOption)) minOption += kSpecCourte;
  if (io.present(kSpecGateCommentaireOption)) minOption += 8;
  io.nombre(nbOptions, minOption);
  for (int32_t i = 0; i < nbOptions; ++i) {
    // Local texts let the same calls serve both ways: the writer fills them before the calls, the
    // reader hands them to AddOption after.
    std::string valeur, condition, commentaire, nomImage;
    if constexpr (!Io::kLecture) {
      valeur = p.OptionValues()[i];
      condition = p.OptionConditions()[i];
      commentaire = p.OptionComments()[i];
      nomImage = p.OptionPictureNames()[i];
    }
    io.S(valeur);
    if (io.present(kSpecGateConditionOption)) io.S(condition);
    if (io.present(kSpecGateCommentaireOption)) {
      io.W(commentaire);
      io.W(nomImage);
    }
    // AddOption extends the five option lists together, which keeps their counts equal. The new
    // option's picture is empty until attacherImages finds it by name.
    if constexpr (Io::kLecture) p.AddOption(valeur, condition, commentaire, nomImage);
  }

  io.S(p.f_VariableName);
  io.octetBas(p.f_TypeMesure);
  io.octetBas(p.f_Unite);
  // Just the position in the category list; ResolveCategory and UpdateCategoryIndex convert it
  // from and to the pointer.
  io.I(p.f_CategoryIndex);
  if (io.present(kSpecGateImages)) {
    io.S(p.f_Condition);
    io.S(p.f_Hint);
    io.S(p.f_PictureName);
  } else {
    io.absent(p.f_Condition, std::string());
    io.absent(p.f_Hint, std::string());
    io.absent(p.f_PictureName, std::string());
  }
  if (io.present(kSpecGateValeurCachee)) {
    io.S(p.f_HiddenValue);
    io.B(p.f_AlwaysHidden);
  } else {
    io.absent(p.f_HiddenValue, std::string());
    io.absent(p.f_AlwaysHidden, false);
  }
}

// The layout of one loading rule. Dependent parameters travel as indices into the specification's
// parameter list, so UpdateParamIndices comes before a write and ResolveParams after a read.
template <class Io, class Regle>
void parcourirRegle(Io& io, Regle& r) {
  io.I(r.f_ElemKind);
  if (io.present(kSpecGateNomRegle)) io.S(r.f_Name);
  else io.absent(r.f_Name, std::string());

  int32_t nbIndices = r.f_DependentParamIndices.Count();
  io.nombre(nbIndices, 4);
  std::vector<int32_t> indices = r.f_DependentParamIndices.Items();
  // The count has been checked against the stream by now, so this allocation is bounded by the
  // bytes that remain. The loop then overwrites each -1.
  if constexpr (Io::kLecture) indices.assign(size_t(nbIndices), -1);
  for (int32_t& indice : indices) io.I(indice);
  if constexpr (Io::kLecture) r.f_DependentParamIndices.AssignValues(std::move(indices));

  // Values travel without their keys, so position alone ties them to a combination. With
  // parameters of 2 and 3 options there are 6 values, and the one at index 4 = 1 * 3 + 1 belongs
  // to the second option of both. GenerateKeys must keep its order for stored values to stay
  // matched.
  int32_t nbValeurs = r.f_Values.Count();
  io.nombre(nbValeurs, kSpecCourte);
  std::vector<std::string> valeurs = r.f_Values.Lines();
  if constexpr (Io::kLecture) valeurs.assign(size_t(nbValeurs), std::string());
  for (std::string& valeur : valeurs) io.S(valeur);
  if constexpr (Io::kLecture) {
    r.f_Values.Lines() = std::move(valeurs);
    r.f_Keys.Clear();  // keys are not stored: the values are taken by position
  }
}

// One export; the template bytes come again from their file when the writer does not keep
// what it holds.
template <class Io, class Export>
void parcourirExport(Io& io, Export& e) {
  if (io.present(kSpecGateExportsNommes)) io.S(e.f_Name);
  else io.absent(e.f_Name, std::string(kSpecNomExportDefaut));
  io.S(e.f_TemplateFileName);
  if (io.present(kSpecGateExportsNommes)) io.S(e.f_LinkedExportName);
  else io.absent(e.f_LinkedExportName, std::string());
  // The stream must exist, since it is dereferenced in both directions. The file name comes before
  // it in the walk because the writer may need it to fetch the bytes again.
  io.O(*e.f_TemplateFile, e.f_TemplateFileName);
  io.L(e.f_VariableNames);
  io.L(e.f_CellNames);
}

// No field here depends on the stamp: the library record gates the shared lists as a whole.
template <class Io, class Liste>
void parcourirListeOptions(Io& io, Liste& l) {
  io.S(l.f_Name);
  int32_t nb = l.f_Values.Count();
  io.nombre(nb, kSpecCourte);
  std::vector<std::string> valeurs = l.f_Values.Lines();
  if constexpr (Io::kLecture) valeurs.assign(size_t(nb), std::string());
  for (std::string& v : valeurs) io.S(v);
  if constexpr (Io::kLecture) l.f_Values.Lines() = std::move(valeurs);
}

// ---- The picture library of a specification

struct t_imageNommee {
  // The image is borrowed from a parameter or one of its options; changing the specification's
  // options while such entries are in use may leave it dangling.
  std::string nom;
  const t_Bitmap32* image;
};

bool avantSansCasse(const std::string& a, const std::string& b) {
  const std::u32string ua = AnsiUpperChars(a);
  const std::u32string ub = AnsiUpperChars(b);
  if (ua != ub) return ua < ub;
  return a < b;  // equal names side by side, so that exact repeats follow each other
}

// Every (name, picture) pair of the parameters and their options, sorted by name ignoring
// case, one entry per distinct name with the picture collected first under that name.
std::vector<t_imageNommee> collecterImages(const t_SailSpec& p_spec) {
  std::vector<t_imageNommee> collectees;
  for (const t_SailSpecParam* p : p_spec.f_ListeParams.Items()) {
    // Pairs without a name are collected too, so the library may hold one entry with an empty
    // name; the reader does not attach it to anything.
    collectees.push_back({p->f_PictureName, &p->f_Picture});
    for (int32_t i = 0; i < p->OptionCount(); ++i)
      collectees.push_back({p->OptionPictureNames()[i], &p->OptionPictures()[size_t(i)]});
  }
  std::vector<std::string> noms;
  noms.reserve(collectees.size());
  for (const t_imageNommee& c : collectees) noms.push_back(c.nom);
  // Sorting brings exact repeats together for unique, while spellings that differ in case stay
  // separate. Names b.png, A.png, a.png, A.png give A.png, a.png, b.png, and both spellings of the
  // first then receive the same picture, the first one collected under either.
  std::stable_sort(noms.begin(), noms.end(), avantSansCasse);
  noms.erase(std::unique(noms.begin(), noms.end()), noms.end());

  std::vector<t_imageNommee> bibliotheque;
  bibliotheque.reserve(noms.size());
  for (std::string& nom : noms) {
    // The search cannot fail, because each name comes from the collected pairs; that is why the
    // result is used without a test.
    auto premiere = std::find_if(collectees.begin(), collectees.end(),
                                 [&](const t_imageNommee& c) { return AnsiSameText(c.nom, nom); });
    bibliotheque.push_back({std::move(nom), premiere->image});
  }
  return bibliotheque;
}

// Finds the first picture of that name, ignoring case as the writer does. The result points into
// p_images and is null for an empty or unknown name.
const t_Bitmap32* imageDeNom(const std::vector<std::pair<std::string, t_Bitmap32>>& p_images,
                             const std::string& p_nom) {
  if (p_nom.empty()) return nullptr;
  for (const auto& [nom, image] : p_images)
    if (AnsiSameText(nom, p_nom)) return &image;
  return nullptr;
}

// Gives the parameter and each option their own copy of the pictures they name, so the caller's
// list can be dropped afterwards. A name without a match ends with an empty picture, not the
// previous one.
void attacherImages(t_SailSpecParam& pv_param, const std::vector<std::pair<std::string, t_Bitmap32>>& p_images) {
  pv_param.f_Picture = t_Bitmap32{};
  if (const t_Bitmap32* image = imageDeNom(p_images, pv_param.f_PictureName)) pv_param.f_Picture = *image;
  for (int32_t i = 0; i < pv_param.OptionCount(); ++i) {
    t_Bitmap32& cible = pv_param.OptionPicture(i);
    cible = t_Bitmap32{};
    if (const t_Bitmap32* image = imageDeNom(p_images, pv_param.OptionPictureNames()[i])) cible = *image;
  }
}

// A damaged stamp is a damaged record, not a conversion error.
bool stampLisible(const t_chaine8& p_version) {
  const std::string texte = p_version.Text();
  return texte.size() == 8 && texte.find_first_not_of("0123456789") == std::string::npos;
}

// 264 bytes, or 268 when the stamp adds the format flag in front of the size.
int64_t tailleMinImage(const t_chaine8& p_version) {
  return kSpecMinImage + (VersionPosterieureA(kSpecGateFormatImage, p_version) ? 4 : 0);
}

// An item record read, from its cleared state, and written by its walk (the pictures beside
// the record kept).
template <class T, class Parcours>
void lireParcours(TStream& p_stream, const t_chaine8& p_version, T& p_record, Parcours p_parcours) {
  // Starting from the cleared state matters because the walks append options. An exception in the
  // walk leaves the record partly filled, for the caller to discard.
  p_record.Reset();
  SpecLecteur io{p_stream, p_version};
  p_parcours(io, p_record);
}

// A counted list of records: the count, checked against the bytes each record takes at the
// least, then each record read into the list.
template <class T, class Liste, class Lire>
void lireEnregistrements(SpecLecteur& io, int64_t p_tailleMin, Liste& p_liste, Lire p_lire) {
  int32_t nb = 0;
  io.nombre(nb, p_tailleMin);
  // A record joins the list after it has been read in full. If p_lire throws, the unfinished
  // record is freed here and the list keeps the complete ones before it.
  for (int32_t i = 0; i < nb; ++i) {
    auto enregistrement = std::make_unique<T>();
    p_lire(*enregistrement);
    p_liste.Add(std::move(enregistrement));
  }
}

template <class T, class Parcours>
void ecrireParcours(TStream& p_stream, const t_chaine8& p_version, const T& p_record, Parcours p_parcours) {
  // Item records hold no file of their own, so they are written with no folder and with the stored
  // content kept.
  const std::string aucunDossier;
  SpecEcrivain io{p_stream, p_version, aucunDossier, true};
  p_parcours(io, p_record);
}

}  // namespace

// ---- Item records

void t_sailSpecPage::LoadFromStream(TStream& p_stream) { f_Name = ReadShortStringAsStringFromStream(p_stream); }

void t_sailSpecPage::SaveToStream(TStream& p_stream) const {
  WriteStringAsShortStringToStream(p_stream, texteCourt(f_Name));
}

void t_sailSpecCategory::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
  lireParcours(p_stream, p_version, *this, [](auto& io, auto& c) { parcourirCategorie(io, c); });
}

// Writes the page index as it stands. SaveToStream of the specification renews the index first and
// then runs the same walk itself.
void t_sailSpecCategory::SaveToStream(TStream& p_stream, const t_chaine8& p_version) const {
  ecrireParcours(p_stream, p_version, *this, [](auto& io, auto& c) { parcourirCategorie(io, c); });
}

void t_SailSpecListeOptions::LoadFromStream(TStream& p_stream) {
  // The layout does not vary with the stamp; one is passed because the walk's reader needs it.
  lireParcours(p_stream, t_chaine8(kVersionSailSpecCopie), *this,
               [](auto& io, auto& l) { parcourirListeOptions(io, l); });
}

void t_SailSpecListeOptions::SaveToStream(TStream& p_stream) const {
  ecrireParcours(p_stream, t_chaine8(kVersionSailSpecCopie), *this,
                 [](auto& io, auto& l) { parcourirListeOptions(io, l); });
}

void t_ListeSailSpecListeOptions::LoadFromStream(TStream& p_stream) {
  Clear();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, kSpecMinListeOptions);
  for (int32_t i = 0; i < nb; ++i) {
    auto liste = std::make_unique<t_SailSpecListeOptions>();
    liste->LoadFromStream(p_stream);
    Add(std::move(liste));
  }
}

void t_ListeSailSpecListeOptions::SaveToStream(TStream& p_stream) const {
  WriteIntegerToStream(p_stream, Count());
  for (const t_SailSpecListeOptions* l : Items()) l->SaveToStream(p_stream);
}

void t_SailSpecParam::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
  lireParcours(p_stream, p_version, *this, [](auto& io, auto& p) { parcourirParam(io, p); });
}

void t_SailSpecParam::SaveToStream(TStream& p_stream, const t_chaine8& p_version) const {
  ecrireParcours(p_stream, p_version, *this, [](auto& io, auto& p) { parcourirParam(io, p); });
}

// Fills the indices and the values. The rule is usable after ResolveParams has linked its
// parameters and GenerateKeys has rebuilt its keys, in that order.
void t_SailElemLoadingRule::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
  lireParcours(p_stream, p_version, *this, [](auto& io, auto& r) { parcourirRegle(io, r); });
}

void t_SailElemLoadingRule::SaveToStream(TStream& p_stream, const t_chaine8& p_version) const {
  ecrireParcours(p_stream, p_version, *this, [](auto& io, auto& r) { parcourirRegle(io, r); });
}

// ---- Specification record

void t_SailSpec::SaveToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_baseFolder,
                              bool p_keepStored, t_ReelTypeEnum /*p_reelType*/) const {
  // Sections go out in dependency order: pictures and pages, categories, parameters, rules. The
  // reader links each item to lists already read, so a section moved ahead of the one it refers to
  // could not be resolved.
  SpecEcrivain io{p_stream, p_version, p_baseFolder, p_keepStored};
  io.S(f_Name);
  if (io.present(kSpecGateDrapeaux)) {
    io.B(f_SpareFlag);
    io.B(f_MaterialChoice);
  }
  if (io.present(kSpecGateImages)) {
    // Each distinct picture name is stored once, ahead of the parameters that mention it: three
    // options sharing one name cost a single bitmap.
    const std::vector<t_imageNommee> images = collecterImages(*this);
    WriteIntegerToStream(p_stream, int32_t(images.size()));
    for (const t_imageNommee& image : images) {
      io.S(image.nom);
      io.image(*image.image, image.nom, f_imagesLues);
    }
    WriteIntegerToStream(p_stream, f_ListePages.Count());
    for (const t_sailSpecPage* page : f_ListePages.Items()) page->SaveToStream(p_stream);
  }
  WriteIntegerToStream(p_stream, f_ListeCategories.Count());
  for (const t_sailSpecCategory* c : f_ListeCategories.Items()) {
    // The pointer is what the program maintains; the index may be stale after pages were added,
    // removed or moved, so it is recomputed just before it is written.
    c->UpdatePageIndex(f_ListePages);
    parcourirCategorie(io, *c);
  }
  WriteIntegerToStream(p_stream, f_ListeParams.Count());
  for (const t_SailSpecParam* p : f_ListeParams.Items()) {
    p->UpdateCategoryIndex(f_ListeCategories);
    parcourirParam(io, *p);
  }
  WriteIntegerToStream(p_stream, f_ListeLoadingRules.Count());
  for (const t_SailElemLoadingRule* r : f_ListeLoadingRules.Items()) {
    // As for categories, positions are taken from the current parameter order, the one just
    // written above.
    r->UpdateParamIndices(f_ListeParams);
    parcourirRegle(io, *r);
  }
  if (io.present(kSpecGateExports)) {
    // A library always carries at least the default export.
    t_SailSpecExcelExport defaut;
    defaut.f_Name = kSpecNomExportDefaut;
    // A copy of the pointer list, so that the default can be added without touching the
    // specification; the default itself lives until the end of this block.
    std::vector<t_SailSpecExcelExport*> exports = f_ListeExcelExports.Items();
    if (exports.empty()) exports.push_back(&defaut);
    // Stamps before named exports have no count, and their reader expects exactly one export: the
    // first is written and the others are left out.
    if (io.present(kSpecGateExportsNommes)) WriteIntegerToStream(p_stream, int32_t(exports.size()));
    else exports.resize(1);
    for (t_SailSpecExcelExport* e : exports) parcourirExport(io, *e);
  }
}

namespace {

// The keys the rules ask for, counted before any is built: a damaged or hostile record
// naming one parameter many times, or many parameters of many options, is refused as the
// read error rather than filling the memory.
void verifierBudgetCles(const t_ListeSailElemLoadingRule& p_regles, t_budgetClesSailSpec* pv_resteBiblio) {
  uint64_t cles = 0;
  uint64_t taille = 0;
  for (const t_SailElemLoadingRule* r : p_regles.Items()) {
    // Each rule is capped at one past the limit before it is added. The total is at most 100000
    // before the addition and so at most 200001 after it; even saturated counts cannot wrap round
    // and pass the test.
    cles += std::min(r->NombreCles(), kMaxClesParSpec + 1);
    taille += std::min(r->TailleCles(), kMaxTailleClesParSpec + 1);
    if (cles > kMaxClesParSpec || taille > kMaxTailleClesParSpec) throw EReadError(SReadError);
  }
  // A specification read by itself has no library budget to draw on.
  if (!pv_resteBiblio) return;
  // A specification within its own limit can still be refused: after two of 100000 keys, 50000 of
  // the library's 250000 remain, and a third asking for 60000 fails. Checking before subtracting
  // keeps the unsigned remainders from wrapping.
  if (cles > pv_resteBiblio->cles || taille > pv_resteBiblio->taille) throw EReadError(SReadError);
  pv_resteBiblio->cles -= cles;
  pv_resteBiblio->taille -= taille;
}

}  // namespace

void t_SailSpec::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  Reset();
  try {
    lireSpec(p_stream, p_version, p_reelType, nullptr);
    RegenerateRuleKeys();
  } catch (...) {
    // Nothing half-read stays behind, and the original exception goes on to the caller.
    Reset();
    throw;
  }
}

void t_SailSpec::lireSpec(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum /*p_reelType*/,
                         t_budgetClesSailSpec* pv_resteBiblio) {
  // Expects an empty specification, since the lists and the kept pictures are appended to:
  // LoadFromStream resets first and the library passes a new object. Cleaning up after an
  // exception is left to those callers.
  SpecLecteur io{p_stream, p_version};
  io.S(f_Name);
  if (io.present(kSpecGateDrapeaux)) {
    io.B(f_SpareFlag);
    io.B(f_MaterialChoice);
  }
  // Lives for this call only. It stays empty for stamps without a picture library, and every
  // parameter then gets empty pictures.
  std::vector<std::pair<std::string, t_Bitmap32>> images;
  if (io.present(kSpecGateImages)) {
    int32_t nbImages = 0;
    io.nombre(nbImages, tailleMinImage(p_version));
    images.resize(size_t(nbImages));
    for (auto& [nom, image] : images) {
      io.S(nom);
      io.image(image, nom, f_imagesLues);
    }
    lireEnregistrements<t_sailSpecPage>(io, kSpecCourte, f_ListePages,
                                        [&](t_sailSpecPage& p) { p.LoadFromStream(p_stream); });
  }
  lireEnregistrements<t_sailSpecCategory>(io, kSpecCourte, f_ListeCategories, [&](t_sailSpecCategory& c) {
    c.LoadFromStream(p_stream, p_version);
    c.ResolvePage(f_ListePages);
  });
  // Categories must be complete before this point, and the parameters before the rules below,
  // because each item is linked as soon as it is read.
  lireEnregistrements<t_SailSpecParam>(io, kSpecMinParam, f_ListeParams, [&](t_SailSpecParam& p) {
    p.LoadFromStream(p_stream, p_version);
    p.ResolveCategory(f_ListeCategories);
    attacherImages(p, images);
  });
  lireEnregistrements<t_SailElemLoadingRule>(io, kSpecMinRegle, f_ListeLoadingRules, [&](t_SailElemLoadingRule& r) {
    r.LoadFromStream(p_stream, p_version);
    r.ResolveParams(f_ListeParams);
  });
  verifierBudgetCles(f_ListeLoadingRules, pv_resteBiblio);
  // One export without a count is the layout before named exports. For stamps older still nothing
  // is read, and the loop creates the default export by itself.
  int32_t nbExports = 1;
  if (io.present(kSpecGateExportsNommes)) io.nombre(nbExports, kSpecMinExport);
  for (int32_t i = 0; i < nbExports; ++i) {
    auto e = std::make_unique<t_SailSpecExcelExport>();
    if (io.present(kSpecGateExports)) parcourirExport(io, *e);
    else e->f_Name = kSpecNomExportDefaut;
    f_ListeExcelExports.Add(std::move(e));
  }
}

void t_SailSpec::CopieFrom(const t_SailSpec& p_source) {
  TMemoryStream flux;
  const t_chaine8 version(kVersionSailSpecCopie);
  // The source is written out in full before anything here is reset, so copying a specification
  // onto itself also works. No file is consulted, since the stored content is kept.
  p_source.SaveToStream(flux, version, "", /*p_keepStored=*/true, kSpecReelCopie);
  flux.SetPosition(0);
  LoadFromStream(flux, version, kSpecReelCopie);
}

// ---- Library record

namespace {

// The library record's logo and background, with the stored pictures they are read into or
// written from, then its fields after them: one walk each for both ways.
template <class Io, class Biblio, class Images>
void parcourirLogoBiblio(Io& io, Biblio& b, Images& p_images) {
  // The file name comes before its picture because it is the key under which the stored bytes are
  // kept and later found again.
  io.S(b.f_LogoFileName);
  io.image(b.f_Logo, b.f_LogoFileName, p_images);
  io.B(b.f_LogoUserChangeable);
  io.S(b.f_BackgroundFileName);
  io.image(b.f_Background, b.f_BackgroundFileName, p_images);
  io.B(b.f_BackgroundUserChangeable);
}

template <class Io, class Biblio>
void parcourirFinBiblio(Io& io, Biblio& b) {
  // Fields missing from an older record are left untouched here, without the fallback calls of the
  // item walks: the reader relies on Clear having set their defaults.
  if (io.present(kSpecGateExcelAuto)) {
    io.S(b.f_AutoExcelFileName);
    io.O(*b.f_AutoExcelFile, b.f_AutoExcelFileName);
  }
  if (io.present(kSpecGateMessage)) io.S(b.f_DisplayedMessage);
  if (io.present(kSpecGateTackRef)) io.I(b.f_DefaultTackRefMode);
  if (io.present(kSpecGateMethode)) io.I(b.f_DefaultMeasurementMethod);
  if (io.present(kSpecGateAttachments)) io.I(b.f_DefaultAttachmentsMode);
  if (io.present(kSpecGateBarberBlock)) io.I(b.f_DefaultBarberBlockMode);
  if (io.present(kSpecGateBarberRing)) io.I(b.f_DefaultBarberRingMeasurementMethod);
}

}  // namespace

void t_ListeSailSpec::SaveToStream(TStream& p_stream, const t_chaine8& p_version, int32_t p_groupNumber,
                                   const std::string& p_baseFolder, bool p_keepStored,
                                   t_ReelTypeEnum p_reelType) const {
  SpecEcrivain io{p_stream, p_version, p_baseFolder, p_keepStored};
  // The stamp goes first, as bare characters, because the presence of nearly everything after it
  // depends on it.
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  if (io.present(kSpecGateOctetReel)) WriteByteToStream(p_stream, uint8_t(p_reelType));
  if (io.present(kSpecGateGroupe)) io.I(p_groupNumber);
  if (io.present(kSpecGateNomBiblio)) io.S(f_LibraryName);
  if (io.present(kSpecGateListesOptions)) f_ListeOptions.SaveToStream(p_stream);
  io.I(Count());
  for (const t_SailSpec* spec : Items()) spec->SaveToStream(p_stream, p_version, p_baseFolder, p_keepStored, p_reelType);
  if (io.present(kSpecGateLogo)) parcourirLogoBiblio(io, *this, f_imagesLues);
  parcourirFinBiblio(io, *this);
}

void t_ListeSailSpec::LoadFromStream(TStream& p_stream) {
  int32_t groupe = 0;
  LoadFromStream(p_stream, groupe);
}

void t_ListeSailSpec::LoadFromStream(TStream& p_stream, int32_t& pv_groupNumber) {
  Clear();
  try {
    t_chaine8 version;
    p_stream.ReadBuffer(version.chars.data(), int64_t(version.chars.size()));
    // Checked before the first gate, since each gate compares against this stamp.
    if (!stampLisible(version)) throw EReadError(SReadError);
    SpecLecteur io{p_stream, version};
    t_ReelTypeEnum reel = rtSingle;
    // The byte is passed along to the specifications, which do not use it; reading it keeps the
    // stream aligned.
    if (io.present(kSpecGateOctetReel)) reel = t_ReelTypeEnum(ReadByteFromStream(p_stream));
    if (io.present(kSpecGateGroupe)) io.I(pv_groupNumber);
    else pv_groupNumber = 0;
    if (io.present(kSpecGateNomBiblio)) io.S(f_LibraryName);
    else f_LibraryName = kSpecNomBiblioAncien;
    if (io.present(kSpecGateListesOptions)) f_ListeOptions.LoadFromStream(p_stream);
    int32_t nbSpecs = 0;
    io.nombre(nbSpecs, kSpecMinSpec);
    // Every specification is read and its keys counted against the library's bounds
    // before any key is built: a library past them is refused for the price of its bytes.
    t_budgetClesSailSpec resteCles;
    for (int32_t i = 0; i < nbSpecs; ++i) {
      auto spec = std::make_unique<t_SailSpec>();
      // lireSpec rather than LoadFromStream: it draws on the shared budget and leaves the keys
      // unbuilt until all the specifications have passed.
      spec->lireSpec(p_stream, version, reel, &resteCles);
      Add(std::move(spec));
    }
    for (t_SailSpec* spec : Items()) spec->RegenerateRuleKeys();
    // Clear leaves both flags false, but a record too old to hold them means that the user may
    // change the pictures. Newer records overwrite these values just below.
    f_LogoUserChangeable = true;
    f_BackgroundUserChangeable = true;
    if (io.present(kSpecGateLogo)) {
      // Collected apart and moved in once both pictures are read, replacing the kept pictures as a
      // whole.
      t_imagesGardees gardees;
      parcourirLogoBiblio(io, *this, gardees);
      f_imagesLues = std::move(gardees);
    }
    parcourirFinBiblio(io, *this);
  } catch (...) {
    Clear();
    throw;
  }
}

void t_ListeSailSpec::CopieFrom(const t_ListeSailSpec& p_source) {
  TMemoryStream flux;
  const t_chaine8 version(kVersionSailSpecCopie);
  // The group number is written as 0 because the read below drops it. The source is fully in the
  // stream before Clear frees anything, so a library can be copied onto itself, though its
  // specifications are then new objects at new addresses.
  p_source.SaveToStream(flux, version, 0, "", /*p_keepStored=*/true, kSpecReelCopie);
  flux.SetPosition(0);
  LoadFromStream(flux);
}
