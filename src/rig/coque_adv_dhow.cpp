// The default hull of the dhow rig: seven template sections of an 18 m hull, 4.2 m wide
// and 1.5 m deep, scaled to the sizes asked.

#include <array>

#include "rig/coque_adv.h"

namespace {

// Builds a default dhow hull from tables and fits it to the sizes asked. The tables hold one half
// of each section, from the deck edge side down to the keel, with the flags packed as bits;
// sectionGabaritDhow unfolds a half into a full symmetric outline. CreerCoqueDhowParDefaut appends
// the seven outlines to the block's list, scales them together, then corrects the breadth of the
// first one, the transom. The order matters, as that correction assumes the general width factor
// has already been applied.
constexpr int32_t kNbSectionsDhow = 7;
constexpr int32_t kDemiPointsDhow = 14;  // point 14 is the keel point, on x = 0
constexpr float kLongueurDhow = 18.0f;
constexpr float kDemiLargeurDhow = 2.1f;
constexpr float kCreuxDhow = 1.5f;
constexpr float kDemiLargeurTableauDhow = 0.986f;  // the transom's widest half-breadth

// 0.001 comes before 0: the stem's two sections.
constexpr std::array<float, kNbSectionsDhow> kPositionsDhow{-18, -13.5f, -9, -4.5f, -2.25f, 0.001f, 0};

// Points 1 to 14 of each section, (x, y).
constexpr std::array<std::array<t_vect2, kDemiPointsDhow>, kNbSectionsDhow> kPointsDhow{{
    {{{0.14962396f, -0.003117794f}, {0.30768716f, -0.003117794f}, {0.5138566f, -0.003117794f},
      {0.7406429f, -0.0065539503f}, {0.986f, -0.0072136465f}, {0.97377944f, -0.17346865f},
      {0.87877655f, -0.33378598f}, {0.6923103f, -0.43434572f}, {0.4984634f, -0.5008075f},
      {0.33230895f, -0.5728078f}, {0.1883084f, -0.67250043f}, {0.10664567f, -0.80838907f},
      {0.051602736f, -0.9676205f}, {0, -1.2719392f}}},
    {{{0.7273703f, 0}, {1.3084903f, -0.0022700601f}, {1.5990503f, -0.0034050902f},
      {1.7443302f, -0.0039726053f}, {1.8896102f, -0.0045401203f}, {1.7737883f, -0.27662927f},
      {1.5936213f, -0.52665716f}, {1.4005849f, -0.7031474f}, {1.2804736f, -0.7619775f},
      {1.1603622f, -0.8208076f}, {0.7889666f, -0.935794f}, {0.47257784f, -1.0570947f},
      {0.16199386f, -1.1811271f}, {0, -1.4088862f}}},
    {{{0.91920424f, 0}, {1.5096022f, 0}, {1.8048012f, 0}, {1.9524007f, 0}, {2.1000001f, 0},
      {2.054777f, -0.36234546f}, {1.9661611f, -0.5838847f}, {1.8166221f, -0.7888086f},
      {1.6839428f, -0.8835f}, {1.5512633f, -0.97819144f}, {1.1416888f, -1.1361701f},
      {0.7013963f, -1.2327127f}, {0.23038568f, -1.3292552f}, {0, -1.5f}}},
    {{{0.674375f, 0}, {1.093246f, -0.0059469407f}, {1.3026814f, -0.008920411f},
      {1.4073992f, -0.010407146f}, {1.512117f, -0.011893881f}, {1.4843132f, -0.39557636f},
      {1.3403127f, -0.6614235f}, {1.0578501f, -0.8663473f}, {0.91108036f, -0.92727065f},
      {0.76431054f, -0.9881939f}, {0.4984634f, -1.0934252f}, {0.29353955f, -1.1931177f},
      {0.07200028f, -1.3648107f}, {0, -1.4629012f}}},
    {{{0.42363325f, 0}, {0.6461481f, -0.0022700601f}, {0.7574055f, -0.0034050902f},
      {0.81303424f, -0.0039726053f}, {0.86866295f, -0.0045401203f}, {0.83077234f, -0.25157583f},
      {0.6590794f, -0.506346f}, {0.3766168f, -0.71126986f}, {0.27969337f, -0.7832701f},
      {0.18276992f, -0.8552704f}, {0.09415421f, -0.9937324f}, {0.04430787f, -1.137733f},
      {0.02215394f, -1.2983489f}, {0, -1.4670029f}}},
    {{{0, 0}, {0.02596572f, 0.00058549177f}, {0.03894858f, 0.00087823765f},
      {0.04544001f, 0.0010246106f}, {0.05193144f, 0.0011709835f}, {0.04699348f, -0.18506077f},
      {0.04430787f, -0.3789609f}, {0.042055514f, -0.5490592f}, {0.040528484f, -0.64814854f},
      {0.039001454f, -0.74723786f}, {0.03070283f, -0.91171014f}, {0.016801607f, -1.0979865f},
      {0.011241117f, -1.262021f}, {0, -1.4705392f}}},
    {{{0, 0}, {0, 0.00058549177f}, {0, 0.00087823765f}, {0, 0.0010246106f}, {0, 0.0011709835f},
      {0, -0.18506077f}, {0, -0.3789609f}, {0, -0.5490592f}, {0, -0.64814854f},
      {0, -0.74723786f}, {0, -0.91171014f}, {0, -1.0979865f}, {0, -1.262021f}, {0, -1.4705392f}}},
}};

// The flags of points 1 to 14 (bit i − 1 for point i).
constexpr uint32_t kTousPointsDhow = (1u << kDemiPointsDhow) - 1;
// Point numbers start at 1 and bits at 0: {2, 3, 4, 9} sets bits 1, 2, 3 and 8, which makes 270. A
// number below 1 would give a negative shift.
constexpr uint32_t bitsPointsDhow(std::initializer_list<int32_t> p_points) {
  uint32_t bits = 0;
  for (int32_t p : p_points) bits |= 1u << (p - 1);
  return bits;
}
// One mask per section, in the order of kPositionsDhow. The transom is smooth at four points only,
// the next four sections at all of them, and the two stem sections at none, so every stem point
// ends an interpolation chain.
constexpr std::array<uint32_t, kNbSectionsDhow> kLissesDhow{
    bitsPointsDhow({2, 3, 4, 9}), kTousPointsDhow, kTousPointsDhow, kTousPointsDhow, kTousPointsDhow, 0, 0};
constexpr std::array<uint32_t, kNbSectionsDhow> kNeutresDhow{
    bitsPointsDhow({2, 3, 4, 9}), 0, bitsPointsDhow({6, 7, 8, 11, 12, 13}), 0, 0, 0, 0};

// Points 1 to 14 as tabled, then 15 to 27 mirroring 13 down to 1.
std::unique_ptr<t_sectionCoque> sectionGabaritDhow(int32_t p_k) {
  auto s = std::make_unique<t_sectionCoque>();
  s->f_posLongitudinale = kPositionsDhow[size_t(p_k)];
  // Here i starts at 0, so bit i belongs to point i + 1: for the transom, 270 shifted right by 8
  // leaves 1, and point 9 is smooth. A mirrored point takes the flags of its twin and the opposite
  // x, which is what IsSymetrique compares.
  auto ajouter = [&](int32_t i, bool miroir) {
    const t_vect2 p = kPointsDhow[size_t(p_k)][size_t(i)];
    s->AjouterPoint({miroir ? -p[0] : p[0], p[1]}, (kLissesDhow[size_t(p_k)] >> i) & 1u,
                    (kNeutresDhow[size_t(p_k)] >> i) & 1u);
  };
  for (int32_t i = 0; i < kDemiPointsDhow; ++i) ajouter(i, false);
  // Starts one short of the keel point, which must not appear twice: 14 points down and 13 back up
  // give 27, and indices i and 26 - i face each other.
  for (int32_t i = kDemiPointsDhow - 2; i >= 0; --i) ajouter(i, true);
  return s;
}

}  // namespace

void t_pCoqueAdv::CreerCoqueDhowParDefaut(float p_length, float p_width, float p_height,
                                          float p_transomWidth) {
  // The block may already hold sections; they stay in front and unscaled, and the template is
  // addressed from this index on.
  const int32_t premiere = f_listeSectionsCoque->Count();
  for (int32_t k = 0; k < kNbSectionsDhow; ++k) f_listeSectionsCoque->ajouter(sectionGabaritDhow(k));

  // The table's full width is 4.2, so a p_width of 6.3 gives a factor of 1.5.
  const float facteurLargeur = p_width / (2 * kDemiLargeurDhow);
  for (int32_t k = 0; k < kNbSectionsDhow; ++k) {
    t_sectionCoque& s = *f_listeSectionsCoque->get_section(premiere + k);
    // Positions run over 18, so a p_length of 9 halves them: -18 becomes -9 and 0.001 becomes
    // 0.0005.
    s.ScaleX(p_length / kLongueurDhow);
    s.ScaleZ(facteurLargeur);
    s.ScaleY(p_height / kCreuxDhow);
  }
  // The transom is already scaled by facteurLargeur, so its present half-breadth is the divisor.
  // With a width of 6.3 and a transom of 2, that is 0.986 × 1.5 = 1.479, and a factor of about
  // 0.676 brings it to 1. A zero width would make the divisor zero, hence the test.
  if (p_width > 0)
    f_listeSectionsCoque->get_section(premiere)->ScaleZ((p_transomWidth / 2) /
                                                        (kDemiLargeurTableauDhow * facteurLargeur));
  // Replaces the colour of the whole block, including any sections it held before.
  teinte = {150, 150, 150};
}
