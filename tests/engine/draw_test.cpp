// The pen that rules draw with, and the house banner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/banner.h"
#include "engine/draw_list.h"

namespace engine {
namespace {

// Tests what Painter and Banner append to a DrawList, by reading the recorded commands back; no
// pixels are drawn. The fixture points the pen at the overlay list, so a test makes pen calls and
// then checks each command by its index and type. The pen carries state from call to call (font,
// colour, alignment, target), so the order of calls matters in these tests. The banner draws
// through the same pen and has to hand it back unchanged. A separate test needs no fixture and
// checks how a shown banner follows a change of overlay size.
class PainterTest : public ::testing::Test {
 protected:
  PainterTest() {
    painter.set_frame_counts(&frames);
    painter.set_target(&list.overlay);
  }
  // A wrong index or a command of another type throws here (std::vector::at, std::get), so the
  // test fails instead of reading the wrong data.
  template <class Cmd>
  const Cmd& at(std::size_t i) const {
    return std::get<Cmd>(list.overlay.at(i));
  }
  DrawList list;
  // Sprite 0 has one frame and sprite 1 has three; an index past the end, such as 9, has no count
  // at all.
  std::vector<int> frames{1, 3};
  Painter painter{list};
};

TEST_F(PainterTest, SpriteFramesAreWrappedToTheSprite) {
  struct Case {
    // The frame is rounded down and then wrapped by the count: 7.5 gives 7, which is 1 past two
    // rounds of 3, and -0.5 gives -1, which wraps to 2. Values that are not finite, and a sprite
    // without a count, must give frame 0.
    int sprite;
    double frame;
    int want;
  } const cases[] = {{1, 0, 0},         {1, 2.99, 2}, {1, 3, 0},     {1, 7.5, 1}, {1, -0.5, 2},
                     {1, -3, 0},        {1, -0.0, 0}, {1, 1e300, 0}, {1, NAN, 0}, {1, INFINITY, 0},
                     {1, -INFINITY, 0}, {0, 5, 0},    {9, 4, 0}};
  for (const Case& c : cases) painter.sprite(c.sprite, c.frame, 0, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(at<SpriteCmd>(i).frame, cases[i].want) << "frame " << cases[i].frame;
  }
  EXPECT_TRUE(list.world.empty());  // the target pass only
}

TEST_F(PainterTest, TextTakesTheFontColourAndAlignmentLastSet) {
  painter.text(1, 2, "a");
  painter.set_font(3);
  painter.set_color(kRed);
  painter.set_align(Align::center);
  painter.text(4, 5, "b");
  painter.text(6, 7, "c");
  EXPECT_EQ(at<TextCmd>(0).font, -1);
  EXPECT_EQ(at<TextCmd>(0).color, kBlack);
  EXPECT_EQ(at<TextCmd>(0).align, Align::left);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(at<TextCmd>(i).font, 3);
    EXPECT_EQ(at<TextCmd>(i).color, kRed);
    EXPECT_EQ(at<TextCmd>(i).align, Align::center);
  }
  EXPECT_EQ(at<TextCmd>(2).text, "c");
  EXPECT_EQ(at<TextCmd>(2).x, 6);
}

TEST_F(PainterTest, ABarIsABackgroundAFillFromTheLeftAndABorder) {
  struct Case {
    double amount;
    // The amount is a percentage of the bar's width, held to 100: 12.5 of the 100 pixels from x 10
    // ends at 22.5, and 250 ends at 110 like a full bar.
    double fill_right;  // -1: no fill drawn
  } const cases[] = {{50, 60}, {0, -1}, {-20, -1}, {100, 110}, {250, 110}, {12.5, 22.5}};
  for (const Case& c : cases) {
    list.clear();
    painter.bar(10, 20, 110, 30, c.amount, kBlack, kGreen, kWhite);
    const std::size_t n = list.overlay.size();
    // Without a fill there are just two commands, so the border is looked up as n - 1 and not at a
    // fixed index.
    ASSERT_EQ(n, c.fill_right < 0 ? 2u : 3u) << c.amount;
    EXPECT_FALSE(at<RectCmd>(0).outline);
    EXPECT_EQ(at<RectCmd>(0).color, kBlack);
    EXPECT_EQ(at<RectCmd>(0).x2, 110);
    if (c.fill_right >= 0) {
      EXPECT_EQ(at<RectCmd>(1).color, kGreen);
      EXPECT_EQ(at<RectCmd>(1).x1, 10);
      EXPECT_DOUBLE_EQ(at<RectCmd>(1).x2, c.fill_right) << c.amount;
    }
    EXPECT_TRUE(at<RectCmd>(n - 1).outline);
    EXPECT_EQ(at<RectCmd>(n - 1).color, kWhite);
  }
}

TEST_F(PainterTest, WithoutATargetThePenWritesTheWorldPass) {
  painter.set_target(nullptr);
  painter.rect(0, 0, 1, 1, kRed, true, 0.5);
  ASSERT_EQ(list.world.size(), 1u);
  EXPECT_EQ(std::get<RectCmd>(list.world[0]).alpha, 0.5);
}

TEST_F(PainterTest, TheBannerDrawsWhereItIsShownAndLeavesThePenAsItWas) {
  Banner banner;
  banner.set_overlay({320, 240});
  banner.draw(painter, 2);
  EXPECT_TRUE(list.overlay.empty());  // hidden: nothing
  banner.show(1, 85, 300);
  EXPECT_TRUE(banner.shown());
  EXPECT_EQ(banner.type(), 1);
  painter.set_font(5);
  painter.set_color(kGreen);
  painter.set_align(Align::right);
  banner.draw(painter, 2);

  // These point into list.overlay, so they are good only until the list is cleared or grows.
  std::vector<const TextCmd*> texts;
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const DrawCmd& cmd : list.overlay) {
    if (const auto* t = std::get_if<TextCmd>(&cmd)) texts.push_back(t);
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
      left = std::min(left, r->x1);
      right = std::max(right, r->x2);
      top = std::min(top, r->y1);
      bottom = std::max(bottom, r->y2);
    }
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "rockbore");
  EXPECT_FALSE(texts[1]->text.empty());
  EXPECT_EQ(texts[0]->font, 2);
  EXPECT_EQ(left, 85);
  EXPECT_EQ(top, 300);
  EXPECT_NEAR(right - left, 150, 10);
  EXPECT_NEAR(bottom - top, 30, 5);
  for (const TextCmd* t : texts) {
    EXPECT_GT(t->y, top);
    EXPECT_LT(t->y, bottom);
  }
  EXPECT_EQ(painter.font(), 5);
  EXPECT_EQ(painter.color(), kGreen);
  EXPECT_EQ(painter.align(), Align::right);

  banner.hide();
  list.clear();
  banner.draw(painter, 2);
  EXPECT_TRUE(list.overlay.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The banner keeps its place on the screen when the overlay changes size after
// it was shown (the main menu shows it before the overlay is set to 320 × 240).
TEST(Banner, KeepsItsPlaceOnTheScreenWhenTheOverlayIsResized) {
  DrawList list;
  Painter painter(list);
  painter.set_target(&list.overlay);
  Banner banner;
  banner.set_overlay({440, 330});
  // This is x 198 and y 79.2. Scaled by 320/440 and 240/330, they become the 144 and 57.6 expected
  // below.
  banner.show(0, 0.45 * 440, 0.24 * 330);
  banner.set_overlay({320, 240});
  banner.draw(painter, 0);

  double left = 1e9, right = -1e9, top = 1e9;
  for (const DrawCmd& cmd : list.overlay) {
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
      left = std::min(left, r->x1);
      right = std::max(right, r->x2);
      top = std::min(top, r->y1);
    }
  }
  EXPECT_NEAR(left, 144, 1e-9);
  EXPECT_NEAR(top, 57.6, 1e-9);
  EXPECT_LE(right, 320);  // wholly on the screen
}

}  // namespace
}  // namespace engine
