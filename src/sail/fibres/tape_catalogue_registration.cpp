/*
 * Fills a service table with captureless lambdas that allocate, delete and load a tape catalogue,
 * then hands it over in one call, keeping new and delete paired.
 */
#include "sail/fibres/tape_catalogue_registration.h"

#include "config/UnitTrimoraSoftware.h"
#include "sail/zones/catalogue_tapes.h"

void RegisterTapeCatalogue() {
  t_TapeCatalogueServices services;
  services.creer = [] { return new t_CatalogueTape(); };
  services.liberer = [](t_CatalogueTape* p_catalogue) { delete p_catalogue; };
  services.charger = [](t_CatalogueTape& p_catalogue, const std::string& p_fichier) {
    return p_catalogue.LoadCatalogueTapeFromXLSorCSVFile(p_fichier);
  };
  SetTapeCatalogueServices(services);
}
