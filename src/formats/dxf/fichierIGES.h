#pragma once
// IGES files of 3D polylines: fixed-format 80-column lines (CR LF) with the Start,
// Global, Directory Entry, Parameter Data and Terminate sections; every polyline is
// one rational B-spline curve (entity 126) of degree 1 through its points.

#include <string>
#include <vector>

class TStream;
class t_liste_vect3;

// Appends the whole file at the stream's position. The name goes into the Global
// section's file name, in Windows-1252. A polyline without points is left out (it
// would make an entity with no control point). Stream errors propagate.
void EcrireFichierIGES(TStream& p_stream, const std::vector<t_liste_vect3>& p_polylignes,
                       const std::string& p_nom);
