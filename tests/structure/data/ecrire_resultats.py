#!/usr/bin/env python3
"""Writes a numerical-results record, a trimming record and a Qel inputs record at the
three real widths (4, 8 and 10 bytes), from the record layouts alone.

Outputs, beside this script:
  resultats_w4.bin, resultats_w8.bin, resultats_w10.bin        numerical results
  reglage_w4.bin, reglage_w8.bin, reglage_w10.bin              trimming record
  entrees_qel_w4.bin, entrees_qel_w8.bin, entrees_qel_w10.bin  Qel inputs
  resultats_attendu.txt, reglage_attendu.txt, entrees_qel_attendu.txt
      what a reader must make of the files (the same at every width), one value per
      line: <name> TAB <value>. Reals are given with "%.9g" (the single the file
      holds), the beam table's doubles with "%.17g", flags as 0 or 1, string lists
      as their lines joined by "|", value lists as their count followed by every
      component, a missing list entry as "nil".

The version stamp is 15032025 (2D polygon lists carry their nil flags). The 10-byte
reals are packed by hand as x87 extended values. Run it again after a change and
commit the outputs with it.
"""

import math
import os
import struct

ICI = os.path.dirname(os.path.abspath(__file__))


def simple(v):
    """The single nearest to v, as Python's float."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def etendu(v):
    """v (a single) as 10 bytes of x87 extended: 64-bit mantissa with its integer bit,
    then sign and 15-bit exponent biased by 16383."""
    if v == 0:
        return bytes(10)
    signe = 0x8000 if v < 0 else 0
    m, e = math.frexp(abs(v))          # abs(v) = m * 2**e, 0.5 <= m < 1
    mantisse = int(m * (1 << 64))      # exact for a single
    return struct.pack("<QH", mantisse, signe | (e - 1 + 16383))


def fmt(v):
    return "%.9g" % simple(v)


class Ecrivain:
    def __init__(self, largeur):
        self.largeur = largeur
        self.octets = bytearray()
        self.attendu = []

    def note(self, nom, valeur):
        self.attendu.append("%s\t%s" % (nom, valeur))

    # -- raw values
    def i32(self, v):
        self.octets += struct.pack("<i", v)

    def i64(self, v):
        self.octets += struct.pack("<q", v)

    def r(self, v):
        v = simple(v)
        if self.largeur == 4:
            self.octets += struct.pack("<f", v)
        elif self.largeur == 8:
            self.octets += struct.pack("<d", v)
        else:
            self.octets += etendu(v)

    def r10(self, v):
        self.octets += etendu(simple(v))

    # -- named fields
    def reel(self, nom, v):
        self.r(v)
        self.note(nom, fmt(v))

    def vect(self, nom, v):
        for x in v:
            self.r(x)
        self.note(nom, " ".join(fmt(x) for x in v))

    def booleen(self, nom, v):
        self.octets.append(1 if v else 0)
        self.note(nom, "1" if v else "0")

    def entier(self, nom, v):
        self.i32(v)
        self.note(nom, str(v))

    def texte(self, nom, s):
        b = s.encode("cp1252")
        self.i64(len(b))
        self.octets += b
        self.note(nom, s)

    def lignes(self, nom, lignes):
        b = "".join(l + "\r\n" for l in lignes).encode("cp1252")
        self.i64(len(b))
        self.octets += b
        self.note(nom, "|".join(lignes))

    def liste_vect(self, nom, points):
        """Int64 count, then the points (vect2 to vect5 lists, polygons)."""
        self.i64(len(points))
        for p in points:
            for x in p:
                self.r(x)
        self.note(nom, " ".join([str(len(points))] + [fmt(x) for p in points for x in p]))

    def liste_reels(self, nom, valeurs):
        self.i32(len(valeurs))
        for x in valeurs:
            self.r(x)
        self.note(nom, " ".join([str(len(valeurs))] + [fmt(x) for x in valeurs]))

    def liste_entiers(self, nom, valeurs):
        self.i32(len(valeurs))
        for x in valeurs:
            self.i32(x)
        self.note(nom, " ".join([str(len(valeurs))] + [str(x) for x in valeurs]))

    def liste_booleens(self, nom, valeurs):
        self.i32(len(valeurs))
        for x in valeurs:
            self.octets.append(1 if x else 0)
        self.note(nom, " ".join([str(len(valeurs))] + ["1" if x else "0" for x in valeurs]))

    def liste_liste_reels(self, nom, listes):
        self.i32(len(listes))
        self.note(nom, str(len(listes)))
        for i, l in enumerate(listes):
            self.liste_reels("%s[%d]" % (nom, i), l)

    def matrice(self, nom, lignes):
        nl, nc = len(lignes), len(lignes[0]) if lignes else 0
        self.i32(nl)
        self.i32(nc)
        for ligne in lignes:
            for x in ligne:
                self.octets += struct.pack("<d", x)
        self.note(nom, " ".join([str(nl), str(nc)] + ["%.17g" % x for l in lignes for x in l]))

    def liste_liste_poly3d(self, nom, listes):
        """Int32 count; per list a nil flag (1 = missing) and the polygon list: Int32
        count, per polygon a nil flag and its points."""
        self.i32(len(listes))
        self.note(nom, str(len(listes)))
        for i, polys in enumerate(listes):
            n = "%s[%d]" % (nom, i)
            self.octets.append(1 if polys is None else 0)
            if polys is None:
                self.note(n, "nil")
                continue
            self.i32(len(polys))
            self.note(n, str(len(polys)))
            for j, p in enumerate(polys):
                self.octets.append(0)
                self.liste_vect("%s[%d]" % (n, j), p)

    def liste_poly2d(self, nom, polys):
        """The extended 2D polygon list of a stamp after 01112015: Int32 count, per
        polygon a nil flag, Int32 point count, the points and the sort key in 10-byte reals."""
        self.i32(len(polys))
        self.note(nom, str(len(polys)))
        for j, (points, tri) in enumerate(polys):
            n = "%s[%d]" % (nom, j)
            self.octets.append(0)
            self.i32(len(points))
            for p in points:
                for x in p:
                    self.r10(x)
            self.r10(tri)
            self.note(n, " ".join([str(len(points))] + [fmt(x) for p in points for x in p]))
            self.note(n + ".tri", fmt(tri))

    def liste_liste_poly2d(self, nom, listes):
        self.i32(len(listes))
        self.note(nom, str(len(listes)))
        for i, polys in enumerate(listes):
            n = "%s[%d]" % (nom, i)
            self.octets.append(1 if polys is None else 0)
            if polys is None:
                self.note(n, "nil")
            else:
                self.liste_poly2d(n, polys)


def reglage(e, nom):
    e.lignes(nom + ".f_entete", ["TRIMMING", "run 7"])
    e.lignes(nom + ".f_listeTrimmingCableId", ["MAINSHEET", "CUNNINGHAM", "OUTHAUL"])
    e.lignes(nom + ".f_listeTrimmingCableModelId", ["C3", "C8", "C9"])
    e.liste_entiers(nom + ".f_listeTrimmingMode", [0, 2, 1])
    e.liste_reels(nom + ".f_listeTrimmingValue", [1250.5, 0.035, -0.75])
    e.liste_reels(nom + ".f_listeTrimmingValueDelta", [12.25, 0.001, 0.1])


def entrees_qel(e):
    for nom, v in [("TWS", 14.2), ("TWA", 38.5), ("Vboat", 8.9), ("Heel", 22.4), ("Yaw_Leeway", 3.1),
                   ("Trim", -0.6), ("Target_Heeling_Moment", 48250.75), ("Flying_Height", 0.35)]:
        e.reel(nom, v)
    e.vect("Reference_Point", [0.5, -1.25, 2.0])
    e.reel("CalculatedAWA", 24.6)
    e.reel("CalculatedAWS", 21.3)
    e.booleen("f_Qel_PropertyV1", True)
    e.booleen("f_Qel_PropertyNewVersion2025", False)
    entrees = [("MAST", 4, ["EI 2.5e5", "GJ 1.1e4"], []),
               ("SHEET", 5, ["EA 9.0e5"], ["load 1800", "ratio 4"]),
               ("", 1, [], [])]
    e.entier("count", len(entrees))
    for i, (ident, kind, params, trim) in enumerate(entrees):
        n = "entry[%d]" % i
        e.texte(n + ".f_ident", ident)
        e.entier(n + ".f_QelPropertiesDataType", kind)
        e.lignes(n + ".f_params", params)
        e.lignes(n + ".f_QelV1TrimByLoadParams", trim)
    e.booleen("f_UseRMDataFile", True)
    e.reel("f_BoatLengthFeet", 44.5)
    e.reel("f_CLRHeight", -1.35)
    e.reel("f_BoatHeelRotationCenterLateralPos", 0.05)
    e.reel("f_BoatHeelRotationCenterHeight", 0.8)


def resultats(e):
    e.vect("f_TorseurGlobalAtOrigin_Force", [120.5, -3400.25, 15.0])
    e.vect("f_TorseurGlobalAtOrigin_Moment", [-25000.5, 1200.0, 300.125])
    e.booleen("f_TorseurGlobalAtOrigin_MomentHMFound", True)
    e.vect("f_TorseurGlobal_PtApplicationBoatRef", [0.1, 0.2, 7.3])
    e.vect("f_TorseurAeroAtOrigin_Force", [110.0, -3300.0, 14.0])
    e.vect("f_TorseurAeroAtOrigin_Moment", [-24000.0, 1100.0, 290.0])
    e.vect("f_TorseurWindageAtOrigin_Force", [10.5, -100.25, 1.0])
    e.vect("f_TorseurWindageAtOrigin_Moment", [-1000.5, 100.0, 10.125])
    e.vect("f_TorseurAero_PtApplicationBoatRef", [1.1, 0.0, 8.2])
    e.vect("f_TorseurAero_PtApplicationGlobalRef", [1.2, 0.3, 8.1])
    e.vect("f_TorseurAero_MomentResiduelSurAxeCentral", [0.01, -0.02, 0.03])
    e.liste_vect("f_ListeTorseurAeroAtOrigin_Force", [[60, -2000, 8], [50, -1300, 6]])
    e.liste_vect("f_ListeTorseurAeroAtOrigin_Moment", [[-14000, 600, 150], [-10000, 500, 140]])
    e.liste_vect("f_ListeTorseurAero_PtApplicationGlobalRef", [[1.5, 0.2, 9.0], [-2.0, 0.1, 6.5]])
    e.liste_vect("f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau", [[1.5, 0.0, 9.0], [-2.0, 0.0, 6.5]])
    e.reel("f_Aero_Q", 55.125)

    cables = [("CST1", "Main sheet", [4.2, 1.2e6, 30000, 0.012, 2850.5], "", "MAIN",
               [[0, 0, 0], [0.5, 0.1, 1.5], [1.0, 0.2, 3.0]]),
              ("CST2", "Backstay", [18.5, 4.5e6, 90000, 0.02, 9800.25], "checked", "RIG", [])]
    e.entier("f_cableResults", len(cables))
    for i, (ident, name, reels, info, systeme, chemin) in enumerate(cables):
        n = "f_cableResults[%d]" % i
        e.texte(n + ".f_cstIdent", ident)
        e.texte(n + ".f_cableName", name)
        for champ, v in zip(["f_initialLength", "f_stiffness", "f_MinBreakingLoad_N", "f_deltaLength",
                             "f_LoadNewton"], reels):
            e.reel(n + "." + champ, v)
        e.texte(n + ".f_additionalInfo", info)
        e.texte(n + ".f_SailSystemCR", systeme)
        e.liste_vect(n + ".f_polyCR3D", chemin)

    e.entier("f_sensorResults", 2)
    for i in range(2):
        n = "f_sensorResults[%d]" % i
        e.texte(n + ".f_cstIdent", "S%d" % i)
        e.texte(n + ".f_SensorName", "Sensor %d" % i)
        e.entier(n + ".f_SensorType", 1 + i)
        e.reel(n + ".f_SensorSize", 0.01)
        e.reel(n + ".f_SensorCoreRadius", 0.005 * (i + 1))
        e.texte(n + ".f_additionalInfo", "luff" if i == 0 else "")
        e.entier(n + ".f_SensorNodeId", -1 if i == 0 else 2048)
        e.vect(n + ".f_SensorLocation", [1.0 + i, 4.5, 0.25])
        e.vect(n + ".f_speed_velocity", [8.5, 0.75 * i, -0.125])
        e.vect(n + ".f_speed_freeStream", [9.0, 0.0, 0.0])

    e.entier("f_windageResults", 1)
    n = "f_windageResults[0]"
    e.texte(n + ".f_cstIdent", "W1")
    e.entier(n + ".f_elemType", 4)
    e.texte(n + ".f_elemName", "Mast")
    e.vect(n + ".f_ForceN", [25.5, -310.0, 2.0])
    e.vect(n + ".f_MomentNm", [-2500.0, 20.25, 1.5])
    e.reel(n + ".f_Cl", 0.15)
    e.reel(n + ".f_Cd", 0.95)

    e.entier("f_spring3DResults", 1)
    n = "f_spring3DResults[0]"
    e.texte(n + ".f_cstIdent", "K1")
    e.texte(n + ".f_spring3DName", "Forestay damper")
    e.reel(n + ".f_stiffness", 250000)
    e.vect(n + ".f_positionSpring", [5.5, 0.0, 0.3])
    e.vect(n + ".f_LoadNewton", [12000, -300, 50, 12004.5])

    e.entier("f_carResults", 1)
    n = "f_carResults[0]"
    e.texte(n + ".f_cstTrackIdent", "TRK2")
    e.texte(n + ".f_Trackname", "Jib track")
    e.texte(n + ".f_NodeId", "117")
    e.texte(n + ".f_NodeIdent", "N117")
    e.reel(n + ".f_stiffness", 50000)
    e.reel(n + ".f_loadNewton", 2100.75)
    e.vect(n + ".f_loadVectNewton", [-300.5, 2050.25, 410.0])
    e.reel(n + ".f_distance", 0.42)
    e.vect(n + ".f_carPosition", [3.2, -0.9, 0.6])
    e.booleen(n + ".f_carPositionLoaded", True)

    e.liste_vect("f_fixedPointsResults", [[100, 200, 300, 374.2], [-5, 0, 1, 5.1]])
    e.lignes("f_fixedPointsNames", ["Tack", "Clew"])
    e.lignes("f_fixedPointsTypes", ["fixed", "car"])
    e.liste_vect("f_listeVizadCoeffs", [[1.2, 0.3, 0.05, 0.4, 0.6], [0.9, 0.2, 0.04, 0.35, 0.55]])
    e.lignes("f_listeVizadNames", ["Main", "Jib"])
    e.liste_booleens("f_listeVizadIsMastInFlow", [True, False])
    e.lignes("f_listeVizadNamesWithoutMastInFlow", ["Jib"])
    e.matrice("f_BeamsData", [[0.1, 1e-300, -2.5], [1.0 / 3.0, 12345.678901234567, 0.0]])
    e.lignes("f_BeamsInfo", ["boom N", "spreader Nm"])
    e.entier("f_indiceSinvelCLRPt", 3)
    e.vect("f_posCLRPt", [2.25, 0.0, -0.9])
    e.booleen("f_posCLRPtLoaded", True)
    e.reel("f_HeelingMomentVsCLR_AeroAndGravity", 26500.5)
    e.reel("f_HeelingMomentVsCLR_Aero", 24100.25)
    e.liste_liste_reels("f_VizadFlyingShapeData", [[0.1, 0.2, 0.3], [], [7.5]])
    e.liste_liste_poly3d("f_VizadFlyingShapeEdgesPoly",
                         [[[[0, 0, 0], [0.1, 0, 5]], [[3, 0, 0], [2.5, 0.2, 5]]], None])
    e.liste_liste_poly3d("f_VizadFlyingShapeProfilesPoly", [None, [[[0, 0, 2], [1, 0.1, 2], [2, 0, 2]]]])
    e.liste_liste_poly2d("f_VizadFlyingShapeVerticalCurves",
                         [[([[0, 0], [0.1, 5], [0.05, 10]], 0.5)], None])
    e.lignes("f_VizadFlyingShapeEdgesName", ["luff", "leech"])
    e.lignes("f_VizadFlyingShapeProfilesName", ["20%", "50%"])
    e.lignes("f_VizadFlyingShapeVerticalCurvesName", ["draft"])
    e.liste_reels("f_WingFlyingShapeSectionsHeight", [1.0, 6.5, 12.0])
    e.liste_liste_reels("f_WingFlyingShapeData", [[0.25, 0.5], [0.75]])
    e.liste_poly2d("f_WingFlyingShapeCamberLines", [([[0, 0], [0.5, 0.04], [1, 0]], 0.0)])
    e.liste_poly2d("f_WingFlyingShapeSkin1", [([[0, 0], [0.5, 0.08], [1, 0]], 1.0)])
    e.liste_poly2d("f_WingFlyingShapeSkin2", [([[0, 0], [0.5, -0.02], [1, 0]], -1.0), ([[2, 2]], 0.25)])
    e.liste_poly2d("f_WingFlyingShapeMastSection", [([[0, 0.1], [0.1, 0], [0, -0.1]], 0.0)])
    e.liste_vect("f_WingFlyingShapeMastCurve", [[0, 0, 0], [0.05, 0, 10], [0.12, 0, 20]])
    e.liste_vect("f_WingFlyingShapeMastBendLongitudinal", [[0, 0], [10, 0.05], [20, 0.12]])
    e.liste_vect("f_WingFlyingShapeMastBendLateral", [[0, 0], [20, -0.03]])
    e.liste_reels("f_WingFlyingShapeMastData", [0.3, 0.1])
    e.lignes("f_QelAeroResults", ["CL 1.35", "CD 0.22", "CM -0.1"])


def ecrire(base, remplir):
    attendu = None
    for largeur in (4, 8, 10):
        e = Ecrivain(largeur)
        remplir(e)
        with open(os.path.join(ICI, "%s_w%d.bin" % (base, largeur)), "wb") as f:
            f.write(bytes(e.octets))
        assert attendu is None or attendu == e.attendu
        attendu = e.attendu
    with open(os.path.join(ICI, base + "_attendu.txt"), "w", newline="\n") as f:
        f.write("\n".join(attendu) + "\n")


ecrire("resultats", resultats)
ecrire("reglage", lambda e: reglage(e, "trim"))
ecrire("entrees_qel", entrees_qel)
