#!/usr/bin/env python3
"""Writes whole element records of the EF, Sinvel and Qel result sets and of the FSI batch
results set (kind byte, name, drawable flag, the frame group's data, the base parameter
block, the set's fields and an empty children record) at the three real widths, the EF
set on both sides of its 25092025 date, from the record layouts alone.

Outputs, beside this script:
  ef_25092025_w4.bin ... ef_26092025_w10.bin, sinvel_w4.bin ..., qel_w4.bin ...,
  batch_w4.bin ...
  ef_25092025_attendu.txt, ef_26092025_attendu.txt, sinvel_attendu.txt, qel_attendu.txt,
  batch_attendu.txt
      what a reader must make of the files (the same at every width), one value per
      line: <name> TAB <value>. Reals with "%.9g" (the single the file holds), flags as
      0 or 1, string lists as their lines joined by "|", integer lists as their values
      joined by blanks. A nested record written by ecrire_resultats.py is noted by the
      name of that script's output ("resultats", "reglage", "entrees_qel"): the reader
      must find there the record that script lists.

The 10-byte reals are packed by hand as x87 extended values. Run it again after a
change and commit the outputs with it.
"""

import os
import struct

ICI = os.path.dirname(os.path.abspath(__file__))

# The nested records and the writer primitives of the numerical-results script, without
# running its outputs again.
_source = open(os.path.join(ICI, "ecrire_resultats.py"), encoding="utf-8").read()
_definitions = {"__file__": os.path.join(ICI, "ecrire_resultats.py")}
exec(compile(_source[:_source.index('\necrire("resultats"')], "ecrire_resultats.py", "exec"), _definitions)
Ecrivain = _definitions["Ecrivain"]
resultats = _definitions["resultats"]
reglage = _definitions["reglage"]
entrees_qel = _definitions["entrees_qel"]


def imbrique(e, nom, remplir, marque):
    """A nested record written by the numerical-results script's writer, noted by name."""
    sous = Ecrivain(e.largeur)
    remplir(sous)
    e.octets += sous.octets
    e.note(nom, marque)


def entiers(e, nom, valeurs):
    e.i32(len(valeurs))
    for x in valeurs:
        e.i32(x)
    e.note(nom, " ".join(str(x) for x in valeurs))


def entete(e, genre, nom):
    e.octets.append(genre)
    e.texte("", nom)
    e.attendu.pop()
    e.octets.append(1)
    # Frame group data: locked, every child shown, translation, rotation.
    e.octets += bytes([1, 1])
    e.vect("translation", [0.5, -1, 2])
    e.vect("rotation", [0, 0.25, 0])
    # Base parameter block.
    e.octets += bytes([12, 34, 56])
    e.note("teinte", "12 34 56")
    e.octets.append(200)
    e.note("alpha", "200")
    for x in (0.5, 0.25, 0.125, 1):
        e.octets += struct.pack("<f", x)
    e.vect("posi", [0.5, -1, 2])
    e.vect("angles", [0, 0.25, 0])
    e.vect("distorsion", [1, 1, 1])
    e.octets += bytes(4)
    e.texte("nom", nom)
    e.booleen("visible", True)
    for t in ("J1", "OF2", "C3", "client", "2025-09-12", "notes"):
        e.texte("", t)
        e.attendu.pop()
    e.i32(0)
    e.i32(0)


def fin(e):
    # Children record: none.
    e.i64(0)


def entrees_fsi(e, nom):
    reels = [("f_CLRHeight", -0.75), ("f_BoatHeelRotationCenterHeight", 0.5),
             ("f_BoatHeelRotationCenterLateralPos", 0.125), ("f_BoatLengthFeet", 46)]
    for n, v in reels:
        e.reel(nom + "." + n, v)
    e.booleen(nom + ".f_UseRMDataFile", True)
    for n, v in [("f_BoatAttitudeHdgDeg", 45), ("f_BoatAttitudePitchDeg", -1.5), ("f_BoatAttitudeHeelDeg", 21.25),
                 ("f_BoatSpeedKnots", 8.5), ("f_TWSKnots", 14), ("f_AWSKnots", 20.5), ("f_TWADeg", 42),
                 ("f_AWADeg", 27.75), ("f_LeewayDeg", 3.25), ("f_HeaveM", 0.0625),
                 ("f_windAnemometerHeightMeter", 24)]:
        e.reel(nom + "." + n, v)
    imbrique(e, nom + ".f_CST_Trimming", lambda s: reglage(s, "trim"), "reglage")
    e.booleen(nom + ".f_CST_Trimming_Found", True)


def debut_commun(e):
    e.booleen("f_AutoUpdate", True)
    e.entier("f_CurrentConfig", 3)
    e.booleen("f_ShowRig", True)
    e.booleen("f_ShowShapeStripes", False)
    e.booleen("f_ShowCableLoadArrows", True)
    e.booleen("f_ShowCarLoadArrows", False)


def ef(largeur, stamp):
    e = Ecrivain(largeur)
    entete(e, 91, "EF result")
    debut_commun(e)
    e.booleen("f_ShowSpring3DLoadArrows", True)
    e.entier("f_LoadArrowsScale", -4)
    e.reel("f_LoadArrowsFilterMax", 1234.5)
    e.booleen("f_ShowAeroForceArrow", True)
    e.booleen("f_ShowWake", False)
    e.booleen("f_ShowWindSensors", True)
    e.entier("f_WindSensorsArrowsScale", 7)
    entiers(e, "f_ListeFuseauYarnDisplayed", [2, 4])
    entiers(e, "f_ListeMembraneDisplayed", [5, -1])
    e.booleen("f_ShowPoints", True)
    if stamp > "25092025":  # the two stamps share month and year
        e.reel("f_VectorScale", 2.5)
    else:
        e.note("f_VectorScale", "1")
    for n, v in [("f_FilenameFSIResults", "C:\\fsi\\r.fsi"), ("f_FilenameNodesYML", "nodes.yml"),
                 ("f_RootFilenameConv", "conv"), ("f_RootFilenameSolverYMLPhase1", "p1"),
                 ("f_RootFilenameSolverYMLPhase2", "p2")]:
        e.texte(n, v)
    e.lignes("f_fsiResultsInfo", ["CL 1.2", "", "été"])
    for n, v in [("f_FilenameResultYML", "res.yml"), ("f_FilenameFixedPoints", "fp"),
                 ("f_FilenameFixedPointsInfo", "fpi"), ("f_FilenameBeamsData", "bd"),
                 ("f_FilenameBeamsInfo", "bi"), ("f_FilenameModelYML", "model.yml")]:
        e.texte(n, v)
    e.booleen("f_IsDockTuneResult", True)
    e.lignes("f_EFListeStructureMembraneElems", ["M1", "M2"])
    imbrique(e, "f_EFNumericalResults", resultats, "resultats")
    entrees_fsi(e, "f_EFInputs")
    e.booleen("f_EFOptimizeMemory", True)
    e.reel("f_targetHM", 15000.5)
    e.reel("f_targetFx", -250.25)
    fin(e)
    return e


def sinvel(largeur):
    e = Ecrivain(largeur)
    entete(e, 90, "Sinvel result")
    debut_commun(e)
    e.entier("f_LoadArrowsScale", 3)
    e.reel("f_LoadArrowsFilterMax", 0.5)
    e.booleen("f_ShowAeroForceArrow", True)
    e.booleen("f_ShowWake", True)
    entiers(e, "f_ListeFuseauYarnDisplayed", [9])
    for n, v in [("f_FilenameFSIResultsOrDtInfo", "dt.info"), ("f_FilenamePointDat", "point.dat"),
                 ("f_RootFilenameConv", "conv"), ("f_RootFilenameSIMPhase1", "sim1"),
                 ("f_RootFilenameSIMPhase2", "sim2"), ("f_FilenameSondeGite", "gite")]:
        e.texte(n, v)
    e.lignes("f_fsiResultsInfo", ["line"])
    for n, v in [("f_FilenameResultXML", "res.xml"), ("f_FilenameFixedPoints", "fp"),
                 ("f_FilenameFixedPointsInfo", "fpi"), ("f_FilenameBeamsData", "bd"),
                 ("f_FilenameBeamsInfo", "bi"), ("f_FilenameCST", "model.cst")]:
        e.texte(n, v)
    e.booleen("f_IsDockTuneResult", False)
    imbrique(e, "f_SinvelNumericalResults", resultats, "resultats")
    entrees_fsi(e, "f_SinvelInputs")
    e.reel("f_targetHM", 1)
    e.reel("f_targetFx", 2)
    fin(e)
    return e


def qel(largeur):
    e = Ecrivain(largeur)
    entete(e, 92, "Qel result")
    debut_commun(e)
    e.entier("f_LoadArrowsScale", 2)
    e.reel("f_LoadArrowsFilterMax", -1)
    e.booleen("f_ShowAeroForceArrow", False)
    e.booleen("f_ShowWindSensors", True)
    e.entier("f_WindSensorsArrowsScale", 4)
    entiers(e, "f_ListeFuseauYarnDisplayed", [1])
    e.booleen("f_DisplayDeformedMesh", True)
    e.booleen("f_ShowWake", False)
    e.booleen("f_ShowBoat", True)
    e.octets += bytes([200, 100, 50])
    e.note("f_CouleurRig", "200 100 50")
    for n, v in [("f_ShowMain", False), ("f_ShowMainBis", True), ("f_ShowJib", True),
                 ("f_ShowVizadAndCables", True), ("f_SmoothVizadMesh", False), ("f_ShowDebugInfo", True)]:
        e.booleen(n, v)
    for n, v in [("f_FilenameQelResults", "qel.res"), ("f_FilenameQelResultsFolder", "C:\\qel\\"),
                 ("f_FilenamePointDat", "point.dat"), ("f_RootFilenameConv", "conv")]:
        e.texte(n, v)
    e.lignes("f_fsiResultsInfo", ["a", "b"])
    for n, v in [("f_FilenameResultXML", "res.xml"), ("f_FilenameFixedPoints", "fp"),
                 ("f_FilenameFixedPointsInfo", "fpi"), ("f_FilenameBeamsData", "bd"),
                 ("f_FilenameBeamsInfo", "bi"), ("f_FilenameCST", "model.cst"),
                 ("f_filenameCalculate", "calc.txt"), ("f_filenameProperties", "props.txt")]:
        e.texte(n, v)
    imbrique(e, "f_QelNumericalResults", resultats, "resultats")
    imbrique(e, "f_QelInputs", entrees_qel, "entrees_qel")
    e.booleen("f_isResultQelV2", True)
    fin(e)
    return e


def batch(largeur):
    e = Ecrivain(largeur)
    entete(e, 79, "Batch 1")
    e.texte("BatchFilename", "C:\\runs\\batch.fsb")
    e.texte("chemin", "C:\\RUNS")
    fin(e)
    return e


def ecrire(base, faire):
    attendu = None
    for largeur in (4, 8, 10):
        e = faire(largeur)
        with open(os.path.join(ICI, "%s_w%d.bin" % (base, largeur)), "wb") as f:
            f.write(bytes(e.octets))
        assert attendu is None or attendu == e.attendu
        attendu = e.attendu
    with open(os.path.join(ICI, base + "_attendu.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(attendu) + "\n")


def main():
    for stamp in ("25092025", "26092025"):
        ecrire("ef_" + stamp, lambda w: ef(w, stamp))
    ecrire("sinvel", sinvel)
    ecrire("qel", qel)
    ecrire("batch", batch)


if __name__ == "__main__":
    main()
