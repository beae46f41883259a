// The pictures of the window as files: a PNG that reads back to the pixels given, the names that a
// key's pictures take (never one that is there), the frames' names of --frames, and the faults a
// write meets (a full disk, a file size limit), which leave nothing behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/PictureName.h"
#include "pictures/PngFile.h"
#include "pictures/WindowPictures.h"
#include "session/FramePictures.h"
#include "tests/support/Picture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A picture that no two pixels of the same row or column share: a wrong row order, a swapped
// channel or a lost row shows.
RgbPicture gradient(int width, int height) {
    RgbPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.rgb.insert(picture.rgb.end(), {static_cast<unsigned char>(x * 7),
                                                   static_cast<unsigned char>(y * 5),
                                                   static_cast<unsigned char>((x + y) * 3)});
    return picture;
}

// The folder's entries in name order, one a line.
std::string sortedListing(const std::string& path) {
    std::vector<std::string> names;
    std::istringstream lines(listFolder(path));
    for (std::string name; std::getline(lines, name);)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

void expectReadsBackAs(const std::string& path, const RgbPicture& picture) {
    const Picture read = readPng(path);
    ASSERT_FALSE(read.empty()) << path << " does not read as a PNG";
    EXPECT_EQ(read.width, picture.width);
    EXPECT_EQ(read.height, picture.height);
    EXPECT_TRUE(read.rgb == picture.rgb) << path << " holds other pixels";
}

TEST(PngFile, APictureReadsBackPixelForPixelAndReplacesOnlyWhenAsked) {
    TemporaryFolder folder;
    const RgbPicture first = gradient(37, 23);
    const RgbPicture second = gradient(23, 37);
    std::string written, error;
    ASSERT_TRUE(writePngFile(first, "a.png", Replace::Yes, written, error)) << error;
    EXPECT_EQ(written, "a.png");
    expectReadsBackAs("a.png", first);
    ASSERT_TRUE(writePngFile(second, "a.png", Replace::Yes, written, error)) << error;
    expectReadsBackAs("a.png", second);

    // Replace::No: the taken names stay as they are, the picture takes the next free one; a
    // folder of that name is taken too.
    ASSERT_EQ(::mkdir("a-2.png", 0755), 0);
    ASSERT_TRUE(writePngFile(first, "a.png", Replace::No, written, error)) << error;
    EXPECT_EQ(written, "a-3.png");
    expectReadsBackAs("a.png", second);
    expectReadsBackAs("a-3.png", first);
    ASSERT_TRUE(writePngFile(first, "a.png", Replace::No, written, error)) << error;
    EXPECT_EQ(written, "a-4.png");
    EXPECT_EQ(sortedListing("."), "a-2.png\na-3.png\na-4.png\na.png\n")
        << "a temporary file was left";
}

TEST(PngFile, NumberedNamesGoBeforeTheExtension) {
    const struct {
        const char* path;
        int attempt;
        const char* name;
    } cases[] = {
        {"joint6dof-20270102-101112.png", 1, "joint6dof-20270102-101112.png"},
        {"joint6dof-20270102-101112.png", 2, "joint6dof-20270102-101112-2.png"},
        {"dir.v2/picture", 12, "dir.v2/picture-12"},
        {"/a/b.png", 3, "/a/b-3.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberedName(c.path, c.attempt), c.name) << c.path << " " << c.attempt;
}

TEST(PictureName, IsTheLocalDateAndTimeToTheSecond) {
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    EXPECT_EQ(windowPictureName(std::mktime(&local)), "joint6dof-20270102-090507.png");
}

// A limit on the size of the files this process writes, while it lasts (the signal that the
// limit sends is ignored, as the program ignores it).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousSignal);
    }

private:
    rlimit before{};
    void (*previousSignal)(int) = nullptr;
};

TEST(PngFile, AWriteThatFailsLeavesNoFileAndTheOldOneAsItWas) {
    TemporaryFolder folder;
    // Noise compresses badly: the file is larger than the room left.
    RgbPicture noise{200, 200, {}};
    unsigned state = 1;
    for (int i = 0; i < 200 * 200 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        noise.rgb.push_back(static_cast<unsigned char>(state >> 16));
    }
    const RgbPicture small = gradient(4, 4);
    std::string written, error;

    {
        SCOPED_TRACE("a file size limit");
        ASSERT_TRUE(writePngFile(small, "old.png", Replace::Yes, written, error)) << error;
        FileSizeLimit limit(4096);
        for (const Replace replace : {Replace::Yes, Replace::No}) {
            error.clear();
            EXPECT_FALSE(writePngFile(noise, "old.png", replace, written, error));
            EXPECT_EQ(error, "File too large");
        }
        EXPECT_EQ(sortedListing("."), "old.png\n") << "a partial file was left";
        expectReadsBackAs("old.png", small);
    }

    SmallDisk disk(folder.path() + "/disk");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CAP_SYS_ADMIN)";
    SCOPED_TRACE("a full disk");
    const std::string old = disk.path + "/old.png";
    ASSERT_TRUE(writePngFile(small, old, Replace::Yes, written, error)) << error;
    EXPECT_FALSE(writePngFile(noise, old, Replace::Yes, written, error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(sortedListing(disk.path), "old.png\n") << "a partial file was left";
    expectReadsBackAs(old, small);
}

TEST(WindowPictures, EachKeysPictureGetsAFileOfItsOwnAndIsSaid) {
    TemporaryFolder folder;
    WindowPictures pictures;
    const std::time_t second = std::time(nullptr);
    pictures.now = [second] { return second; };
    const RgbPicture frame = gradient(16, 9);
    int reads = 0;
    const auto read = [&] {
        ++reads;
        return frame;
    };
    pictures.take(read);
    EXPECT_EQ(reads, 0) << "nothing was asked for: the frame is not read";

    const std::string name = windowPictureName(second);
    for (int n = 1; n <= 3; ++n) {
        pictures.requestPicture();
        ASSERT_TRUE(pictures.requested());
        pictures.take(read);
        EXPECT_FALSE(pictures.requested());
        const WindowPictures::Outcome& outcome = pictures.lastPicture();
        EXPECT_EQ(outcome.count, n);
        EXPECT_TRUE(outcome.written) << outcome.error;
        EXPECT_EQ(outcome.name, numberedName(name, n));
        EXPECT_EQ(WindowPictures::noticeOf(outcome), "picture written to " + outcome.name);
        expectReadsBackAs(outcome.name, frame);
    }
    EXPECT_EQ(reads, 3);

    // A key's picture and a frame's in the same frame: one read, both written.
    pictures.requestPicture();
    pictures.requestFrame("frame-000007.png");
    pictures.take(read);
    EXPECT_EQ(reads, 4);
    expectReadsBackAs("frame-000007.png", frame);
    expectReadsBackAs(numberedName(name, 4), frame);
}

TEST(WindowPictures, PicturesThatCannotBeWrittenAreSaidAndCounted) {
    TemporaryFolder folder;
    WindowPictures pictures;
    const RgbPicture frame = gradient(16, 9);
    const auto read = [&] { return frame; };
    ASSERT_EQ(::mkdir("taken", 0755), 0);

    // A frame's picture onto a folder: it cannot replace it; the next frame's name is free.
    pictures.requestFrame("taken");
    pictures.take(read);
    pictures.requestFrame("missing/frame-000001.png");
    pictures.take(read);
    pictures.requestFrame("frame-000002.png");
    pictures.take(read);
    EXPECT_EQ(pictures.framesNotWritten(), 2);
    expectReadsBackAs("frame-000002.png", frame);

    // A frame drawn before the window had a size is left out, and is no failure.
    pictures.requestFrame("frame-000003.png");
    pictures.take([] { return RgbPicture{}; });
    EXPECT_EQ(pictures.framesNotWritten(), 2);
    EXPECT_EQ(sortedListing("."), "frame-000002.png\ntaken\n");

    // A key's picture onto a full disk (a file size limit here): said, with the reason.
    RgbPicture big = gradient(255, 255);
    {
        FileSizeLimit limit(100);
        pictures.requestPicture();
        pictures.take([&] { return big; });
    }
    const WindowPictures::Outcome& outcome = pictures.lastPicture();
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error, "File too large");
    EXPECT_EQ(WindowPictures::noticeOf(outcome),
              "picture not written: " + outcome.name + ": File too large");
    EXPECT_EQ(sortedListing("."), "frame-000002.png\ntaken\n") << "a partial file was left";
}

TEST(FramePictures, EveryNthFrameFromTheFirstIsNamedByItsNumber) {
    const struct {
        long long every;
        long long frame;
        const char* path;  // "" for a frame not pictured
    } cases[] = {
        {1, 0, "out/frame-000000.png"},
        {1, 1, "out/frame-000001.png"},
        {1, 123, "out/frame-000123.png"},
        {120, 0, "out/frame-000000.png"},
        {120, 119, ""},
        {120, 120, "out/frame-000120.png"},
        {120, 121, ""},
        {120, 240, "out/frame-000240.png"},
        {7, 1234569, "out/frame-1234569.png"},
        {3, -3, ""},
    };
    for (const auto& c : cases) {
        const FramePictures frames{"out", c.every};
        EXPECT_EQ(frames.pathFor(c.frame), c.path) << "every " << c.every << ", frame " << c.frame;
    }
}

}  // namespace
