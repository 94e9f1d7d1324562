#pragma once
// Field groups that several rig parameter blocks hold under the same names and in the
// same record order, each written once as a piece of the blocks' record walks (see
// foundation/record_walk.h): the walk passes the block, const when writing.

// The end connections of a mast or wing: whether each end is given, its point, then the
// two anchorage names.
template <class Flux, class Bloc>
void ParcourirConnexionsExtremites(Flux& f, Bloc& b) {
  f.B(b.f_SpecificLowerConnection);
  f.B(b.f_SpecificUpperConnection);
  f.V3(b.f_LowerConnection);
  f.V3(b.f_UpperConnection);
  f.L(b.f_SpecificLowerConnectionRef);
  f.L(b.f_SpecificUpperConnectionRef);
}

// The point a block was last placed by, in its parent's frame, and the anchorage and
// internal name it comes from.
template <class Flux, class Bloc>
void ParcourirPointReference(Flux& f, Bloc& b) {
  f.V3(b.f_pt1);
  f.L(b.f_RefPt1);
  f.L(b.f_RefInternePt1);
}
