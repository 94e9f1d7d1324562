// The catenoid membrane's parameter block: record stream and DES text.

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "scene/catenoide.h"
#include "scene/des_valeurs.h"

namespace {

// A segment record holds at least its two name counts and its five reals.
int64_t OctetsMinParSegment(t_ReelTypeEnum p_reelType) {
  // Both names are counted as empty, leaving only their 8-byte counts. With 4-byte reals the
  // minimum is 16 + 20 = 36 bytes; with 8-byte reals it is 16 + 40 = 56.
  return 2 * 8 + 5 * int64_t(ReelSize(p_reelType));
}

// A value list of the DES text goes on over the next line when it ends with this mark.
constexpr char32_t kMarqueSuite = '/';

// One contour segment: its two names and five reals.
template <class Flux, class Segment>
void parcourirSegmentCatenoide(Flux& f, Segment& s) {
  f.L(s.NomAncra);
  f.L(s.NomAncraInterne);
  f.R(s.va);
  f.R(s.po);
  // The record holds this angle in radians as stored, whereas the DES text gives it in degrees.
  f.R(s.angle);
  f.R(s.tav);
  f.R(s.tar);
}

// The catenoid's fields after the base block, in stream order; no stamp gates. The
// contour is an Int64 count and its segments; a nil segment is written as a default one.
template <class Flux, class Bloc>
void parcourirCatenoide(Flux& f, Bloc& m) {
  // Loading and saving both follow this sequence, so any change to it alters the layout of
  // existing records.
  f.L(m.SommetRef);
  f.L(m.SommetRefInterne);
  f.V3(m.Chargement);
  f.R(m.a);
  f.R(m.angleU);
  f.R(m.debV);
  f.R(m.Rsommet);
  f.I(m.nLong);
  f.I(m.NLarg);
  if constexpr (Flux::kLecture) {
    const int64_t nbSegments = ReadInt64FromStream(f.stream);
    // The count is checked before the loop, so a damaged one fails here instead of adding segments
    // until the stream runs out.
    f.verifierNombre(nbSegments, OctetsMinParSegment(f.reelType));
    for (int64_t i = 0; i < nbSegments; ++i) {
      t_courbeProSpli segment;
      parcourirSegmentCatenoide(f, segment);
      // Segments are appended, so the walk expects an empty list, which the loading constructor
      // provides.
      m.LstInputContour->ajouterElement(segment);
    }
  } else {
    WriteInt64ToStream(f.stream, m.LstInputContour->Count());
    for (const auto& segment : m.LstInputContour->Items()) {
      // Skipping a null segment would leave fewer records than the count just written, and the
      // reader would take the following fields for a segment.
      const t_courbeProSpli s = segment ? *segment : t_courbeProSpli{};
      parcourirSegmentCatenoide(f, s);
    }
  }
  f.reels(*m.LstAnglesCout);
  f.R(m.SurfaceDev);
  f.R(m.SurfaceExpo);
  f.R(m.ResultChar);
  // This offset and the two counts below keep their place in the layout even though t_Catenoide
  // works them out again from the other fields.
  f.R(m.translav);
  f.I(m.nPtsU);
  f.I(m.nPtsV);
}

}  // namespace

// Both lists exist from construction on; the copy, the record walk and the DES code dereference
// them without a test.
t_pCatenoide::t_pCatenoide()
    : LstInputContour(std::make_unique<t_listeCourbeProSpli>()),
      LstAnglesCout(std::make_unique<t_liste_reels>()) {}

// Written out by hand because the unique_ptr members cannot be copied by default. A new field must
// be added here too, or copies will silently hold its default value.
t_pCatenoide::t_pCatenoide(const t_pCatenoide& p_source)
    : t_blocCopiable(p_source),
      SommetRef(p_source.SommetRef),
      SommetRefInterne(p_source.SommetRefInterne),
      Chargement(p_source.Chargement),
      a(p_source.a),
      angleU(p_source.angleU),
      debV(p_source.debV),
      Rsommet(p_source.Rsommet),
      nLong(p_source.nLong),
      NLarg(p_source.NLarg),
      LstInputContour(t_listeCourbeProSpli::copie(*p_source.LstInputContour)),
      LstAnglesCout(t_liste_reels::copie(*p_source.LstAnglesCout)),
      SurfaceDev(p_source.SurfaceDev),
      SurfaceExpo(p_source.SurfaceExpo),
      ResultChar(p_source.ResultChar),
      translav(p_source.translav),
      nPtsU(p_source.nPtsU),
      nPtsV(p_source.nPtsV) {}

t_pCatenoide::t_pCatenoide(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType),
      LstInputContour(std::make_unique<t_listeCourbeProSpli>()),
      LstAnglesCout(std::make_unique<t_liste_reels>()) {
  // The lists have to be allocated before this call, since the walk fills them in place.
  LireChampsPropres(p_stream, p_version, p_reelType);
}

t_pCatenoide::~t_pCatenoide() = default;

void t_pCatenoide::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCatenoide(f, *this); }

void t_pCatenoide::ParcourirChamps(t_EcritureEnregistrement& f) const {
  parcourirCatenoide(f, *this);
}

void t_pCatenoide::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  a = LireReelApresEgal(p_ligne, false, 0);
  // An angle of 360 is stored as about 6.2832; with nLong at 8 the mesh then spaces its meridians
  // 45 degrees apart.
  angleU = DegresEnRadiansDES(LireReelApresEgal(p_ligne, false, 0));
  debV = LireReelApresEgal(p_ligne, false, 0);
  Rsommet = LireReelApresEgal(p_ligne, false, 0);
  nLong = PrendreEntierDES(p_ligne);
  NLarg = PrendreEntierDES(p_ligne);
  SommetRef = LireMotApresEgal(p_ligne, false, true, false);
  SommetRefInterne = LireMotApresEgal(p_ligne, false, true, false);
}

bool t_pCatenoide::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                     bool& p_suiteSaisie) {
  // The base block gets the first chance at each parameter, and only those it declines reach the
  // switch.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_sections: {
      // The mark must be looked for now, because the loop below consumes the line.
      p_suiteSaisie = FinitPar(kMarqueSuite, p_ligne);
      // A value counts while text follows it: the closing bracket or the next value.
      bool premier = true;
      for (;;) {
        const size_t avant = p_ligne.size();
        const float degres = LireReelApresEgal(p_ligne, premier, 0);
        premier = false;
        // A character no value reader takes ends the list, as the end of the text does.
        if (p_ligne.empty() || p_ligne.size() == avant) break;
        // Angles are added to those already held, which is how a continued line extends the list.
        // A value whose reading empties the line is not added.
        LstAnglesCout->Ajouter(DegresEnRadiansDES(degres));
      }
      return true;
    }
    case pa_contour: {
      p_suiteSaisie = FinitPar(kMarqueSuite, p_ligne);
      bool premier = true;
      for (;;) {
        // Comparing sizes detects a read that consumed nothing, which would otherwise make the
        // loop run forever.
        const size_t avant = p_ligne.size();
        t_courbeProSpli segment;
        segment.NomAncra = LireMotApresEgal(p_ligne, false, true, premier);
        premier = false;
        // The continuation mark ends the line's segments; it names no element.
        if (segment.NomAncra.empty() || segment.NomAncra == "/" || p_ligne.size() == avant) break;
        // Once a name is found, the other six values are read without further tests and the
        // segment is added. A segment cannot be split over two lines, since each line starts again
        // with a name.
        segment.NomAncraInterne = LireMotApresEgal(p_ligne, false, true, false);
        segment.va = LireReelApresEgal(p_ligne, false, 0);
        segment.po = LireReelApresEgal(p_ligne, false, 0);
        segment.angle = DegresEnRadiansDES(LireReelApresEgal(p_ligne, false, 0));
        segment.tav = LireReelApresEgal(p_ligne, false, 0);
        segment.tar = LireReelApresEgal(p_ligne, false, 0);
        LstInputContour->ajouterElement(segment);
      }
      return true;
    }
    case pa_chargement:
      CouperAvantParenthese(p_ligne);
      // All three components are overwritten, and a missing one is read with 0 as its default.
      for (float& c : Chargement) c = LireReelApresEgal(p_ligne, false, 0);
      return true;
    default:
      return false;
  }
}

void t_pCatenoide::LignesDES(TStringList& p_liste) const {
  // The values follow the order in which DES_InitFromLigneDescription takes them, with angleU
  // turned back into degrees.
  p_liste.Add("description=(" +
              JoindreDES({ReelToStrPoint(a), ReelToStrPoint(RadiansEnDegresDES(angleU)),
                          ReelToStrPoint(debV), ReelToStrPoint(Rsommet), std::to_string(nLong),
                          std::to_string(NLarg), SommetRef, SommetRefInterne},
                         ", ") +
              ")");
  p_liste.Add("chargement=(" +
              JoindreDES({ReelToStrPoint(Chargement[0]), ReelToStrPoint(Chargement[1]),
                          ReelToStrPoint(Chargement[2])},
                         ", ") +
              ")");
  if (LstAnglesCout->Count() > 0) {
    std::vector<std::string> angles;
    for (float angle : LstAnglesCout->Items()) angles.push_back(ReelToStrPoint(RadiansEnDegresDES(angle)));
    // The closing bracket matters to the reader: it is the text that must follow the last angle
    // for that angle to count.
    p_liste.Add("sections=(" + JoindreDES(angles, ", ") + ")");
  }
  if (LstInputContour->Count() > 0) {
    std::vector<std::string> valeurs;
    for (const auto& segment : LstInputContour->Items()) {
      const t_courbeProSpli s = segment ? *segment : t_courbeProSpli{};
      // Each segment adds seven values to one flat list with nothing marking its end, so three
      // segments give 21 values. The reader regroups them by count, which ties this order to its
      // own.
      valeurs.insert(valeurs.end(),
                     {s.NomAncra, s.NomAncraInterne, ReelToStrPoint(s.va), ReelToStrPoint(s.po),
                      ReelToStrPoint(RadiansEnDegresDES(s.angle)), ReelToStrPoint(s.tav),
                      ReelToStrPoint(s.tar)});
    }
    p_liste.Add("Contour=(" + JoindreDES(valeurs, ", ") + ")");
  }
}
