// The text of an OpenDocument paragraph, as both the workbook reader and the workbook
// document take it from a cell.

#include <gtest/gtest.h>

#include <string>

#include "platform/package_xml.h"

namespace package_xml_test {

std::string Texte(const std::string& p_paragraphe) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(("<text:p>" + p_paragraphe + "</text:p>").c_str()));
  std::string texte = "<";  // appended to, not replaced
  package_xml::texteParagrapheOds(doc.first_child(), texte);
  return texte.substr(1);
}

std::string Emboite(int p_niveaux, const std::string& p_texte) {
  std::string s = p_texte;
  for (int i = 0; i < p_niveaux; ++i) s = "<text:span>" + s + "</text:span>";
  return s;
}

TEST(PackageXml, ParagraphTextKeepsSpacesTabsAndLineBreaks) {
  const struct {
    std::string paragraphe;
    std::string texte;
  } cas[] = {
      {"a<text:s text:c=\"2\"/>b", "a  b"},
      {"a<text:s/>b", "a b"},
      {"a<text:s text:c=\"0\"/>b", "a b"},
      {"<text:s text:c=\"5000\"/>", std::string(1000, ' ')},
      {"x<text:tab/>y<text:line-break/>z", "x\ty\nz"},
      {"x<o:tab/>y", "x\ty"},
      {"a<text:span>b<text:span>c</text:span></text:span>d", "abcd"},
      {"<![CDATA[<b>]]>", "<b>"},
      {"a<text:bookmark/>b", "ab"},
  };
  for (const auto& c : cas) EXPECT_EQ(Texte(c.paragraphe), c.texte) << c.paragraphe;
}

TEST(PackageXml, ParagraphTextLeavesOutSpansNestedTooDeep) {
  EXPECT_EQ(Texte("a" + Emboite(package_xml::kProfondeurMaxOds, "b")), "ab");
  EXPECT_EQ(Texte("a" + Emboite(package_xml::kProfondeurMaxOds + 1, "b") + "c"), "ac");
}

}  // namespace package_xml_test
