// The block and script records of the zone stream. One walk of the rows serves the
// reader and the writer, so that both take the rows in the same order under the same
// gates.

#include <string>

#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_stream_io.h"

namespace {

// Size counted for each vizad name when the name count is checked: a short string is one length
// byte and up to 255 characters.
constexpr int64_t kShortStringBytes = 256;

// Finger blocks of older streams had centre offsets that the layout ignored.
constexpr const char* kDateOffsetsCentrePatchDoigts = "30052012";

// Bloc is const for the writer.
template <class Io, class Bloc>
void parcourirBloc(Io& io, Bloc& b) {
  // The enumeration is one byte wide but its row is a 4-byte integer, so the value passes through
  // a local. The writer sends the widened kind; the reader narrows what it gets, so 261 becomes 5,
  // TD_HorizontalHB. This row comes first, and the finger-patch test further down relies on the
  // kind being set by then.
  int32_t typeDecoupe = b.f_typeDecoupe;
  io.I(typeDecoupe);
  if constexpr (Io::kLecture) b.f_typeDecoupe = T_TypeDecoupe(uint8_t(typeDecoupe));  // low byte kept
  io.R(b.f_recouvrement);
  // The pattern of the gated rows: present tells whether the record has the row for this stream,
  // and absent names the value a block takes when it does not. A new row needs its own gate and an
  // absent value that reproduces how blocks behaved before the row existed.
  if (io.present("22092009")) io.T(b.f_VariableRecouvrement);
  else io.absent(b.f_VariableRecouvrement, std::string());
  if (io.present("24012013")) io.B(b.f_recouADroite);
  else io.absent(b.f_recouADroite, true);
  if (io.present("01102018")) {
    io.B(b.f_recou2Cotes);
    io.T(b.f_VariablePosRecou);
  } else {
    io.absent(b.f_recou2Cotes, false);
    io.absent(b.f_VariablePosRecou, std::string());
  }
  if (io.present("23012024")) io.B(b.f_traceRecous);
  else io.absent(b.f_traceRecous, true);
  // This row and the next have no gate, so they are taken for every stream, whatever its version.
  // Putting a gate on them, or dropping one, would shift every row that follows.
  io.I(b.f_typeSeparationZone);
  io.R(b.f_largeurPanneau);
  if (io.present("27072009")) io.R(b.f_panelWidthEvolution);
  else io.absent(b.f_panelWidthEvolution, 1.0f);
  // Shares its gate with f_VariableRecouvrement but stays here, next to the width it names. Rows
  // are taken by position, so grouping those with equal gates would misread existing records.
  if (io.present("22092009")) io.T(b.f_VariableLargeurPanneau);
  else io.absent(b.f_VariableLargeurPanneau, std::string());
  io.I(b.f_nombrePanneauDansZone);
  if (io.present("22122010")) io.T(b.f_VariableNPanneau);
  else io.absent(b.f_VariableNPanneau, std::string());
  // The three rows share one gate and stand or fall together. The variable text of the division
  // count has a separate gate below, so a record can hold the count without its text.
  if (io.present("23022009")) {
    io.I(b.f_nombreDivisionEdge);
    io.B(b.f_AddCoutStart);
    io.B(b.f_AddCoutEnd);
  } else {
    io.absent(b.f_nombreDivisionEdge, 1);
    io.absent(b.f_AddCoutStart, false);
    io.absent(b.f_AddCoutEnd, false);
  }
  if (io.present("01112011")) io.T(b.f_VariableDivisionEdge);
  else io.absent(b.f_VariableDivisionEdge, std::string());
  if (io.present("05022013")) {
    io.R(b.f_distanceDivisionEdge);
    io.T(b.f_VariableDistanceDivisionEdge);
  } else {
    io.absent(b.f_distanceDivisionEdge, 1.0f);
    io.absent(b.f_VariableDistanceDivisionEdge, std::string());
  }
  if (io.present("12082025")) io.B(b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative);
  else io.absent(b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative, false);
  io.R(b.f_decallageScript);
  if (io.present("29112011")) io.T(b.f_VariableDecallageScript);
  else io.absent(b.f_VariableDecallageScript, std::string());
  // Both offsets are read here even for a finger block whose offsets will be dropped, because
  // their rows must be consumed to keep the stream in step.
  if (io.present("21112007")) {
    io.R(b.f_CenterVerticalOffset);
    io.R(b.f_CenterHorizontalOffset);
  } else {
    io.absent(b.f_CenterVerticalOffset, 0.0f);
    io.absent(b.f_CenterHorizontalOffset, 0.0f);
  }
  // Runs on reading only, once the kind and both offsets are known. A finger block from a stream
  // that has the offset rows but not this later gate ends with both at 0, so its layout does not
  // move; other kinds keep what was read. The writer sends the offsets as they are held.
  if constexpr (Io::kLecture) {
    if (EstPatchDoigts(b.f_typeDecoupe) && !io.present(kDateOffsetsCentrePatchDoigts)) {
      b.f_CenterVerticalOffset = 0;
      b.f_CenterHorizontalOffset = 0;
    }
  }
  if (io.present("18032012")) {
    io.T(b.f_VariableVerticalOffset);
    io.T(b.f_VariableHorizontalOffset);
  } else {
    io.absent(b.f_VariableVerticalOffset, std::string());
    io.absent(b.f_VariableHorizontalOffset, std::string());
  }
  io.B(b.f_DroitFilAvantCouture);
  io.B(b.f_DroitFilApresCouture);
  if (io.present("09032003")) {
    // Passes through an integer so that the reader can check the range before casting. A position
    // from 0 to kNombrePositionsDroitFil - 1 is kept; a negative or larger one falls back to
    // PDF_DEBUT instead of producing a value outside the enumeration.
    int32_t position = b.f_positionDroitFil;
    io.I(position);
    if constexpr (Io::kLecture) {
      b.f_positionDroitFil =
          position >= 0 && position < kNombrePositionsDroitFil ? t_positionDroitFil(position) : PDF_DEBUT;
    }
  } else {
    io.absent(b.f_positionDroitFil, PDF_DEBUT);
  }
  // The first two stop criteria have no gate; the panel-number ratio after them has one, and is
  // switched off when its rows are absent. Each flag comes just before its value, and the value is
  // stored even when the flag is false.
  io.B(b.f_critereArretLargeurPanneauSuivantUtilise);
  io.R(b.f_critereArretLargeurPanneauSuivant);
  io.B(b.f_critereMaxNombrePanneauDansBlocUtilise);
  io.I(b.f_critereMaxNombrePanneauDansBloc);
  if (io.present("07072003")) {
    io.B(b.f_criterePanelsNumberRatioUtilise);
    io.R(b.f_criterePanelsNumberRatio);
  } else {
    io.absent(b.f_criterePanelsNumberRatioUtilise, false);
    io.absent(b.f_criterePanelsNumberRatio, 0.5f);
  }
  // Nine rows under one gate: four corner indices, their four offsets in the same order, then the
  // cross-cut direction. The absent branch must name all nine, or a field would be left at
  // whatever the block held.
  if (io.present("06042003")) {
    io.I(b.f_indiceCoinDepart1);
    io.I(b.f_indiceCoinDepart2);
    io.I(b.f_indiceCoinFin1);
    io.I(b.f_indiceCoinFin2);
    io.R(b.f_decallageDepart1);
    io.R(b.f_decallageDepart2);
    io.R(b.f_decallageFin1);
    io.R(b.f_decallageFin2);
    io.I(b.f_indiceDirectionCrossCut);
  } else {
    io.absent(b.f_indiceCoinDepart1, 0);
    io.absent(b.f_indiceCoinDepart2, 0);
    io.absent(b.f_indiceCoinFin1, 0);
    io.absent(b.f_indiceCoinFin2, 0);
    io.absent(b.f_decallageDepart1, 0.0f);
    io.absent(b.f_decallageDepart2, 0.0f);
    io.absent(b.f_decallageFin1, 0.0f);
    io.absent(b.f_decallageFin2, 0.0f);
    io.absent(b.f_indiceDirectionCrossCut, 0);
  }
  if (io.present("12032003")) io.S(b.f_groupeTissuScript);
  else io.absent(b.f_groupeTissuScript, std::string());
  if (io.present("08062022")) {
    io.S(b.f_groupeTissuScriptSecondaire);
    io.R(b.f_RecutParamsRecouvrement);
    io.R(b.f_RecutParamsLargeurPanneau);
    io.I(b.f_RecutParamsRef);
  } else {
    io.absent(b.f_groupeTissuScriptSecondaire, std::string());
    io.absent(b.f_RecutParamsRecouvrement, 0.0f);
    io.absent(b.f_RecutParamsLargeurPanneau, 0.0f);
    io.absent(b.f_RecutParamsRef, 0);
  }
  if (io.present("10042003")) io.R(b.f_decallageAngulaireEntreCoutures);
  else io.absent(b.f_decallageAngulaireEntreCoutures, 0.0f);
  if (io.present("29112011")) io.T(b.f_VariableDecallageAngulaireEntreCoutures);
  else io.absent(b.f_VariableDecallageAngulaireEntreCoutures, std::string());
  // These are the two values that Reinitialiser preserves, so the absent branch has to set them
  // explicitly.
  if (io.present("15042003")) {
    io.I(b.f_ModePatchBloc);
    io.R(b.f_CoeffProgressionPatchBloc);
  } else {
    io.absent(b.f_ModePatchBloc, 0);
    // Not the 0 a new block starts with: a record without this row gets 0.5, so the struct default
    // cannot stand in for this line.
    io.absent(b.f_CoeffProgressionPatchBloc, 0.5f);
  }
  if (io.present("19052003")) {
    io.B(b.f_RepartitionLargeurActive);
    io.R(b.f_SeuilRepartition_PourcentageLargeurPanneau);
  } else {
    io.absent(b.f_RepartitionLargeurActive, false);
    // Differs from the 0.6 of a new block as well. Aligning the two would change the threshold of
    // blocks loaded from streams without the row.
    io.absent(b.f_SeuilRepartition_PourcentageLargeurPanneau, 0.1f);
  }
  if (io.present("11072023")) io.B(b.f_SymmetricalPatch);
  else io.absent(b.f_SymmetricalPatch, false);
  if (io.present("08042010")) io.I(b.f_QtyDecoupe);
  else io.absent(b.f_QtyDecoupe, 1);
  if (io.present("18082010")) io.T(b.f_VariableQtyDecoupe);
  else io.absent(b.f_VariableQtyDecoupe, std::string());
  if (io.present("06052013")) io.B(b.f_ThreadPatches);
  else io.absent(b.f_ThreadPatches, false);
  if (io.present("11042012")) io.R(b.f_PatchDoigtsRatio);
  else io.absent(b.f_PatchDoigtsRatio, 1.0f);
  if (io.present("15072013")) io.T(b.f_VariablePatchDoigtsRatio);
  else io.absent(b.f_VariablePatchDoigtsRatio, std::string());
  if (io.present("17052020")) io.R(b.f_PatchDoigtsOuBlockThicknessOffset);
  else io.absent(b.f_PatchDoigtsOuBlockThicknessOffset, 0.0f);
  if (io.present("18052020")) io.T(b.f_VariablePatchDoigtsOuBlockThicknessOffset);
  else io.absent(b.f_VariablePatchDoigtsOuBlockThicknessOffset, std::string());
  if (io.present("19012021")) io.I(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount);
  else io.absent(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount, -1);
  if (io.present("24112021")) io.T(b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount);
  else io.absent(b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount, std::string());
  if (io.present("24052020")) io.I(b.f_PatchDoigtsOuBlockTracerLignesAlignement);
  else io.absent(b.f_PatchDoigtsOuBlockTracerLignesAlignement, 0);
  // The colour goes channel by channel, R then G then B, while the absent branch sets the whole
  // grey of 100, 100, 100 at once.
  if (io.present("10042012")) {
    io.Y(b.f_CouleurMaillageCouture.R);
    io.Y(b.f_CouleurMaillageCouture.G);
    io.Y(b.f_CouleurMaillageCouture.B);
  } else {
    io.absent(b.f_CouleurMaillageCouture, t_coulRGB{100, 100, 100});
  }
  if (io.present("28042005")) io.R(b.f_CoeffLargeurAdvancedXcutScript);
  else io.absent(b.f_CoeffLargeurAdvancedXcutScript, -1.0f);
  if (io.present("09052016")) io.I(b.f_MethodeCalculAdvancedXcutScript);
  else io.absent(b.f_MethodeCalculAdvancedXcutScript, 0);
  if (io.present("11052017")) io.R(b.f_CoeffPosPremiereCoutureAdvancedXcutScript);
  else io.absent(b.f_CoeffPosPremiereCoutureAdvancedXcutScript, 0.5f);
  if (io.present("14052017")) io.T(b.f_VariableAdvancedXCutPosPremiereCouture);
  else io.absent(b.f_VariableAdvancedXCutPosPremiereCouture, std::string());
  // The film width, overlap, panel count and margin share one gate, so a record has all four or
  // takes the four defaults.
  if (io.present("11082005")) {
    io.R(b.f_FilmWidth);
    io.R(b.f_FilmOverlapWidth);
    io.I(b.f_NumberOfFilmPanelsPerSection);
    io.R(b.f_SectionOutlineMargin);
  } else {
    io.absent(b.f_FilmWidth, 1.37f);
    io.absent(b.f_FilmOverlapWidth, 0.015f);
    io.absent(b.f_NumberOfFilmPanelsPerSection, 3);
    io.absent(b.f_SectionOutlineMargin, 0.05f);
  }
  // The grain-line angle, direction and switch rows sit far from the other grain-line rows above,
  // and not in the order of the struct. The order of this walk defines the record; the order of
  // the fields does not.
  if (io.present("29052008")) io.R(b.f_offsetAngleDroitFil);
  else io.absent(b.f_offsetAngleDroitFil, 0.0f);
  if (io.present("06042009")) io.I(b.f_directionDroitFil);
  else io.absent(b.f_directionDroitFil, 0);
  if (io.present("09022014")) io.T(b.f_VariableTAOffset);
  else io.absent(b.f_VariableTAOffset, std::string());
  if (io.present("28032016")) io.R(b.f_switchDroitFil);
  else io.absent(b.f_switchDroitFil, 0.5f);
  if (io.present("17042012")) io.B(b.f_flipPanels);
  else io.absent(b.f_flipPanels, false);
  if (io.present("27012015")) io.T(b.f_VariableFlipPanels);
  else io.absent(b.f_VariableFlipPanels, std::string());
  if (io.present("12112024")) io.B(b.f_flip1Sur2);
  else io.absent(b.f_flip1Sur2, false);
  if (io.present("18062017")) io.R(b.f_RotatePanels);
  else io.absent(b.f_RotatePanels, 0.0f);
  if (io.present("23062022")) io.R(b.f_RotatePanelsAdjustement);
  else io.absent(b.f_RotatePanelsAdjustement, 0.0f);
  // The two limits and their variable texts have separate gates, so a record may carry limits with
  // no texts. Without the limits both are -1, as in a new block.
  if (io.present("26082019")) {
    io.R(b.f_PreNestingMinY);
    io.R(b.f_PreNestingMaxY);
  } else {
    io.absent(b.f_PreNestingMinY, -1.0f);
    io.absent(b.f_PreNestingMaxY, -1.0f);
  }
  if (io.present("13102019")) {
    io.T(b.f_VariablePreNestingMinY);
    io.T(b.f_VariablePreNestingMaxY);
  } else {
    io.absent(b.f_VariablePreNestingMinY, std::string());
    io.absent(b.f_VariablePreNestingMaxY, std::string());
  }
  if (io.present("04022020")) {
    io.R(b.f_SeamsLinearMassKGpM);
    io.T(b.f_VariableSeamsLinearMass);
  } else {
    io.absent(b.f_SeamsLinearMassKGpM, 0.0f);
    io.absent(b.f_VariableSeamsLinearMass, std::string());
  }
  if (io.present("03092019")) io.B(b.f_AjustementAngleCouture);
  else io.absent(b.f_AjustementAngleCouture, false);
  if (io.present("07012013")) io.I(b.f_OneStraightEdge);
  else io.absent(b.f_OneStraightEdge, 0);
  // Done before the gate is tested, so a record without names leaves an empty list and the names
  // read below are not appended to earlier ones.
  if constexpr (Io::kLecture) b.f_listeScriptStringVizadUsed.Clear();
  if (io.present("06082009")) {
    // For the writer this is the count to send; the reader overwrites it with the count from the
    // stream.
    int32_t nombre = b.f_listeScriptStringVizadUsed.Count();
    io.I(nombre);
    if constexpr (Io::kLecture) {
      // Checked before the loop so that a damaged count is refused before any name is read. Each
      // name counts for 256 bytes, so 10 names are checked as 2560.
      io.verifierNombre(nombre, kShortStringBytes);
      for (int32_t i = 0; i < nombre; ++i) {
        std::string nom;
        io.S(nom);
        b.f_listeScriptStringVizadUsed.Add(nom);
      }
    } else {
      for (const std::string& nom : b.f_listeScriptStringVizadUsed.Lines()) io.S(nom);
    }
  }
  // The point and its flag travel together; when absent, the flag is false and the point is zeroed
  // with it.
  if (io.present("28012014")) {
    io.P(b.f_oldReferenceDirection);
    io.B(b.f_oldReferenceDefined);
  } else {
    io.absent(b.f_oldReferenceDirection, t_vect2{0, 0});
    io.absent(b.f_oldReferenceDefined, false);
  }
}

}  // namespace

std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::LoadFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version,
                                                                         t_ReelTypeEnum p_reelType) {
  // The constructor gives the fields that have no row their starting values: the reference centre,
  // the convergence points, the last shape curve and the divided-edge lists. If the walk throws,
  // the half-filled block is freed with the pointer.
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  ScriptStreamReader lecteur{p_stream, p_version, p_reelType};
  parcourirBloc(lecteur, *bloc);
  return bloc;
}

void T_BlocScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                            t_ReelTypeEnum p_reelType) const {
  ScriptStreamWriter ecrivain{p_stream, p_version, p_reelType};
  // Here *this is const, so Bloc is deduced as a const type. An assignment to a field in the walk
  // must therefore sit in a kLecture branch, or the writer will not compile.
  parcourirBloc(ecrivain, *this);
}

std::unique_ptr<T_ScriptDecoupe> T_ScriptDecoupe::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                 t_ReelTypeEnum p_reelType) {
  const int32_t nombre = ReadIntegerFromStream(p_stream);
  // One byte per block is a loose lower bound, enough to refuse an absurd count before the loop. A
  // record cut short is caught later, while its block is read.
  CheckStreamCount(p_stream, nombre, 1);
  auto script = std::make_unique<T_ScriptDecoupe>();
  // Blocks are added in stream order, which is the order of the script. If one fails to load, the
  // script and the blocks already added are freed.
  for (int32_t i = 0; i < nombre; ++i) script->Ajouter(T_BlocScriptDecoupe::LoadFromStream(p_stream, p_version, p_reelType));
  return script;
}

void T_ScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                        bool p_allManual) const {
  // Only the stream gets an empty script; the blocks in memory are left as they are. The zero
  // count is still written because the reader always expects one.
  if (p_allManual) {
    WriteIntegerToStream(p_stream, 0);
    return;
  }
  // A nil entry has nothing to write; the count leaves it out.
  int32_t nombre = 0;
  // Must use the same test as the writing loop below, since the reader loads exactly as many
  // blocks as the count says. Three entries with one nil give a count of 2 and two records.
  for (const auto& bloc : f_items) nombre += bloc ? 1 : 0;
  WriteIntegerToStream(p_stream, nombre);
  for (const auto& bloc : f_items)
    if (bloc) bloc->ecrire_sur_stream(p_stream, p_version, p_reelType);
}
