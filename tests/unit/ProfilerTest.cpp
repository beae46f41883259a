/*
 * Exercises the profiling tree of ProfileManager, first through the steps of a simulated scene and
 * then through zones opened by hand. The tree is shared by the whole process and outlives a test,
 * so the tests that open zones themselves begin with a reset, while the others rely on the scene's
 * step to do it. Results are read by walking a ProfileIterator over one level, and entering a
 * child changes what later reads refer to.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Profiler.h"
#include "tests/support/SceneFixture.h"

namespace {

// Leaves the iterator past the last child, so a caller must call First() before reading a current
// child again.
std::map<std::string, int> childCalls(ProfileIterator& it) {
    std::map<std::string, int> calls;
    for (it.First(); !it.Is_Done(); it.Next())
        calls[it.Get_Current_Name()] = it.Get_Current_Total_Calls();
    return calls;
}

TEST(Profiler, AWorldStepShowsAsOneStepSimulationWithTheLibraryZonesBelow) {
    SceneUnderTest scene;
    scene.step();
    ProfileIterator& it = *scene.stage.profileIterator;

    ASSERT_TRUE(it.Is_Root());
    EXPECT_STREQ(it.Get_Current_Parent_Name(), "Root");
    const auto top = childCalls(it);
    // This has to stop the test when the zone is absent: at() would throw, and the search loops
    // below have no end check.
    ASSERT_EQ(top.count("stepSimulation"), 1u);
    EXPECT_EQ(top.at("stepSimulation"), 1);
    EXPECT_EQ(ProfileManager::frameCountSinceReset(), 1);

    it.First();
    while (std::string(it.Get_Current_Name()) != "stepSimulation")
        it.Next();
    const double stepTime = it.Get_Current_Total_Time();
    EXPECT_GT(stepTime, 0.0);
    EXPECT_LE(stepTime, ProfileManager::timeSinceResetMs() + 1e-6);

    // Find the child index of stepSimulation and enter it.
    int index = 0;
    // Enter_Child takes a position counted from 0, not a name, so the walk is repeated to count
    // the siblings before the zone.
    for (it.First(); std::string(it.Get_Current_Name()) != "stepSimulation"; it.Next())
        ++index;
    it.Enter_Child(index);
    EXPECT_FALSE(it.Is_Root());
    EXPECT_STREQ(it.Get_Current_Parent_Name(), "stepSimulation");
    const auto inner = childCalls(it);
    EXPECT_FALSE(inner.empty());
    double childTimes = 0;
    for (it.First(); !it.Is_Done(); it.Next())
        childTimes += it.Get_Current_Total_Time();
    // Children run inside their parent, so their sum cannot exceed its time; the small margin
    // absorbs rounding.
    EXPECT_LE(childTimes, it.Get_Current_Parent_Total_Time() + 1e-3);
}

TEST(Profiler, EachStepResetsTheTreeSoItShowsTheLastStep) {
    SceneUnderTest scene;
    scene.step(5);
    ProfileIterator& it = *scene.stage.profileIterator;
    // Calls adding up over the five steps would give 5 here.
    EXPECT_EQ(childCalls(it).at("stepSimulation"), 1);
    EXPECT_EQ(ProfileManager::frameCountSinceReset(), 1);
}

TEST(Profiler, IteratorsStayValidAcrossResets) {
    SceneUnderTest scene;
    scene.step();
    ProfileIterator& it = *scene.stage.profileIterator;
    it.Enter_Child(0);
    const char* level = it.Get_Current_Parent_Name();
    ProfileManager::reset();
    EXPECT_STREQ(it.Get_Current_Parent_Name(), level);
    // A reset clears the counts but keeps the nodes, which is why the iterator can still stand on
    // this level.
    EXPECT_EQ(it.Get_Current_Parent_Total_Calls(), 0);
    scene.step();
    EXPECT_STREQ(it.Get_Current_Parent_Name(), level);
}

TEST(Profiler, NestedAndRecursiveZones) {
    ProfileManager::reset();
    // The caller owns this iterator and deletes it at the end of the test.
    ProfileIterator* it = ProfileManager::getIterator();
    {
        ProfileZone outer("outer-zone");
        for (int i = 0; i < 3; ++i) {
            ProfileZone inner("inner-zone");
            ProfileZone again("inner-zone");  // recursion counts as calls of the same node
        }
    }
    ProfileManager::stopProfile();  // an unbalanced leave stays at the root
    { ProfileZone outer("outer-zone"); }
    int index = 0;
    for (it->First(); std::string(it->Get_Current_Name()) != "outer-zone"; it->Next())
        ++index;
    // One call comes from each block. The second lands on the same node only if the extra stop
    // above left the current position at the root.
    EXPECT_EQ(it->Get_Current_Total_Calls(), 2);
    it->Enter_Child(index);
    it->First();
    ASSERT_FALSE(it->Is_Done());
    EXPECT_STREQ(it->Get_Current_Name(), "inner-zone");
    // Three rounds open the zone twice each, giving 6 calls on one node.
    EXPECT_EQ(it->Get_Current_Total_Calls(), 6);
    it->Next();
    EXPECT_TRUE(it->Is_Done());
    delete it;
}

// Calls of the child `name` at the iterator's level; 0 when there is no such child.
int callsOf(ProfileIterator& it, const std::string& name) {
    const auto calls = childCalls(it);
    const auto found = calls.find(name);
    return found == calls.end() ? 0 : found->second;
}

// A zone that opens before the freeze and closes during it still counts; zones that open while
// frozen count nothing, also when they close after the next reset.
TEST(Profiler, AFrozenTreeKeepsItsCallsAndTimesUntilTheNextReset) {
    ProfileManager::reset();
    ProfileManager::startProfile("frozen-outer");
    ProfileManager::freeze();
    ProfileManager::startProfile("frozen-inner");
    // Stops pair with starts from the inside out: this one closes "frozen-inner", the next closes
    // "frozen-outer", which was opened before the freeze.
    ProfileManager::stopProfile();
    ProfileManager::stopProfile();
    ProfileManager::startProfile("frozen-outer");
    ProfileManager::startProfile("frozen-late");
    ProfileIterator it(ProfileManager::root());
    EXPECT_EQ(callsOf(it, "frozen-outer"), 1);
    int outer = 0;
    for (it.First(); std::string(it.Get_Current_Name()) != "frozen-outer"; it.Next())
        ++outer;
    it.Enter_Child(outer);
    EXPECT_EQ(callsOf(it, "frozen-inner"), 0) << "a zone opened while frozen was recorded";
    // Back to the root level, because the checks after the reset look up top-level zones with this
    // same iterator.
    it.Enter_Parent();

    ProfileManager::reset();
    ProfileManager::stopProfile();  // closes "frozen-late", opened while frozen
    ProfileManager::stopProfile();  // closes "frozen-outer", opened while frozen
    ProfileManager::startProfile("frozen-after");
    ProfileManager::stopProfile();
    EXPECT_EQ(callsOf(it, "frozen-outer"), 0);
    // Finding the zone at the root level also shows that the two late stops did not shift the
    // current position.
    EXPECT_EQ(callsOf(it, "frozen-after"), 1) << "the reset did not record again";
    EXPECT_EQ(callsOf(it, "frozen-late"), 0);
    ProfileManager::reset();
}

}  // namespace
