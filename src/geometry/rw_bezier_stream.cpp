// The stream record of a chain.

#include <utility>
#include <vector>

#include "foundation/stream_primitives.h"
#include "geometry/rw_bezier.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

// The order and width of these fields are the record format and must stay in step with
// Lire_Stream. p_reelType reaches only the elements; the chain's own width is written as
// rtExtended whatever the caller asks for.
void t_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  // Checked first, so that a name too long for the record writes nothing at all.
  if (Utf8ToCp1252(f_BezierLayerIdent).size() > 255) throw EShortStringConvertError(SShortStringConvertError);
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  f_ind_pt_select->Ecrire_sur_stream(p_stream);
  WriteIntegerToStream(p_stream, f_precision);
  WriteBooleanToStream(p_stream, f_ferme);
  WriteStringAsShortStringToStream(p_stream, f_BezierLayerIdent);
  WriteReelToStream(p_stream, rtExtended, f_width);
  WriteByteToStream(p_stream, f_couleur.R);
  WriteByteToStream(p_stream, f_couleur.G);
  WriteByteToStream(p_stream, f_couleur.B);
  WriteBooleanToStream(p_stream, f_updateTangents);
  // The count precedes the elements, since the reader needs it to know how many follow.
  WriteIntegerToStream(p_stream, Count());
  for (const auto& element : f_items) element->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

// Reads the whole record into locals before touching a member, so a read that throws part way
// leaves the chain as it was.
void t_bezier::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  t_chaine8 stamp;
  // The bytes still have to be consumed to reach the selection. The elements are decoded according
  // to p_version, not this stamp.
  p_stream.ReadBuffer(stamp.chars.data(), int64_t(stamp.chars.size()));  // not interpreted
  auto selection = std::make_unique<t_liste_indice>();
  selection->Lire_Stream(p_stream);
  const int32_t precision = ReadIntegerAtMostFromStream(p_stream, kPrecisionMaxElementBezier);
  const bool ferme = ReadBooleanFromStream(p_stream);
  std::string layer = ReadShortStringAsStringFromStream(p_stream);
  const float width = ReadReelFromStream(p_stream, rtExtended);
  t_coulRGB couleur;
  couleur.R = ReadByteFromStream(p_stream);
  couleur.G = ReadByteFromStream(p_stream);
  couleur.B = ReadByteFromStream(p_stream);
  const bool updateTangents = ReadBooleanFromStream(p_stream);
  const int32_t n = ReadIntegerFromStream(p_stream);
  // Must come before reserve: n is read from the stream, and a negative value converted to size_t
  // would become a huge allocation request.
  CheckStreamCount(p_stream, n, kTailleElementBezierStream);
  std::vector<std::unique_ptr<t_element_bezier>> elements;
  elements.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    auto element = std::make_unique<t_element_bezier>();
    element->Lire_Stream(p_stream, p_version, p_reelType);
    elements.push_back(std::move(element));
  }

  // Same list object: editors may hold on to it.
  f_ind_pt_select->AssignValues(selection->Items());

  // All reads have succeeded by now; what remains is moving the locals into place.
  f_precision = precision;
  f_ferme = ferme;
  f_BezierLayerIdent = std::move(layer);
  f_width = width;
  f_couleur = couleur;
  f_updateTangents = updateTangents;
  f_items = std::move(elements);
  // The sampled curve belonged to the replaced elements.
  invalider_courbe();
}
