#pragma once

// The program's profile tree. The physics library reports every zone it opens through its
// profile-zone hooks; install() routes them here. Nodes are found by zone name (the library
// passes static strings) and keep their total time and call count since the last reset.
//
// A reset zeroes the times and counts but keeps the nodes, so iterators stay valid.

class ProfileNode {
public:
    ProfileNode(const char* name, ProfileNode* parent);
    ~ProfileNode();

    ProfileNode* child(const char* name);  // finds or makes the child of that name
    void enter();
    bool leave();  // true when the outermost recursion of this node ended
    void reset();

    const char* name() const { return nodeName; }
    ProfileNode* parent() const { return parentNode; }
    ProfileNode* firstChild() const { return childNode; }
    ProfileNode* sibling() const { return siblingNode; }
    int totalCalls() const { return calls; }
    double totalTimeMs() const { return totalTime; }

    ProfileNode(const ProfileNode&) = delete;
    ProfileNode& operator=(const ProfileNode&) = delete;

private:
    const char* nodeName;
    ProfileNode* parentNode;
    ProfileNode* childNode = nullptr;
    ProfileNode* siblingNode = nullptr;
    int calls = 0;
    double totalTime = 0;  // milliseconds
    unsigned long long startMicros = 0;
    int recursion = 0;
};

// Walks one level of the tree: the children of the current parent.
class ProfileIterator {
public:
    explicit ProfileIterator(ProfileNode* start);

    void First();
    void Next();
    bool Is_Done() const;
    bool Is_Root() const;

    void Enter_Child(int index);  // moves down to child `index` (0-based) if it exists
    void Enter_Parent();          // moves up, if there is a parent

    const char* Get_Current_Name() const;
    double Get_Current_Total_Time() const;
    int Get_Current_Total_Calls() const;
    const char* Get_Current_Parent_Name() const;
    double Get_Current_Parent_Total_Time() const;
    int Get_Current_Parent_Total_Calls() const;

private:
    ProfileNode* currentParent;
    ProfileNode* currentChild;
};

namespace ProfileManager {

// Routes the physics library's zone hooks into the tree. Idempotent.
void install();

void startProfile(const char* name);
void stopProfile();

// Zeroes every node, restarts the time since reset and the frame count, and records again.
void reset();
// Stops recording until the next reset: every node keeps its calls and time while zones go on
// opening and closing (the paused program's redraws and picks), and the time since the reset
// stays as it was last read.
void freeze();
void incrementFrameCounter();
int frameCountSinceReset();
// The time since the last reset; while frozen, the value of the last read before the freeze.
double timeSinceResetMs();
// From now on the tree's times come from a fixed clock instead of the wall clock: each reading
// of it (a zone entered or left, the time since the reset read) moves it on by
// kFixedClockReadingMicros. The times shown then count the readings that a zone's work made,
// the same on every run of the same frames.
void useFixedClock();
constexpr unsigned long long kFixedClockReadingMicros = 10;

ProfileNode* root();
ProfileIterator* getIterator();  // a new iterator on the root; the caller owns it

}  // namespace ProfileManager

// Opens a zone for the lifetime of the object.
class ProfileZone {
public:
    explicit ProfileZone(const char* name) { ProfileManager::startProfile(name); }
    ~ProfileZone() { ProfileManager::stopProfile(); }
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;
};
