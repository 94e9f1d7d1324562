/*
 * Reads and writes zip archives through libzip with the bytes kept in memory. For reading, Open
 * loads a file and passes it to OpenBytes, which checks the directory and its names before it
 * stores the archive; Contains and Read then look entries up in it. For writing, Add collects
 * entries and Finish builds the archive from them, leaving them in place. Much of the call order
 * follows from libzip's ownership rules: a source belongs to the caller until the call that takes
 * it succeeds.
 */
#include "platform/zip_package.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

struct TZipPackage::Archive {
  // libzip reads from this buffer for as long as the archive is open.
  std::string octets;
  zip_t* zip = nullptr;
  // Runs before octets is destroyed, so libzip lets go of the buffer while it still exists.
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

namespace {

std::string messageZip(zip_error_t* p_erreur) {
  // Copied first, because the text belongs to the error that the next line releases.
  const std::string m = zip_error_strerror(p_erreur);
  zip_error_fini(p_erreur);
  return m;
}

}  // namespace

bool ZipEntryNameIsSafe(const std::string& p_nom) {
  if (p_nom.empty() || p_nom[0] == '/' || p_nom.find('\\') != std::string::npos) return false;
  if (p_nom.find('\0') != std::string::npos) return false;
  const size_t premier = p_nom.find('/');
  // Only the first step is searched for a colon: "C:/x" is refused, "a/b:c" passes.
  if (p_nom.substr(0, premier).find(':') != std::string::npos) return false;
  size_t debut = 0;
  // Compares whole steps between slashes, the last included: "a/.." is refused, "a..b" passes.
  while (debut <= p_nom.size()) {
    const size_t fin = std::min(p_nom.find('/', debut), p_nom.size());
    if (p_nom.compare(debut, fin - debut, "..") == 0) return false;
    debut = fin + 1;
  }
  return true;
}

// Defined here because unique_ptr needs the complete Archive type to delete it.
TZipPackage::TZipPackage() = default;
TZipPackage::~TZipPackage() = default;

void TZipPackage::fermer() {
  f_archive.reset();
  f_noms.clear();
}

bool TZipPackage::Open(const std::string& p_fileName, std::string& pv_erreur) {
  fermer();
  std::error_code ec;
  const auto taille = std::filesystem::file_size(p_fileName, ec);
  if (ec) {
    pv_erreur = "cannot read the file";
    return false;
  }
  // Tested before the buffer is allocated, so the limit also bounds the memory asked for.
  if (taille > kTailleArchiveMax) {
    pv_erreur = "the file is too large";
    return false;
  }
  std::ifstream f(p_fileName, std::ios::binary);
  std::string octets(size_t(taille), '\0');
  if (!f || !f.read(octets.data(), std::streamsize(taille))) {
    pv_erreur = "cannot read the file";
    return false;
  }
  return OpenBytes(std::move(octets), pv_erreur);
}

bool TZipPackage::OpenBytes(std::string p_octets, std::string& pv_erreur) {
  fermer();
  if (p_octets.size() > kTailleArchiveMax) {
    pv_erreur = "the file is too large";
    return false;
  }
  auto archive = std::make_unique<Archive>();
  // Moved to its final place before libzip gets the pointer, since the buffer isn't copied; later
  // only the unique_ptr moves, not the string.
  archive->octets = std::move(p_octets);
  zip_error_t erreur;
  zip_error_init(&erreur);
  zip_source_t* source = zip_source_buffer_create(archive->octets.data(), archive->octets.size(), 0, &erreur);
  if (!source) {
    pv_erreur = messageZip(&erreur);
    return false;
  }
  archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
  if (!archive->zip) {
    // The failed open didn't take the source over, so it is still ours to free.
    zip_source_free(source);
    const int code = zip_error_code_zip(&erreur);
    pv_erreur = code == ZIP_ER_NOZIP ? "not a zip archive" : "damaged zip archive: " + messageZip(&erreur);
    return false;
  }
  zip_error_fini(&erreur);
  const zip_int64_t n = zip_get_num_entries(archive->zip, 0);
  std::vector<std::string> noms;
  for (zip_int64_t i = 0; i < n; ++i) {
    // Raw names are the archive's bytes unconverted; the lookups in Contains and Read use the same
    // flag.
    const char* nom = zip_get_name(archive->zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (!nom || !ZipEntryNameIsSafe(nom)) {
      pv_erreur = std::string("entry name outside the package: ") + (nom ? nom : "");
      return false;
    }
    noms.emplace_back(nom);
  }
  // Stored only once the names have passed; an earlier return leaves the package closed.
  f_archive = std::move(archive);
  f_noms = std::move(noms);
  return true;
}

bool TZipPackage::Contains(const std::string& p_nom) const {
  return f_archive && zip_name_locate(f_archive->zip, p_nom.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

bool TZipPackage::Read(const std::string& p_nom, uint64_t p_tailleMax, std::string& pv_octets,
                       std::string& pv_erreur) const {
  pv_octets.clear();
  // Without an open archive the index is -1, so the part is reported missing.
  const zip_int64_t index = f_archive ? zip_name_locate(f_archive->zip, p_nom.c_str(), ZIP_FL_ENC_RAW) : -1;
  if (index < 0) {
    pv_erreur = "missing part " + p_nom;
    return false;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(f_archive->zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    pv_erreur = "encrypted part " + p_nom;
    return false;
  }
  if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
    pv_erreur = "unsupported compression of " + p_nom;
    return false;
  }
  // The smaller of the two limits decides, before memory is allocated for the entry.
  if (st.size > p_tailleMax || st.size > kTailleEntreeMax) {
    pv_erreur = "part too large: " + p_nom;
    return false;
  }
  zip_file_t* f = zip_fopen_index(f_archive->zip, zip_uint64_t(index), 0);
  if (!f) {
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  // Read into exactly the announced size plus one byte: a part that inflates to more is
  // damaged, and libzip checks the CRC when it reaches the end.
  std::string octets(size_t(st.size) + 1, '\0');
  zip_uint64_t lus = 0;
  bool ok = true;
  // One zip_fread may return less than asked. For an announced size of 10 the buffer holds 11:
  // ending at 10 is right, while 9 or 11 counts as damaged.
  while (lus < octets.size()) {
    const zip_int64_t r = zip_fread(f, octets.data() + lus, octets.size() - lus);
    if (r < 0) {
      ok = false;
      break;
    }
    if (r == 0) break;
    lus += zip_uint64_t(r);
  }
  zip_fclose(f);
  if (!ok || lus != st.size) {
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  octets.resize(size_t(st.size));
  pv_octets = std::move(octets);
  return true;
}

bool TZipWriter::Add(const std::string& p_nom, std::string p_octets, bool p_compresser) {
  if (!ZipEntryNameIsSafe(p_nom) || p_octets.size() > TZipPackage::kTailleEntreeMax) return false;
  for (const Entree& e : f_entrees)
    if (e.nom == p_nom) return false;
  f_entrees.push_back({p_nom, std::move(p_octets), p_compresser});
  return true;
}

bool TZipWriter::Finish(std::string& pv_octets, std::string& pv_erreur) const {
  pv_octets.clear();
  zip_error_t erreur;
  zip_error_init(&erreur);
  zip_source_t* tampon = zip_source_buffer_create(nullptr, 0, 0, &erreur);
  if (!tampon) {
    pv_erreur = messageZip(&erreur);
    return false;
  }
  zip_t* zip = zip_open_from_source(tampon, ZIP_TRUNCATE, &erreur);
  if (!zip) {
    zip_source_free(tampon);
    pv_erreur = messageZip(&erreur);
    return false;
  }
  zip_error_fini(&erreur);
  // The buffer outlives zip_close, which writes the archive into it.
  zip_source_keep(tampon);
  // Takes the message before zip is discarded, then drops the reference that zip_source_keep
  // added.
  const auto echec = [&](const std::string& p_raison) {
    pv_erreur = p_raison + ": " + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(tampon);
    return false;
  };
  for (const Entree& e : f_entrees) {
    // Points into f_entrees without copying; the bytes are read when zip_close runs, so the
    // entries must stay unchanged until then.
    zip_source_t* s = zip_source_buffer(zip, e.octets.data(), e.octets.size(), 0);
    if (!s) return echec("cannot add " + e.nom);
    const zip_int64_t index = zip_file_add(zip, e.nom.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // Only a successful zip_file_add takes the source over.
      zip_source_free(s);
      return echec("cannot add " + e.nom);
    }
    if (zip_set_file_compression(zip, zip_uint64_t(index), e.compresser ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0)
      return echec("cannot compress " + e.nom);
  }
  // A failed close leaves zip open, so echec can still use and discard it; after a success only
  // tampon is left to free.
  if (zip_close(zip) != 0) return echec("cannot write the archive");
  if (zip_source_open(tampon) != 0) {
    pv_erreur = "cannot read the archive back";
    zip_source_free(tampon);
    return false;
  }
  std::string octets;
  char bloc[65536];
  zip_int64_t r;
  while ((r = zip_source_read(tampon, bloc, sizeof bloc)) > 0) octets.append(bloc, size_t(r));
  zip_source_close(tampon);
  zip_source_free(tampon);
  // A count of 0 ends the loop normally, a negative one is a read error, and pv_octets then stays
  // empty.
  if (r < 0) {
    pv_erreur = "cannot read the archive back";
    return false;
  }
  pv_octets = std::move(octets);
  return true;
}
