#!/usr/bin/env python3
"""Writes a CST text holding every section kind, from the format's description alone.

Outputs, beside this script:
  modele_complet_utf8.cst     UTF-8 with a byte-order mark, CR LF line breaks
  modele_complet_utf16le.cst  the same text in UTF-16 LE with a byte-order mark
  modele_complet_attendu.txt  what a reader must make of it, one field per line:
      <position in the object list> TAB <kind> TAB <field> TAB <value>
  Links are given as the position of the object linked (-1 for none), reals as
  written in the text, several values separated by one blank, names joined by "|".
  Two last lines give the number of objects ("-  OBJETS  nombre  <n>") and the node
  count of every cable ("-  NOEUDS  cables  <n1 n2 ...>").

Run it again after a change and commit the three files with it.
"""

import os
import random

ICI = os.path.dirname(os.path.abspath(__file__))

lignes = []     # the CST text
attendu = []    # the table
objets = []     # (kind, indice) in list order, for the links
noeuds = []     # node counts of the cables


def position(kind_set, indice):
    """Position of the first object of one of the kinds with that index, or -1."""
    for pos, (kind, ind) in enumerate(objets):
        if kind in kind_set and ind == indice:
            return pos
    return -1


POINTS = {"PTS", "PTD"}


def ajouter(kind, indice, champs):
    objets.append((kind, indice))
    pos = len(objets) - 1
    for champ, valeur in [("indice", indice)] + champs:
        attendu.append(f"{pos}\t{kind}\t{champ}\t{valeur}")


def identifiant(prefixe, indice, nom):
    return f"{prefixe}{indice}" + (f" ({nom})" if nom else "")


def fusion(noms):
    noms = [n for n in noms if n]
    if len(noms) == 1:
        return noms[0]
    return " ".join(f'"{n}"' for n in noms)


alea = random.Random(172)


def reel():
    return f"{alea.uniform(-20, 20):.3f}"


# Header: six lines (the fifth skipped), blank lines, the "DES" line and the one after.
lignes += ["CST text written by ecrire_cst.py", "V7.1", "units m N kg", "model complet",
           "fifth line", "sixth line", "", "DES", "mast.des", "", ""]

# PTS: index; x y z; nature ("1" rotation); freedom (letters or integer); mass; names.
lignes += ["PTS", "Index X Y Z Nature Freedom Mass Names"]
pts = [
    (1, "0", "Tack"),
    (2, "1", ""),
    (3, "0", '"Head" "Top"'),
    (4, "x", "Étai avant"),
]
libertes = ["123", "0", "xz", "7"]
for (indice, nature, noms), liberte in zip(pts, libertes):
    x, y, z, masse = reel(), reel(), reel(), f"{alea.uniform(0, 3):.2f}"
    lignes.append(f"{indice}\t{x}  {y},{z} {nature} {liberte} {masse} {noms}".rstrip())
    if noms.startswith('"'):
        liste = [n.strip() for n in noms.split('"')[1::2]]
    else:
        liste = [noms] if noms else []
    lettres = liberte.upper()
    if any(c in lettres for c in "XYZ"):
        lib, custom = "1", lettres
    else:
        lib, custom = str(int(liberte)), ""
    ajouter("PTS", indice, [
        ("Pos", f"{x} {y} {z}"), ("Nature", "1" if nature == "1" else "0"),
        ("Liberte", lib), ("LiberteCustom", custom), ("Masse", masse),
        ("noms", "|".join(liste)), ("identificateur", identifiant("PTS_", indice, fusion(liste)))])
    if indice == 2:
        lignes.append("comment line inside the section")
lignes.append("")

# PTD: index; linked point; reference point (structural); x y z; names.
lignes += ["PTD", "Index Link Ref X Y Z Names"]
for indice, lien, ref, noms in [(10, 1, 2, "Hounds"), (11, 10, 2, ""), (12, 99, 10, "Orphan")]:
    x, y, z = reel(), reel(), reel()
    lignes.append(f"{indice} {lien} {ref} {x} {y} {z} {noms}".rstrip())
    ajouter("PTD", indice, [
        ("lienP", position(POINTS, lien)), ("lienPr", position({"PTS"}, ref)),
        ("f_Pos", f"{x} {y} {z}"), ("noms", noms),
        ("identificateur", identifiant("PTD_", indice, noms))])
lignes.append("")

# TFL: index; outer radius; EA; mass per length; name.
lignes += ["TFL"]
for indice, nom in [(1, "Dyneema 6"), (2, "")]:
    r, ea, m = f"{alea.uniform(0.001, 0.01):.4f}", f"{alea.uniform(1e5, 1e7):.1f}", f"{alea.uniform(0, 0.1):.4f}"
    lignes.append(f"{indice} {r} {ea} {m} {nom}".rstrip())
    ajouter("TFL", indice, [("RayonExt", r), ("RigiditeEA_N", ea), ("masseL", m), ("nomCST", nom),
                            ("identificateur", identifiant("TFL_", indice, nom))])
lignes.append("")

# SFT: index; n points; cable type; initial delta; name; then "DATAFILS" and the n points.
lignes += ["SFT", "Index N TFL Delta Name"]
for indice, points, tfl, nom in [(1, [1, 10, 11, 3], 1, "forestay"), (2, [2, 4], 2, ""), (3, [12], 7, "short")]:
    delta = f"{alea.uniform(-0.1, 0.1):.3f}"
    lignes += [f"{indice} {len(points)} {tfl} {delta} {nom}".rstrip(), "DATAFILS",
               " ".join(str(p) for p in points)]
    liens = [position(POINTS, p) for p in points]
    ajouter("SFT", indice, [
        ("lienP1", liens[0]), ("PtsIntermediaires", " ".join(str(p) for p in liens[1:-1])),
        ("lienP2", liens[-1] if len(liens) > 1 else -1), ("lienTFL", position({"TFL"}, tfl)),
        ("deltaIni", delta), ("nomCST", nom), ("identificateur", identifiant("SFT_", indice, nom))])
    noeuds.append(max(len(points), 2))
lignes.append("")

# TIS: four lines per fabric, the index line then three lines the reader skips.
lignes += ["TIS"]
for indice in (3, 5):
    lignes += [str(indice), "0.03 0.001", "1691484 304945 0", "1691484 0 355769"]
    ajouter("TIS", indice, [])
lignes.append("")

# T3L: index; three points; fabric index; fabric angle; L1 L2 L3.
COULEURS = {0: "100 100 100", 1: "100 0 0", 2: "0 100 0", 3: "0 0 100", 4: "100 100 0",
            5: "0 100 100", 6: "100 0 100", 7: "50 100 150", 8: "150 100 50", 9: "50 150 100"}
lignes += ["T3L", "Mainsail membrane"]
for indice, p, tissu in [("07", (1, 2, 3), 3), ("8", (10, 11, 4), 5), ("9", (3, 2, 77), 9)]:
    angle, l1, l2, l3 = reel(), reel(), reel(), reel()
    lignes.append(f"{indice} {p[0]} {p[1]} {p[2]} {tissu} {angle} {l1} {l2} {l3}")
    ajouter("T3L", int(indice), [
        ("nomCST", indice), ("lienP1", position(POINTS, p[0])), ("lienP2", position(POINTS, p[1])),
        ("lienP3", position(POINTS, p[2])), ("Tissu", position({"TIS"}, tissu)),
        ("AngleTissu", angle), ("L", f"{l1} {l2} {l3}"), ("couleur", COULEURS.get(tissu, "100 100 100")),
        ("identificateur", f"T3L_{int(indice)}")])
lignes.append("")

# VOI: index; two ignored tokens; Nx Ny; name; then a block up to an empty line.
lignes += ["VOI", "2 a b 14 22 Mainsail", "1 block of the sail", "\t", "more", ""]
ajouter("VOI", 2, [("Nx", "14"), ("Ny", "22"), ("nomCST", "Mainsail"),
                   ("identificateur", "VOI_2 (Mainsail)")])

# SCM: index; k outline points; ES EIy EIz GJ Ml kCisy kCisz; name. Then a second block
# whose i-th object line holds the k points of the i-th section.
lignes += ["SCM", "Index K ES EIy EIz GJ Ml kCisy kCisz Name"]
contours = []
for indice, k, nom in [(4, 3, "Mast"), (6, 2, "")]:
    vals = ["7.5e7", f"{alea.uniform(1e4, 1e5):.1f}", f"{alea.uniform(1e4, 1e5):.1f}",
            f"{alea.uniform(1e4, 1e5):.1f}", f"{alea.uniform(0, 5):.3f}", "0.5", "0.45"]
    lignes.append(f"{indice} {k} {' '.join(vals)} {nom}".rstrip())
    contour = [reel() for _ in range(2 * k)]
    contours.append(contour)
    ajouter("SCM", indice, [("ES", vals[0]), ("EIy", vals[1]), ("EIz", vals[2]), ("GJ", vals[3]),
                            ("Ml", vals[4]), ("kCisy", vals[5]), ("kCisz", vals[6]),
                            ("nomCST", nom), ("contour", " ".join(contour))])
lignes += ["", "", "Outlines"] + [",".join(c) for c in contours] + [""]

# PRL: index; ends; reference points; sections; discretisation; length; quaternion; name.
lignes += ["PRL"]
for indice, p1, p2, r1, r2, s1, s2, nom in [(1, 1, 10, 2, 2, 4, 6, "Boom"), (2, 3, 4, 50, 2, 6, 9, "")]:
    longueur = reel()
    quat = [reel() for _ in range(4)]
    lignes.append(f"{indice} {p1} {p2} {r1} {r2} {s1} {s2} 6 {longueur} {' '.join(quat)} {nom}".rstrip())
    ajouter("PRL", indice, [
        ("lienP1", position(POINTS, p1)), ("lienP2", position(POINTS, p2)),
        ("lienPR1", position(POINTS, r1)), ("lienPR2", position(POINTS, r2)),
        ("lienSec1", position({"SCM"}, s1)), ("lienSec2", position({"SCM"}, s2)),
        ("discretisation", "6"), ("longueurNaturelle", longueur), ("quaternion", " ".join(quat)),
        ("nomCST", nom), ("identificateur", identifiant("PRL_", indice, nom))])
lignes.append("")

# RLS: index; an ignored token; nSection (-1 when not an integer); y z; name. A second
# block after the blank lines is ignored.
lignes += ["RLS", "3 q 2 0.125 -0.5 Batten 1", "4 q n 1 2", "", "1 2 3 4", "text", ""]
ajouter("RLS", 3, [("nSection", "2"), ("y", "0.125"), ("z", "-0.5"), ("nomCST", "Batten 1")])
ajouter("RLS", 4, [("nSection", "-1"), ("y", "1"), ("z", "2"), ("nomCST", "")])

# FFC: fields cut at tabs (a run of tabs is one); 0 index, 4 module, 5 width, 6 mass,
# 7 fibre type (";" read as ","), 8 name.
lignes += ["FFC", "Index\tA\tB\tC\tModule\tWidth\tMass\tType\tName",
           "1\ta\t\tb\tc\t2500", "2\ta\tb\tc\t1200.5\t0.02\t0.03\tAramid;HM\t Luff bundle ", "", ""]
ajouter("FFB", 1, [("ModuleEquivalent", "2500"), ("LargeurFuseau", "0.01"), ("MasseLineaire", "0.01"),
                   ("TypeFibre", ""), ("nomCST", "")])
ajouter("FFB", 2, [("ModuleEquivalent", "1200.5"), ("LargeurFuseau", "0.02"), ("MasseLineaire", "0.03"),
                   ("TypeFibre", "Aramid,HM"), ("nomCST", "Luff bundle")])

# An unknown section, skipped up to its blank line.
lignes += ["XYZ", "1 2 3", "", ""]

attendu.append(f"-\tOBJETS\tnombre\t{len(objets)}")
attendu.append("-\tNOEUDS\tcables\t" + " ".join(str(n) for n in noeuds))

texte = "\r\n".join(lignes) + "\r\n"
with open(os.path.join(ICI, "modele_complet_utf8.cst"), "wb") as f:
    f.write(b"\xef\xbb\xbf" + texte.encode("utf-8"))
with open(os.path.join(ICI, "modele_complet_utf16le.cst"), "wb") as f:
    f.write(b"\xff\xfe" + texte.encode("utf-16-le"))
with open(os.path.join(ICI, "modele_complet_attendu.txt"), "w", encoding="utf-8", newline="\n") as f:
    f.write("\n".join(attendu) + "\n")
