#include "foundation/ke_TOOLS.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/machine.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

const char* const kErreurEcriture = "error writing in the registry base";
const char* const kErreurLecture = "error reading in the registry base";
const char* const kBaseClasses = "Software\\Classes\\";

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

void EcrireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                          const std::string& p_valeur) {
  try {
    TRegistry reg(g_writeAccess.load());
    reg.SetRootKey(p_root);
    if (!reg.OpenKey(p_cle, true)) throw ERegistryException("Failed to create key " + p_cle);
    reg.WriteString(p_nom, p_valeur);
    reg.CloseKey();
  } catch (const Exception&) {
    ShowMessage(kErreurEcriture);
  }
}

std::string LireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom) {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(p_root);
    std::string result;
    if (reg.OpenKey(p_cle, false) && reg.ValueExists(p_nom)) result = reg.ReadString(p_nom);
    reg.CloseKey();
    return result;
  } catch (const Exception&) {
    ShowMessage(kErreurLecture);
    return {};
  }
}

// ---- File association ----

bool LireAssociation(const std::string& p_extension, const std::string& p_programme,
                     std::string& p_commande, std::string& p_icone) {
  p_commande = kTypeAutreLogiciel;
  p_icone = kTypeAutreLogiciel;
  bool existe = false;
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    const std::string cleExtension = std::string(kBaseClasses) + "." + p_extension;
    const std::string cleProgramme = std::string(kBaseClasses) + p_extension + "_" + p_programme;
    existe = reg.KeyExists(cleExtension);
    if (existe && reg.OpenKey(cleExtension, false)) {
      reg.ReadString("");  // the program id; the key names below are built from the arguments
      reg.CloseKey();
      if (reg.OpenKey(cleProgramme + "\\shell\\open\\command", false)) {
        p_commande = reg.ReadString("");
        reg.CloseKey();
        if (reg.OpenKey(cleProgramme + "\\DefaultIcon", false)) {
          p_icone = reg.ReadString("");
          reg.CloseKey();
        }
      }
    }
  } catch (const Exception&) {
    ShowMessage(kErreurLecture);
  }
  return existe;
}

bool AssociationContient(const std::string& p_extension, const std::string& p_programme,
                         const std::string& p_texte) {
  std::string commande, icone;
  if (!LireAssociation(p_extension, p_programme, commande, icone)) return false;
  return minuscules(commande).find(minuscules(p_texte)) != std::string::npos;
}

// ---- Dialogs ----

void t_InputQueryTempClass::SelectObject() {
  if (!f_Combo || !f_Edit) return;
  if (f_ReplaceValueWithComboValue) {
    f_Edit->SetText(f_Combo->Text());
  } else {
    std::string texte = f_Edit->Text();
    if (!texte.empty()) texte += f_valuesSeparator;
    f_Edit->SetText(texte + f_Combo->Text());
  }
}

bool SaisirTexte(const std::string& p_titre, const std::string& p_prompt, std::string& p_texte, int32_t p_largeur,
                 const TStringList* p_valeurs, bool p_remplacer, const std::string& p_separateur) {
  t_InputQueryTempClass compagnon;
  compagnon.f_ReplaceValueWithComboValue = p_remplacer;
  compagnon.f_valuesSeparator = p_separateur;
  t_DemandeSaisie demande;
  demande.caption = p_titre;
  demande.prompt = p_prompt;
  demande.largeur = p_largeur;
  if (p_valeurs) {
    demande.avecListe = true;
    demande.valeurs = p_valeurs->Lines();
    demande.surChoix = [&compagnon](t_champTexte& edit, t_champTexte& liste) {
      compagnon.f_Edit = &edit;
      compagnon.f_Combo = &liste;
      compagnon.SelectObject();
    };
  }
  std::string texte = p_texte;
  if (!dialogs().saisirTexte(demande, texte)) return false;
  p_texte = texte;
  return true;
}

std::string SaisirTexteOuDefaut(const std::string& p_titre, const std::string& p_prompt, const std::string& p_defaut,
                                int32_t p_largeur, const TStringList* p_valeurs, bool p_remplacer,
                                const std::string& p_separateur) {
  std::string texte = p_defaut;
  SaisirTexte(p_titre, p_prompt, texte, p_largeur, p_valeurs, p_remplacer, p_separateur);
  return texte;
}

TModalResult MessageDlgBoutons(const std::string& p_message, TMsgDlgType p_type, TMsgDlgButtons p_boutons,
                               const std::string& p_caption, TModalResult p_defaut,
                               const std::vector<int32_t>& p_largeurs, const std::vector<std::string>& p_captions) {
  t_DemandeDialogue demande;
  demande.message = p_message;
  demande.type = p_type;
  demande.buttons = p_boutons;
  demande.caption = p_caption;
  demande.defaultResult = p_defaut;
  demande.buttonWidths = p_largeurs;
  demande.buttonCaptions = p_captions;
  return dialogs().messageDlg(demande);
}

std::unique_ptr<t_fenetreTemporaire> FormeMessageTemporaire(const std::string& p_caption, const std::string& p_texte,
                                                            int32_t p_delaiMs) {
  std::unique_ptr<t_fenetreTemporaire> fenetre = dialogs().messageTemporaire(p_caption, p_texte);
  if (p_delaiMs <= 0) return fenetre;
  std::this_thread::sleep_for(std::chrono::milliseconds(p_delaiMs));
  return nullptr;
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
    const std::string nom = p_noms ? calque + "-" + p_noms->Strings(int32_t(i)) : calque;
    lignes({"  0", "POLYLINE", "  8"});
    ligne(calque);
    lignes({" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", "  2"});
    ligne(nom);
    lignes({" 70", "     0"});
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
    throw EInOutError(e.what());
  }
}
