// Align and Anchors: where the parent's resize puts its controls.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "support/gui_test.h"
#include "toolkit/custom_control.h"

using testsupport::WaitUntil;
using Control = tk::TCustomControl;

namespace {

// A shown parent of 400 x 300 whose controls are checked after it grows to 500 x 360.
class ArrangementTest : public ::testing::Test {
 protected:
  // Also called by the table test for each row: assigning the new parent deletes the old one
  // together with the controls it owns.
  void SetUp() override {
    parent = std::make_unique<QWidget>();
    parent->resize(400, 300);
    parent->show();
  }
  Control* Add(QRect geometry) {
    auto* control = new Control(parent.get());
    control->setGeometry(geometry);
    control->show();
    return control;
  }
  void ResizeParent(int w, int h) {
    parent->resize(w, h);
    // An ASSERT that fails here ends only this helper, not the calling test.
    ASSERT_TRUE(WaitUntil([&] { return parent->size() == QSize(w, h); }));
  }
  std::unique_ptr<QWidget> parent;
};

TEST_F(ArrangementTest, EachAlignAndTheMainAnchorsPlaceTheControl) {
  using A = Control;
  // The parent grows by 100 and 60. An anchored right or bottom edge moves along: x 20 becomes
  // 120, y 30 becomes 90; with the opposite edge anchored too, the size grows instead, 100 to 200
  // and 50 to 110. Without anchors the new centre (87.5, 66) less half the size gives 37.5,
  // rounded to 38, and 41.
  const struct {
    Control::TAlign align;
    Control::TAnchors anchors;
    QRect expected;
  } table[] = {
      {A::alNone, A::akLeft | A::akTop, {20, 30, 100, 50}},
      {A::alNone, A::akLeft | A::akTop | A::akRight, {20, 30, 200, 50}},
      {A::alNone, A::akRight | A::akTop, {120, 30, 100, 50}},
      {A::alNone, A::akRight | A::akBottom, {120, 90, 100, 50}},
      {A::alNone, A::akLeft | A::akTop | A::akRight | A::akBottom, {20, 30, 200, 110}},
      {A::alNone, A::akLeft | A::akTop | A::akBottom, {20, 30, 100, 110}},
      {A::alNone, {}, {38, 41, 100, 50}},  // the centre keeps its proportion: (70, 55) -> (87.5, 66)
      {A::alTop, A::akLeft | A::akTop, {0, 0, 500, 50}},
      {A::alBottom, A::akLeft | A::akTop, {0, 310, 500, 50}},
      {A::alLeft, A::akLeft | A::akTop, {0, 0, 100, 360}},
      {A::alRight, A::akLeft | A::akTop, {400, 0, 100, 360}},
      {A::alClient, A::akLeft | A::akTop, {0, 0, 500, 360}},
  };
  for (const auto& row : table) {
    SetUp();
    Control* control = Add({20, 30, 100, 50});
    control->SetAnchors(row.anchors);
    control->SetAlign(row.align);
    ResizeParent(500, 360);
    EXPECT_EQ(control->geometry(), row.expected) << "align " << row.align << ", anchors " << row.anchors.toInt();
  }
}

TEST_F(ArrangementTest, AlignedControlsTakeTheEdgesInCreationOrderAndClientTakesTheRest) {
  Control* top1 = Add({0, 0, 10, 40});
  Control* left = Add({0, 0, 60, 10});
  Control* top2 = Add({0, 0, 10, 30});
  Control* bottom = Add({0, 0, 10, 20});
  Control* client = Add({0, 0, 10, 10});
  Control* hidden = Add({0, 0, 10, 25});
  // Hidden before its Align is set, since Add shows every control it makes.
  hidden->hide();
  for (auto [control, align] : {std::pair{top1, Control::alTop}, {left, Control::alLeft}, {top2, Control::alTop},
                                {bottom, Control::alBottom}, {client, Control::alClient}, {hidden, Control::alTop}})
    control->SetAlign(align);
  ResizeParent(500, 360);
  EXPECT_EQ(top1->geometry(), QRect(0, 0, 500, 40));
  EXPECT_EQ(top2->geometry(), QRect(0, 40, 500, 30));
  EXPECT_EQ(bottom->geometry(), QRect(0, 340, 500, 20));
  // The left control was created before top2 but starts below both tops, at 40 + 30 = 70: top and
  // bottom strips take the full width first. Its height is 360 - 70 - 20 = 270, and the client's
  // width 500 - 60 = 440.
  EXPECT_EQ(left->geometry(), QRect(0, 70, 60, 270));
  EXPECT_EQ(client->geometry(), QRect(60, 70, 440, 270)) << "a hidden control takes no edge";
}

TEST_F(ArrangementTest, AnchoringStartsAfreshFromWhereTheProgramPutTheControl) {
  Control* control = Add({20, 30, 100, 50});
  control->SetAnchors(Control::akLeft | Control::akTop | Control::akRight);
  ResizeParent(500, 300);
  // The right edge lay 280 from the parent's and keeps that distance: 500 - 280 - 20 = 200 wide.
  EXPECT_EQ(control->geometry(), QRect(20, 30, 200, 50));
  control->setGeometry(40, 30, 300, 50);  // 160 from the right edge now
  ResizeParent(600, 300);
  EXPECT_EQ(control->geometry(), QRect(40, 30, 400, 50));
  // 100 - 160 - 40 would be -100, so the width stops at 0 while the left edge stays.
  ResizeParent(100, 300);
  EXPECT_EQ(control->geometry(), QRect(40, 30, 0, 50)) << "no negative width";
}

TEST_F(ArrangementTest, AlignAndAnchorsAreProperties) {
  Control* control = Add({20, 30, 100, 50});
  // setProperty returns true only for a declared property; an unknown name would become a dynamic
  // property and return false.
  ASSERT_TRUE(control->setProperty("Align", QVariant::fromValue(Control::alClient)));
  ASSERT_TRUE(control->setProperty("Anchors", QVariant::fromValue(Control::TAnchors(Control::akRight))));
  EXPECT_EQ(control->Align(), Control::alClient);
  EXPECT_EQ(control->Anchors(), Control::TAnchors(Control::akRight));
  EXPECT_EQ(control->geometry(), QRect(0, 0, 400, 300)) << "aligning places the control at once";
}

}  // namespace
