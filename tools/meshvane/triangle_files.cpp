/*
 * Reads a triangulation problem from text files, and writes a finished mesh back in the same
 * format. ReadInput loads vertices first, from a .poly or .node file, because segments and
 * triangles are checked against them; when refining, the .ele file follows, then the optional
 * .area file. The readers share a TextFile, which splits lines into fields and reports errors with
 * path and line, and they append to one MeshInput whose indices count from 0 whatever the file's
 * numbering. ParseSwitches decides which files take part, and InputBase and OutputBase derive
 * their names. WriteOutput adds the input's first number back to the indices, so a mesh it writes
 * can be read again for the next refinement.
 */
#include "triangle_files.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace meshvane {

namespace {

// More attributes per vertex than any caller uses; guards the allocation a bad header asks.
constexpr long long kMaxAttributes = 1000;

// Accepts the field only if the whole of it is a number, so "12x" fails, as do an empty field, a
// lone "+" and a value too large for long long. The plus sign is dropped by hand because
// from_chars refuses it.
bool ParseInteger(std::string_view s, long long& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Same whole-field rule as ParseInteger. from_chars also reads "inf" and "nan", so the isfinite
// test is what keeps them out of coordinates and areas.
bool ParseReal(std::string_view s, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

// One input file, read line by line; blank lines and "#" comments are skipped.
class TextFile {
public:
  // Loads the whole file at once, because the fields handed out later are views into this text.
  // The error_code overload makes a missing path return false rather than throw a filesystem
  // error, so the caller sees an InputError; a directory is turned down the same way.
  explicit TextFile(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) throw InputError("cannot open " + path_);
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in && !in.eof()) throw InputError("cannot read " + path_);
    text_ = all.str();
  }

  // The fields of the next line that holds any; false at the end of the file.
  bool Next(std::vector<std::string_view>& fields) {
    // The views stored here point into text_, so they stay valid only while this TextFile lives.
    // The vector is emptied on every call, so callers must finish with one line before asking for
    // the next.
    fields.clear();
    while (pos_ < text_.size()) {
      size_t eol = text_.find('\n', pos_);
      if (eol == std::string::npos) eol = text_.size();
      std::string_view line(text_.data() + pos_, eol - pos_);
      // Without a final newline this lands one past the end of the text, which is why the loop
      // tests with less-than.
      pos_ = eol + 1;
      // Skipped lines count too, so the number in an error message matches what an editor shows.
      ++line_;
      // A comment may start anywhere: "3 0.5 1 # corner" yields three fields, and a line starting
      // with "#" yields none and is skipped.
      if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      size_t i = 0;
      while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
      }
      if (!fields.empty()) return true;
    }
    return false;
  }

  // Reports the line Next read last, so it must be called before moving on to another line.
  [[noreturn]] void Fail(const std::string& what) const {
    throw InputError(path_ + ", line " + std::to_string(line_) + ": " + what);
  }

  // For data that ends too early: there is no offending line to point at, so only the path is
  // given.
  [[noreturn]] void FailAtEnd(const std::string& what) const {
    throw InputError(path_ + ": " + what);
  }

  long long Integer(std::string_view field, const char* what) const {
    long long v = 0;
    if (!ParseInteger(field, v)) Fail(std::string(what) + " \"" + std::string(field) + "\" is not an integer");
    return v;
  }

  double Real(std::string_view field, const char* what) const {
    double v = 0;
    if (!ParseReal(field, v)) Fail(std::string(what) + " \"" + std::string(field) + "\" is not a finite number");
    return v;
  }

private:
  // The carriage return counts as blank, so files with Windows line ends, including those
  // AppendLine produces, read the same as others.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

  std::string path_;
  std::string text_;
  size_t pos_ = 0;
  int line_ = 0;
};

struct VertexHeader {
  long long count = 0;
  int attributes = 0;
  bool markers = false;
};

// Only the count is required. Missing later fields leave the defaults: no attributes and no
// markers, so a header of just "4" is valid.
VertexHeader ReadVertexHeader(TextFile& f) {
  std::vector<std::string_view> fields;
  if (!f.Next(fields)) f.FailAtEnd("the vertex count is missing");
  VertexHeader h;
  h.count = f.Integer(fields[0], "vertex count");
  if (h.count < 0) f.Fail("negative vertex count");
  if (fields.size() > 1 && f.Integer(fields[1], "dimension") != 2) f.Fail("only two dimensions are supported");
  if (fields.size() > 2) {
    long long a = f.Integer(fields[2], "attribute count");
    // Checked before the narrowing to int, and before ReadVertices loops this many times per
    // vertex.
    if (a < 0 || a > kMaxAttributes) f.Fail("attribute count out of range");
    h.attributes = int(a);
  }
  if (fields.size() > 3) {
    long long m = f.Integer(fields[3], "marker count");
    if (m != 0 && m != 1) f.Fail("the marker count must be 0 or 1");
    h.markers = m == 1;
  }
  return h;
}

// Appends h.count vertices in file order. A vertex's index is its position in the file; the number
// written on its line must be an integer but is otherwise used only on the first line, to set the
// base.
void ReadVertices(TextFile& f, const VertexHeader& h, MeshInput& in) {
  in.attributeCount = h.attributes;
  std::vector<std::string_view> fields;
  for (long long i = 0; i < h.count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(h.count) + " vertices, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 3) f.Fail("a vertex needs a number, x and y");
    long long number = f.Integer(fields[0], "vertex number");
    // Files number from 0 or 1; the first vertex tells which.
    if (i == 0) in.firstNumber = (number == 0 || number == 1) ? int(number) : 1;
    Vertex v;
    v.x = f.Real(fields[1], "x");
    v.y = f.Real(fields[2], "y");
    for (int a = 0; a < h.attributes; ++a) {
      size_t k = 3 + size_t(a);
      // Attributes lie in one flat array, attributeCount per vertex, so attribute a of vertex i is
      // at i * attributeCount + a. A short line is padded with zeros, since a gap would shift the
      // values of later vertices.
      in.attributes.push_back(k < fields.size() ? f.Real(fields[k], "attribute") : 0.0);
    }
    // The marker follows the attributes: with two attributes it is field 5, after number, x, y and
    // the two values. A line without it keeps the default marker.
    size_t k = 3 + size_t(h.attributes);
    if (h.markers && k < fields.size()) {
      long long m = f.Integer(fields[k], "boundary marker");
      if (m < INT32_MIN || m > INT32_MAX) f.Fail("boundary marker out of range");
      v.marker = int(m);
    }
    in.vertices.push_back(v);
  }
}

// Turns a vertex number from the file into a 0-based index, and fails if there is no such vertex.
// With four vertices numbered from 1, "4" becomes 3, while "0" and "5" are refused. The vertices
// must already be read, since both firstNumber and the bounds come from them.
int VertexIndex(const TextFile& f, const MeshInput& in, std::string_view field, const char* what) {
  long long n = f.Integer(field, what);
  long long i = n - in.firstNumber;
  if (i < 0 || i >= (long long)in.vertices.size()) {
    f.Fail(std::string(what) + " " + std::to_string(n) + " is no vertex");
  }
  return int(i);
}

void ReadNodeFile(const std::string& path, MeshInput& in) {
  TextFile f(path);
  VertexHeader h = ReadVertexHeader(f);
  ReadVertices(f, h, in);
}

// Reads the sections in their fixed order: vertices, segments, holes, then regions if present. The
// order matters because nothing in the file names a section; each is recognised only by its place.
void ReadPolyFile(const std::string& path, const std::string& base, MeshInput& in) {
  TextFile f(path);
  VertexHeader h = ReadVertexHeader(f);
  // A count of zero means the vertices are in the .node file of the same base name, which is how
  // WriteOutput writes its .poly files.
  if (h.count == 0) {
    ReadNodeFile(base + ".node", in);
  } else {
    ReadVertices(f, h, in);
  }

  std::vector<std::string_view> fields;
  // The segment and hole counts must be present even when they are 0; only the region section may
  // be left out.
  if (!f.Next(fields)) f.FailAtEnd("the segment count is missing");
  long long count = f.Integer(fields[0], "segment count");
  if (count < 0) f.Fail("negative segment count");
  bool markers = false;
  if (fields.size() > 1) {
    long long m = f.Integer(fields[1], "marker count");
    if (m != 0 && m != 1) f.Fail("the marker count must be 0 or 1");
    markers = m == 1;
  }
  for (long long i = 0; i < count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(count) + " segments, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 3) f.Fail("a segment needs a number and two endpoints");
    // Parsed only to reject a malformed line; the segment's place in the list is its order in the
    // file.
    f.Integer(fields[0], "segment number");
    Segment s;
    s.a = VertexIndex(f, in, fields[1], "segment endpoint");
    s.b = VertexIndex(f, in, fields[2], "segment endpoint");
    if (markers && fields.size() > 3) {
      long long m = f.Integer(fields[3], "boundary marker");
      if (m < INT32_MIN || m > INT32_MAX) f.Fail("boundary marker out of range");
      s.marker = int(m);
    }
    in.segments.push_back(s);
  }

  if (!f.Next(fields)) f.FailAtEnd("the hole count is missing");
  count = f.Integer(fields[0], "hole count");
  if (count < 0) f.Fail("negative hole count");
  for (long long i = 0; i < count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(count) + " holes, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 3) f.Fail("a hole needs a number, x and y");
    f.Integer(fields[0], "hole number");
    in.holes.push_back({f.Real(fields[1], "x"), f.Real(fields[2], "y")});
  }

  // The regional attributes and area limits are optional.
  if (!f.Next(fields)) return;
  count = f.Integer(fields[0], "region count");
  if (count < 0) f.Fail("negative region count");
  for (long long i = 0; i < count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(count) + " regions, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 4) f.Fail("a region needs a number, x, y and an attribute or area");
    f.Integer(fields[0], "region number");
    Region r;
    r.x = f.Real(fields[1], "x");
    r.y = f.Real(fields[2], "y");
    r.attribute = f.Real(fields[3], "regional attribute");
    // With only four fields the last value serves as both attribute and area limit: "1 0.5 0.5
    // 0.1" gives 0.1 for both, while "1 0.5 0.5 7 0.1" gives attribute 7 and limit 0.1.
    r.maxArea = fields.size() > 4 ? f.Real(fields[4], "area limit") : r.attribute;
    in.regions.push_back(r);
  }
}

// Needs the vertices loaded, because corners go through VertexIndex. Six-node triangles are
// accepted, but only the first three nodes are kept.
void ReadEleFile(const std::string& path, MeshInput& in) {
  TextFile f(path);
  std::vector<std::string_view> fields;
  if (!f.Next(fields)) f.FailAtEnd("the triangle count is missing");
  long long count = f.Integer(fields[0], "triangle count");
  if (count < 0) f.Fail("negative triangle count");
  if (fields.size() > 1) {
    long long corners = f.Integer(fields[1], "corner count");
    if (corners != 3 && corners != 6) f.Fail("triangles have 3 or 6 nodes");
  }
  for (long long i = 0; i < count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(count) + " triangles, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 4) f.Fail("a triangle needs a number and three corners");
    f.Integer(fields[0], "triangle number");
    Corners c;
    for (int k = 0; k < 3; ++k) c[size_t(k)] = VertexIndex(f, in, fields[size_t(k) + 1], "corner");
    // Two equal corners would make a triangle with no area, so the line is refused here rather
    // than passed on to the meshing.
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) f.Fail("a triangle repeats a corner");
    in.triangles.push_back(c);
  }
}

// Must run after ReadEleFile. Areas are matched to triangles by order alone, so entry i of
// triangleAreas belongs to triangle i, and the counts have to agree exactly.
void ReadAreaFile(const std::string& path, MeshInput& in) {
  TextFile f(path);
  std::vector<std::string_view> fields;
  if (!f.Next(fields)) f.FailAtEnd("the triangle count is missing");
  long long count = f.Integer(fields[0], "triangle count");
  if (count != (long long)in.triangles.size()) {
    f.Fail("the file lists " + std::to_string(count) + " triangles, the .ele file " +
           std::to_string(in.triangles.size()));
  }
  for (long long i = 0; i < count; ++i) {
    if (!f.Next(fields)) {
      f.FailAtEnd("the header announces " + std::to_string(count) + " areas, the file holds " +
                  std::to_string(i));
    }
    if (fields.size() < 2) f.Fail("an area line needs a number and an area");
    f.Integer(fields[0], "triangle number");
    in.triangleAreas.push_back(f.Real(fields[1], "area"));
  }
}

bool EndsWith(const std::string& s, std::string_view tail) {
  // The size test comes first because the subtraction would wrap around for a string shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The number after a switch letter, when one follows; pos moves past it.
bool ReadSwitchNumber(const std::string& arg, size_t& pos, double& value) {
  // No sign is accepted, so a value read here is not negative. When neither digit nor point
  // follows, pos is left alone and the result is false, which lets the caller treat the letter as
  // a bare switch.
  size_t start = pos;
  auto digit = [&](size_t i) { return i < arg.size() && arg[i] >= '0' && arg[i] <= '9'; };
  while (digit(pos) || (pos < arg.size() && arg[pos] == '.')) ++pos;
  if (pos > start && pos < arg.size() && (arg[pos] == 'e' || arg[pos] == 'E')) {
    size_t e = pos + 1;
    if (e < arg.size() && (arg[e] == '+' || arg[e] == '-')) ++e;
    // The exponent is taken only if digits follow it. In "a1e-3" the value is 0.001; in "q30e" the
    // number is 30 and the "e" is left to be read as the next switch letter.
    if (digit(e)) {
      pos = e;
      while (digit(pos)) ++pos;
    }
  }
  if (pos == start) return false;
  std::string_view text(arg.data() + start, pos - start);
  // The scan lets several points through, so "1.2.3" is collected whole and rejected here instead
  // of being split into two numbers.
  if (!ParseReal(text, value)) throw InputError("bad number \"" + std::string(text) + "\" in switches " + arg);
  return true;
}

void AppendLine(std::string& out, const std::string& line) {
  out += line;
  out += "\r\n";
}

}  // namespace

// Writes the shortest fixed-notation text that reads back as the same double, without an exponent:
// 0.1 gives "0.1" and 1e21 gives a 1 with 21 zeros. Negative zero is written as plain "0".
std::string FormatReal(double v) {
  // The largest double has 309 digits before the point and the tiniest ones need somewhat over 320
  // places after it, so 400 characters are enough.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  return s == "-0" ? "0" : s;
}

Switches ParseSwitches(const std::vector<std::string>& args) {
  Switches sw;
  for (const std::string& arg : args) {
    // Starts at 1 to step over the leading dash. Letters may be run together: "-pq30a0.5" sets
    // poly, a minimum angle of 30 and a maximum area of 0.5. ReadSwitchNumber moves i past each
    // number.
    for (size_t i = 1; i < arg.size();) {
      char c = arg[i++];
      double value = 0;
      switch (c) {
        case 'p': sw.poly = true; break;
        case 'r': sw.refine = true; break;
        case 'D': sw.conforming = true; break;
        // Counted rather than set, so "YY" can be told from "Y".
        case 'Y': ++sw.noSteiner; break;
        case 'q':
          sw.quality = true;
          if (ReadSwitchNumber(arg, i, value)) {
            // Beyond 60 degrees no triangle qualifies.
            if (value >= 60) throw InputError("a minimum angle must be below 60 degrees: " + arg);
            sw.minAngle = value;
          }
          break;
        case 'a':
          if (ReadSwitchNumber(arg, i, value)) {
            if (value <= 0) throw InputError("a maximum area must be greater than zero: " + arg);
            sw.fixedArea = true;
            sw.maxArea = value;
          } else {
            // A bare "a" asks for limits that vary over the mesh; when refining, this is what
            // makes ReadInput load the .area file. It can be combined with a fixed limit, as in
            // "-a0.5a".
            sw.varArea = true;
          }
          break;
        default:
          throw InputError(std::string("unsupported switch '") + c + "' in " + arg);
      }
    }
  }
  return sw;
}

// Strips one known extension, so "plate.1.ele" becomes "plate.1" and the generation number
// survives for OutputBase. A name that consists of the extension alone is returned unchanged.
std::string InputBase(const std::string& fileName) {
  for (const char* ext : {".node", ".poly", ".ele", ".area"}) {
    if (EndsWith(fileName, ext) && fileName.size() > std::string_view(ext).size()) {
      return fileName.substr(0, fileName.size() - std::string_view(ext).size());
    }
  }
  return fileName;
}

// Refining "plate.1" gives "plate.2", while without refinement it gives "plate.1.1". A base with
// no number at its end gets ".1".
std::string OutputBase(const std::string& inputBase, bool refine) {
  if (refine) {
    size_t dot = inputBase.rfind('.');
    size_t slash = inputBase.rfind('/');
    // The dot must come after the last slash, or a directory such as "run.3/plate" would be taken
    // for a numbered base; it gives "run.3/plate.1".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < inputBase.size()) {
      std::string digits = inputBase.substr(dot + 1);
      long long generation = 0;
      // Fewer than 18 digits keeps both the number and its increment within long long. A longer
      // run of digits is treated as part of the name.
      if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 18 &&
          ParseInteger(digits, generation)) {
        return inputBase.substr(0, dot + 1) + std::to_string(generation + 1);
      }
    }
  }
  return inputBase + ".1";
}

MeshInput ReadInput(const std::string& base, const Switches& sw) {
  MeshInput in;
  if (sw.poly) {
    ReadPolyFile(base + ".poly", base, in);
  } else {
    ReadNodeFile(base + ".node", in);
  }
  // Checked after either route, since the vertices may have come from the .poly file or from a
  // .node file.
  if (in.vertices.size() < 3) throw InputError("at least three input vertices are needed");
  if (sw.refine) {
    ReadEleFile(base + ".ele", in);
    if (sw.varArea) ReadAreaFile(base + ".area", in);
  }
  return in;
}

// Builds the complete text of every file in memory before opening any, then writes them one by
// one. mesh.attributes must hold attributeCount values for each mesh vertex, laid out as
// ReadVertices does. Existing files of the same names are overwritten.
void WriteOutput(const std::string& outBase, const MeshInput& in, const MeshResult& mesh,
                 const Switches& sw) {
  const int first = in.firstNumber;
  const size_t nattr = size_t(in.attributeCount);
  std::vector<std::pair<std::string, std::string>> files;

  std::string node;
  AppendLine(node, std::to_string(mesh.vertices.size()) + " 2 " + std::to_string(nattr) + " 1");
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    std::string line = std::to_string(i + size_t(first)) + " " + FormatReal(v.x) + " " + FormatReal(v.y);
    for (size_t a = 0; a < nattr; ++a) line += " " + FormatReal(mesh.attributes[i * nattr + a]);
    line += " " + std::to_string(v.marker);
    AppendLine(node, line);
  }
  files.emplace_back(outBase + ".node", std::move(node));

  std::string ele;
  AppendLine(ele, std::to_string(mesh.triangles.size()) + " 3 0");
  for (size_t k = 0; k < mesh.triangles.size(); ++k) {
    const Corners& t = mesh.triangles[k];
    AppendLine(ele, std::to_string(k + size_t(first)) + " " + std::to_string(t[0] + first) + " " +
                        std::to_string(t[1] + first) + " " + std::to_string(t[2] + first));
  }
  files.emplace_back(outBase + ".ele", std::move(ele));

  if (sw.poly) {
    // The vertices are in the .node file.
    std::string poly;
    // The zero count sends a later ReadPolyFile to the .node file, so the vertices are stored only
    // once.
    AppendLine(poly, "0 2 " + std::to_string(nattr) + " 1");
    AppendLine(poly, std::to_string(mesh.segments.size()) + " 1");
    for (size_t k = 0; k < mesh.segments.size(); ++k) {
      const Segment& s = mesh.segments[k];
      AppendLine(poly, std::to_string(k + size_t(first)) + " " + std::to_string(s.a + first) + " " +
                           std::to_string(s.b + first) + " " + std::to_string(s.marker));
    }
    // Holes and regions are copied from the input, so the next refinement still knows them.
    AppendLine(poly, std::to_string(in.holes.size()));
    for (size_t k = 0; k < in.holes.size(); ++k) {
      AppendLine(poly, std::to_string(k + size_t(first)) + " " + FormatReal(in.holes[k].x) + " " +
                           FormatReal(in.holes[k].y));
    }
    // Left out when empty, which the reader accepts. When present, attribute and limit are both
    // written, so reading back does not fall into the four-field case.
    if (!in.regions.empty()) {
      AppendLine(poly, std::to_string(in.regions.size()));
      for (size_t k = 0; k < in.regions.size(); ++k) {
        const Region& r = in.regions[k];
        AppendLine(poly, std::to_string(k + size_t(first)) + " " + FormatReal(r.x) + " " + FormatReal(r.y) +
                             " " + FormatReal(r.attribute) + " " + FormatReal(r.maxArea));
      }
    }
    files.emplace_back(outBase + ".poly", std::move(poly));
  }

  std::vector<std::string> written;
  for (const auto& [path, text] : files) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes the buffered data, so a full disk may show only now; the stream is therefore
    // tested after this and not after the write.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
      // Removes the files finished earlier as well, so a failure does not leave a partial set that
      // looks like a mesh. The error code is ignored in order to report the write failure itself.
      for (const std::string& w : written) std::filesystem::remove(w, ec);
      throw std::runtime_error("cannot write " + path);
    }
    written.push_back(path);
  }
}

}  // namespace meshvane
