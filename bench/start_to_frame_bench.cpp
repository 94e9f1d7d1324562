// The viewer started on the sample as a user starts it, until its 3D view has drawn the
// opened project (the program says so on its standard error when TRIMORA_FIRST_FRAME_MARK
// is set): offscreen, and on the X server of DISPLAY when there is one. The shader cache
// is warmed by a first start. The first framed frame may come at most 1.0 s after the
// process starts; the process's processor time until then is reported beside.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/project_fixture.h"

extern char** environ;

// The compile check builds this source without the program's path.
#ifndef TRIMORA_VIEWER_PROGRAM
#define TRIMORA_VIEWER_PROGRAM "trimora-viewer"
#endif

namespace {

constexpr double kSecondesMax = 1.0;
constexpr double kAttenteMax = 30.0;
constexpr const char* kMarque = "trimora-viewer: first framed frame";

std::filesystem::path dossierBanc() {
  static const std::filesystem::path d = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "trimora_start_to_frame_bench";
    std::filesystem::create_directories(p / "home");
    return p;
  }();
  return d;
}

struct t_demarrage {
  double secondes = -1;  // from the spawn to the mark; negative when it did not come
  double processeur = 0;  // the process's processor time until it was stopped at the mark
};

t_demarrage demarrer(const std::string& p_plateforme) {
  const std::filesystem::path dossier = dossierBanc();
  const std::string fichier = (dossier / "sample.trj").string();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
    env.push_back(v);
  }
  // One user's settings and caches for every start: the shader cache stays warm.
  env.push_back("HOME=" + (dossier / "home").string());
  env.push_back("XDG_CACHE_HOME=" + (dossier / "home/.cache").string());
  env.push_back("QT_QPA_PLATFORM=" + p_plateforme);
  env.push_back("TRIMORA_FIRST_FRAME_MARK=1");
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string programme = TRIMORA_VIEWER_PROGRAM;
  std::string argument = fichier;
  char* argv[] = {programme.data(), argument.data(), nullptr};

  int tube[2];
  t_demarrage r;
  if (pipe(tube) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int erreur = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  if (erreur == 0) {
    std::string lu;
    for (;;) {
      const double ecoule = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (ecoule > kAttenteMax) break;
      pollfd p{tube[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char tampon[4096];
      const ssize_t n = read(tube[0], tampon, sizeof tampon);
      if (n <= 0) break;
      lu.append(tampon, size_t(n));
      if (lu.find(kMarque) != std::string::npos) {
        r.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        break;
      }
    }
    kill(pid, SIGKILL);
    int statut = 0;
    rusage usage{};
    wait4(pid, &statut, 0, &usage);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    r.processeur = s(usage.ru_utime) + s(usage.ru_stime);
  }
  close(tube[0]);
  return r;
}

void mesurer(benchmark::State& state, const std::string& p_plateforme) {
  if (!testsupport::WriteSampleProject((dossierBanc() / "sample.trj").string())) {
    state.SkipWithError("the sample project cannot be written");
    return;
  }
  // The first start fills the shader cache.
  demarrer(p_plateforme);
  std::vector<double> temps, processeur;
  for (auto _ : state) {
    const t_demarrage d = demarrer(p_plateforme);
    if (d.secondes < 0) {
      state.SkipWithError("the viewer did not draw the sample");
      return;
    }
    state.SetIterationTime(d.secondes);
    temps.push_back(d.secondes);
    processeur.push_back(d.processeur);
  }
  if (temps.empty()) return;
  std::sort(temps.begin(), temps.end());
  std::sort(processeur.begin(), processeur.end());
  const double mediane = temps[temps.size() / 2];
  state.counters["s_mediane"] = mediane;
  state.counters["s_processeur"] = processeur[processeur.size() / 2];
  std::fprintf(stderr,
               "%s: first framed frame %.3f s after the start (median of %zu, %.3f-%.3f); processor time %.3f s\n",
               p_plateforme.c_str(), mediane, temps.size(), temps.front(), temps.back(),
               processeur[processeur.size() / 2]);
  if (mediane > kSecondesMax) state.SkipWithError("the first framed frame comes more than 1.0 s after the start");
}

void BM_DemarrageHorsEcran(benchmark::State& state) { mesurer(state, "offscreen"); }
BENCHMARK(BM_DemarrageHorsEcran)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_DemarrageX11(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no DISPLAY: no X server to start on");
    return;
  }
  mesurer(state, "xcb");
}
BENCHMARK(BM_DemarrageX11)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
