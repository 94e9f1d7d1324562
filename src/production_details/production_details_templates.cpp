/*
 * Fills the template entries of the shared service table with lambdas that create, free, test,
 * read and write a template set, turning it to and from a byte string through a memory stream. The
 * table is fetched, changed and set back, so entries not named here keep their values.
 */
#include "production_details/production_details_templates.h"

#include "config/UnitTrimoraSoftware.h"
#include "platform/streams.h"
#include "production_details/production_details.h"

void RegisterProductionDetailsTemplates() {
  t_ProdDetailsServices services = ProdDetailsServices();
  services.creerTemplates = [] { return new t_ListeListeElemSailProductionDetails(); };
  services.libererTemplates = [](t_ListeListeElemSailProductionDetails* p_liste) { delete p_liste; };
  services.templatesVides = [](const t_ListeListeElemSailProductionDetails& p_liste) { return p_liste.Count() == 0; };
  services.lireTemplates = [](t_ListeListeElemSailProductionDetails& p_liste, const std::string& p_octets) {
    TMemoryStream flux;
    flux.SetBytes(std::vector<uint8_t>(p_octets.begin(), p_octets.end()));
    try {
      return p_liste.LLSPD_lire_from_stream(flux, /*p_trierParOrdreAlphabetique=*/true);
    } catch (...) {
      // An exception midway leaves some lists loaded; they are dropped before it goes on to the
      // caller.
      p_liste.vider();
      throw;
    }
  };
  services.ecrireTemplates = [](t_ListeListeElemSailProductionDetails& p_liste, int32_t p_groupe) {
    TMemoryStream flux;
    p_liste.LLSPD_ecrire_sur_stream(flux, kProductionDetailsVersion, rtSingle, /*p_savePictures=*/true,
                                    p_liste.f_authorNumber, p_groupe);
    const std::vector<uint8_t>& octets = flux.Bytes();
    return std::string(octets.begin(), octets.end());
  };
  SetProdDetailsServices(services);
}
