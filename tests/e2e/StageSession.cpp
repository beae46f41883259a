/*
 * Drives the program under test from outside: it sends keys and mouse input, asks for world dumps
 * and judges the world by the bodies in them. Waiting rests on dumpUntil, which polls dump, so the
 * world clock and the wait for stillness are conditions over successive dumps. The pause flag is
 * shared by pause, resume and view, and figures are located by counting capsules in the dump's
 * body order. The free functions at the top serve recordings instead: they replay one, count its
 * steps, or wait on a condition.
 */
#include "tests/e2e/StageSession.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btMatrix3x3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/CameraMath.h"
#include "scene/Heading.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

StageSession::StageSession() : StageSession(ProgramUnderTest::Options{}) {}

StageSession::StageSession(ProgramUnderTest::Options options) : program(std::move(options)) {
    program.waitForWindow();
    // The first figure falls from its spawn height and stands: wait until its pelvis is down
    // and at rest.
    dumpUntil(
        [](const LoadedDump& d) {
            // body throws for a figure the dump does not hold, so a dump taken before the first
            // one is there must be turned away here.
            if (figureCount(d) < 1)
                return false;
            const DumpedBody& pelvis = body(d, 0, Pelvis);
            return pelvis.position.y() < 5.5f && pelvis.linearVelocity.length() < 0.3f;
        },
        60);
}

std::string replayedDump(const std::string& recording, bool window) {
    ProgramUnderTest::Options options;
    options.arguments = {"--replay", recording, "--check"};
    if (!window) {
        options.arguments.push_back("--no-window");
        // env -u takes DISPLAY out of the environment, so this replay has no display to fall back
        // on.
        options.launcher = {"env", "-u", "DISPLAY"};
    }
    ProgramUnderTest replay(options);
    // EXPECT, as ASSERT would need a function returning void; after a failure the dump is still
    // read and returned.
    EXPECT_EQ(replay.waitForExit(240), 0) << replay.stderrText();
    EXPECT_NE(replay.stderrText().find("checksums agree"), std::string::npos)
        << replay.stderrText();
    return fileBytes(replay.dumpPath());
}

long long stepsRecorded(const std::string& path) {
    const std::string text = fileBytes(path);
    long long steps = 0;
    // The newline is part of the match, so "step " counts only at the start of a line.
    for (size_t at = text.find("\nstep "); at != std::string::npos;
         at = text.find("\nstep ", at + 1))
        ++steps;
    return steps;
}

bool waitUntil(ProgramUnderTest& program, const std::function<bool()>& done,
               double timeoutSeconds) {
    const auto start = Clock::now();
    while (!done()) {
        // The condition is asked once more after the end or the time-out, since it may have come
        // true after the last look.
        if (!program.running() ||
            Clock::now() - start > std::chrono::duration<double>(timeoutSeconds))
            return done();
        ProgramUnderTest::pause(0.05);
    }
    return true;
}

LoadedDump StageSession::dump() {
    LoadedDump read = program.dump(30);
    if (!read.loaded)
        throw std::runtime_error("no world dump arrived");
    return read;
}

LoadedDump StageSession::dumpUntil(const std::function<bool(const LoadedDump&)>& done,
                                   double timeoutSeconds) {
    const auto start = Clock::now();
    LoadedDump read = dump();
    // At least one dump is judged, even with a time-out of 0. A time-out raises nothing, so a
    // caller that depends on the condition has to check the returned dump itself.
    while (!done(read) && secondsSince(start) < timeoutSeconds) {
        ProgramUnderTest::pause(0.1);
        read = dump();
    }
    return read;
}

double StageSession::WorldClock::secondsAt(const LoadedDump& dump) const {
    const btVector3& now = dump.bodies[box].position;
    // Projects the way flown onto the flight direction; height is left out because gravity changes
    // it. With speed (30, 0, 40) and a box now 60 along x and 80 along z from the start, the dot
    // product 5000 over 2500 gives 2 seconds.
    return (btVector3(now.x(), 0, now.z()) - start).dot(speed) / speed.length2();
}

StageSession::WorldClock StageSession::startWorldClock(int speedSteps, double timeoutSeconds) {
    // Raised this way, the box climbs for several seconds and leaves the ground behind before it
    // could come down on it.
    std::string faster, slower;
    for (int step = 0; step < speedSteps; ++step) {
        faster += step == 0 ? "plus" : " plus";
        slower += step == 0 ? "minus" : " minus";
    }
    program.moveMouse(kWidth / 2, 0);
    program.key(faster);
    // The count before the shot serves as the new box's index: with bodies 0 to 21 present, the
    // box is taken to be body 22.
    const int before = int(dump().bodies.size());
    program.key("period");
    // Sent before the wait, so the shot speed is lowered again even when the box never appears and
    // this throws.
    program.key(slower);
    WorldClock clock;
    clock.shot = dumpUntil([&](const LoadedDump& d) { return int(d.bodies.size()) > before; },
                           timeoutSeconds);
    if (int(clock.shot.bodies.size()) <= before)
        throw std::runtime_error("the clock box was not shot");
    clock.box = before;
    const DumpedBody& box = clock.shot.bodies[before];
    clock.start = btVector3(box.position.x(), 0, box.position.z());
    clock.speed = btVector3(box.linearVelocity.x(), 0, box.linearVelocity.z());
    // secondsAt divides by the square of this speed, so a box that barely moves over the ground is
    // refused.
    if (clock.speed.length() < 10)
        throw std::runtime_error("the clock box does not fly");
    return clock;
}

LoadedDump StageSession::waitForWorldSeconds(double seconds, double timeoutSeconds) {
    const WorldClock clock = startWorldClock(10, timeoutSeconds);
    return dumpUntil([&](const LoadedDump& d) { return clock.secondsAt(d) >= seconds; },
                     timeoutSeconds);
}

LoadedDump StageSession::dumpUntilStill(int figure, double timeoutSeconds) {
    // Captured by reference and renewed by the condition at every look, so each dump is compared
    // with the one just before it, not with the first.
    DumpedBody last = body(dump(), figure, Pelvis);
    return dumpUntil(
        [&](const LoadedDump& d) {
            const DumpedBody& now = body(d, figure, Pelvis);
            const bool still =
                (now.position - last.position).length() < 0.05f &&
                std::fabs(angleBetween(headingDegrees(now), headingDegrees(last))) < 0.2f;
            last = now;
            return still;
        },
        timeoutSeconds);
}

// The same key stops and starts the world, so it is sent only when the flag says it is needed. The
// flag knows only the presses sent from here and in resume.
void StageSession::pause() {
    if (isPaused)
        return;
    program.key("i");
    isPaused = true;
}

void StageSession::resume() {
    if (!isPaused)
        return;
    program.key("i");
    isPaused = false;
}

StageSession::View StageSession::view(int figure) {
    pause();
    // Four '-' bring the shot speed from 40 to 0; four '+' restore it.
    program.key("minus minus minus minus");
    program.click(3, kWidth / 2, kHeight / 2);
    program.key("plus plus plus plus");
    const LoadedDump read = dump();
    View seen;
    // The box just shot is taken to be the last body of the dump.
    seen.eye = read.bodies.back().position;
    seen.target = body(read, figure, Spine).position;
    const btVector3 offset = seen.eye - seen.target;
    seen.distance = offset.length();
    seen.elevation = float(std::asin(offset.y() / seen.distance) * 180 / M_PI);
    // The offset is reversed to give the direction of looking: 0 is toward +z, 90 toward +x. An
    // eye straight to the +x side of the target gives -90, which becomes 270.
    float azimuth = float(std::atan2(-offset.x(), -offset.z()) * 180 / M_PI);
    if (azimuth < 0)
        azimuth += 360;
    seen.azimuth = azimuth;
    return seen;
}

// Projects the point onto the camera's axes and divides by its depth. At depth 10 the picture
// reaches 10 units up and down from its centre, so a point 5 above the centre has v 0.25 and lands
// on row 120. The point must lie in front of the eye, and the view must not be vertical, or the
// cross product with up vanishes.
std::pair<int, int> StageSession::pixelOf(const View& view, const btVector3& point) {
    const btVector3 up(0, 1, 0);
    const btVector3 forward = (view.target - view.eye).normalized();
    const btVector3 horizontal = forward.cross(up).normalized();
    const btVector3 vertical = horizontal.cross(forward).normalized();
    const btVector3 d = point - view.eye;
    const float along = d.dot(forward);
    const float aspect = aspectRatio(kWidth, kHeight);
    const float u = 0.5f + d.dot(horizontal) / along / (2 * aspect);
    const float v = 0.5f - d.dot(vertical) / along / 2;
    return {int(std::lround(u * kWidth)), int(std::lround(v * kHeight))};
}

int StageSession::bodyIndex(const LoadedDump& dump, int figure, BodyPart part) {
    int capsules = 0;
    // Capsules are counted from 0 across all figures: with eleven parts each, part 2 of figure 1
    // is capsule 13. Other shapes in between are passed over.
    const int wanted = figure * BodyPartCount + part;
    for (size_t i = 0; i < dump.bodies.size(); ++i) {
        if (dump.bodies[i].shapeType != CAPSULE_SHAPE_PROXYTYPE)
            continue;
        if (capsules == wanted)
            return int(i);
        ++capsules;
    }
    throw std::runtime_error("the dump has no figure " + std::to_string(figure));
}

// The reference points into the dump, which must outlive it; dumpUntilStill passes a temporary and
// so copies the body within the same statement.
const DumpedBody& StageSession::body(const LoadedDump& dump, int figure, BodyPart part) {
    return dump.bodies[bodyIndex(dump, figure, part)];
}

int StageSession::figureCount(const LoadedDump& dump) {
    int capsules = 0;
    for (const DumpedBody& b : dump.bodies)
        capsules += b.shapeType == CAPSULE_SHAPE_PROXYTYPE;
    return capsules / BodyPartCount;
}

float StageSession::headingDegrees(const DumpedBody& body) {
    return headingOf(btMatrix3x3(body.rotation)) * SIMD_DEGS_PER_RAD;
}
