#pragma once
// The sun's position in the sky, for the shadows of the 3D view.

// Azimuth (degrees from north, clockwise) and elevation (degrees above the horizon)
// of the sun seen from latitude/longitude (degrees, east positive) at a date-time
// (days since 1899-12-30, universal time).
void PositionSoleil(float& azimut, float& elevation, double latitude, double longitude, double dateHeure);
