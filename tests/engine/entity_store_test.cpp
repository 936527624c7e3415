// Destroying entities and changing their kind: what runs, what is kept, and
// the creation order that stays.
#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- destroy and change

TEST_F(WorldTest, ARuleThatDestroysItsEntityRunsOnToItsEnd) {
  // The entity already counts as dead while its own destroy rule runs, hence "alive 0".
  def(K::marker).destroy = [](World&, Entity& e) {
    note("destroy rule, alive " + std::to_string(e.alive()));
  };
  def(K::marker).update = [](World& w, Entity& e) {
    // The handle is taken before the destroy, so the lookup afterwards shows that it stops
    // resolving at once, in the middle of the rule. The reference e must stay readable until the
    // rule ends: hp still reads 7.
    const Handle h = e.handle();
    w.destroy(e);
    note("after destroy: found " + std::to_string(w.get(h) != nullptr) + ", count " +
         std::to_string(w.count(K::marker)) + ", hp " + std::to_string(int(e.hp)));
    w.destroy(e);  // a second destroy does nothing
  };
  start();
  Entity& e = make(K::marker, 10, 10);
  e.hp = 7;
  const Handle h = e.handle();
  frames(1);
  // There is one destroy note although the rule calls destroy twice.
  EXPECT_EQ(events(), (std::vector<std::string>{"destroy rule, alive 0",
                                                "after destroy: found 0, count 0, hp 7"}));
  EXPECT_EQ(w().get(h), nullptr);
  // The slot is used again, under a new generation: the old handle stays dead.
  Entity& next = make(K::block, 0, 0);
  EXPECT_EQ(next.handle().index, h.index);
  EXPECT_NE(next.handle(), h);
  EXPECT_EQ(w().get(h), nullptr);
  EXPECT_EQ(w().get(next.handle()), &next);
}

TEST_F(WorldTest, AnEntityDestroyedBeforeItsTurnInAPhaseRunsNoMoreRules) {
  // The mover is made first and destroys both markers during its own update. Neither marker may
  // then update in that same phase, and the second frame must add no further notes.
  def(K::mover).update = [](World& w, Entity&) { w.destroy_all(K::marker); };
  def(K::marker).update = [](World&, Entity&) { note("marker update"); };
  def(K::marker).destroy = [](World&, Entity&) { note("marker destroyed"); };
  start();
  make(K::mover, 0, 0);
  make(K::marker, 0, 0);
  make(K::marker, 100, 0);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker destroyed", "marker destroyed"}));
}

TEST_F(WorldTest, AfterTheDeadAreFreedTheLivingKeepTheirOrderAndSlotsAreReused) {
  start();
  std::vector<Entity*> made;
  // Even indexes are markers and odd ones blocks, 60 pixels apart. Destroying 0, 3 and 4 takes
  // from both kinds and leaves 1, 2 and 5, so the gaps fall at the start and in the middle of the
  // order.
  for (int i = 0; i < 6; ++i) made.push_back(&make(i % 2 == 0 ? K::marker : K::block, 60.0 * i, 0));
  w().destroy(*made[0]);
  w().destroy(*made[3]);
  w().destroy(*made[4]);
  frames(1);
  // Made after the frame that follows the destroys, this one must be listed last whichever slot it
  // gets: the order is that of creation, not of slots.
  Entity& late = make(K::marker, 500, 500);
  std::vector<Entity*> markers;
  w().for_each(K::marker, [&](Entity& e) { markers.push_back(&e); });
  EXPECT_EQ(markers, (std::vector<Entity*>{made[2], &late}));
  std::vector<Entity*> everyone;
  w().for_each([&](Entity& e) { everyone.push_back(&e); });
  EXPECT_EQ(everyone, (std::vector<Entity*>{made[1], made[2], made[5], &late}));
  EXPECT_EQ(w().count(K::block), 2);
  EXPECT_EQ(w().at_point(10, 10), nullptr);
  EXPECT_EQ(w().at_point(310, 10), made[5]);
}

class KindChangeTest : public WorldTest {
 protected:
  KindChangeTest() {
    def(K::block).sprite = "one";
    def(K::block).destroy = [](World&, Entity&) { note("block destroy"); };
    // Setting hp here makes an unwanted second run of this rule visible, since the test gives hp
    // another value before the change.
    def(K::block).create = [](World&, Entity& e) {
      note("block create");
      e.hp = 3;
    };
    def(K::wall).sprite = "four";
    // Wider and lower than the block's 50 by 50 box, so a point query can tell which of the two
    // boxes is in force.
    def(K::wall).box = {0, 0, 100, 20};
    def(K::wall).create = [](World&, Entity& e) {
      note("wall create, hp " + std::to_string(int(e.hp)));
    };
  }
};

TEST_F(KindChangeTest, ChangingKindKeepsTheEntitysFieldsWithOrWithoutEvents) {
  for (const bool with_events : {false, true}) {
    events().clear();
    start();
    Entity& e = make(K::block, 100, 200);
    e.hp = 9;
    e.hp_max = 12;
    e.timers[5] = 40;
    e.field(2) = 1.5;
    e.frame = 0.75;
    e.hspeed = 2;
    // Making the block has already run its create rule, which left a note; clearing it leaves only
    // what the change itself causes.
    events().clear();
    w().change_kind(e, K::wall, with_events);
    EXPECT_EQ(e.kind(), KindId(K::wall));
    EXPECT_EQ(e.x(), 100);
    EXPECT_EQ(e.y(), 200);
    EXPECT_EQ(e.hp, 9);
    EXPECT_EQ(e.hp_max, 12);
    EXPECT_EQ(e.timers[5], 40);
    EXPECT_EQ(e.field(2), 1.5);
    EXPECT_EQ(e.hspeed, 2);
    EXPECT_EQ(e.sprite, w().sprite("four"));  // the new kind's sprite
    EXPECT_EQ(e.frame, 0.75);                 // at the same frame
    if (with_events) {
      // The old kind's destroy rule runs before the new kind's create rule, and the latter already
      // sees the kept hp of 9. Running the destroy rule does not kill the entity here, as the
      // alive check at the end confirms.
      EXPECT_EQ(events(), (std::vector<std::string>{"block destroy", "wall create, hp 9"}));
    } else {
      EXPECT_TRUE(events().empty());
    }
    EXPECT_EQ(w().count(K::block), 0);
    EXPECT_EQ(w().count(K::wall), 1);
    EXPECT_EQ(w().first(K::wall), &e);
    // The new kind's box is what queries see now.
    EXPECT_EQ(w().at_point(180, 210), &e);
    // The wall's box covers y 200 to 220, so this point is free now, though the block's box
    // reached down to 250.
    EXPECT_EQ(w().at_point(120, 230), nullptr);
    EXPECT_TRUE(e.alive());
  }
}

TEST_F(KindChangeTest, ChangedEntitiesKeepTheirPlaceInCreationOrder) {
  start();
  Entity& a = make(K::block, 0, 0);
  Entity& b = make(K::wall, 100, 0);
  Entity& c = make(K::block, 200, 0);
  // Both join a kind that already has b. The one created before b must be listed ahead of it and
  // the other behind it, so joining a kind cannot simply append to its list.
  w().change_kind(a, K::wall, false);
  w().change_kind(c, K::wall, false);
  std::vector<Entity*> order;
  w().for_each(K::wall, [&](Entity& e) { order.push_back(&e); });
  EXPECT_EQ(order, (std::vector<Entity*>{&a, &b, &c}));
  w().change_kind(a, K::block, false);
  EXPECT_EQ(w().first(K::wall), &b);
  EXPECT_EQ(w().first(K::block), &a);
}

}  // namespace
}  // namespace engine_test
