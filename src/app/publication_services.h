#pragma once
// What publishing hands on to the online order window: the project stream sent as an
// order file. Tests give a double that records the call.

#include <memory>
#include <string>

class QWidget;
class TStream;
namespace brevixws {
class t_commande;
}

class t_interfacePublication {
public:
  virtual ~t_interfacePublication() = default;
  // Sends the stream as p_nomFichier for the order; true only when the service stored it.
  virtual bool SaveOnline(TStream& p_flux, const std::string& p_nomFichier, const brevixws::t_commande& p_commande,
                          const std::string& p_cleUser, const std::string& p_adresseServeur,
                          const std::string& p_dossierTemp) = 0;
};

// The program's online order window behind the interface.
std::unique_ptr<t_interfacePublication> CreerPublicationFenetre(QWidget* p_parent);
