#pragma once
// The primitives every stream reader and writer of the program goes through:
// little-endian integers, reals in the stream's width (4, 8 or 10 bytes), the two text
// forms, date-times, the version-stamp test that gates optional fields, and string
// lists inside a stream. Every reader raises EReadError ("Stream read error") when the
// stream ends before the bytes it needs; no count read from a stream allocates more
// than the stream still holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"

class TStream;
class TStringList;

// Fixed widths.
uint8_t ReadByteFromStream(TStream& p_stream);
void WriteByteToStream(TStream& p_stream, uint8_t p_value);
int8_t ReadShortIntFromStream(TStream& p_stream);
void WriteShortIntToStream(TStream& p_stream, int8_t p_value);
// Written 0 or 1; any non-zero byte reads as true.
bool ReadBooleanFromStream(TStream& p_stream);
void WriteBooleanToStream(TStream& p_stream, bool p_value);
// One UTF-16 code unit.
char16_t ReadCharFromStream(TStream& p_stream);
void WriteCharToStream(TStream& p_stream, char16_t p_value);
int32_t ReadIntegerFromStream(TStream& p_stream);
void WriteIntegerToStream(TStream& p_stream, int32_t p_value);
int64_t ReadInt64FromStream(TStream& p_stream);
void WriteInt64ToStream(TStream& p_stream, int64_t p_value);
TColor ReadColorFromStream(TStream& p_stream);
void WriteColorToStream(TStream& p_stream, TColor p_value);
t_coul4Byte ReadCoul4ByteFromStream(TStream& p_stream);
void WriteCoul4ByteToStream(TStream& p_stream, const t_coul4Byte& p_value);
// Four singles whatever the stream's width.
t_coul4 ReadCoul4FromStream(TStream& p_stream);
void WriteCoul4ToStream(TStream& p_stream, const t_coul4& p_value);
double ReadDoubleFromStream(TStream& p_stream);
void WriteDoubleToStream(TStream& p_stream, double p_value);
TDateTime ReadDateTimeFromStream(TStream& p_stream);
void WriteDateTimeToStream(TStream& p_stream, TDateTime p_value);
// Ten bytes, x87 extended.
double ReadExtendedFromStream(TStream& p_stream);
void WriteExtendedToStream(TStream& p_stream, double p_value);

// Reals in the stream's width: written exactly, read back as the nearest single.
// A width outside rtSingle..rtExtended writes and reads nothing (the reader returns 0
// and leaves the place to fill as it was).
size_t ReelSize(t_ReelTypeEnum p_reelType);  // 4, 8, 10; 0 outside
float ReadReelFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType);
void WriteReelToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, float p_value);
void ReadVect2FromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, t_vect2& pv_value);
void WriteVect2ToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_vect2& p_value);
void ReadVect3FromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, t_vect3& pv_value);
void WriteVect3ToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_vect3& p_value);
void ReadVect4FromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, t_vect4& pv_value);
void WriteVect4ToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_vect4& p_value);
void ReadVect5FromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, t_vect5& pv_value);
void WriteVect5ToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_vect5& p_value);
void ReadMat33FromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, t_mat33& pv_value);
void WriteMat33ToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_mat33& p_value);
// A run of `count` reals (the components of consecutive vectors), moved in blocks.
void ReadReelsFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, float* values, size_t count);
void WriteReelsToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const float* values,
                        size_t count);

// Raises EReadError unless `count` elements of at least `minBytes` bytes each can
// still be in the stream (a negative count never can). Readers call it before they
// reserve room for a count they read.
void CheckStreamCount(TStream& p_stream, int64_t count, int64_t minBytes);
// An Integer that later sizes a sampling or a mesh: EReadError above p_max, so that a
// damaged value never builds billions of points. Values below stay as read.
int32_t ReadIntegerAtMostFromStream(TStream& p_stream, int32_t p_max);

// Long texts: Int64 byte count, then the Windows-1252 bytes. A count of 0 or less
// reads as the empty text.
void WriteStringToStream(TStream& p_stream, std::string_view s);
std::string ReadStringFromStream(TStream& p_stream);
inline void Ecrire_chaine_sur_stream(TStream& p_stream, std::string_view s) { WriteStringToStream(p_stream, s); }
inline std::string Lire_chaine_stream(TStream& p_stream) { return ReadStringFromStream(p_stream); }

// 256-byte texts: the length n (0..255), n Windows-1252 bytes, zero filler. A text of
// more than 255 characters raises EShortStringConvertError and writes nothing.
std::string ReadShortStringAsStringFromStream(TStream& p_stream);
void WriteStringAsShortStringToStream(TStream& p_stream, std::string_view s);
inline void ReadShortStringFromStream(TStream& p_stream, std::string& s) { s = ReadShortStringAsStringFromStream(p_stream); }
inline void WriteShortStringToStream(TStream& p_stream, std::string_view s) { WriteStringAsShortStringToStream(p_stream, s); }

// "yyyy-mm-dd hh:nn:ss" as a long text. The reader gives 1970-01-01 00:00:00 for a text
// of another shape and raises EConvertError for parts that are not integers or a date
// or time that does not exist.
void WriteDateTimeTextToStream(TStream& p_stream, TDateTime d);
TDateTime ReadDateTimeTextFromStream(TStream& p_stream);

// True when the date p_date2 is strictly later than p_date1; dates are ddmmyyyy or
// ddmmyy (19yy). EConvertError when a date is not made of digits.
bool DatePosterieureA(std::string_view p_date1, std::string_view p_date2);
// True when the stamp is strictly later than p_date: a field introduced in the format
// version of date D is in a stream exactly when VersionPosterieureA(D, stamp).
bool VersionPosterieureA(std::string_view p_date, const t_chaine8& p_version);

// A string list as Int64 byte count then its text (CR LF lines, Windows-1252). The
// reader keeps the list as it was for a count of 0 or less; otherwise it replaces the
// lines, honouring a UTF-8 or UTF-16 byte-order mark and CR LF, CR or LF line ends.
void EcrireObjetDansStream(const TStringList& p_liste, TStream& p_stream);
void LireStringListDeStream(TStringList& p_liste, TStream& p_stream);
