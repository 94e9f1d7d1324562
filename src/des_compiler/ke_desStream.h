#pragma once
// The DES binary stream, read only: a header descriptor, a table of tagged blocks, and
// the blocks, of which block 14 holds an element tree created through the kind factory.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/container/ke_stream.h"
#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
#include "scene/element3d.h"

class TStream;
class TMemoryStream;
class t_elt3d_complexe;
class ElementFactory;

// The stream's header.
class t_desFileDescriptor {
public:
  // The defaults of a stream whose first nine bytes are not a stamp.
  t_desFileDescriptor();

  // Whether the first nine bytes, up to the first zero byte, read as an integer; the
  // position is 0 afterwards either way.
  static bool IsStreamValid(TStream& p_stream);
  // The header from the stream's position (the defaults when it holds no stamp).
  static std::unique_ptr<t_desFileDescriptor> CreateDFDFromStream(TStream& p_stream);

  t_chaine8 f_version;
  t_ReelTypeEnum f_reelType;
  std::string f_softTitle;
  TDateTime f_createdOn = UnixDateDelta;
  // Read and kept, not interpreted.
  bool f_reserve1 = false;
  bool f_reserve2 = false;
  int32_t f_reserve3 = -1;
  std::vector<int64_t> f_reserve4;
  bool f_compressedAndCrypted = false;
};

class t_desStreamPrivate {
public:
  explicit t_desStreamPrivate(TStream* p_stream);
  virtual ~t_desStreamPrivate();
  t_desStreamPrivate(const t_desStreamPrivate&) = delete;
  t_desStreamPrivate& operator=(const t_desStreamPrivate&) = delete;

  // "yyyy-mm-dd hh:nn:ss"; 1970-01-01 00:00:00 for a text of another shape. A part that
  // is not a number raises EConvertError.
  static TDateTime extractDateTime(const std::string& p_texte);

  TStream* f_stream;                // not owned
  TStream* f_dcStream = nullptr;    // the stream the open block is read from
  std::unique_ptr<TMemoryStream> f_blocMemoire;  // an open compressed block
  std::unique_ptr<t_desFileDescriptor> f_fileDescriptor;
  std::map<t_balise, t_infoBloc> f_infoBlocs;
  std::unique_ptr<t_elt3d_complexe> f_groupeElems3D;
};

class t_desStreamReader : public t_desStreamPrivate {
public:
  // On p_stream (not owned); nothing is read yet. Elements are created through
  // p_factory (the program's tables by default).
  explicit t_desStreamReader(TStream* p_stream, const ElementFactory* p_factory = nullptr);
  static std::unique_ptr<t_desStreamReader> Create(TStream* p_stream);

  // The descriptor and the block table, once; false without a stream or a stamp.
  // A damaged header raises EReadError (or EConvertError for its date).
  bool ReadHeader();
  // The element tree's first element, or none. Block 14 is read once; after a failure
  // ("Corrupted file: Error reading file rig ! ...") the next call tries again. The
  // elements stay in the reader's group until the caller takes them (ExtraireElements).
  t_element3D* lire_groupeElems3D();
  // Hands the group's elements to the caller; the group is left empty.
  std::vector<std::unique_ptr<t_element3D>> ExtraireElements();

  // The factory of the element tree: the kinds a DES stream may hold go to the element
  // factory; any other shows "t_elt3d_complexe.createFromStream for <keyword> not yet
  // implemented." and gives none. None for a missing stream.
  std::unique_ptr<t_element3D> CreateNewElement(t_genreElt p_genre, TStream* p_stream, const t_chaine8& p_version,
                                                t_ReelTypeEnum p_reelType) const;
  t_CreateNewElement Callback() const;

  // Opens the block at the stream's position: the stream itself, or the deciphered,
  // inflated bytes of a compressed block.
  void OuvrirBloc(const t_infoBloc& p_info);
  void FermerBloc();

  bool f_infoBlocsOk = false;

private:
  const ElementFactory* f_factory;
};

// Whether a kind code may stand in a DES stream's element tree.
bool GenreAdmisDansStreamDES(uint8_t p_genre);
