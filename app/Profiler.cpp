/*
 * Times nested zones and sums them in a tree that has one node per name under each parent. Opening
 * a zone finds or makes a child of currentNode and makes it current; closing it adds the elapsed
 * time and steps back to the parent, so closings have to mirror the openings in reverse order.
 * Iterators read the live nodes, not a copy.
 */
#include "app/Profiler.h"

#include <LinearMath/btQuickprof.h>

#include <cstring>

namespace {

btClock& profileClock() {
    static btClock clock;
    return clock;
}

bool fixedClock = false;
unsigned long long fixedClockMicros = 0;

// On a fresh fixed clock, a zone that encloses one empty zone gives the readings 10, 20, 30 and
// 40: 10 microseconds for the inner zone, 30 for the outer.
unsigned long long nowMicros() {
    if (fixedClock)
        return fixedClockMicros += ProfileManager::kFixedClockReadingMicros;
    return profileClock().getTimeMicroseconds();
}

ProfileNode& rootNode() {
    static ProfileNode node("Root", nullptr);
    return node;
}

ProfileNode* currentNode = nullptr;
int frameCounter = 0;
bool recordingStopped = false;
int unrecordedZones = 0;  // zones opened while frozen and not closed yet
unsigned long long resetMicros = 0;
double lastTimeSinceResetMs = 0;  // as last read while recording; it stands still while frozen

ProfileNode* current() {
    if (currentNode == nullptr)
        currentNode = &rootNode();
    return currentNode;
}

void enterZone(const char* name) {
    ProfileManager::startProfile(name);
}
void leaveZone() {
    ProfileManager::stopProfile();
}

}  // namespace

ProfileNode::ProfileNode(const char* name, ProfileNode* parent)
    : nodeName(name), parentNode(parent) {}

// A node deletes the siblings after it too and unlinks itself from nothing, so this suits taking
// down the whole tree, not removing one node.
ProfileNode::~ProfileNode() {
    delete childNode;
    delete siblingNode;
}

// The name is kept by pointer, so it must outlive the tree. A new node goes to the front of the
// list, which shifts the index of every older sibling by one.
ProfileNode* ProfileNode::child(const char* name) {
    for (ProfileNode* node = childNode; node != nullptr; node = node->siblingNode) {
        if (node->nodeName == name || std::strcmp(node->nodeName, name) == 0)
            return node;
    }
    ProfileNode* node = new ProfileNode(name, this);
    node->siblingNode = childNode;
    childNode = node;
    return node;
}

// Recursive entries raise the call count but leave the start alone: entered at 100 and 400 and
// left at 700 and 1100 microseconds, a node gains 2 calls and 1 ms.
void ProfileNode::enter() {
    ++calls;
    if (recursion++ == 0)
        startMicros = nowMicros();
}

bool ProfileNode::leave() {
    if (recursion == 0)
        return true;  // entered before the last reset
    if (--recursion == 0) {
        totalTime += double(nowMicros() - startMicros) / 1000.0;
        return true;
    }
    return false;
}

void ProfileNode::reset() {
    calls = 0;
    totalTime = 0;
    if (childNode)
        childNode->reset();
    if (siblingNode)
        siblingNode->reset();
}

ProfileIterator::ProfileIterator(ProfileNode* start)
    : currentParent(start), currentChild(start->firstChild()) {}

void ProfileIterator::First() {
    currentChild = currentParent->firstChild();
}
void ProfileIterator::Next() {
    currentChild = currentChild ? currentChild->sibling() : nullptr;
}
bool ProfileIterator::Is_Done() const {
    return currentChild == nullptr;
}
bool ProfileIterator::Is_Root() const {
    return currentParent->parent() == nullptr;
}

void ProfileIterator::Enter_Child(int index) {
    ProfileNode* node = currentParent->firstChild();
    while (node != nullptr && index-- > 0)
        node = node->sibling();
    if (node != nullptr) {
        currentParent = node;
        currentChild = node->firstChild();
    }
}

void ProfileIterator::Enter_Parent() {
    if (currentParent->parent() != nullptr)
        currentParent = currentParent->parent();
    currentChild = currentParent->firstChild();
}

// Needs a current child: Is_Done() must be false, here and in the two getters that follow.
const char* ProfileIterator::Get_Current_Name() const {
    return currentChild->name();
}
double ProfileIterator::Get_Current_Total_Time() const {
    return currentChild->totalTimeMs();
}
int ProfileIterator::Get_Current_Total_Calls() const {
    return currentChild->totalCalls();
}
const char* ProfileIterator::Get_Current_Parent_Name() const {
    return currentParent->name();
}
double ProfileIterator::Get_Current_Parent_Total_Time() const {
    return currentParent->totalTimeMs();
}
int ProfileIterator::Get_Current_Parent_Total_Calls() const {
    return currentParent->totalCalls();
}

namespace ProfileManager {

void install() {
    btSetCustomEnterProfileZoneFunc(enterZone);
    btSetCustomLeaveProfileZoneFunc(leaveZone);
}

void startProfile(const char* name) {
    if (recordingStopped) {
        ++unrecordedZones;
        return;
    }
    ProfileNode* node = current();
    // Addresses are compared, not text: a zone that directly reopens itself stays on its node, and
    // leave() later tells when the outermost one has closed.
    if (name != node->name())
        node = node->child(name);
    node->enter();
    currentNode = node;
}

void stopProfile() {
    // While frozen, the unrecorded zones are the innermost ones, so their closings come first and
    // must not move currentNode.
    if (unrecordedZones > 0) {
        --unrecordedZones;
        return;
    }
    ProfileNode* node = current();
    if (node->parent() == nullptr)
        return;  // unbalanced leave: stay at the root
    if (node->leave())
        currentNode = node->parent();
}

void reset() {
    rootNode().reset();
    frameCounter = 0;
    resetMicros = nowMicros();
    recordingStopped = false;
}

void freeze() {
    recordingStopped = true;
}

void incrementFrameCounter() {
    ++frameCounter;
}
int frameCountSinceReset() {
    return frameCounter;
}
double timeSinceResetMs() {
    if (!recordingStopped)
        lastTimeSinceResetMs = double(nowMicros() - resetMicros) / 1000.0;
    return lastTimeSinceResetMs;
}

// Call this while no zone is open: a start taken from the wall clock could exceed the new
// readings, and the unsigned difference would wrap.
void useFixedClock() {
    fixedClock = true;
    fixedClockMicros = 0;
    resetMicros = 0;
}

ProfileNode* root() {
    return &rootNode();
}
ProfileIterator* getIterator() {
    return new ProfileIterator(&rootNode());
}

}  // namespace ProfileManager
