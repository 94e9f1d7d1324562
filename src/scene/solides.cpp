// The simple solids: construction, copy, stream record, DES text and the marker boxes.
// Their meshes are built in solides_maillage.cpp.

#include "scene/solides.h"

#include <algorithm>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/des_lignes_communes.h"

// ---- t_Cone

t_Cone::t_Cone() : t_Cone(std::make_unique<t_pCone>()) {}

// The block must not be null, since InitCommune reads through it at once.
t_Cone::t_Cone(std::unique_ptr<t_pCone> p_bloc) : f_pCone(std::move(p_bloc)) { InitCommune(); }

t_Cone::~t_Cone() = default;

// Works from the block alone, so it has to run again when the sections, the length or the
// distortion change; otherwise the bounding sphere stays that of the old values.
void t_Cone::InitCommune() {
  f_genreElt = CONE;
  f_genre = "CONE";
  invalider3D();
  ReInitFromParams(false);
  // The mesh lies between Z = 0 and Z = Longueur within the larger section, both
  // stretched by the distortion.
  const t_pCone& p = *f_pCone;
  const t_vect3& d = p.distorsion;
  // Absolute values let a negative section count by its size. With a largest section of 3,
  // distortion (1, 2, 1) and Longueur 8, rayonXY is 6 and demiZ is 4, so the centre is (0, 0, 4)
  // and the radius is the square root of 52, about 7.2.
  const float section = std::max({std::fabs(p.SectionBase[0]), std::fabs(p.SectionBase[1]),
                                   std::fabs(p.SectionSommet[0]), std::fabs(p.SectionSommet[1])});
  const float rayonXY = section * std::max(std::fabs(d[0]), std::fabs(d[1]));
  const float demiZ = p.Longueur * d[2] / 2;
  SetCentre_local({0, 0, demiZ});
  SetRayon_Englobant(std::sqrt(rayonXY * rayonXY + demiZ * demiZ));
}

void t_Cone::LignesDES(TStringList& p_liste) const {
  const t_pCone& p = *f_pCone;
  for (const std::string& ligne : LignesCouleurPositionCodeDES(p)) p_liste.Add(ligne);
  // The order of the values is the one t_pCone::DES_InitFromLigneDescription reads back: length,
  // base section, top section, point count.
  p_liste.Add("description=(" + ReelToStrPoint(p.Longueur) + "," +
              ReelToStrPoint(p.SectionBase[0]) + "," + ReelToStrPoint(p.SectionBase[1]) + "," +
              ReelToStrPoint(p.SectionSommet[0]) + "," + ReelToStrPoint(p.SectionSommet[1]) + "," +
              std::to_string(p.Npoints) + ")");
}

t_infosZones t_Cone::GetInfosZones() { return {2, 2}; }

// ---- t_DemiCone

t_DemiCone::t_DemiCone() : t_Cone() { DevenirDemiCone(); }

t_DemiCone::t_DemiCone(std::unique_ptr<t_pCone> p_bloc) : t_Cone(std::move(p_bloc)) {
  // The cone's constructor has just set the kind to CONE through InitCommune, so the half cone's
  // kind has to be set after it.
  DevenirDemiCone();
}

void t_DemiCone::DevenirDemiCone() {
  f_genreElt = DEMICONE;
  f_genre = "DEMICONE";
}

void t_DemiCone::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType,
                                    const t_CreateNewElement& p_createElement) {
  t_Cone::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  // Set again after the cone's reading, so that the kind is the half cone's whatever the base left
  // there.
  DevenirDemiCone();
}

// Overridden so that CopieElement receives a t_DemiCone; the cone's version would see *this as a
// t_Cone.
std::unique_ptr<t_element3D> t_DemiCone::get_copy() const { return CopieElement(*this); }

// ---- t_CUBE

t_CUBE::t_CUBE() : t_CUBE(std::make_unique<t_pCube>()) {}

t_CUBE::t_CUBE(std::unique_ptr<t_pCube> p_bloc) : f_pCube(std::move(p_bloc)) { InitCommune(); }

t_CUBE::~t_CUBE() = default;

void t_CUBE::InitCommune() {
  f_genreElt = CUBE;
  f_genre = "CUBE";
  invalider3D();
  ReInitFromParams(false);
  const t_pCube& p = *f_pCube;
  // The box starts at its corner, the local origin, so the centre lies at half of each edge and
  // the radius is half the diagonal: edges 2, 4, 4 give centre (1, 2, 2) and radius 3.
  const t_vect3 centre{p.arete1 / 2, p.arete2 / 2, p.arete3 / 2};
  SetCentre_local(centre);
  SetRayon_Englobant(
      std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]));
}

t_vect3 t_CUBE::DecalagePolygonesMailles() const { return f_pCube->posi; }

void t_CUBE::LignesDES(TStringList& p_liste) const {
  const t_pCube& p = *f_pCube;
  for (const std::string& ligne : LignesCouleurPositionCodeDES(p)) p_liste.Add(ligne);
  p_liste.Add("aretes=(" + ReelToStrPoint(p.arete1) + "," + ReelToStrPoint(p.arete2) + "," +
              ReelToStrPoint(p.arete3) + ")");
}

t_infosZones t_CUBE::GetInfosZones() { return {2}; }

// ---- t_Carre

t_Carre::t_Carre() : t_Carre(std::make_unique<t_pCarre>()) {}

t_Carre::t_Carre(std::unique_ptr<t_pCarre> p_bloc) : f_pCarre(std::move(p_bloc)) {
  InitCommune();
}

t_Carre::~t_Carre() = default;

void t_Carre::InitCommune() {
  f_genreElt = CARRE;
  f_genre = "CARRE";
  invalider3D();
  ReInitFromParams(false);
  SetCentre_local({0, 0, 0});
  // The full side is more than the half diagonal the corners need: for a side of 10 they lie about
  // 7.07 from the centre.
  SetRayon_Englobant(f_pCarre->largeur);
}

void t_Carre::lignesDES(TStringList& p_liste, bool p_formeFichier) const {
  const t_pCarre& p = *f_pCarre;
  // The side comes before the common lines here, whereas the cone and the box write their sizes
  // last.
  p_liste.Add("longueur=" + (p_formeFichier ? FormatFixedFile(p.largeur, 3, 8)
                                            : ReelToStrPoint(p.largeur)));
  for (const std::string& ligne : LignesCouleurPositionCodeDES(p)) p_liste.Add(ligne);
}

// ---- Marker boxes

std::unique_ptr<t_CUBE> CreerCubeCentre(const t_vect3& p_centre, const std::string& p_genre,
                                        bool p_dessinerCentre, float p_arete, int32_t p_couleur,
                                        const std::string& p_nom) {
  auto bloc = std::make_unique<t_pCube>();
  bloc->nom = p_nom.empty() ? p_genre : p_nom;
  const float demi = p_arete / 2;
  // posi places the box's corner, not its centre: an edge of 2 around (5, 5, 5) starts at (4, 4,
  // 4) and ends at (6, 6, 6).
  bloc->posi = {p_centre[0] - demi, p_centre[1] - demi, p_centre[2] - demi};
  bloc->arete1 = p_arete;
  bloc->arete2 = p_arete;
  bloc->arete3 = p_arete;
  bloc->dessinerCentre = p_dessinerCentre;
  // The block is filled before this point because the constructor derives the centre and the
  // bounding sphere from its edges.
  auto cube = std::make_unique<t_CUBE>(std::move(bloc));
  // Replaces the CUBE text set during construction; f_genreElt stays CUBE.
  cube->f_genre = p_genre;
  // The name is read through the cube because bloc is empty after the move.
  cube->SetIdentificateur(cube->pCube().nom);
  const t_coulRGB couleur = EntierToCoulRGB(MasqueCouleur24(p_couleur));
  cube->SetCouleur(couleur);
  // Bytes become fractions of 1: a p_couleur of 255 is pure red and gives (1, 0, 0, 1).
  const t_coul4 matiere{float(couleur.R) / 255.0f, float(couleur.G) / 255.0f,
                        float(couleur.B) / 255.0f, 1};
  cube->SetMatiere(matiere, matiere, {0, 0, 0, 1}, {0, 0, 0, 0});
  return cube;
}
