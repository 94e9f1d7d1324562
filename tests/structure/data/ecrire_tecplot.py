#!/usr/bin/env python3
"""Writes whole MESHTECPLOT element records (kind byte, name, drawable flag, the frame
group's data, the base parameter block, the 30 result-set fields and an empty children
record) at the three real widths and at two version stamps, from the record layouts
alone.

Outputs, beside this script:
  tecplot_<stamp>_w4.bin, tecplot_<stamp>_w8.bin, tecplot_<stamp>_w10.bin
      for the stamps 10092025 (field 3 absent) and 12092025 (field 3 present)
  tecplot_<stamp>_attendu.txt
      what a reader must make of the files (the same at every width), one value per
      line: <name> TAB <value>. Reals with "%.9g" (the single the file holds), flags as
      0 or 1, string lists as their lines joined by "|", integer lists and rows as
      their values joined by blanks.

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


def apres(stamp, date):
    """Whether the ddmmyyyy stamp is strictly later than the date."""
    cle = lambda d: (d[4:], d[2:4], d[:2])
    return cle(stamp) > cle(date)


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


ZONES = [
    # name, points, point rows, element rows, element value rows, colour, colour set, time
    ("Sail", [[0, 0, 0], [1, 0, 0], [1, 1.5, 0], [0, 1, 0.25], [0.5, 0.5, 2]],
     [[0, 1, 2], [1.5, 0, 0], [2.25, 0, 0], [3, 0, 0], [-1, 0.5, 0]],
     [[0, 1, 2], [0, 1, 2, 3], [3, 4]], [], 0x00FF00, True, "10.0"),
    ("Jib", [[0, 0, 1], [1, 0, 1], [0, 1, 1]], [],
     [[0, 1, 2]], [[7.25, -2]], 0x123456, False, "10"),
    ("Points", [[2, 2, 2]], [[0.125]], [], [], 0, False, ""),
]


def ecrire(largeur, stamp):
    e = Ecrivain(largeur)
    e.octet(82)
    e.texte("", "Tecplot set")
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
    e.texte("nom", "Résultats FSI")
    e.booleen("visible", True)
    for t in ("J1", "OF2", "C3", "client", "2025-09-12", "notes"):
        e.texte("", t)
    e.i32(0)
    e.i32(0)
    # The 30 fields.
    e.texte("f_filenameMRA", "C:\\calc\\run1.mra")
    e.texte("f_filenameMRAInfosParElement", "C:\\calc\\run1_elem.mra")
    if apres(stamp, "11092025"):
        e.booleen("f_CleanPropsAndDataBeforeLoadingInfosParElement", True)
    else:
        e.note("f_CleanPropsAndDataBeforeLoadingInfosParElement", "0")
    e.entier("zones", len(ZONES))
    for i, (nom, pts, lp, le, lv, coul, defini, temps) in enumerate(ZONES):
        n = "zone[%d]" % i
        e.texte(n + ".f_nom", nom)
        e.i32(len(pts))
        for p in pts:
            for x in p:
                e.r(x)
        e.note(n + ".f_listePoints", " ".join(fmt(x) for p in pts for x in p))
        e.lignes_reels(n + ".f_listePointsPropertiesList", lp)
        e.i32(len(le))
        e.note(n + ".f_listeTriangles", str(len(le)))
        for j, l in enumerate(le):
            e.liste_entiers("%s.f_listeTriangles[%d]" % (n, j), l)
        e.lignes_reels(n + ".f_listeTrianglesPropertiesList", lv)
        e.entier(n + ".f_Color", coul)
        e.booleen(n + ".f_ColorDefined", defini)
        e.texte(n + ".f_solutionTime", temps)
    e.lignes("f_PropertiesNames", ["Stress", "Strain", "Thickness"])
    e.liste_entiers("f_idZoneDisplayed", [0, 2])
    e.texte("f_solutionTimeDisplayed", "")
    e.entier("f_idPropertyDisplayed", 0)
    e.entier("f_DisplayPropertyMode", 0)
    e.booleen("f_ShowElements", True)
    e.booleen("f_ShowInternalPoints", True)
    e.booleen("f_AllVectorsSameLength", False)
    e.entier("f_VectorType", 2)
    e.reel("f_VectorScale", 1.75)
    e.entier("f_TypeDisplayRange", 1)
    e.booleen("f_SymmetricDisplayRange", False)
    e.vect("f_FixedDisplayRange", [-2.5, 4])
    e.booleen("f_InvertColors", True)
    e.booleen("f_AutoUpdate", True)
    e.texte("f_FilenameXMLorYMLResultsMRA", "C:\\calc\\run1.Yml")
    e.texte("f_FilenameRootMRA", "C:\\calc\\run1")
    cables = [("CST1", "Forestay", [12.5, 2.5e6, 60000, 0.015, 8500.5], "", "RIG",
               [[0, 0, 0], [0.1, 0, 5]]),
              ("CST2", "Backstay", [13.0, 2.0e6, 50000, 0.01, -20.25], "slack", "RIG", [])]
    e.entier("f_cableResultsList", len(cables))
    for i, (ident, nom, reels, info, systeme, chemin) in enumerate(cables):
        n = "f_cableResultsList[%d]" % i
        e.texte(n + ".f_cstIdent", ident)
        e.texte(n + ".f_cableName", nom)
        for champ, v in zip(["f_initialLength", "f_stiffness", "f_MinBreakingLoad_N",
                             "f_deltaLength", "f_LoadNewton"], reels):
            e.reel(n + "." + champ, v)
        e.texte(n + ".f_additionalInfo", info)
        e.texte(n + ".f_SailSystemCR", systeme)
        e.octets += struct.pack("<q", len(chemin))
        for p in chemin:
            for x in p:
                e.r(x)
        e.note(n + ".f_polyCR3D", " ".join(fmt(x) for p in chemin for x in p))
    e.reel("f_scale", 2)
    e.booleen("f_isListeCables", True)
    e.booleen("f_ShowCablesTensions", True)
    e.entier("f_LoadArrowsScale", -2)
    e.reel("f_LoadArrowsFilterMax", 1e5)
    e.lignes("f_Comments", ["computed", "second line"])
    e.texte("f_CalculatedDateString", "12/09/2025 10:15")
    e.lignes("f_FilterZonesToKeep", ["Sail", "Jib"])
    # Children record: none.
    e.octets += struct.pack("<q", 0)
    return e


def main():
    for stamp in ("10092025", "12092025"):
        attendu = None
        for largeur in (4, 8, 10):
            e = ecrire(largeur, stamp)
            with open(os.path.join(ICI, "tecplot_%s_w%d.bin" % (stamp, largeur)), "wb") as f:
                f.write(e.octets)
            attendu = e.attendu
        with open(os.path.join(ICI, "tecplot_%s_attendu.txt" % stamp), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(attendu) + "\n")


if __name__ == "__main__":
    main()
