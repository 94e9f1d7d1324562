#pragma once
// A private X server with a window manager (Xvfb, openbox) for the tests that run the real
// program as a user meets it, and the few process and shell helpers they share.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace x11_session {

inline bool programme(const std::string& p_nom) {
  return std::system(("command -v " + p_nom + " >/dev/null 2>&1").c_str()) == 0;
}

// The first of the programs that is missing, or "".
inline std::string programmeManquant(std::initializer_list<const char*> p_noms) {
  for (const char* p : p_noms)
    if (!programme(p)) return p;
  return "";
}

// Starts a program with the environment given on top of ours; its process id.
inline pid_t lancer(const std::vector<std::string>& p_arguments, const std::vector<std::string>& p_environnement) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : p_environnement) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : p_arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
  execvp(argv[0], argv.data());
  _exit(127);
}

inline void arreter(pid_t p_pid) {
  if (p_pid <= 0) return;
  kill(p_pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(p_pid, nullptr, WNOHANG) == p_pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(p_pid, SIGKILL);
  waitpid(p_pid, nullptr, 0);
}

inline void attendre(int p_ms) { std::this_thread::sleep_for(std::chrono::milliseconds(p_ms)); }

// The output of a shell command run on the display.
inline std::string sortie(const std::string& p_affichage, const std::string& p_commande) {
  std::string texte;
  FILE* f = popen(("DISPLAY=" + p_affichage + " " + p_commande + " 2>/dev/null").c_str(), "r");
  if (!f) return texte;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, f)) texte += tampon;
  pclose(f);
  return texte;
}

// The first visible window whose name matches, waiting for it; "" after the delay.
inline std::string attendreFenetre(const std::string& p_affichage, const std::string& p_nom, int p_secondes) {
  for (int i = 0; i < p_secondes * 10; ++i) {
    std::istringstream ids(sortie(p_affichage, "xdotool search --onlyvisible --name '" + p_nom + "'"));
    std::string id;
    if (ids >> id) return id;
    attendre(100);
  }
  return "";
}

// Xvfb on a display number of its own, from p_premier on, with openbox on it.
struct t_serveurX {
  std::string affichage;
  pid_t xvfb = 0, wm = 0;

  // "" once the server and its window manager run; else what went wrong.
  std::string demarrer(int p_premier, int p_largeur, int p_hauteur) {
    namespace fs = std::filesystem;
    for (int n = p_premier + int(getpid() % 50); n < 400 && affichage.empty(); ++n)
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        affichage = ":" + std::to_string(n);
    if (affichage.empty()) return "no free display number";
    xvfb = lancer({"Xvfb", affichage, "-screen", "0",
                   std::to_string(p_largeur) + "x" + std::to_string(p_hauteur) + "x24", "-nolisten", "tcp"},
                  {});
    const std::string socket = "/tmp/.X11-unix/X" + affichage.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) attendre(50);
    if (!fs::exists(socket)) return "Xvfb did not start";
    wm = lancer({"openbox"}, {"DISPLAY=" + affichage});
    attendre(500);
    return "";
  }
  void arreterTout() {
    arreter(wm);
    arreter(xvfb);
    wm = xvfb = 0;
  }
};

}  // namespace x11_session
