// The one-dimensional equation solver: a bracket search by steps, then halving or
// regula falsi.

#include <cmath>

#include "foundation/ke_math.h"
#include "platform/process_messages.h"

// Finds an x where f reaches the target. It steps away from x0 until two values enclose the
// target, unless x0 and step are already given as the two ends, then narrows that bracket by
// halving or regula falsi. Each trial x replaces the end lying on its own side of the target.
// Giving up sets `failed`, and `reached` is f at the returned x. resoudre_equation runs the same
// search and drops that value.
float resoudre_equation_fonction(bool bracketGiven, bool regulaFalsi, int32_t maxIter,
                                 const std::function<float(float)>& f, float target,
                                 float tolerance, float x0, float step, int32_t& failed,
                                 int32_t& iterations, float& reached, int32_t* pStop,
                                 bool processMessages, bool slopeStop) {
  const double cible = target;
  auto pomper = [processMessages] {
    if (processMessages) ProcessMessages();
  };
  // Positive while both values lie on the same side of the target.
  auto meme_cote = [cible](float a, float b) { return (a - cible) * (b - cible) > 0; };

  failed = 0;
  iterations = 0;
  float xlo = x0, flo, xhi, fhi;
  if (bracketGiven) {
    xhi = step;
    flo = f(xlo);
    fhi = f(xhi);
  } else {
    flo = f(x0);
    xhi = float(double(x0) + step);
    fhi = f(xhi);
    double sens = 1;
    // A first step that leads away from the target, or stays level, turns the search round: f(x) =
    // x, target -3, x0 = 0 and step = 1 make xhi -1.
    if ((double(fhi) - flo) * (cible - flo) <= 0) {
      sens = -1;
      xhi = float(double(x0) - step);
      fhi = f(xhi);
    }
    const double d0 = double(fhi) - flo;
    int32_t pas = 0;
    bool arret = false, changement_pente = false;
    while (meme_cote(flo, fhi) && pas < maxIter && !arret && !changement_pente) {
      float precedent = fhi;
      xhi = float(xhi + sens * step);
      fhi = f(xhi);
      ++pas;
      pomper();
      if (pStop) arret = *pStop != 0;
      if (slopeStop && (double(fhi) - precedent) * d0 < 0) changement_pente = true;
    }
    if (meme_cote(flo, fhi) || arret) {
      failed = 1;
      reached = flo;
      return x0;
    }
  }

  float x = xlo, fx = flo;
  bool fini = false;
  while (!fini) {
    pomper();
    ++iterations;
    if (regulaFalsi)
      x = float(xlo + (double(xhi) - xlo) / (double(fhi) - flo) * (cible - flo));
    else
      x = float((double(xlo) + xhi) / 2);
    fx = f(x);
    pomper();
    // A positive q means x and xlo lie on the same side of the target.
    double q = (cible - flo) * (cible - fx);
    bool echec = false;
    if (q == 0) {
      fini = true;
    } else if (q > 0) {
      // An x equal to the end it replaces means the bracket can no longer shrink in float.
      echec = x == xlo;
      xlo = x;
      flo = fx;
    } else {
      echec = x == xhi;
      xhi = x;
      fhi = fx;
    }
    if (!echec && !fini) {
      if (std::fabs(cible - fx) < tolerance)
        fini = true;
      else
        echec = iterations >= maxIter || xhi == xlo;
    }
    pomper();
    // Checked after convergence, so a stop request marks even a converged result as failed.
    if (pStop && *pStop == 1) echec = true;
    if (echec) {
      fini = true;
      failed = 1;
    }
  }
  reached = fx;
  return x;
}

float resoudre_equation(bool bracketGiven, bool regulaFalsi, int32_t maxIter,
                        const std::function<float(float)>& f, float target, float tolerance,
                        float x0, float step, int32_t& failed, int32_t& iterations, int32_t* pStop,
                        bool processMessages, bool slopeStop) {
  float reached;
  return resoudre_equation_fonction(bracketGiven, regulaFalsi, maxIter, f, target, tolerance, x0,
                                    step, failed, iterations, reached, pStop, processMessages,
                                    slopeStop);
}
