#pragma once
// The last edge measurements a measurement sheet handed to a sail, stored and copied whole.

#include <cstdint>

struct t_sailEdgesMeasurements {
  bool initialized = false;
  int32_t mode = 0;
  bool luffGeo = false;
  bool headGeo = false;
  int32_t footMode = 0;
  int32_t leechMode = 0;
  float luffLength = 0;
  float leechLength = 0;
  float footLength = 0;
  float clewThroatLength = 0;
  float headLength = 0;
  float headAngle = 0;
  float headTwist = 0;
  bool leechRoachCamberDefined = false;
  float leechRoachCamber = 0;
  float leechRoachCamberPosition = 0;
  bool SymetricalSail = false;
  int32_t WidthAdjustementMode = 0;
  float WidthTarget = 0;
  bool Mesures_iLt = false;
};

// The record a new sail starts from: initialized, the five lengths unknown (-1), the roach
// camber at mid-leech.
inline t_sailEdgesMeasurements SailEdgesMeasurementsProgramme() {
  t_sailEdgesMeasurements m;
  m.initialized = true;
  m.luffLength = m.leechLength = m.footLength = m.clewThroatLength = m.headLength = -1;
  m.leechRoachCamberPosition = 0.5f;
  return m;
}
