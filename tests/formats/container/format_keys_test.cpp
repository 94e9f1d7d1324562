/*
 * Checks the cipher pairs that the file formats take from one settings object shared by the
 * program. The tests change that object through FormatKeySettings(), then look at what the Cles
 * functions return, at what is saved and loaded, and at bytes written with a pair. A section reads
 * back only with the pair that wrote it, so a change left in place would spoil the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitKwoCipher.h"
#include "config/UnitKwoIniFile.h"
#include "config/settings_keys_formats.h"
#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "formats/container/ke_stream.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace format_keys_test {

// Puts the program's pairs back after a test changed them.
class FormatKeysTest : public ::testing::Test {
protected:
  ~FormatKeysTest() override { FormatKeySettings() = saved_; }

private:
  // A copy taken when the fixture is built, before the test body runs; a reference would follow
  // the changes and restore nothing.
  t_reglagesClesFormats saved_ = FormatKeySettings();
};

// Counts UTF-16 units, not UTF-8 bytes: "Ünïcode-xor-14" is 16 bytes but 14 units.
size_t Units(const std::string& s) { return Utf8ToUtf16(s).size(); }

TEST_F(FormatKeysTest, DefaultsHaveTheLengthsOfTheFormats) {
  FormatKeySettings() = DefaultFormatKeys();
  struct Case {
    const char* format;
    t_paireCles pair;
    size_t xorLength, keyLength;
  };
  const Case cases[] = {
      {"container", ClesConteneur(), 14, 8},     {"DES", ClesDES(), 18, 18},
      {"production details", ClesProductionDetails(), 18, 18}, {"project", ClesProjet(), 13, 7},
      {"material map", ClesMaterialMap(), 13, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Units(c.pair.keyXOR), c.xorLength);
    EXPECT_EQ(c.pair.key.size(), c.keyLength);
  }
  EXPECT_EQ(ClesDES().keyXOR, ClesProductionDetails().keyXOR);
  EXPECT_EQ(ClesDES().key, ClesProductionDetails().key);
  EXPECT_NE(ClesConteneur().keyXOR, ClesDES().keyXOR);
}

TEST_F(FormatKeysTest, SettingsGroupLoadsDefaultsAndRoundTrips) {
  t_KwoXMLIniFile empty("unused.xml");
  t_reglagesClesFormats loaded;
  LoadFormatKeys(empty, loaded);
  EXPECT_EQ(loaded, DefaultFormatKeys());

  t_reglagesClesFormats changed = DefaultFormatKeys();
  changed.ContainerKeyXOR = "Ünïcode-xor-14";
  changed.DesKey = "another-des-key-18";
  t_KwoXMLIniFile store("unused.xml");
  SaveFormatKeys(store, changed);
  EXPECT_EQ(store.ReadString("ContainerKeyXOR", "Value", ""), "Ünïcode-xor-14");
  t_reglagesClesFormats back;
  LoadFormatKeys(store, back);
  EXPECT_EQ(back, changed);
}

TEST_F(FormatKeysTest, ContainerSectionsFollowTheSettingsPair) {
  TMemoryStream flux;
  const std::vector<uint8_t> props(500, 0x42);
  {
    t_streamKE c(&flux, nullptr, "", rtDouble, true, true);
    TMemoryStream data;
    data.WriteBuffer(props.data(), int64_t(props.size()));
    c.EcrireSection(k_proprietesVoile, data);
  }
  // Only the key changes, not the XOR text, and that is enough to make the stored section fail to
  // decompress.
  FormatKeySettings().ContainerKey = "OtherKey";
  {
    t_streamKE c(&flux, nullptr, "", rtDouble, true, false);
    EXPECT_THROW(c.OuvrirSection(k_proprietesVoile), EZDecompressionError);
  }
  // The section was written before any change, so this works only if the default pair was in force
  // at the start.
  FormatKeySettings() = DefaultFormatKeys();
  t_streamKE c(&flux, nullptr, "", rtDouble, true, false);
  std::unique_ptr<TStream> s = c.OuvrirSection(k_proprietesVoile);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 500);
}

TEST_F(FormatKeysTest, StreamCipherRunsFromThePositionWithThePair) {
  const t_paireCles pair = ClesDES();
  const std::string text = "section bytes, enciphered from the position on";
  TMemoryStream s;
  s.WriteBuffer(text.data(), int64_t(text.size()));
  s.SetPosition(8);
  ChiffrerStream(pair, s);
  EXPECT_EQ(s.Position(), s.Size());

  T_KwoCipher cipher;
  cipher.keyXOR = pair.keyXOR;
  // The first 8 bytes stay plain and the cipher starts afresh at byte 8, so 38 of the 46 bytes are
  // enciphered.
  std::string expected = text.substr(8);
  cipher.Encode(pair.key, expected.data(), uint32_t(expected.size()));
  EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), text.substr(0, 8) + expected);

  // Ciphering left the position at the end, where nothing would remain to decipher.
  s.SetPosition(8);
  DechiffrerStream(pair, s);
  EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), text);
}

}  // namespace format_keys_test
