#pragma once
// The base parameter block of the scene elements: what a file stores and a user types
// about an element (placement, colours, name, flags, job texts, node displacements and
// cut facets), its record in project and design streams and its DES line reader.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "scene/element_kinds.h"

class TStream;
struct t_LectureEnregistrement;
struct t_EcritureEnregistrement;

// Job information: six texts.
struct t_infos_dossier {
  std::string id;
  std::string id_OF;
  std::string id_client;
  std::string description_client;
  std::string date;
  std::string notes;

  bool operator==(const t_infos_dossier&) const = default;

  // The six texts in field order; the stamp gates none of them.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

// Displacement of one mesh node.
struct t_deplaPoint {
  int32_t indice = 0;
  float decX = 0;
  float decY = 0;
  float decZ = 0;

  bool operator==(const t_deplaPoint&) const = default;

  // Int32 index, then the three offsets as reals.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const;
};

// Cut facets at one mesh node.
struct t_panCoupe {
  int32_t indiceNoeud = 0;
  float Dx = 0;
  float Dy = 0;
  float Dz = 0;
  float rayon = 0;
  int32_t nb_Pans = 0;

  bool operator==(const t_panCoupe&) const = default;

  // Int32 node index, Dx, Dy, Dz and the radius as reals, Int32 facet count.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const;
};

// Base of every parameter class. A parameter class adds its own fields after these,
// reads and writes them after the base block and copies them after the base copy: by
// its own WriteToStream, or by one walk of its fields (ParcourirChamps) that its stream
// constructor reads through LireChampsPropres and a writer runs after the base record
// through EcrireChampsPropres.
class t_pElt {
public:
  t_coulRGB teinte{255, 0, 0};
  uint8_t alpha = 255;
  t_coul4 coulSpec{0.95f, 0.95f, 0.95f, 0.99f};
  t_vect3 posi{0, 0, 0};
  t_vect3 angles{0, 0, 0};  // radians about X, Y, Z
  t_vect3 distorsion{1, 1, 1};
  bool intersections = false;
  bool Developpement = false;
  bool Ecrire3DP = false;
  bool Symetrique = false;
  std::string nom;
  bool visible = true;
  t_infos_dossier infos_dossier;
  std::vector<t_deplaPoint> deplaPoints;
  std::vector<t_panCoupe> PansCoupes;

  // create: the defaults above.
  t_pElt() = default;
  // copie: every field, both lists element by element.
  t_pElt(const t_pElt& p_pElt) = default;
  // LoadfromStream: the base block record. A stream cut short raises EReadError.
  t_pElt(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  virtual ~t_pElt() = default;
  t_pElt& operator=(const t_pElt&) = delete;

  // A new block of the same class. Every parameter class overrides it; the base copies
  // a plain block and refuses (std::logic_error) to slice a derived one.
  virtual std::unique_ptr<t_pElt> get_copy() const;
  // Receives a "DESCRIPTION" line; the base ignores it.
  virtual void DES_InitFromLigneDescription(std::string& p_ligne);
  // Parses the value of one parameter line into the block; true when taken.
  // p_suiteSaisie tells the caller that the value continues on the next line.
  virtual bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie);
  // The exact mirror of the stream constructor; here the base record alone.
  virtual void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType) const;
  virtual void Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess);
  virtual bool Get_ExcludedFromTrimmingPreProcess() const;

protected:
  // The fields a class adds after the base record, in stream order, one walk for both
  // directions (foundation/record_walk.h); the base adds none.
  virtual void ParcourirChamps(t_LectureEnregistrement& f);
  virtual void ParcourirChamps(t_EcritureEnregistrement& f) const;
  // The class's walk, reading (from its stream constructor, once its own members exist)
  // and writing.
  void LireChampsPropres(TStream& p_stream, const t_chaine8& p_version,
                         t_ReelTypeEnum p_reelType);
  void EcrireChampsPropres(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const;
};
