/*
 * Creates measurement sheets from class names through a mutex-guarded map of factories, and falls
 * back to an opaque sheet when no factory yields one. An opaque sheet carries its text as raw
 * bytes from LoadFromStream to SaveToStream without interpreting them. The sheet list owns what
 * Ajouter receives, and its indices shift down after a Supprimer.
 */
#include "measure/base/UnitPriseCotesBase.h"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/Unit_Logger.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

constexpr const char* kLogSenderPriseCotes = "MeasurementSheets";

struct t_tableClassesPriseCotes {
  std::mutex verrou;
  std::map<std::string, t_fabriquePriseCotes> fabriques;
};

t_tableClassesPriseCotes& tableClassesPriseCotes() {
  // Built on first use, so registrations that run during static initialisation of other units find
  // a constructed table.
  static t_tableClassesPriseCotes table;
  return table;
}

}  // namespace

void t_PriseCotesODOpaque::LoadFromStream(TStream& p_stream) {
  f_octets.clear();
  const int64_t taille = ReadInt64FromStream(p_stream);
  if (taille <= 0) return;
  // Checked before the resize, so a damaged count is not used as an allocation size.
  CheckStreamCount(p_stream, taille, 1);
  f_octets.resize(size_t(taille));
  p_stream.ReadBuffer(f_octets.data(), taille);
}

void t_PriseCotesODOpaque::SaveToStream(TStream& p_stream) const {
  WriteInt64ToStream(p_stream, int64_t(f_octets.size()));
  if (!f_octets.empty()) p_stream.WriteBuffer(f_octets.data(), int64_t(f_octets.size()));
}

std::unique_ptr<t_PriseCotesOD> t_PriseCotesODOpaque::GetCopie() const {
  return std::unique_ptr<t_PriseCotesOD>(new t_PriseCotesODOpaque(*this));
}

int32_t t_ListePriseCotesOD::Ajouter(std::unique_ptr<t_PriseCotesOD> p_prise) {
  f_items.push_back(std::move(p_prise));
  return Count() - 1;
}

t_PriseCotesOD* t_ListePriseCotesOD::get_PriseCotesOD(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_ListePriseCotesOD::Supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_items.erase(f_items.begin() + p_indice);
}

void EnregistrerClassePriseCotes(const std::string& p_nomClasse, t_fabriquePriseCotes p_fabrique) {
  auto& table = tableClassesPriseCotes();
  std::lock_guard<std::mutex> garde(table.verrou);
  table.fabriques[p_nomClasse] = std::move(p_fabrique);
}

std::unique_ptr<t_PriseCotesOD> CreerPriseCotesDeClasse(const std::string& p_nomClasse) {
  // The factory is copied under the lock and called after its release: the mutex is not recursive,
  // so a factory that used the table itself would otherwise deadlock.
  t_fabriquePriseCotes fabrique;
  {
    auto& table = tableClassesPriseCotes();
    std::lock_guard<std::mutex> garde(table.verrou);
    const auto it = table.fabriques.find(p_nomClasse);
    if (it != table.fabriques.end()) fabrique = it->second;
  }
  // An unregistered name, an empty function and a factory returning null all end in the opaque
  // sheet.
  if (fabrique) {
    if (auto prise = fabrique()) return prise;
  }
  LogToAttachedAppenders(WARN_LEVEL, kLogSenderPriseCotes,
                         "Measurement sheet of unknown class \"" + p_nomClasse + "\" kept as it was read.");
  return std::make_unique<t_PriseCotesODOpaque>(p_nomClasse);
}
