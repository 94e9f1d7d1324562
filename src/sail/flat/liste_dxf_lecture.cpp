// A DXF drawing read into its element list, entity by entity, as group-code pairs.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "sail/flat/lecture_texte.h"
#include "sail/flat/liste_dxf.h"

namespace {

// Guards of drawings whose entities never end, or never stop coming.
constexpr int64_t kMaxLignesEntiteDxf = 1000000;
constexpr int64_t kMaxEntitesDxf = 1000000;

enum class EntiteDxf { aucune, ligne, polyligne, lwpolyligne, cercle, arc, point, texte, ellipse };

// Compares names exactly, case included. A name not listed gives aucune, and lire then drops that
// entity's pairs one by one until the next code 0.
EntiteDxf entiteDxf(const std::string& p_nom) {
  if (p_nom == "LINE") return EntiteDxf::ligne;
  if (p_nom == "POLYLINE") return EntiteDxf::polyligne;
  if (p_nom == "LWPOLYLINE") return EntiteDxf::lwpolyligne;
  if (p_nom == "CIRCLE") return EntiteDxf::cercle;
  if (p_nom == "ARC") return EntiteDxf::arc;
  if (p_nom == "POINT") return EntiteDxf::point;
  if (p_nom == "TEXT") return EntiteDxf::texte;
  if (p_nom == "ELLIPSE") return EntiteDxf::ellipse;
  return EntiteDxf::aucune;
}

float reelDxf(std::string p_valeur) { return lecture_texte::reelSansNom(p_valeur); }

// Walks the stream as pairs of lines, a group code and then its value. lire finds where an entity
// starts and lireEntite consumes its pairs until the element is complete; whatever follows is
// skipped by lire. Reads must keep the alternation of code and value, or later values would be
// taken for codes.
class LecteurElementsDxf {
public:
  LecteurElementsDxf(TStream& p_fichier, t_liste_dxf& p_liste) : fichier_(p_fichier), liste_(p_liste) {}

  void lire();

private:
  // Counts the lines read, which is what bounds the loop of lireEntite. jetonLigne goes through
  // here too, so both ways of reading are counted.
  std::string ligneBrute() {
    ++nbLignesEntite_;
    return lecture_texte::lireLigne(fichier_);
  }
  std::string jetonLigne() {
    std::string l = ligneBrute();
    return LireJeton(l, true, false, false);
  }
  void lireEntite(EntiteDxf p_entite);
  // Stamps the element with the layer and colour read so far, so pairs 8 and 62 count only when
  // they come before the pair that completes the element.
  void ajouter(t_element_dxf p_element) {
    p_element.layer = layer_;
    p_element.couleur = couleur_;
    liste_.ajoute(p_element);
  }
  // The arc of bulge b from p to q; the centre lies left of p→q for b > 0.
  void ajouterArcBulge(const t_vect2& p, const t_vect2& q, float b, int32_t p_idPolyline);
  void ajouterLigne(const t_vect2& p, const t_vect2& q, int32_t p_idPolyline);
  void fermerPolyligne();
  // The frame serves fermerPolyligne alone, to scale its closing tolerance.
  void etendreCadre(const t_vect2& p) {
    minX_ = std::min(minX_, p[0]);
    maxX_ = std::max(maxX_, p[0]);
    minY_ = std::min(minY_, p[1]);
    maxY_ = std::max(maxY_, p[1]);
  }

  TStream& fichier_;
  t_liste_dxf& liste_;
  // A code 0 that lireEntite read to learn that its entity was over. lire takes it as the next
  // code instead of reading a line, which keeps the pairs aligned.
  std::optional<std::string> ligneEnAvance_;
  int32_t nbPolylignes_ = 0;
  t_vect2 precedent_{-999, -999};
  float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;

  // The entity's own state.
  std::string layer_;
  std::string couleur_;
  t_vect2 premier_{};
  bool ferme_ = false;
  bool sommetVu_ = false;
  // A bulge belongs to the segment that leaves the vertex it follows, so it waits here until the
  // next vertex or the closing of the polyline.
  bool bulgeEnAttente_ = false;
  float bulge_ = 0;
  int32_t nbPoints_ = 0;
  int32_t idPolyligne_ = -1;
  int64_t nbLignesEntite_ = 0;
};

void LecteurElementsDxf::lire() {
  int64_t nbEntites = 0;
  while (true) {
    std::string code;
    if (ligneEnAvance_) {
      code = std::move(*ligneEnAvance_);
      ligneEnAvance_.reset();
    } else {
      if (lecture_texte::finDeFichier(fichier_)) break;
      code = jetonLigne();
    }
    // A code with nothing after it has no value to read.
    if (lecture_texte::finDeFichier(fichier_)) break;
    if (code != "0") {
      ligneBrute();
      continue;
    }
    const EntiteDxf entite = entiteDxf(jetonLigne());
    // Skipping needs no extra work: the pairs that follow carry codes other than 0 and are dropped
    // above, up to the next entity.
    if (entite == EntiteDxf::aucune || nbEntites >= kMaxEntitesDxf) continue;
    ++nbEntites;
    lireEntite(entite);
  }
}

// Half the arc's included angle is theta = 2·atan(b), so the radius is half the chord over
// sin(theta) and the centre sits rayon·cos(theta) from the chord's middle along n. From (0, 0) to
// (2, 0) with b = 0.4142, theta is 45 degrees, the radius 1.414 and the centre (1, 1). Past a half
// circle, |b| > 1, the cosine turns negative and the centre crosses the chord. Callers leave out
// |b| up to 1e-4, where the sine comes near zero.
void LecteurElementsDxf::ajouterArcBulge(const t_vect2& p, const t_vect2& q, float b, int32_t p_idPolyline) {
  const float theta = 2 * std::atan(b);
  const float dx = q[0] - p[0], dy = q[1] - p[1];
  const float corde = std::sqrt(dx * dx + dy * dy);
  const float rayon = std::fabs(corde / 2 / std::sin(theta));
  t_vect2 n{0, 0};
  if (corde > 0) n = b > 0 ? t_vect2{-dy / corde, dx / corde} : t_vect2{dy / corde, -dx / corde};
  t_element_dxf e;
  e.fonction = F_ARC;
  e.pt1 = {p[0] + dx / 2 + rayon * std::cos(theta) * n[0], p[1] + dy / 2 + rayon * std::cos(theta) * n[1]};
  // Arcs are stored counter-clockwise, so a negative bulge, which turns clockwise from p to q,
  // swaps the ends.
  e.pt2 = b > 0 ? p : q;
  e.pt3 = b > 0 ? q : p;
  e.idPolylineRef = p_idPolyline;
  ajouter(e);
}

void LecteurElementsDxf::ajouterLigne(const t_vect2& p, const t_vect2& q, int32_t p_idPolyline) {
  t_element_dxf e;
  e.fonction = F_LINE;
  e.pt1 = p;
  e.pt2 = q;
  e.idPolylineRef = p_idPolyline;
  ajouter(e);
}

// Joins the last vertex back to the first, by an arc when the last vertex left a bulge waiting.
// Called only for polylines flagged closed.
void LecteurElementsDxf::fermerPolyligne() {
  if (bulgeEnAttente_ && std::fabs(bulge_) > 1e-4f) {
    ajouterArcBulge(precedent_, premier_, bulge_, idPolyligne_);
    bulgeEnAttente_ = false;
    return;
  }
  const float h = std::fabs(maxY_ - minY_), w = std::fabs(maxX_ - minX_);
  const float dx = premier_[0] - precedent_[0], dy = premier_[1] - precedent_[1];
  // Both sides are squares: a gap counts when it exceeds a millionth of the frame's diagonal. In a
  // frame of 3000 by 4000 the diagonal is 5000, so a line is added for a gap above 0.005.
  if (dx * dx + dy * dy > (h * h + w * w) / 1e12f) {
    ajouterLigne(precedent_, premier_, idPolyligne_);
  } else if (liste_.Count() > 0) {
    // Last vertex on the first: the last element ends exactly where the polyline began.
    liste_.Items().back()->pt2 = premier_;
  }
}

// Gathers values by group code and adds the element at the code that completes it: the second y
// for a line, 20 for a point, 40 for a circle or ellipse, 51 for an arc, the next 0 for a text.
// Polylines add one element per segment as vertices arrive. This relies on the order of the pairs,
// such as centre before radius.
void LecteurElementsDxf::lireEntite(EntiteDxf p_entite) {
  layer_ = "0";
  couleur_ = "1";
  t_vect2 courant{};
  premier_ = {};
  ferme_ = false;
  sommetVu_ = false;
  bulgeEnAttente_ = false;
  bulge_ = 0;
  nbPoints_ = 0;
  const bool polyligne = p_entite == EntiteDxf::polyligne || p_entite == EntiteDxf::lwpolyligne;
  idPolyligne_ = polyligne ? ++nbPolylignes_ : -1;
  float x = 0, y = 0, rayon = 0, a0 = 0;
  std::string texte;
  t_vect2 grandAxe{};
  t_vect3 extrusion{0, 0, 1};
  constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
  const bool ligne = p_entite == EntiteDxf::ligne;

  for (nbLignesEntite_ = 0; nbLignesEntite_ <= kMaxLignesEntiteDxf;) {
    if (lecture_texte::finDeFichier(fichier_)) return;
    const std::string g = jetonLigne();
    if (g == "62") {
      couleur_ = jetonLigne();
    } else if (g == "8") {
      layer_ = jetonLigne();
    } else if (g == "1") {
      texte = ligneBrute();
    } else if (g == "66") {
      ligneBrute();
    } else if (g == "70" && nbPoints_ == 0 && !sommetVu_) {
      int32_t drapeaux = 0;
      ferme_ = TryStrToInt(Trim(ligneBrute()), drapeaux) && (drapeaux & 1) != 0;
    } else if (g == "10" || (ligne && g == "11")) {
      x = reelDxf(jetonLigne());
    } else if (g == "20" || (ligne && g == "21")) {
      y = reelDxf(jetonLigne());
      // The header point of a POLYLINE is no vertex.
      if (p_entite == EntiteDxf::polyligne && !sommetVu_) continue;
      courant = {x, y};
      if (nbPoints_ == 0) {
        premier_ = courant;
        // A closed polyline starts its own frame; otherwise the extents of earlier entities would
        // loosen the closing tolerance.
        if (ferme_) minX_ = maxX_ = x, minY_ = maxY_ = y;
        else etendreCadre(courant);
      } else {
        etendreCadre(courant);
      }
      ++nbPoints_;
      if (ligne) {
        if (nbPoints_ == 2) {
          ajouterLigne(precedent_, courant, -1);
          precedent_ = courant;
          return;
        }
      } else if (polyligne) {
        if (nbPoints_ >= 2) {
          // bulge_ was read after precedent_, so it bends the segment that ends at courant.
          if (bulgeEnAttente_ && std::fabs(bulge_) > 1e-4f) ajouterArcBulge(precedent_, courant, bulge_, -1);
          else ajouterLigne(precedent_, courant, idPolyligne_);
        }
        bulgeEnAttente_ = false;
      } else if (p_entite == EntiteDxf::point) {
        t_element_dxf e;
        e.fonction = F_POINT;
        e.pt1 = e.pt2 = courant;
        ajouter(e);
        precedent_ = courant;
        return;
      }
      if (ligne || polyligne) precedent_ = courant;
    } else if (p_entite == EntiteDxf::ellipse && g == "11") {
      grandAxe[0] = reelDxf(jetonLigne());
    } else if (p_entite == EntiteDxf::ellipse && g == "21") {
      grandAxe[1] = reelDxf(jetonLigne());
    } else if ((polyligne || p_entite == EntiteDxf::ellipse) && (g == "210" || g == "220" || g == "230")) {
      extrusion[g == "210" ? 0 : g == "220" ? 1 : 2] = reelDxf(jetonLigne());
    } else if (polyligne && g == "42") {
      bulge_ = reelDxf(jetonLigne());
      bulgeEnAttente_ = true;
    } else if (p_entite == EntiteDxf::ellipse && (g == "41" || g == "42")) {
      const float v = reelDxf(jetonLigne());
      // A parameter with no element before it has nothing to change.
      if (liste_.Count() > 0) {
        // The ellipse was already added at code 40, so its parameters, which come later, are
        // written into the last element of the list.
        t_element_dxf& dernier = *liste_.Items().back();
        (g == "41" ? dernier.param2 : dernier.param3) = v;
        dernier.idPolylineRef = -1;
      }
    } else if (g == "40") {
      // Code 40 is the radius of a circle or arc, the height of a text and the axis ratio of an
      // ellipse. Arc and text only keep it for later pairs.
      rayon = reelDxf(jetonLigne());
      if (p_entite == EntiteDxf::cercle) {
        t_element_dxf e;
        e.fonction = F_CIRCLE;
        e.pt1 = {x, y};
        e.pt2 = {x - rayon, y};
        e.pt3 = {x + rayon, y};
        ajouter(e);
        return;
      }
      if (p_entite == EntiteDxf::ellipse) {
        t_element_dxf e;
        e.fonction = F_ELLIPSE;
        e.pt1 = {x, y};
        e.pt2 = {x + grandAxe[0], y + grandAxe[1]};
        e.elev = extrusion;
        e.param1 = rayon;
        e.param2 = 0;
        // A full turn unless 41 and 42 narrow it.
        e.param3 = 2 * std::numbers::pi_v<float>;
        ajouter(e);
      }
    } else if (g == "50") {
      a0 = reelDxf(jetonLigne());
    } else if (g == "51") {
      const float a1 = reelDxf(jetonLigne());
      if (p_entite == EntiteDxf::arc) {
        t_element_dxf e;
        e.fonction = F_ARC;
        e.pt1 = {x, y};
        // With centre (10, 0), radius 5 and angles 0 and 90, the arc runs from (15, 0) to (10, 5).
        e.pt2 = {x + rayon * std::cos(a0 * kDeg), y + rayon * std::sin(a0 * kDeg)};
        e.pt3 = {x + rayon * std::cos(a1 * kDeg), y + rayon * std::sin(a1 * kDeg)};
        ajouter(e);
        return;
      }
    } else if (g == "0" && (p_entite == EntiteDxf::lwpolyligne || p_entite == EntiteDxf::texte ||
                            p_entite == EntiteDxf::ellipse)) {
      if (p_entite == EntiteDxf::lwpolyligne && ferme_) fermerPolyligne();
      if (p_entite == EntiteDxf::texte) {
        t_element_dxf e;
        e.fonction = F_TEXT;
        e.pt1 = {x, y};
        e.texte = texte;
        e.taille = rayon;
        e.angle = a0;
        ajouter(e);
      }
      // This "0" opens the next pair.
      ligneEnAvance_ = g;
      return;
    } else {
      // For a POLYLINE code 0 lands here as well, since its vertices are entities of their own:
      // VERTEX lets the following points count and SEQEND ends it.
      const std::string valeur = jetonLigne();
      if (valeur == "VERTEX") {
        sommetVu_ = true;
      } else if (valeur == "SEQEND" || valeur == "ENDSEC") {
        if (polyligne && ferme_) fermerPolyligne();
        if (p_entite == EntiteDxf::polyligne) return;
      }
    }
  }
}

}  // namespace

std::unique_ptr<t_liste_dxf> LireFichierDXF(const std::string& p_nomFic) {
  std::unique_ptr<TStream> fichier = lecture_texte::ouvrir(p_nomFic);
  auto liste = t_liste_dxf::create();
  LecteurElementsDxf(*fichier, *liste).lire();
  return liste;
}
