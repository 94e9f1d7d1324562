// The geometry input window base through its real widgets, offscreen.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "foundation/scalar_lists.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometry.h"
#include "measure/window/combo_hint_hook.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"

namespace form_geometry_test {

void ApplicationGeometrie() { measure_qt_app::Application(); }

// A descendant with a first page of its own and one hinted edit.
class TFormTest : public TFormGeometry {
public:
  // 96 dpi is scale 1, so a test that passes nothing works with unscaled sizes. The tab widget is
  // a child of the form, which deletes it.
  explicit TFormTest(double p_dpi = 96) : TFormGeometry(nullptr, p_dpi) {
    PageControl = new QTabWidget(this);
    PageControl->resize(500, 300);
    auto* premiere = new QWidget();
    EditLuff = new QLineEdit(premiere);
    PageControl->addTab(premiere, QStringLiteral("Mainsail"));
  }
  void ApplyHints() override {
    SetHintFromKey(EditLuff, "#Main_SM_Luff");
    // Aimed at the same edit as the key above. Its text is empty in the hints test, where the edit
    // must still show "The luff": an empty text does not wipe a hint already set.
    SetHintFromKey(EditLuff, "#Main_Empty");
  }
  void FillInterfaceWithGeometry(std::string& p_errors) override {
    CreateAndFillSailSpecInterface(PageControl, 0, 8, false, nullptr, p_errors);
  }
  // The way back from the widgets: it fills the sheet's values and, beside them, the flags telling
  // which parameters are shown.
  void FillGeometryWithInterface() override {
    FillSailSpecValues(Geometry()->f_SailSpecValues, &Geometry()->f_SailSpecParamsVisible);
  }
  void GetDefaultValuesFromBoatPC(t_BoatGenOD*) override {}
  void InitValuesFromBoatPC(t_BoatGenOD*) override {}
  bool CheckInputValues(std::string&, std::string&) override { return true; }
  void LaunchActionsModeAuto(int32_t) override {}

  QTabWidget* PageControl;
  QLineEdit* EditLuff;
};

// "Mainsail": page "Shape" with category "Cloth": Cap (a/b, pictures), Reef (text in mm,
// shown when Cap is b), Notes (multi-line).
std::unique_ptr<t_ListeSailSpec> Bibliotheque() {
  auto lib = std::make_unique<t_ListeSailSpec>();
  auto spec = std::make_unique<t_SailSpec>();
  spec->f_Name = "Mainsail";
  auto page = std::make_unique<t_sailSpecPage>();
  page->f_Name = "Shape";
  // Taken before the move, which leaves the unique_ptr empty; the category below needs the page's
  // address after the list owns it. The category's own pointer is taken in the same way for the
  // parameters.
  t_sailSpecPage* pg = page.get();
  spec->f_ListePages.Add(std::move(page));
  auto cat = std::make_unique<t_sailSpecCategory>();
  cat->f_Name = "Cloth";
  cat->f_Page = pg;
  t_sailSpecCategory* c = cat.get();
  spec->f_ListeCategories.Add(std::move(cat));
  auto cap = std::make_unique<t_SailSpecParam>();
  cap->f_Name = "Cap";
  cap->f_Caption = "Cap type";
  cap->f_Category = c;
  cap->AddOption("a", "", "First", "");
  cap->AddOption("b", "", "Second", "");
  spec->f_ListeParams.Add(std::move(cap));
  auto reef = std::make_unique<t_SailSpecParam>();
  reef->f_Name = "Reef";
  reef->f_Kind = kSailSpecKindTexte;
  reef->f_TypeMesure = TM_LONGUEUR;
  reef->f_Unite = TU_MM;
  reef->f_Category = c;
  reef->f_Condition = "[Cap]='b'";
  spec->f_ListeParams.Add(std::move(reef));
  auto notes = std::make_unique<t_SailSpecParam>();
  notes->f_Name = "Notes";
  notes->f_Kind = kSailSpecKindMemo;
  notes->f_Category = c;
  spec->f_ListeParams.Add(std::move(notes));
  lib->Add(std::move(spec));
  // Through the writer and back, as a project holds it.
  TMemoryStream flux;
  lib->SaveToStream(flux, kVersionSailSpecCopie, 0, "", true, rtSingle);
  // Writing leaves the position at the end of the stream, so it goes back to 0 before the reading.
  flux.SetPosition(0);
  auto relue = std::make_unique<t_ListeSailSpec>();
  relue->LoadFromStream(flux);
  return relue;
}

// Counts descendants at every depth, not just direct children, so a widget added inside a row or a
// page would show up too.
int32_t CompterWidgets(QWidget& w) { return int32_t(w.findChildren<QWidget*>().size()); }

TEST(FormGeometry, ComboChoiceShowsTheDependentRowAndValuesReachTheSheet) {
  ApplicationGeometrie();
  RegisterMeasurementSheetClasses();
  t_TrimoraViewerProject projet;
  projet.f_sailSpecs->CopieFrom(*Bibliotheque());
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_identificateur = "Mainsail";
  // Only the first of the three parameters gets a value. "a" for Cap makes the condition of Reef
  // false, so its row starts hidden.
  gv->f_SailSpecValues.Add("a");
  gv->InitWithListeSailSpec(projet.f_sailSpecs.get(), /*p_newPC=*/false);
  // The sheet is moved into the project further down, while the form and the checks go on using
  // it; this pointer stays usable because the object itself does not move.
  t_GvKwoOD* feuille = gv.get();
  ASSERT_NE(feuille->f_SailSpec, nullptr);

  TFormTest f;
  f.SetGeometry(feuille);
  f.SetListeSailSpec(projet.f_sailSpecs.get());
  std::string erreurs;
  f.FillInterfaceWithGeometry(erreurs);
  EXPECT_EQ(erreurs, "");
  // The form's own first page plus the one built from the library page "Shape".
  ASSERT_EQ(f.PageControl->count(), 2);
  EXPECT_EQ(f.PageControl->tabText(1).toStdString(), "Shape");
  auto* combo = qobject_cast<QComboBox*>(f.ListeSailSpecComponents()[0]);
  auto* reef = qobject_cast<QLineEdit*>(f.ListeSailSpecComponents()[1]);
  auto* notes = qobject_cast<QPlainTextEdit*>(f.ListeSailSpecComponents()[2]);
  ASSERT_TRUE(combo && reef && notes);
  // The form is never shown here, so isVisible would be false for every widget; isHidden tells
  // whether this one was hidden explicitly.
  EXPECT_TRUE(reef->isHidden());
  // Taken before the choice changes. Afterwards the count must be the same, which shows that rows
  // are shown or hidden rather than built again.
  const int32_t widgets = CompterWidgets(f);
  const int32_t hautNotes = notes->parentWidget()->y();

  f.PageControl->setCurrentIndex(1);
  combo->setCurrentIndex(1);
  // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user,
  // so it is emitted by hand.
  emit combo->activated(1);
  f.FinirDefilement();
  EXPECT_FALSE(reef->isHidden());
  // Reef now shows above Notes and pushes it down by one row, 24 pixels at scale 1.
  EXPECT_EQ(notes->parentWidget()->y() - hautNotes, 24);
  EXPECT_EQ(CompterWidgets(f), widgets);
  EXPECT_EQ(f.PageControl->currentIndex(), 1);

  reef->setText(QStringLiteral("1250"));
  // setText does not send textEdited either; only typing does.
  emit reef->textEdited(reef->text());
  notes->setPlainText(QStringLiteral("line 1\nline 2"));
  f.FillGeometryWithInterface();
  // Three values give four lines here, since the line break inside the notes is also written as CR
  // LF. This flat text cannot tell where a value ends, so the checks after the reload go item by
  // item.
  EXPECT_EQ(feuille->f_SailSpecValues.Text(), "b\r\n1250\r\nline 1\r\nline 2\r\n");
  EXPECT_TRUE(feuille->f_SailSpecParamsVisible.GET_valeur(1));

  projet.AjouterPriseCotes(std::move(gv), 0);
  TMemoryStream flux;
  projet.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  flux.SetPosition(0);
  t_TrimoraViewerProject relu;
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  ASSERT_EQ(relu.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel), 0);
  ASSERT_EQ(relu.f_listePriseCotes->Count(), 1);
  const t_PriseCotesOD* lue = relu.f_listePriseCotes->get_PriseCotesOD(0);
  ASSERT_EQ(lue->f_SailSpecValues.Count(), 3);
  EXPECT_EQ(lue->f_SailSpecValues[0], "b");
  EXPECT_EQ(lue->f_SailSpecValues[1], "1250");
  EXPECT_EQ(lue->f_SailSpecValues[2], "line 1\r\nline 2");
}

TEST(FormGeometry, LayoutAtOneAndAHalfScaleAndUnitColumn) {
  ApplicationGeometrie();
  auto lib = Bibliotheque();
  t_GvKwoOD feuille;
  feuille.f_identificateur = "Mainsail";
  feuille.InitWithListeSailSpec(lib.get(), false);
  // 144 / 96 gives a scale of 1.5. The row of 24 becomes 36, and the combo's 145 becomes 217.5,
  // rounded to 218.
  TFormTest f(144);
  f.SetGeometry(&feuille);
  std::string erreurs;
  f.FillInterfaceWithGeometry(erreurs);
  QWidget* combo = f.ListeSailSpecComponents()[0];
  QWidget* reef = f.ListeSailSpecComponents()[1];
  EXPECT_EQ(combo->parentWidget()->height(), 36);
  EXPECT_EQ(combo->x(), 297);
  EXPECT_EQ(combo->width(), 218);  // 145 scaled
  EXPECT_EQ(reef->width(), 180);   // 120 scaled beside "mm"
  // The multi-line row is three plain rows high: 3 x 36 = 108.
  EXPECT_EQ(f.ListeSailSpecComponents()[2]->parentWidget()->height(), 108);
  // A rebuild replaces the pages instead of adding more.
  f.FillInterfaceWithGeometry(erreurs);
  EXPECT_EQ(f.PageControl->count(), 2);
}

TEST(FormGeometry, HintsHoverPicturesItemHintAndParameterName) {
  ApplicationGeometrie();
  testsupport::ScriptedDialogs dialogues;
  auto lib = Bibliotheque();
  t_SailSpecParam* cap = lib->GetSailSpec(0)->f_ListeParams.GetParam(0);
  t_Bitmap32 image;
  image.Width = 4;
  // 4 x 2 pixels with four entries each make 32. The picture goes to option 1, "b", which is also
  // the option the sheet selects.
  image.Height = 2;
  image.Pixels.assign(32, 200);
  cap->OptionPicture(1) = image;
  t_GvKwoOD feuille;
  feuille.f_identificateur = "Mainsail";
  feuille.f_SailSpecValues.Add("b");
  feuille.InitWithListeSailSpec(lib.get(), false);
  TFormTest f;
  f.SetGeometry(&feuille);
  std::string erreurs;
  f.FillInterfaceWithGeometry(erreurs);

  TStringList champs, textes, court;
  champs.Add("#Main_SM_Luff");
  champs.Add("#Main_Empty");
  textes.Add("The luff");
  textes.Add("");
  court.Add("x");
  // The two lists are read in parallel: the text at an index belongs to the key at the same index.
  f.set_Hints(&champs, &textes);
  EXPECT_EQ(f.EditLuff->toolTip().toStdString(), "The luff");
  // Emptied first, otherwise the hint from the call above would still be there and hide whether
  // the next call set one.
  f.EditLuff->setToolTip(QString());
  f.set_Hints(&champs, &court);  // lengths differ: no hint at all
  EXPECT_EQ(f.EditLuff->toolTip().toStdString(), "");

  auto* combo = qobject_cast<QComboBox*>(f.ListeSailSpecComponents()[0]);
  // Hovering over the closed combo shows the picture and the description of its current option,
  // hence "Second" for "b".
  f.ProcOnMouseEnter(combo);
  EXPECT_FALSE(f.Image32ParameterHintImage->isHidden());
  EXPECT_EQ(f.Image32ParameterHintImage->pixmap().size(), QSize(4, 2));
  EXPECT_EQ(f.LabelComment->text().toStdString(), "Second");
  // A rebuild frees the pages the picture was shown on, not the picture's label.
  f.FillInterfaceWithGeometry(erreurs);
  EXPECT_TRUE(f.Image32ParameterHintImage->isHidden());
  // The combo is fetched again because the old pointer refers to a widget of the replaced pages.
  combo = qobject_cast<QComboBox*>(f.ListeSailSpecComponents()[0]);
  f.ProcOnMouseEnter(combo);
  EXPECT_FALSE(f.Image32ParameterHintImage->isHidden());

  struct Appel {
    int32_t item;
    bool image;
    std::string commentaire;
  };
  std::vector<Appel> appels;
  // Records each call instead of showing a hint. The lambda refers to the local list, so the
  // former hook must be back in place before that list goes away.
  const t_crochetComboItemHint ancien = SetComboItemHintHook(
      [&](QComboBox&, int32_t item, const QPixmap& p, const std::string& c) { appels.push_back({item, !p.isNull(), c}); });
  f.OnComboDropDown(combo);
  // No mouse moves over the list here, so the view's signal is emitted by hand, after the
  // drop-down handler has run.
  emit combo->view()->entered(combo->model()->index(1, 0));
  f.OnComboCloseUp(combo);
  SetComboItemHintHook(ancien);
  ASSERT_EQ(appels.size(), 2u);
  EXPECT_EQ(appels[0].item, 1);
  EXPECT_TRUE(appels[0].image);
  EXPECT_EQ(appels[0].commentaire, "Second");
  // Closing the list calls the hook once more with item -1, meaning that no item is pointed at any
  // longer.
  EXPECT_EQ(appels[1].item, -1);

  auto* label = combo->parentWidget()->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  f.ProcOnMouseUpLabel(label, false);
  f.ProcOnMouseUpLabel(label, true);
  // Two calls that differ only in the flag give one dialog. It shows the parameter's name "Cap",
  // not its caption "Cap type".
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Cap"});
}

TEST(FormGeometry, ChangedRowScrollsToTheMiddleAndTheWheelScrollsTheFocusedBox) {
  ApplicationGeometrie();
  t_ListeSailSpec lib;
  auto spec = std::make_unique<t_SailSpec>();
  spec->f_Name = "Mainsail";
  // Forty text rows put the combo "Low" at index 40, far below what a window 320 pixels high can
  // show, so reaching it takes a real scroll.
  for (int i = 0; i < 40; ++i) {
    auto p = std::make_unique<t_SailSpecParam>();
    p->f_Name = "T" + std::to_string(i);
    p->f_Kind = kSailSpecKindTexte;
    spec->f_ListeParams.Add(std::move(p));
  }
  auto bas = std::make_unique<t_SailSpecParam>();
  bas->f_Name = "Low";
  bas->AddOption("a", "", "", "");
  bas->AddOption("b", "", "", "");
  spec->f_ListeParams.Add(std::move(bas));
  lib.Add(std::move(spec));
  t_GvKwoOD feuille;
  feuille.f_identificateur = "Mainsail";
  feuille.InitWithListeSailSpec(&lib, false);
  TFormTest f;
  f.SetGeometry(&feuille);
  std::string erreurs;
  f.FillInterfaceWithGeometry(erreurs);
  f.resize(520, 320);
  f.show();
  f.PageControl->setCurrentIndex(1);
  // Lets the pending layout events run, so that the viewport and the scroll range have their final
  // sizes before they are used.
  QApplication::processEvents();
  QScrollArea* boite = f.ScrollBoxes().at(0);
  auto* combo = qobject_cast<QComboBox*>(f.ListeSailSpecComponents()[40]);
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  f.FinirDefilement();
  const int32_t haut = combo->parentWidget()->y();
  // The row's top goes to the middle of the viewport, within the range of the scroll bar. With a
  // top of 960 and a viewport of 260, that is 960 - 130 = 830, or the maximum if that is smaller.
  const int32_t attendu = std::min(std::max(0, haut - int(std::lrint(boite->viewport()->height() / 2.0))),
                                   boite->verticalScrollBar()->maximum());
  // Without this check, a combo that needed no scrolling would let the comparison below pass with
  // 0 on both sides.
  EXPECT_GT(attendu, 0);
  EXPECT_EQ(boite->verticalScrollBar()->value(), attendu);

  boite->verticalScrollBar()->setValue(100);
  // Moves the focus away from the scroll box: without it the wheel handler returns false.
  f.setFocus();
  EXPECT_FALSE(f.JvScrollBoxMouseWheel(boite, 3, false));
  // Given the row, this passes the focus to the scroll box around it, which the wheel handler
  // requires.
  f.ProcOnClickSetFocusToParentScrollBox(combo->parentWidget());
  if (boite->hasFocus()) {  // the offscreen platform gives focus only to an active window
    EXPECT_TRUE(f.JvScrollBoxMouseWheel(boite, 3, false));
    // A positive count scrolls up, one single step per unit: with a step of 20, 100 becomes 40.
    EXPECT_EQ(boite->verticalScrollBar()->value(), 100 - 3 * boite->verticalScrollBar()->singleStep());
  }
}

}  // namespace form_geometry_test
