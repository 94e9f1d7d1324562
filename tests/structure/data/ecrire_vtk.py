#!/usr/bin/env python3
"""Writes whole MESHVTK element records (kind byte, name, drawable flag, the frame group's
data, the base parameter block, the 21 data-set fields and an empty children record) at
the three real widths, from the record layouts alone: a cell of every VTK type 1 to 14,
scalar, vector and tensor properties on points and on cells, every display field set.

Outputs, beside this script:
  vtk_w4.bin, vtk_w8.bin, vtk_w10.bin
  vtk_attendu.txt
      what a reader must make of the files (the same at every width), one value per
      line: <name> TAB <value>. Reals with "%.9g" (the single the file holds), flags as
      0 or 1, integer lists and rows as their values joined by blanks, vectors and
      tensors as their components joined by blanks.

The 10-byte reals are packed by hand as x87 extended values. Run it again after a
change and commit the outputs with it.
"""

import math
import os
import struct

ICI = os.path.dirname(os.path.abspath(__file__))


def simple(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def etendu(v):
    if v == 0:
        return bytes(10)
    signe = 0x8000 if v < 0 else 0
    m, e = math.frexp(abs(v))
    return struct.pack("<QH", int(m * (1 << 64)), signe | (e - 1 + 16383))


def fmt(v):
    return "%.9g" % simple(v)


class Ecrivain:
    def __init__(self, largeur):
        self.largeur = largeur
        self.octets = bytearray()
        self.attendu = []

    def note(self, nom, valeur):
        self.attendu.append("%s\t%s" % (nom, valeur))

    def i32(self, v):
        self.octets += struct.pack("<i", v)

    def r(self, v):
        v = simple(v)
        if self.largeur == 4:
            self.octets += struct.pack("<f", v)
        elif self.largeur == 8:
            self.octets += struct.pack("<d", v)
        else:
            self.octets += etendu(v)

    def octet(self, v):
        self.octets.append(v)

    def booleen(self, nom, v):
        self.octets.append(1 if v else 0)
        if nom:
            self.note(nom, "1" if v else "0")

    def entier(self, nom, v):
        self.i32(v)
        if nom:
            self.note(nom, str(v))

    def reel(self, nom, v):
        self.r(v)
        if nom:
            self.note(nom, fmt(v))

    def vect(self, nom, v):
        for x in v:
            self.r(x)
        if nom:
            self.note(nom, " ".join(fmt(x) for x in v))

    def texte(self, nom, s):
        b = s.encode("cp1252")
        self.octets += struct.pack("<q", len(b))
        self.octets += b
        if nom:
            self.note(nom, s)

    def lignes(self, nom, lignes):
        b = "".join(l + "\r\n" for l in lignes).encode("cp1252")
        self.octets += struct.pack("<q", len(b))
        self.octets += b
        self.note(nom, "|".join(lignes))

    def liste_entiers(self, nom, valeurs):
        self.i32(len(valeurs))
        for x in valeurs:
            self.i32(x)
        if nom:
            self.note(nom, " ".join(str(x) for x in valeurs))

    def lignes_reels(self, nom, lignes):
        self.i32(len(lignes))
        self.note(nom, str(len(lignes)))
        for i, l in enumerate(lignes):
            self.i32(len(l))
            for x in l:
                self.r(x)
            self.note("%s[%d]" % (nom, i), " ".join(fmt(x) for x in l))



    def octet_signe(self, nom, v):
        self.octets += struct.pack("<b", v)
        if nom:
            self.note(nom, str(v))

    def vects_i64(self, nom, vecteurs):
        """An Int64-counted list of equal-length real tuples (vect3, vect4, 3 x 3 tensors)."""
        self.octets += struct.pack("<q", len(vecteurs))
        for v in vecteurs:
            for x in v:
                self.r(x)
        self.note(nom, " ".join(fmt(x) for v in vecteurs for x in v))

    def reels_i32(self, nom, valeurs):
        self.i32(len(valeurs))
        for x in valeurs:
            self.r(x)
        self.note(nom, " ".join(fmt(x) for x in valeurs))


POINTS = [[(i % 3) * 1.0, (i // 3) * 1.0, 0.25 * (i % 2)] for i in range(10)]

# One cell of every type 1 to 14 (types 2 and 10 to 14 are stored, never drawn).
CELLULES = [
    (1, [7]), (2, [0, 1]), (3, [0, 1]), (4, [1, 2, 5]), (5, [0, 1, 4]), (6, [0, 1, 3, 4, 6]),
    (7, [3, 4, 7, 6]), (8, [4, 5, 7, 8]), (9, [0, 1, 4, 3]), (10, [0, 1, 3, 9]),
    (11, [0, 1, 3, 4, 6, 7, 9, 8]), (12, [0, 1, 4, 3, 6, 7, 9, 8]), (13, [0, 1, 2, 3, 4, 5]),
    (14, [0, 1, 4, 3, 9]),
]
NB_P = len(POINTS)
NB_C = len(CELLULES)


def tenseur(k):
    return [(k * 9 + j) / 8.0 - 3 for j in range(9)]


PROPRIETES = [
    # name, type, scalars, vectors, tensors, extracted tensor values
    ("Pressure", 0, [0.5 * i - 1 for i in range(NB_P)], [], [], []),
    ("Force", 1, [], [[i, 1, -0.5] for i in range(NB_C)], [], []),
    ("Stress", 0, [], [], [tenseur(i) for i in range(NB_P)], [[1.5 * i, 1, 0, 0.25] for i in range(NB_P)]),
    ("Zone", 1, [float(i % 3) for i in range(NB_C)], [], [], []),
    ("Displacements", 0, [], [[0, 0.125, -0.25] for _ in range(NB_P)], [], []),
    ("Strain", -3, [], [], [tenseur(-i) for i in range(NB_C)], [[-i, 0, 1, 0] for i in range(NB_C)]),
]


def ecrire(largeur):
    e = Ecrivain(largeur)
    e.octet(73)
    e.texte("", "Résultat VTK")
    e.booleen("", True)
    # Frame group data: locked, every child shown, translation, rotation.
    e.booleen("", True)
    e.booleen("", True)
    e.vect("translation", [0.5, -1, 2])
    e.vect("rotation", [0, 0.25, 0])
    # Base parameter block.
    for c in (12, 34, 56):
        e.octet(c)
    e.note("teinte", "12 34 56")
    e.octet(200)
    e.note("alpha", "200")
    for x in (0.5, 0.25, 0.125, 1):
        e.octets += struct.pack("<f", x)
    e.vect("posi", [0.5, -1, 2])
    e.vect("angles", [0, 0.25, 0])
    e.vect("distorsion", [1, 1, 1])
    for _ in range(4):
        e.booleen("", False)
    e.texte("nom", "Résultat VTK")
    e.booleen("visible", True)
    for t in ("J1", "OF2", "C3", "client", "2025-09-12", "notes"):
        e.texte("", t)
    e.i32(0)
    e.i32(0)
    # The 21 fields.
    e.texte("f_filename", "C:\\calc\\run1.vtu")
    e.vects_i64("f_listePoints", POINTS)
    e.entier("f_listeElems", NB_C)
    for j, (_, c) in enumerate(CELLULES):
        e.liste_entiers("f_listeElems[%d]" % j, c)
    e.i32(NB_C)
    for t, _ in CELLULES:
        e.octets += struct.pack("<b", t)
    e.note("f_listeElemsType", " ".join(str(t) for t, _ in CELLULES))
    e.entier("f_VTKProperties", len(PROPRIETES))
    for i, (nom, genre, sc, ve, te, ex) in enumerate(PROPRIETES):
        n = "prop[%d]" % i
        e.texte(n + ".f_PropertyName", nom)
        e.octet_signe(n + ".f_PropertyType", genre)
        e.reels_i32(n + ".f_DataScalar", sc)
        e.vects_i64(n + ".f_DataVector", ve)
        e.vects_i64(n + ".f_DataTensor", te)
        e.vects_i64(n + ".f_DataTensorExtracted", ex)
    e.entier("f_idPropertyDisplayed", 0)
    e.entier("f_idPropertyForFilter", 3)
    e.liste_entiers("f_filterValues", [1, 2])
    e.booleen("f_DisplayPropertyAsDirection", False)
    e.booleen("f_ShowVector", True)
    e.booleen("f_InvertColors", True)
    e.entier("f_TypeDisplayRange", 1)
    e.booleen("f_ShowOnlyDataInRange", False)
    e.vect("f_FixedDisplayRange", [-2.5, 4])
    e.booleen("f_AutoUpdate", True)
    e.booleen("f_DisplayDeformedMesh", True)
    e.booleen("f_DisplayCenteredVector", True)
    e.booleen("f_DisplayNormalizedVector", False)
    e.booleen("f_flip", True)
    e.entier("f_DimStructuredGrid0", 2)
    e.entier("f_DimStructuredGrid1", 5)
    e.entier("f_DimStructuredGrid2", 1)
    e.reel("f_SmoothMeshFactorDeg", 25)
    # Children record: none.
    e.octets += struct.pack("<q", 0)
    return e


def main():
    attendu = None
    for largeur in (4, 8, 10):
        e = ecrire(largeur)
        with open(os.path.join(ICI, "vtk_w%d.bin" % largeur), "wb") as f:
            f.write(e.octets)
        attendu = e.attendu
    with open(os.path.join(ICI, "vtk_attendu.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(attendu) + "\n")


if __name__ == "__main__":
    main()
