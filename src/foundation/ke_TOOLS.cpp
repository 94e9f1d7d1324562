/*
 * Reads and writes string values in the registry, looks up the command and icon of a file type,
 * passes network and machine queries to the platform, and writes polylines as DXF text. The
 * registry functions each open their own TRegistry and turn an Exception into a return value plus
 * an optional message. Only the write access mask is kept between calls. The DXF writer reports a
 * failed save by exception instead.
 */
#include "foundation/ke_TOOLS.h"

#include <atomic>

#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/exceptions.h"
#include "platform/machine.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

const char* const kErreurEcriture = "error writing in the registry base";
const char* const kErreurLecture = "error reading in the registry base";
const char* const kBaseClasses = "Software\\Classes\\";

// Loaded afresh at each write, so a change applies from the next write on; reads ask for KEY_READ
// whatever it holds.
std::atomic<uint32_t> g_writeAccess{KEY_ALL_ACCESS};

// Lower case for the association test: ASCII and the Latin-1 capitals.
std::string minuscules(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      out += char(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // In UTF-8 these capitals are 0xC3 plus a second byte, and the small letter lies 0x20
      // higher: É is C3 89 and becomes C3 A9. The pair is consumed together; a 0xC3 ending the
      // string is copied as it is.
      unsigned char d = static_cast<unsigned char>(s[i + 1]);
      // U+00C0..U+00DE, without the multiplication sign U+00D7.
      out += char(c);
      out += char(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

// ---- Registry ----

uint32_t SetRegistryHelpersWriteAccess(uint32_t p_access) { return g_writeAccess.exchange(p_access); }

bool EcrireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                          const std::string& p_valeur, std::string* pv_erreur) {
  try {
    TRegistry reg(g_writeAccess.load());
    reg.SetRootKey(p_root);
    // A key that cannot be opened or created is raised here so that it leaves through the same
    // catch as a failed write.
    if (!reg.OpenKey(p_cle, true)) throw ERegistryException("Failed to create key " + p_cle);
    reg.WriteString(p_nom, p_valeur);
    reg.CloseKey();
    return true;
  } catch (const Exception&) {
    if (pv_erreur) *pv_erreur = kErreurEcriture;
    return false;
  }
}

std::string LireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                               std::string* pv_erreur) {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(p_root);
    std::string result;
    // A missing key or value is not an error: the result stays empty and pv_erreur is untouched.
    if (reg.OpenKey(p_cle, false) && reg.ValueExists(p_nom)) result = reg.ReadString(p_nom);
    reg.CloseKey();
    return result;
  } catch (const Exception&) {
    if (pv_erreur) *pv_erreur = kErreurLecture;
    return {};
  }
}

// ---- File association ----

bool LireAssociation(const std::string& p_extension, const std::string& p_programme,
                     std::string& p_commande, std::string& p_icone, std::string* pv_erreur) {
  // Both outputs are set before anything can fail, so every exit leaves them defined.
  p_commande = kTypeAutreLogiciel;
  p_icone = kTypeAutreLogiciel;
  bool existe = false;
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    const std::string cleExtension = std::string(kBaseClasses) + "." + p_extension;
    // For "abc" and "prog" the two keys are Software\Classes\.abc and Software\Classes\abc_prog.
    const std::string cleProgramme = std::string(kBaseClasses) + p_extension + "_" + p_programme;
    existe = reg.KeyExists(cleExtension);
    if (existe && reg.OpenKey(cleExtension, false)) {
      reg.ReadString("");  // the program id; the key names below are built from the arguments
      reg.CloseKey();
      if (reg.OpenKey(cleProgramme + "\\shell\\open\\command", false)) {
        p_commande = reg.ReadString("");
        reg.CloseKey();
        // The icon is looked for only once the open command key has been opened; without that key
        // both outputs keep the placeholder text.
        if (reg.OpenKey(cleProgramme + "\\DefaultIcon", false)) {
          p_icone = reg.ReadString("");
          reg.CloseKey();
        }
      }
    }
  } catch (const Exception&) {
    if (pv_erreur) *pv_erreur = kErreurLecture;
  }
  // Declared outside the try, this stays true when a failure comes after the extension was found.
  return existe;
}

bool AssociationContient(const std::string& p_extension, const std::string& p_programme,
                         const std::string& p_texte) {
  std::string commande, icone;
  if (!LireAssociation(p_extension, p_programme, commande, icone)) return false;
  // Both sides are lowered before the search. An empty p_texte is found in any command.
  return minuscules(commande).find(minuscules(p_texte)) != std::string::npos;
}

// ---- Connection and machine ----

bool InternetConnecte(uint32_t& p_flags) { return ConnectedThrough(ListNetworkInterfaces(), p_flags); }

std::string NomOrdinateurDNS() { return HostName(); }

std::string IdentiteWindows() { return OperatingSystemIdentity(); }

// ---- R12 DXF polylines ----

void EcrireDXFPolylignes(const std::vector<const t_valueList<t_vect2>*>& p_polylignes, const TStringList* p_noms,
                         const std::string& p_nomFichier) {
  // Built whole before the file is touched, so a failure leaves no half file.
  DxfGroupWriter dxf;
  auto ligne = [&dxf](const std::string& s) { dxf.lines({s}); };
  auto lignes = [&dxf](std::initializer_list<std::string_view> items) { dxf.lines(items); };
  const std::string z = FormatExtendedDefault(0.0);

  lignes({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"});
  lignes({"  0", "SECTION", "  2", "ENTITIES"});
  for (size_t i = 0; i < p_polylignes.size(); ++i) {
    const std::string calque = std::to_string(i);
    // The index prefix keeps names distinct even when p_noms holds duplicates: index 2 with "Axe"
    // gives "2-Axe" on layer "2".
    const std::string nom = p_noms ? calque + "-" + p_noms->Strings(int32_t(i)) : calque;
    lignes({"  0", "POLYLINE", "  8"});
    ligne(calque);
    // Group 66 set to 1 announces that VERTEX entities follow; the zero point is the placeholder
    // R12 expects, not a coordinate of the polyline.
    lignes({" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", "  2"});
    ligne(nom);
    lignes({" 70", "     0"});
    // A null list still yields a POLYLINE and its SEQEND, without vertices, so the layer numbers
    // keep matching the indices of p_polylignes.
    if (const t_valueList<t_vect2>* polyligne = p_polylignes[i]) {
      for (const t_vect2& p : polyligne->Items()) {
        lignes({"  0", "VERTEX", "  8"});
        ligne(calque);
        ligne(" 10");
        ligne(FormatFixedFile(p[0], 6, 10));
        ligne(" 20");
        ligne(FormatFixedFile(p[1], 6, 10));
        ligne(" 30");
        ligne(z);
      }
    }
    lignes({"  0", "SEQEND"});
  }
  lignes({"  0", "ENDSEC", "  0", "EOF"});

  try {
    SaveBytesAtomically(p_nomFichier, Utf8ToCp1252(dxf.text()));
  } catch (const EStreamError& e) {
    // Stream errors become EInOutError, the type callers are told to expect; other exceptions pass
    // through unchanged.
    throw EInOutError(e.what());
  }
}
