// OpenGL drawing of the mesh element.
#include <GL/gl.h>

#include <cmath>
#include <string>

#include "foundation/ke_rotations.h"
#include "scene/filaire3d.h"
#include "scene/gl_utils.h"

namespace {

constexpr float kBrillanceItem = 32;
// OpenGL accepts a shininess from 0 to 128, so this value is already the upper limit.
constexpr float kBrillanceElement = 128;
constexpr float kToleranceNormales = 1e-5f;  // normals closer than this per coordinate are equal
constexpr t_coul4Byte kSansEmission{0, 0, 0, 0};

bool contientFilaire3dDessin(t_ensemble_a_dessiner p_ensemble, DrawKind p_genre) {
  return (p_ensemble & DrawSet(p_genre)) != 0;
}

// An absent list counts as empty, which lets callers compare its length with a node, facet or
// point count without a null test.
int32_t longueur(const std::unique_ptr<t_liste_coul4Byte>& p_liste) {
  return p_liste ? p_liste->Count() : 0;
}

// Colour lists may be absent or shorter than the items they colour. With 3 entries, item 3 gets
// p_defaut instead of reading past the end.
t_coul4Byte couleurOu(const std::unique_ptr<t_liste_coul4Byte>& p_liste, int32_t i,
                      const t_coul4Byte& p_defaut) {
  return p_liste && i >= 0 && i < p_liste->Count() ? p_liste->get_element(i) : p_defaut;
}

bool indiceValide(int32_t i, size_t p_nb) { return i >= 0 && size_t(i) < p_nb; }

void materiau(const t_coul4& amb, const t_coul4& specul, const t_coul4& diff, const t_coul4& emis,
              float p_brillance) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specul.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &p_brillance);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diff.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emis.data());
}

// The colours of the item being drawn and those last sent to OpenGL, with the bracket
// bookkeeping of the mode where no material call may sit inside glBegin/glEnd.
struct EtatCouleurs {
  t_coul4Byte amb{}, specul{}, diff{}, emis{};
  t_coul4Byte dernAmb{}, dernSpecul{}, dernDiff{}, dernEmis{};
  // Forces the first send. The dern colours start at zero, so without this flag a first item of
  // colour {0,0,0,0} would look unchanged and would be drawn in whatever material was current.
  bool appliquee = false;
  // Tracks whether a glBegin is pending, so that ouvrir and fermer can be called repeatedly:
  // OpenGL rejects a nested glBegin and an unmatched glEnd.
  bool ouvert = false;
  GLenum primitive = GL_TRIANGLES;
  bool amd = false;
  bool ambianteSeule = false;
  bool transparence = false;
  bool couleurMateriau = false;  // colour-material mode: glColor carries the colour

  void ouvrir() {
    if (!ouvert) glBegin(primitive);
    ouvert = true;
  }
  void fermer() {
    if (ouvert) glEnd();
    ouvert = false;
  }

  // Without transparency the stored alpha is ignored and 1 is sent, even for an emission whose
  // alpha is 0.
  t_coul4 enReels(const t_coul4Byte& c) const {
    t_coul4 r = Coul4ByteToCoul4(c);
    if (!transparence) r[3] = 1;
    return r;
  }

  // With p_toutes false only the ambient colour is compared. This suits the ambient-only mode,
  // where appliquer sends the ambient colour as specular and diffuse too.
  bool changement(bool p_toutes) const {
    return !appliquee || amb != dernAmb ||
           (p_toutes && (specul != dernSpecul || diff != dernDiff || emis != dernEmis));
  }

  void memoriser() {
    dernAmb = amb, dernSpecul = specul, dernDiff = diff, dernEmis = emis;
    appliquee = true;
  }

  // Item colours (shaded facets, mesh lines).
  void appliquer() {
    // In colour-material mode only glColor is sent, which is allowed inside a bracket, so the
    // primitive need not be interrupted.
    const bool crochets = amd && !couleurMateriau;
    if (!changement(!ambianteSeule)) {
      // An unchanged colour sends nothing, but the bracket may have been closed since, as it is
      // after each mesh line, so it is opened again before the vertices come.
      if (amd) ouvrir();
      return;
    }
    memoriser();
    const t_coul4 a = enReels(amb);
    const t_coul4 s = ambianteSeule ? a : enReels(specul);
    const t_coul4 d = ambianteSeule ? a : enReels(diff);
    const t_coul4 e = enReels(emis);
    if (crochets) fermer();
    glColor3f(a[0], a[1], a[2]);
    // When glColor carries the colour, ambient and diffuse follow it, while specular and emission
    // keep the values last sent for the element.
    if (!couleurMateriau) materiau(a, s, d, e, kBrillanceItem);
    if (crochets) ouvrir();
  }

  // Wire facets: the element colour stays the current colour.
  void appliquerFilaire(const t_coulRGB& p_couleurElement) {
    if (changement(true)) {
      memoriser();
      // Outside the AMD mode the material calls stay inside the open bracket, where OpenGL allows
      // glColor and glMaterial.
      if (amd) fermer();
      glColor3f(p_couleurElement.R / 255.0f, p_couleurElement.G / 255.0f, p_couleurElement.B / 255.0f);
      materiau(enReels(amb), enReels(specul), enReels(diff), enReels(emis), kBrillanceElement);
    }
    ouvrir();
  }
};

// Colour-material mode switched on for the time of one bracket.
struct ModeCouleurMateriau {
  bool actif = false;
  bool etaitActif = false;
  // Must run before the bracket is opened, because OpenGL does not allow glIsEnabled or glEnable
  // between glBegin and glEnd. The earlier state is noted so that a mode already on stays on
  // afterwards.
  void activer(EtatCouleurs& p_etat) {
    etaitActif = glIsEnabled(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    actif = true;
    p_etat.couleurMateriau = true;
  }
  // Must run after the bracket is closed, for the same reason. Clearing the flag in p_etat makes
  // later items send full materials again.
  void restaurer(EtatCouleurs& p_etat) {
    if (actif && !etaitActif) glDisable(GL_COLOR_MATERIAL);
    actif = false;
    p_etat.couleurMateriau = false;
  }
};

void environnementTexture(int32_t p_mode) {
  switch (p_mode) {
    case 0:
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
      // Interpolation weighs the texture against the lit colour by the texture's alpha, the third
      // source. A texel of alpha 0.25 gives a quarter of its own colour and three quarters of the
      // primary colour; an opaque one hides the primary colour.
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_ADD);
      break;
    case 1: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND); break;
    case 2: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); break;
    case 3: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); break;
    case 4: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); break;
    // Another mode leaves the current texture environment as it is.
    default: break;
  }
}

void sommet(const t_vect3& v) { glVertex3f(v[0], v[1], v[2]); }

// Lighting switched off for an unlit element, and back on afterwards.
struct EclairageCoupe {
  bool coupe = false;
  // Lighting is touched only if it was on, so an unlit element in an unlit scene does not end with
  // lighting switched on. The destructor brings it back on whichever path leaves the scope.
  explicit EclairageCoupe(bool p_eclaire) {
    if (!p_eclaire && glIsEnabled(GL_LIGHTING)) {
      glDisable(GL_LIGHTING);
      coupe = true;
    }
  }
  ~EclairageCoupe() {
    if (coupe) glEnable(GL_LIGHTING);
  }
};

// The element's point size and line width, restored only when the element set them.
struct Tailles {
  GLfloat pointAvant = 1, ligneAvant = 1;
  bool point = false, ligne = false;
  // A negative size means that the element sets none, and the current one is left alone. The
  // exception is p_pointParDefaut, which sets points to 1 without noting the earlier size, so
  // restaurer does not bring that one back.
  Tailles(float p_point, float p_ligne, bool p_pointParDefaut) {
    if (p_point >= 0) {
      glGetFloatv(GL_POINT_SIZE, &pointAvant);
      glPointSize(p_point);
      point = true;
    } else if (p_pointParDefaut) {
      glPointSize(1);
    }
    if (p_ligne >= 0) {
      glGetFloatv(GL_LINE_WIDTH, &ligneAvant);
      glLineWidth(p_ligne);
      ligne = true;
    }
  }
  // There is no destructor, so the drawing method has to call this itself, outside any bracket.
  // Clearing the flags makes a second call harmless.
  void restaurer() {
    if (point) glPointSize(pointAvant);
    if (ligne) glLineWidth(ligneAvant);
    point = ligne = false;
  }
};

// For an element drawn over the scene: no depth test while it draws, the state back after.
struct PremierPlan {
  bool actif;
  explicit PremierPlan(bool p_actif) : actif(p_actif) {
    if (!actif) return;
    // Saves all the enable flags, not just the depth test, so any other flag changed during the
    // object's life also returns to its earlier value at the pop.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
  }
  ~PremierPlan() {
    if (actif) glPopAttrib();
  }
  // A copy would pop the attribute stack a second time for a single push, so copying is ruled out.
  PremierPlan(const PremierPlan&) = delete;
  PremierPlan& operator=(const PremierPlan&) = delete;
};

}  // namespace

// Fills p_noeuds with the nodes in the drawing's frame, in the same order as the element's list,
// so that facet and mesh indices apply to both. Earlier contents are replaced. Elements positioned
// globally keep their coordinates, and neither p_repere nor f_position is applied to them.
void t_3dFilaire::CalculerNoeudsGlobaux(const t_mat44& p_repere, t_arrayOfVect3& p_noeuds) {
  const t_liste_vect3& noeuds = Noeuds();
  p_noeuds.assign(noeuds.Items().begin(), noeuds.Items().end());
  if (f_positionnementGlobal) return;
  t_mat44 T;
  ProduitMatrices44(p_repere, f_position, T);
  for (t_vect3& n : p_noeuds) {
    // The source is copied first because the result is written into the same vector that is being
    // read.
    const t_vect3 local = n;
    TransformerPoint44(T, local, n);
  }
}

// Sends the element's own colours, working on copies so that the fields keep their values. The
// drawing methods call it before a pass to set the base material and again after it to leave a
// known one; it does nothing when the element draws no colours.
void t_3dFilaire::AppliquerMateriauElement(bool p_diviserAlpha, bool p_ambianteSeule) {
  if (!f_dessinerCouleurs) return;
  t_coul4 amb = f_couleurAmbiante, specul = f_couleurSpeculaire, diff = f_couleurDiffuse,
          emis = f_couleurEmission;
  for (t_coul4* c : {&amb, &specul, &diff, &emis}) {
    // The alpha is forced to 1 before it is halved, so an element without transparency ends at 0.5
    // when p_diviserAlpha is set. The reverse order would lose the halving.
    if (!f_useTransparency) (*c)[3] = 1;
    if (p_diviserAlpha) (*c)[3] /= 2;
  }
  // Done after the loop so that specular and diffuse take the ambient colour with its adjusted
  // alpha. Emission keeps its own colour.
  if (p_ambianteSeule) specul = diff = amb;
  glColor3f(f_couleur.R / 255.0f, f_couleur.G / 255.0f, f_couleur.B / 255.0f);
  materiau(amb, specul, diff, emis, kBrillanceElement);
}

namespace {

// One drawing pass over rows of node indices: the nodes to draw, the element's normals
// and colour lists, and the colours last sent to OpenGL.
struct PasseIndices {
  // The members are references to the caller's objects, so a pass must not outlive the method that
  // builds it.
  const t_3dFilaire& elt;
  const t_Mat_entiers& lignes;
  const t_arrayOfVect3& noeuds;     // in the frame of the drawing
  const t_mat44& rotation;          // turns the stored normals into that frame
  bool tournerNormales;             // false: normals stored in the global frame
  // Shared by reference: each drawing function goes on from the colours the previous one sent,
  // which saves repeated material calls from one mesh line to the next.
  EtatCouleurs& etat;
  t_coul4Byte defAmb, defSpec, defEmis;

  // The test for more than zero nodes keeps an empty element with no colour list, 0 against 0,
  // from passing as coloured. A true result also proves that the ambient list exists, which
  // couleursNoeud relies on.
  bool tousNoeudsColores() const {
    return elt.f_Noeuds.Count() > 0 && elt.f_Noeuds.Count() == longueur(elt.f_ListeCoulAmbiantesNoeuds);
  }

  // Call only when tousNoeudsColores holds and n is a valid node, since the ambient list is read
  // without a test. It must come before the node's vertex, because OpenGL attaches the current
  // colour when glVertex is called.
  void couleursNoeud(int32_t n) {
    etat.amb = elt.f_ListeCoulAmbiantesNoeuds->get_element(n);
    etat.specul = couleurOu(elt.f_ListeCoulSpeculairesNoeuds, n, defSpec);
    etat.diff = couleurOu(elt.f_ListeCoulDiffusesNoeuds, n, etat.amb);
    etat.emis = couleurOu(elt.f_ListeCoulEmissionsNoeuds, n, kSansEmission);
    etat.appliquer();
  }

  void normale(int32_t i) const {
    const std::vector<t_vect3>& normales = elt.f_Normales.Items();
    // With an invalid index the previous normal stays current, as nothing is sent.
    if (!indiceValide(i, normales.size())) return;
    t_vect3 n = normales[size_t(i)];
    // Only the rotation is applied: a normal is a direction, and the translation in the full
    // matrix would bend it.
    if (tournerNormales) TransformerPoint44(rotation, normales[size_t(i)], n);
    glNormal3f(n[0], n[1], n[2]);
  }

  void sommetSiValide(int32_t n) const {
    if (indiceValide(n, noeuds.size())) sommet(noeuds[size_t(n)]);
  }

  // The index must lie below lignes.Count(), as the row is dereferenced directly.
  const std::vector<int32_t>& ligne(int32_t i) const { return lignes.Get_liste(i)->Items(); }
};

// Facets in the current colour, textured by the element's projection when asked.
void dessinerFacettesUnies(const PasseIndices& p_passe, bool p_texture, int32_t p_TextureMode) {
  const t_projectionTexture& proj = p_passe.elt.f_projectionTexture;
  // A negative identifier means no texture and is ruled out before the conversion to GLuint. The
  // remaining tests fall back to plain facets when texturing was not asked for or OpenGL does not
  // know the name.
  const bool texture = proj.idTexture >= 0 && p_texture && glIsTexture(GLuint(proj.idTexture));
  if (texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(proj.idTexture));
    environnementTexture(p_TextureMode);
  }
  // Texture coordinates are computed from the untransformed nodes, so the image stays fixed on the
  // element when it is moved or turned.
  const std::vector<t_vect3>& noeudsLocaux = p_passe.elt.f_Noeuds.Items();
  glBegin(GL_TRIANGLES);
  for (int32_t f = 0; f < p_passe.lignes.Count(); ++f) {
    const std::vector<int32_t>& row = p_passe.ligne(f);
    // Steps through (normal, node) pairs. Testing k + 1 rather than size() - 1 handles an empty
    // row without unsigned wrap-around and ignores a lone last entry.
    for (size_t k = 0; k + 1 < row.size(); k += 2) {
      p_passe.normale(row[k]);
      const int32_t n = row[k + 1];
      if (!indiceValide(n, p_passe.noeuds.size())) continue;
      if (texture && indiceValide(n, noeudsLocaux.size())) {
        const t_vect2 t = CoordonneeTexture(proj, noeudsLocaux[size_t(n)]);
        glTexCoord2f(t[0], t[1]);
      }
      sommet(p_passe.noeuds[size_t(n)]);
    }
  }
  glEnd();
  if (texture) glDisable(GL_TEXTURE_2D);
}

// Facets taking the colours of their nodes.
void dessinerFacettesCouleursNoeuds(PasseIndices& p_passe, bool p_AMD_mode) {
  ModeCouleurMateriau cm;
  // In the AMD mode a material change would close the bracket in the middle of a triangle. Letting
  // glColor carry the node colours avoids this, so a single bracket holds all the facets.
  if (p_AMD_mode) cm.activer(p_passe.etat);
  p_passe.etat.ouvrir();
  for (int32_t f = 0; f < p_passe.lignes.Count(); ++f) {
    const std::vector<int32_t>& row = p_passe.ligne(f);
    for (size_t k = 0; k + 1 < row.size(); k += 2) {
      const int32_t n = row[k + 1];
      if (!indiceValide(n, p_passe.noeuds.size())) continue;
      p_passe.couleursNoeud(n);
      // Colour and normal are both sent before the vertex, since glVertex takes whatever is
      // current at that moment.
      p_passe.normale(row[k]);
      sommet(p_passe.noeuds[size_t(n)]);
    }
  }
  p_passe.etat.fermer();
  cm.restaurer(p_passe.etat);
}

// Facets taking the colours of their own lists, the element's where a list is short.
void dessinerFacettesCouleursFacettes(PasseIndices& p_passe, bool p_AMD_mode) {
  const t_3dFilaire& e = p_passe.elt;
  EtatCouleurs& etat = p_passe.etat;
  // Otherwise one bracket holds all facets and takes the material calls inside it. In the AMD mode
  // appliquer opens the bracket itself, so neighbouring facets of the same colour share one and a
  // change of colour starts another.
  if (!p_AMD_mode) etat.ouvrir();
  for (int32_t f = 0; f < p_passe.lignes.Count(); ++f) {
    etat.amb = couleurOu(e.f_ListeCoulAmbiantesFacettes, f, p_passe.defAmb);
    etat.specul = couleurOu(e.f_ListeCoulSpeculairesFacettes, f, p_passe.defSpec);
    // Falls back on the ambient colour just set above, not on the element's diffuse colour, so a
    // facet given only an ambient colour looks uniform.
    etat.diff = couleurOu(e.f_ListeCoulDiffusesFacettes, f, etat.amb);
    etat.emis = couleurOu(e.f_ListeCoulEmissionsFacettes, f, kSansEmission);
    etat.appliquer();
    const std::vector<int32_t>& row = p_passe.ligne(f);
    for (size_t k = 0; k + 1 < row.size(); k += 2) {
      p_passe.normale(row[k]);
      p_passe.sommetSiValide(row[k + 1]);
    }
  }
  etat.fermer();
}

// One mesh line in the current colour.
void dessinerMailleUnie(const PasseIndices& p_passe, const std::vector<int32_t>& p_row) {
  glBegin(GL_LINE_STRIP);
  // Mesh rows hold node indices only, without normals, so one fixed normal serves the whole line.
  glNormal3f(0, 0, -1);
  for (int32_t n : p_row) p_passe.sommetSiValide(n);
  glEnd();
}

// One mesh line taking the colours of its nodes.
void dessinerMailleCouleursNoeuds(PasseIndices& p_passe, const std::vector<int32_t>& p_row, bool p_AMD_mode) {
  ModeCouleurMateriau cm;
  // As with node-coloured facets, glColor carries the colours in the AMD mode; closing the bracket
  // at each change would cut the line strip apart.
  if (p_AMD_mode) cm.activer(p_passe.etat);
  p_passe.etat.ouvrir();
  for (int32_t n : p_row) {
    if (!indiceValide(n, p_passe.noeuds.size())) continue;
    p_passe.couleursNoeud(n);
    sommet(p_passe.noeuds[size_t(n)]);
  }
  // Each line closes its own bracket, otherwise its last node would be joined to the first node of
  // the next line.
  p_passe.etat.fermer();
  cm.restaurer(p_passe.etat);
}

// Mesh line m in its own ambient colour (the element's when the list is short).
void dessinerMailleCouleurMaille(PasseIndices& p_passe, int32_t m, const std::vector<int32_t>& p_row,
                                 bool p_AMD_mode) {
  EtatCouleurs& etat = p_passe.etat;
  if (!p_AMD_mode) etat.ouvrir();
  etat.amb = couleurOu(p_passe.elt.f_ListeCoulAmbiantesMailles, m, p_passe.defAmb);
  // Lines have only an ambient list, so diffuse repeats it, while specular and emission come from
  // the element.
  etat.diff = etat.amb;
  etat.specul = p_passe.defSpec;
  etat.emis = p_passe.defEmis;
  etat.appliquer();
  for (int32_t n : p_row) p_passe.sommetSiValide(n);
  etat.fermer();
}

}  // namespace

// Common path for facets and mesh lines: sets up lighting, sizes and base material, brings nodes
// and normals into the drawing's frame, then chooses the drawing function from the colour lists
// available. Rows hold (normal, node) pairs for GL_TRIANGLES and bare node indices otherwise.
void t_3dFilaire::glDessiner3d_ListeIndices(const t_Mat_entiers& p_lignes, uint32_t p_primitive,
                                            bool p_selection, bool p_AMD_mode,
                                            const t_arrayOfVect3* p_noeudsGlobaux,
                                            bool p_ambianteSeule, bool p_UseTexture,
                                            int32_t p_TextureMode, const t_mat44& p_repere) {
  EclairageCoupe eclairage(f_useLighting);
  // Counted before the geometry is built, which may fill the lists.
  const int32_t nbCoulAmbFacettes = longueur(f_ListeCoulAmbiantesFacettes);
  const int32_t nbCoulMailles = longueur(f_ListeCoulAmbiantesMailles);
  Tailles tailles(f_glPointSize, f_glLineWidth, true);
  if (!p_selection) AppliquerMateriauElement(false, p_ambianteSeule);

  t_mat44 T;
  ProduitMatrices44(p_repere, f_position, T);
  t_mat44 rotation;
  CopierRotation44(T, rotation);

  // The geometry has to exist before the nodes are transformed and before the node colours are
  // counted.
  ConstruireSiNecessaire();
  t_arrayOfVect3 calcules;
  if (p_noeudsGlobaux == nullptr) {
    CalculerNoeudsGlobaux(p_repere, calcules);
    // Points at a local of this method, which stays alive until the drawing ends. Callers that
    // draw several passes hand in their own nodes to avoid transforming them again.
    p_noeudsGlobaux = &calcules;
  }

  EtatCouleurs etat;
  etat.primitive = GLenum(p_primitive);
  etat.amd = p_AMD_mode;
  etat.ambianteSeule = p_ambianteSeule;
  etat.transparence = f_useTransparency;
  const t_coul4Byte defAmb = Coul4ToCoul4Byte(f_couleurAmbiante);
  PasseIndices passe{*this,  p_lignes, *p_noeudsGlobaux, rotation, !f_positionnementGlobal, etat, defAmb,
                     p_ambianteSeule ? defAmb : Coul4ToCoul4Byte(f_couleurSpeculaire),
                     Coul4ToCoul4Byte(f_couleurEmission)};
  const bool tousNoeudsColores = passe.tousNoeudsColores();
  // Selection draws every item in one colour, the picking name.
  const bool couleursPropres = f_dessinerCouleurs && !p_selection;

  glPushMatrix();
  // The offset goes through the matrix stack rather than into the coordinates, which may belong to
  // the caller and serve other passes.
  glTranslatef(f_vecteur_eclatement[0], f_vecteur_eclatement[1], f_vecteur_eclatement[2]);
  if (p_primitive == GL_TRIANGLES) {
    // For facets, node colours take precedence over facet colours. Only the single-colour path
    // applies a texture, so a facet mesh with its own colours is drawn untextured.
    if ((nbCoulAmbFacettes == 0 && !tousNoeudsColores) || !couleursPropres)
      dessinerFacettesUnies(passe, p_UseTexture && !p_selection, p_TextureMode);
    else if (tousNoeudsColores)
      dessinerFacettesCouleursNoeuds(passe, p_AMD_mode);
    else
      dessinerFacettesCouleursFacettes(passe, p_AMD_mode);
  } else {
    // For lines the precedence is the opposite: the lines' own colours win, and node colours serve
    // only when no line has one.
    const bool uniforme = (nbCoulMailles == 0 && !tousNoeudsColores) || !couleursPropres;
    const int32_t nbDrapeaux = f_Mailles_a_dessiner.Count();
    for (int32_t m = 0; m < p_lignes.Count(); ++m) {
      if (m < nbDrapeaux && !f_Mailles_a_dessiner.GET_valeur(m)) continue;
      const std::vector<int32_t>& row = passe.ligne(m);
      if (uniforme)
        dessinerMailleUnie(passe, row);
      else if (nbCoulMailles == 0)
        dessinerMailleCouleursNoeuds(passe, row, p_AMD_mode);
      else
        dessinerMailleCouleurMaille(passe, m, row, p_AMD_mode);
    }
  }
  glPopMatrix();
  tailles.restaurer();
  // Leaves the element's material current with its alpha halved, so an opaque element ends at 0.5
  // and whatever is drawn next must set its own.
  if (!p_selection) AppliquerMateriauElement(true, p_ambianteSeule);
}

void t_3dFilaire::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool,
                                       bool p_parentUnlocked,
                                       const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                       bool p_AMD_mode) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DMAILLAGE)) return;
  const PremierPlan premierPlan(f_auPremierPlan);
  // OpenGL ignores glLoadName outside selection mode, so ordinary drawing needs no separate test.
  // It must also be called outside a bracket.
  if (p_parentUnlocked) glLoadName(GLuint(f_numero));
  ConstruireSiNecessaire();
  // When the element also shows its wire facets, the mesh lines take the ambient colour for
  // specular and diffuse as well.
  glDessiner3d_ListeIndices(f_Mailles, GL_LINE_STRIP, p_selection, p_AMD_mode,
                            p_ptrCoordNoeudsDansRepereGlobal,
                            contientFilaire3dDessin(f_ensemble_a_dessiner, DFACETTESFILAIRES), false, 0, p_repere);
}

void t_3dFilaire::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool,
                                        bool p_parentUnlocked, bool p_UseTexture,
                                        int32_t p_TextureMode,
                                        const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                        bool p_AMD_mode) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DFACETTE)) return;
  if (p_parentUnlocked) glLoadName(GLuint(f_numero));
  ConstruireSiNecessaire();
  t_arrayOfVect3 calcules;
  // The nodes are computed here rather than in glDessiner3d_ListeIndices so that the facets and
  // the outline share one set.
  if (p_ptrCoordNoeudsDansRepereGlobal == nullptr) {
    CalculerNoeudsGlobaux(p_repere, calcules);
    p_ptrCoordNoeudsDansRepereGlobal = &calcules;
  }
  glDessiner3d_ListeIndices(f_facettes, GL_TRIANGLES, p_selection, p_AMD_mode,
                            p_ptrCoordNoeudsDansRepereGlobal, false, p_UseTexture, p_TextureMode,
                            p_repere);
  // The outline does not depend on DMAILLAGE: the mesh lines appear with the facets even when the
  // element's set leaves them out. The texture arguments have no effect on lines.
  if (f_draw3DOutline) {
    glDessiner3d_ListeIndices(f_Mailles, GL_LINE_STRIP, p_selection, p_AMD_mode,
                              p_ptrCoordNoeudsDansRepereGlobal, false, p_UseTexture,
                              p_TextureMode, p_repere);
  }
}

// Draws each facet as its own line strip. Facet colours are sent before the strip's vertices, and
// node colours, when each node has one, replace them vertex by vertex.
void t_3dFilaire::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection, bool,
                                               bool p_parentUnlocked,
                                               const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                               bool p_AMD_mode) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DFACETTESFILAIRES)) return;
  const PremierPlan premierPlan(f_auPremierPlan);
  ConstruireSiNecessaire();
  if (f_facettes.Count() == 0) return;
  const bool couleursFacettes = longueur(f_ListeCoulAmbiantesFacettes) > 0;
  const bool tousNoeudsColores =
      f_Noeuds.Count() > 0 && f_Noeuds.Count() == longueur(f_ListeCoulAmbiantesNoeuds);
  const t_coul4Byte defAmb = Coul4ToCoul4Byte(f_couleurAmbiante);
  const t_coul4Byte defSpec = Coul4ToCoul4Byte(f_couleurSpeculaire);

  Tailles tailles(f_glPointSize, f_glLineWidth, false);
  if (!p_selection) AppliquerMateriauElement(true, true);
  if (p_parentUnlocked) glLoadName(GLuint(f_numero));
  t_arrayOfVect3 calcules;
  if (p_ptrCoordNoeudsDansRepereGlobal == nullptr) {
    CalculerNoeudsGlobaux(p_repere, calcules);
    p_ptrCoordNoeudsDansRepereGlobal = &calcules;
  }
  const t_arrayOfVect3& noeuds = *p_ptrCoordNoeudsDansRepereGlobal;
  glPushMatrix();
  glTranslatef(f_vecteur_eclatement[0], f_vecteur_eclatement[1], f_vecteur_eclatement[2]);
  if (!p_selection) AppliquerMateriauElement(true, true);

  EtatCouleurs etat;
  etat.primitive = GL_LINE_STRIP;
  // Selection sends no material, so it has no need to close brackets around colour changes.
  etat.amd = p_AMD_mode && !p_selection;
  etat.transparence = true;  // alphas are set below
  // Takes the colour by value, so the lists keep their stored alpha while the drawn copy becomes
  // opaque. EtatCouleurs is told to leave alphas alone because they are settled here.
  auto opaque = [&](t_coul4Byte c) {
    if (!f_useTransparency) c[3] = 255;
    return c;
  };
  for (int32_t f = 0; f < f_facettes.Count(); ++f) {
    // In the AMD mode the opening waits until the first vertex, so that the facet's material can
    // be sent first.
    if (!etat.amd) etat.ouvrir();
    if (!p_selection && couleursFacettes) {
      const t_coul4Byte c = opaque(couleurOu(f_ListeCoulAmbiantesFacettes, f, defAmb));
      // Emission takes the facet colour too, so the line shows even where no light reaches it.
      etat.amb = etat.specul = etat.diff = etat.emis = c;
      etat.appliquerFilaire(f_couleur);
    }
    const std::vector<int32_t>& row = f_facettes.Get_liste(f)->Items();
    const size_t nbSommets = row.size() / 2;
    if (nbSommets > 2) {
      // Starting at the third vertex draws edges 2-0 and 0-1 and leaves out 1-2. For a strip facet
      // (a, c, b) this draws b-a and a-c and omits the diagonal c-b, so a cell appears as a
      // quadrilateral. f_DessinerFacettesCompletement adds the missing edge. Vertices beyond the
      // third are not drawn.
      std::vector<size_t> ordre{2, 0, 1};
      if (f_DessinerFacettesCompletement) ordre.push_back(2);
      for (size_t k : ordre) {
        const int32_t n = row[2 * k + 1];
        if (!indiceValide(n, noeuds.size())) continue;
        if (!p_selection && tousNoeudsColores) {
          etat.amb = opaque(f_ListeCoulAmbiantesNoeuds->get_element(n));
          etat.specul = opaque(couleurOu(f_ListeCoulSpeculairesNoeuds, n, defSpec));
          etat.diff = opaque(couleurOu(f_ListeCoulDiffusesNoeuds, n, etat.amb));
          etat.emis = opaque(couleurOu(f_ListeCoulEmissionsNoeuds, n, kSansEmission));
          etat.appliquerFilaire(f_couleur);
        }
        etat.ouvrir();
        sommet(noeuds[size_t(n)]);
      }
    }
    // Closed after each facet so that strips do not run into one another; this also ends the empty
    // bracket of a facet with fewer than three vertices.
    etat.fermer();
  }
  glPopMatrix();
  tailles.restaurer();
  if (!p_selection) AppliquerMateriauElement(true, false);
}

void t_3dFilaire::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool,
                                      bool p_parentUnlocked) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DPOINTS)) return;
  const PremierPlan premierPlan(f_auPremierPlan);
  ConstruireSiNecessaire();
  const std::vector<t_vect3>& points = f_PointsInt.Items();
  if (points.empty()) return;
  EclairageCoupe eclairage(f_useLighting);
  // The point list is not empty here, so equal counts also prove that the ambient list exists. If
  // the counts differ, all points take the element's colour.
  const bool tousColores = int32_t(points.size()) == longueur(f_ListeCoulAmbiantesPointsInt);
  // Points have no line width to set, and -1 leaves the current one untouched.
  Tailles tailles(f_glPointSize, -1, true);
  auto reels = [&](const t_coul4& c) {
    t_coul4 r = c;
    if (!f_useTransparency) r[3] = 1;
    return r;
  };
  if (!p_selection && f_dessinerCouleurs) {
    glColor3f(f_couleur.R / 255.0f, f_couleur.G / 255.0f, f_couleur.B / 255.0f);
    materiau(reels(f_couleurAmbiante), reels(f_couleurSpeculaire), reels(f_couleurDiffuse),
             reels(f_couleurEmission), kBrillanceElement);
  }
  if (p_parentUnlocked) glLoadName(GLuint(f_numero));
  glPushMatrix();
  glTranslatef(f_vecteur_eclatement[0], f_vecteur_eclatement[1], f_vecteur_eclatement[2]);
  t_mat44 T;
  ProduitMatrices44(p_repere, f_position, T);
  // Kept outside the loop, so a point beyond the end of the specular list uses the last colour
  // read: with 2 entries, point 2 takes that of point 1. With no list it stays the element's.
  t_coul4 specul = f_couleurSpeculaire;
  glBegin(GL_POINTS);
  for (size_t i = 0; i < points.size(); ++i) {
    if (!p_selection && tousColores) {
      const int32_t k = int32_t(i);
      const t_coul4 amb = Coul4ByteToCoul4(f_ListeCoulAmbiantesPointsInt->get_element(k));
      if (k < longueur(f_ListeCoulSpeculairesPointsInt)) {
        specul = Coul4ByteToCoul4(f_ListeCoulSpeculairesPointsInt->get_element(k));
      }
      const t_coul4 diff = k < longueur(f_ListeCoulDiffusesPointsInt)
                               ? Coul4ByteToCoul4(f_ListeCoulDiffusesPointsInt->get_element(k))
                               : amb;
      const t_coul4 emis = Coul4ByteToCoul4(couleurOu(f_ListeCoulEmissionsPointsInt, k, kSansEmission));
      glColor3f(amb[0], amb[1], amb[2]);
      materiau(reels(amb), reels(specul), reels(diff), reels(emis), kBrillanceElement);
    }
    t_vect3 p = points[i];
    // Interior points are not part of the transformed node list, so each is transformed here,
    // unless it is already stored in the global frame.
    if (!f_positionnementGlobal) TransformerPoint44(T, points[i], p);
    sommet(p);
  }
  glEnd();
  glPopMatrix();
  tailles.restaurer();
}

// Outlines the facets in white, then draws one normal per facet from its centre: green when the
// vertices share the same normal, red when they differ. Under selection the lines are drawn
// without setting any colour.
void t_3dFilaire::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool,
                                        bool p_parentUnlocked) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DNORMALE)) return;
  ConstruireSiNecessaire();
  if (f_facettes.Count() == 0) return;
  if (p_parentUnlocked) glLoadName(GLuint(f_numero));
  t_arrayOfVect3 noeuds;
  CalculerNoeudsGlobaux(p_repere, noeuds);
  t_mat44 T, rotation;
  ProduitMatrices44(p_repere, f_position, T);
  CopierRotation44(T, rotation);
  const std::vector<t_vect3>& normales = f_Normales.Items();

  glPushMatrix();
  glTranslatef(f_vecteur_eclatement[0], f_vecteur_eclatement[1], f_vecteur_eclatement[2]);
  glPointSize(1);
  if (!p_selection) glColor3f(1, 1, 1);
  for (const auto& row : f_facettes.Items()) {
    glBegin(GL_LINE_STRIP);
    // Starts at 1 and steps by 2 to read only the node entries of the row.
    for (size_t k = 1; k < row->Items().size(); k += 2) {
      const int32_t n = row->Items()[k];
      if (indiceValide(n, noeuds.size())) sommet(noeuds[size_t(n)]);
    }
    glEnd();
  }
  for (const auto& row : f_facettes.Items()) {
    const std::vector<int32_t>& r = row->Items();
    if (!p_selection) glColor3f(0, 1, 0);
    // The vertices' normals, and the centroid of the first three vertices.
    std::vector<t_vect3> ns;
    t_vect3 centre{0, 0, 0};
    int32_t nbCentre = 0;
    for (size_t k = 0; k + 1 < r.size(); k += 2) {
      if (indiceValide(r[k], normales.size())) ns.push_back(normales[size_t(r[k])]);
      // k advances by pairs, so k / 2 is the vertex rank. Later vertices still give their normals
      // but do not move the centre.
      if (k / 2 < 3 && indiceValide(r[k + 1], noeuds.size())) {
        for (int c = 0; c < 3; ++c) centre[size_t(c)] += noeuds[size_t(r[k + 1])][size_t(c)];
        ++nbCentre;
      }
    }
    if (ns.empty() || nbCentre == 0) continue;
    for (size_t k = 1; k < ns.size(); ++k) {
      bool differe = false;
      for (int c = 0; c < 3; ++c) {
        // Neighbouring vertices are compared coordinate by coordinate. A facet from faireFacette
        // repeats one normal index three times and stays green; a difference of 0.00002 on one
        // axis is enough for red.
        differe = differe || std::fabs(ns[k][size_t(c)] - ns[k - 1][size_t(c)]) > kToleranceNormales;
      }
      if (differe) {
        if (!p_selection) glColor3f(1, 0, 0);
        break;
      }
    }
    // Divides by the number of nodes actually added, which can be below 3 when an index is
    // invalid. It is not zero here, thanks to the test above.
    for (float& c : centre) c /= float(nbCentre);
    // Only the last vertex's normal is drawn, even when the others differ; the red colour signals
    // that case.
    t_vect3 n = ns.back();
    if (!f_positionnementGlobal) TransformerPoint44(rotation, ns.back(), n);
    glBegin(GL_LINE_STRIP);
    sommet(centre);
    glVertex3f(centre[0] + n[0], centre[1] + n[1], centre[2] + n[2]);
    glEnd();
  }
  glPopMatrix();
}

// Sweeps each triangle along p_dirShadow into a closed prism with two caps and a side wall. No
// colour, material or other state is set, so the caller's settings govern how the volumes are
// drawn.
void t_3dFilaire::glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                      const t_vect3& p_dirShadowDec) {
  if (!f_aDessiner || !contientFilaire3dDessin(f_ensemble_a_dessiner, DFACETTE)) return;
  ConstruireSiNecessaire();
  if (f_facettes.Count() == 0) return;
  t_arrayOfVect3 noeuds;
  CalculerNoeudsGlobaux(p_repere, noeuds);
  auto plus = [](const t_vect3& a, const t_vect3& b) {
    return t_vect3{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
  };
  for (const auto& row : f_facettes.Items()) {
    const std::vector<int32_t>& r = row->Items();
    // Each triangle takes six entries, three (normal, node) pairs, so a longer row is read as
    // several independent triangles and an incomplete remainder is ignored.
    for (size_t t = 0; t + 6 <= r.size(); t += 6) {
      if (!indiceValide(r[t + 1], noeuds.size()) || !indiceValide(r[t + 3], noeuds.size()) ||
          !indiceValide(r[t + 5], noeuds.size())) {
        continue;
      }
      t_vect3 A = noeuds[size_t(r[t + 1])], B = noeuds[size_t(r[t + 3])], C = noeuds[size_t(r[t + 5])];
      const t_vect3 AB{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
      const t_vect3 AC{C[0] - A[0], C[1] - A[1], C[2] - A[2]};
      const t_vect3 n{AB[1] * AC[2] - AB[2] * AC[1], AB[2] * AC[0] - AB[0] * AC[2],
                      AB[0] * AC[1] - AB[1] * AC[0]};
      // Makes the triangle's normal point along the shadow direction, so that all prisms wind the
      // same way. For A (0,0,0), B (1,0,0), C (0,1,0) the normal is (0,0,1); with a direction of
      // (0,0,-5) the product is -5, and B and C are exchanged.
      if (n[0] * p_dirShadow[0] + n[1] * p_dirShadow[1] + n[2] * p_dirShadow[2] < 0) std::swap(B, C);
      // The far cap is computed from the original corners, before the near ones are shifted;
      // otherwise it would carry both offsets.
      const t_vect3 A2 = plus(A, p_dirShadow), B2 = plus(B, p_dirShadow), C2 = plus(C, p_dirShadow);
      A = plus(A, p_dirShadowDec), B = plus(B, p_dirShadowDec), C = plus(C, p_dirShadowDec);
      glBegin(GL_TRIANGLES);
      sommet(A), sommet(B), sommet(C);
      glEnd();
      glBegin(GL_TRIANGLES);
      sommet(A2), sommet(B2), sommet(C2);
      glEnd();
      glBegin(GL_TRIANGLE_STRIP);
      // Repeating A and A2 at the end closes the wall: eight vertices make six triangles, two for
      // each side.
      for (const t_vect3& v : {A, A2, B, B2, C, C2, A, A2}) sommet(v);
      glEnd();
    }
  }
}

void t_3dFilaire::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds,
                                            bool p_facettes, bool, bool, bool,
                                            int32_t p_indiceFont) {
  if (!f_aDessiner) return;
  ConstruireSiNecessaire();
  t_arrayOfVect3 noeuds;
  CalculerNoeudsGlobaux(p_repere, noeuds);
  if (p_facettes) {
    for (int32_t f = 0; f < f_facettes.Count(); ++f) {
      const std::vector<int32_t>& r = f_facettes.Get_liste(f)->Items();
      // Facets with fewer than three vertices get no label; the test also protects the reads up to
      // r[5] below.
      if (r.size() / 2 <= 2) continue;
      if (!indiceValide(r[1], noeuds.size()) || !indiceValide(r[3], noeuds.size()) ||
          !indiceValide(r[5], noeuds.size())) {
        continue;
      }
      t_vect3 c{0, 0, 0};
      for (size_t k : {1u, 3u, 5u}) {
        for (int i = 0; i < 3; ++i) c[size_t(i)] += noeuds[size_t(r[k])][size_t(i)] / 3;
      }
      // OpenGL invalidates the raster position when its point is clipped, and bitmaps are then not
      // drawn, so labels outside the view disappear.
      glRasterPos3f(c[0], c[1], c[2]);
      glEcrireTexteBitmap(std::to_string(f), p_indiceFont);
    }
  }
  if (p_noeuds) {
    // The transformed list keeps the order of the stored nodes, so the number shown is the index
    // that facet and mesh rows use.
    for (size_t n = 0; n < noeuds.size(); ++n) {
      glRasterPos3f(noeuds[n][0], noeuds[n][1], noeuds[n][2]);
      glEcrireTexteBitmap(std::to_string(n), p_indiceFont);
    }
  }
}

// Runs the requested passes in a fixed order. A pass draws only if its own flag,
// p_ensembleADessiner and the element's own set all allow it, the last being tested inside each
// method.
void t_3dFilaire::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                                    bool p_selectionLockedElements,
                                    t_ensemble_a_dessiner p_ensembleADessiner,
                                    bool p_dessinFilaire, bool p_DessinNormales,
                                    bool p_DessinVolume, bool p_DessinMailles, bool p_DessinPoints,
                                    bool p_parentUnlocked, bool p_UseTexture,
                                    int32_t p_TextureMode, bool p_AMD_mode) {
  ConstruireSiNecessaire();
  t_arrayOfVect3 noeuds;
  // Computed once, after the geometry is built, and lent to the wire, facet and mesh passes. The
  // normals and points passes transform what they need themselves.
  CalculerNoeudsGlobaux(p_repere, noeuds);
  if (p_dessinFilaire && contientFilaire3dDessin(p_ensembleADessiner, DFACETTESFILAIRES)) {
    glDessiner3d_FacettesFilaire(p_repere, p_selection, p_selectionLockedElements,
                                 p_parentUnlocked, &noeuds, p_AMD_mode);
  }
  if (p_DessinNormales && contientFilaire3dDessin(p_ensembleADessiner, DNORMALE)) {
    glDessiner3d_Normales(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
  }
  if (p_DessinVolume && contientFilaire3dDessin(p_ensembleADessiner, DFACETTE)) {
    glDessiner3d_Facettes(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                          p_UseTexture, p_TextureMode, &noeuds, p_AMD_mode);
  }
  if (p_DessinMailles && contientFilaire3dDessin(p_ensembleADessiner, DMAILLAGE)) {
    glDessiner3d_Mailles(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                         &noeuds, p_AMD_mode);
  }
  if (p_DessinPoints && contientFilaire3dDessin(p_ensembleADessiner, DPOINTS)) {
    glDessiner3d_Points(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
  }
}
