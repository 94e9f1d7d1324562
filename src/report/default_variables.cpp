/*
 * Reads a separated text file into variables grouped under categories, and finds them by position
 * or name. Loading empties the list, picks the separator from the header line, then walks the rows
 * downwards: a row with a single cell opens a category, and longer rows add variables to it.
 * Variables refer to their category by index, so both lists are emptied together. The list owns
 * its variables, and the pointers it hands out end with the next emptying or load.
 */
#include "report/default_variables.h"

#include <algorithm>
#include <filesystem>

#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"

namespace {

std::vector<std::string> splitTrimmed(const std::string& p_line, char p_separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = p_line.find(p_separator, start);
    parts.push_back(Trim(p_line.substr(start, pos == std::string::npos ? std::string::npos : pos - start)));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

// Cuts a UTF-8 text to its first p_max characters.
std::string firstChars(const std::string& p_text, size_t p_max) {
  size_t count = 0;
  for (size_t i = 0; i < p_text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted. The cut
    // falls before the first byte of character p_max + 1 and so never splits one.
    if ((static_cast<unsigned char>(p_text[i]) & 0xC0) != 0x80) {
      if (count == p_max) return p_text.substr(0, i);
      ++count;
    }
  }
  return p_text;
}

}  // namespace

int32_t t_listeDefaultVariables::ajouter(std::unique_ptr<t_defaultVariable> p_defaultVariable) {
  f_variables.push_back(std::move(p_defaultVariable));
  return int32_t(f_variables.size()) - 1;
}

t_defaultVariable* t_listeDefaultVariables::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= int32_t(f_variables.size())) return nullptr;
  return f_variables[size_t(p_indice)].get();
}

void t_listeDefaultVariables::vider() {
  f_listeCategories.Clear();
  f_variables.clear();
}

void t_listeDefaultVariables::LoadFromCSVFile(const std::string& p_filename) {
  vider();
  std::error_code ec;
  if (p_filename.empty() || !std::filesystem::is_regular_file(p_filename, ec)) return;
  TStringList lines;
  lines.LoadFromFile(p_filename);
  if (lines.Count() == 0) return;

  const std::string& header = lines[0];
  const auto commas = std::count(header.begin(), header.end(), ',');
  const auto semicolons = std::count(header.begin(), header.end(), ';');
  // A tie, such as a header with neither sign, gives the semicolon.
  const char separator = commas > semicolons ? ',' : ';';

  int32_t category = -1;
  for (int32_t i = 1; i < lines.Count(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> parts = splitTrimmed(line, separator);
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (parts.empty()) continue;
    if (parts.size() == 1) {
      // Trailing empty cells are gone by now, so "Sizes;;;" is a category row too. Variables met
      // before the first category keep -1.
      category = f_listeCategories.Add(parts[0]);
      continue;
    }
    auto variable = std::make_unique<t_defaultVariable>();
    variable->CategoryIndex = category;
    variable->VariableName = firstChars(parts[1], 255);
    if (parts.size() > 2) variable->TypeMesure = StrToTypeMesure(parts[2]);
    if (parts.size() > 3) variable->Hint = parts[3];
    if (parts.size() > 4)
      for (const std::string& text : splitTrimmed(parts[4], '|'))
        variable->PossibleTextInputValues.Add(text);
    if (parts.size() > 5)
      for (const std::string& text : splitTrimmed(parts[5], '|')) {
        double value = 0;
        // An unreadable number is stored as 0 rather than skipped, so that the later ones keep
        // their place beside the texts: "1|x|3" gives 1, 0, 3.
        if (!TryStrToFloat(text, value, '.')) value = 0;
        variable->PossibleAssociatedNumericalValues.Ajouter(float(value));
      }
    ajouter(std::move(variable));
  }
}

t_defaultVariable* t_listeDefaultVariables::FindDefaultVariableByName(const std::string& p_VarName) const {
  for (const auto& variable : f_variables)
    if (AnsiSameText(variable->VariableName, p_VarName)) return variable.get();
  return nullptr;
}
