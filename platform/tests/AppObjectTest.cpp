/*
 * Exercises the application object through CTestApp, a test application that counts its
 * heartbeats, cleanups and messages, and whose window backdrop counts cursor updates and messages.
 * A CTestApp registers itself in CAppBase::m_pApp and CAppServices while it lives, so each fixture
 * test works on the one fresh app the fixture makes. The idle tick OnIdle is the main path: it
 * takes queued input, checks spawned openers, and only with the heartbeat started runs the
 * application heartbeat, then the window's. Out-of-memory cases swap gCMemory's allocation procs
 * and put them back with ResetProcs before any check, so the failure reaches only the call under
 * test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>

#include "FileIO/CResourcePool.h"
#include "FileIO/SpawnWatch.h"
#include "FileIO/gCResourceObject.h"
#include "foundation/Utf8.h"
#include "foundation/gCMemory.h"
#include "platform/TabletServices.h"
#include "platform/detail/InputQueue.h"
#include "platform/tests/SDLEvents.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/foundation/HeldProgram.h"
#include "testsupport/platform/TestApp.h"

namespace {

// The fixture builds a fresh CTestApp for every test, and that app is the registered application
// for the test's length.
class AppObject : public ::testing::Test {
protected:
    CTestApp app;
};

// This test runs without the fixture, so the inner app is the only one alive and the null pointers
// afterwards show that destroying it cleared both registrations.
TEST(AppObjectLife, RegistersItselfAndUnregistersWhenDestroyed) {
    {
        CTestApp inner;
        EXPECT_EQ(CAppBase::m_pApp, &inner);
        EXPECT_EQ(CAppServices::Get(), &inner);
    }
    EXPECT_EQ(CAppBase::m_pApp, nullptr);
    EXPECT_EQ(CAppServices::Get(), nullptr);
}

TEST_F(AppObject, ApplicationFolderIsTheExecutablesFolderAsAColonPath) {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the count n. For an
    // executable at /a/b/tests/app, folder becomes /a/b/tests and leaf becomes tests, so the root
    // must end in ':' and contain ":tests:".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ASSERT_GT(n, 0);
    std::string folder(buffer, size_t(n));
    // Cuts the executable's own name, keeping the folder that holds it.
    folder.resize(folder.rfind('/'));
    const std::string leaf = folder.substr(folder.rfind('/') + 1);

    gCString root;
    ASSERT_EQ(app.GetApplicationRoot(root), eNoError);
    const std::string text = gStringToUtf8(root);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), ':');
    EXPECT_NE(text.find(":" + leaf + ":"), std::string::npos) << text;
}

// StartHeartbeat is never called here, so the tick answers eHandled and does not count an
// application heartbeat.
TEST_F(AppObject, IdleBeforeTheWindowExistsStopsAtTheStoppedHeartbeat) {
    app.InjectInput(PaintRecord());
    EXPECT_EQ(app.OnIdle(0), eHandled);
    EXPECT_EQ(app.m_nHeartbeats, 0);
    // The queued repaint was taken even without a window to paint.
    EXPECT_EQ(app.Input().GetCount(), 0);
}

// Quitting outweighs a started heartbeat: the tick answers eNoError but runs no heartbeat.
TEST_F(AppObject, IdleAfterQuittingDoesNoHeartbeat) {
    app.StartHeartbeat();
    app.DoSystemQuit();
    EXPECT_EQ(app.OnIdle(0), eNoError);
    EXPECT_EQ(app.m_nHeartbeats, 0);
}

// The idle tick looks at the openers started, heartbeat or not: one that
// ended unsuccessfully is told there, once, and reaped.
TEST_F(AppObject, IdleTellsAnOpenerThatFailed) {
    CFakeClock clock;
    int32_t failures = 0;
    // The shell exits with status 3, which counts as a failure, and the callback counts how often
    // that failure is reported.
    const int32_t pid = gSpawnWatched({"/bin/sh", "-c", "exit 3"}, [&failures] { ++failures; });
    ASSERT_GT(pid, 0);
    // The child has ended but is not reaped yet, so only the idle tick can notice it, and nothing
    // is reported before that tick.
    ASSERT_TRUE(AwaitChildEnd(pid));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(app.OnIdle(0), eHandled);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(IsUnreapedChild(pid));
    // A second tick finds the child already reaped and reports nothing more.
    EXPECT_EQ(app.OnIdle(0), eHandled);
    EXPECT_EQ(failures, 1);
}

// While the heartbeat is stopped, AppHeartbeat answers eNoError whatever m_nHeartbeatResult holds.
// Once started, it passes that result on.
TEST_F(AppObject, AppHeartbeatWithTheHeartbeatStoppedAnswersZero) {
    EXPECT_EQ(app.AppHeartbeat(), eNoError);
    app.StartHeartbeat();
    app.m_nHeartbeatResult = eBadParameter;
    EXPECT_EQ(app.AppHeartbeat(), eBadParameter);
}

// A started heartbeat makes one tick run the application heartbeat and the window heartbeat, paint
// the queued record, and update the drawn cursor once.
TEST_F(AppObject, RunningHeartbeatReachesTheApplicationThenTheWindow) {
    CRecordingWindow* window = app.OpenWindow();
    app.StartHeartbeat();
    app.InjectInput(PaintRecord());
    EXPECT_EQ(app.OnIdle(0), eNoError);
    EXPECT_EQ(app.m_nHeartbeats, 1);
    EXPECT_EQ(window->m_nHeartbeats, 1);
    EXPECT_EQ(window->m_nPaints, 1);
    EXPECT_EQ(app.m_pBackdrop->m_nCursorUpdates, 1);

    // An application heartbeat error stops before the window.
    app.m_nHeartbeatResult = eGenericFailure;
    EXPECT_EQ(app.OnIdle(0), eGenericFailure);
    EXPECT_EQ(window->m_nHeartbeats, 1);
    app.m_nHeartbeatResult = eNoError;
    window->m_nHeartbeatResult = eOutOfMemory;
    EXPECT_EQ(app.OnIdle(0), eOutOfMemory);

    // The drawn cursor follows the mouse only while the cursor heartbeat runs.
    app.StopCursorHeart();
    EXPECT_EQ(app.OnIdle(0), eOutOfMemory);
    // The count of 3 comes from the first three ticks, including the two that answered errors. The
    // tick after StopCursorHeart adds none, and it still answers the window's eOutOfMemory.
    EXPECT_EQ(app.m_pBackdrop->m_nCursorUpdates, 3);
}

// The count of ticks is kept in AppHeartbeat, which OnIdle reaches even with the heartbeat
// stopped. The 256th tick makes the first cleanup, and 256 direct AppHeartbeat calls make the
// second.
TEST_F(AppObject, AudioIsCleanedUpEvery256Ticks) {
    // The heartbeat is stopped: every tick answers 2, AppHeartbeat 0.
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(app.OnIdle(0), eHandled);
    }
    EXPECT_EQ(app.m_nCollections, 0);
    EXPECT_EQ(app.OnIdle(0), eHandled);
    EXPECT_EQ(app.m_nCollections, 1);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(app.AppHeartbeat(), eNoError);
    }
    EXPECT_EQ(app.m_nCollections, 2);
}

// A second InitServices succeeds without replacing the tablet service, so callers holding the
// first pointer stay valid.
TEST_F(AppObject, SecondInitServicesKeepsTheFirstTabletService) {
    ASSERT_EQ(app.InitServices(), eNoError);
    CTabletServices* first = app.TabletServices();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app.InitServices(), eNoError);
    EXPECT_EQ(app.TabletServices(), first);
}

// With every allocation failing, InitServices answers eOutOfMemory and leaves no tablet service
// behind.
TEST_F(AppObject, InitServicesWithoutMemoryAnswers5) {
    gCMemory::m_pAllocProc = [](size_t) -> void* { return nullptr; };
    const error e = app.InitServices();
    gCMemory::ResetProcs();
    EXPECT_EQ(e, eOutOfMemory);
    EXPECT_EQ(app.TabletServices(), nullptr);
}

// A creator that makes nothing. Only its address is compared.
gCResourceObject* NoObject() {
    return nullptr;
}

// A factory entry is whole or absent: a name that cannot be stored leaves
// the list as it was and answers 5.
TEST_F(AppObject, RegisterFactoryWithoutMemoryForTheNameAddsNothing) {
    // The factory list is static on CAppBase, so this check makes sure no entries are left over
    // that would shift the indexes checked below.
    ASSERT_EQ(CAppBase::m_aObjectFactoryList.GetSize(), 0);
    ASSERT_EQ(CAppBase::RegisterFactory("CBrush", &NoObject), eNoError);
    // With two entries in place the list already has room for a third, so the failure that follows
    // can only come from storing the name.
    ASSERT_EQ(CAppBase::RegisterFactory("CPaper", &NoObject), eNoError); // room to spare now
    gCMemory::m_pAllocProc = [](size_t) -> void* { return nullptr; };
    gCMemory::m_pReallocProc = [](void*, size_t) -> void* { return nullptr; };
    const error e = CAppBase::RegisterFactory("CCanvas", &NoObject);
    gCMemory::ResetProcs();
    EXPECT_EQ(e, eOutOfMemory);
    ASSERT_EQ(CAppBase::m_aObjectFactoryList.GetSize(), 2);
    // The last entry is still CPaper, so no half-made entry with an unstored name was appended.
    EXPECT_EQ(gStringToUtf8(CAppBase::m_aObjectFactoryList[1].name), "CPaper");
    EXPECT_EQ(CAppBase::m_aObjectFactoryList[1].creator, &NoObject);
}

// A target of the hub that records the order of arrival.
class COrderTarget : public gCCmdTarget {
public:
    // Each target logs its number on arrival and gives a fixed answer, so the log shows both the
    // order of asking and where asking stopped.
    COrderTarget(std::vector<int>* log, int name, int32_t answer)
        : m_pLog(log), m_nName(name), m_nAnswer(answer) {}
    int32_t Message(uint32_t, void*, uintptr_t) override {
        m_pLog->push_back(m_nName);
        return m_nAnswer;
    }
    std::vector<int>* m_pLog;
    int m_nName;
    int32_t m_nAnswer;
};

TEST_F(AppObject, PassMessageAsksTheApplicationThenTheHubThenTheWindow) {
    std::vector<int> log;
    COrderTarget quiet(&log, 1, 0), answering(&log, 2, 5), late(&log, 3, 6);
    ASSERT_EQ(app.AddMessageTarget(&quiet), eNoError);
    ASSERT_EQ(app.AddMessageTarget(&answering), eNoError);
    ASSERT_EQ(app.AddMessageTarget(&late), eNoError);
    app.OpenWindow();

    // The application answers first: the hub never sees it.
    app.m_nMessageAnswer = 4;
    EXPECT_EQ(app.PassMessage(eMsgOpenDocument, &app, 0), 4);
    EXPECT_TRUE(log.empty());

    // Then the hub's first non-zero answer.
    app.m_nMessageAnswer = 0;
    // The quiet target answers 0 and is passed over. The answering target's 5 ends the round, so
    // the late target and the backdrop are never asked.
    EXPECT_EQ(app.PassMessage(eMsgOpenDocument, &app, 0), 5);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(app.m_pBackdrop->m_nMessages, 0);

    // Nobody in the hub answers: the window's backdrop has the last word.
    app.RemoveMessageTarget(&answering);
    app.RemoveMessageTarget(&late);
    app.m_pBackdrop->m_nAnswer = 9;
    EXPECT_EQ(app.PassMessage(eMsgOpenDocument, &app, 0), 9);
    // The application saw all three calls, including the two where it answered 0.
    EXPECT_EQ(app.m_aMessages.size(), 3u);
}

class CNamedObject : public gCResourceObject {
public:
    // A resource with the given id and name, so pools can be searched both ways.
    CNamedObject(int32_t id, const char16_t* name) {
        SetResID(id);
        gCString text;
        EXPECT_EQ(text.CopyString(name), eNoError);
        SetResName(text);
    }
};

TEST_F(AppObject, SearchingAllPoolsLeavesOutTheFontPool) {
    ASSERT_EQ(app.GetResourcePool(eResPoolFonts)->Add(new CNamedObject(7, u"Body")), eNoError);
    ASSERT_EQ(app.GetResourcePool(eResPoolImages)->Add(new CNamedObject(8, u"Brush")), eNoError);
    gCString body, brush;
    ASSERT_EQ(body.CopyString(u"Body"), eNoError);
    ASSERT_EQ(brush.CopyString(u"Brush"), eNoError);

    // The general search skips the font pool: Body is found by neither name nor id unless that
    // pool is named directly.
    EXPECT_EQ(app.FindResourceByName(eResPoolSearch, body), nullptr);
    EXPECT_EQ(app.FindResourceByID(eResPoolSearch, 7), nullptr);
    EXPECT_NE(app.FindResourceByName(eResPoolFonts, body), nullptr);
    EXPECT_NE(app.FindResourceByName(eResPoolSearch, brush), nullptr);
    EXPECT_NE(app.FindResourceByID(eResPoolSearch, 8), nullptr);
    EXPECT_EQ(app.FindResourceByID(eResPoolGeneral, 8), nullptr);
    EXPECT_EQ(app.FindResourceByID(6, 8), nullptr);
    EXPECT_EQ(app.FindResourceByID(-2, 8), nullptr);
}

// These calls answer eNotImplemented and leave their out-values untouched, as the unchanged 17
// shows.
TEST_F(AppObject, SettingsAndPointerMovesAreNotAvailable) {
    gCString section, key, text;
    uint32_t number = 17;
    EXPECT_EQ(app.LocalMachineString(section, key, text), eNotImplemented);
    EXPECT_EQ(app.CurrentUserUint32(section, key, number), eNotImplemented);
    EXPECT_EQ(app.SetCurrentUserString(section, key, text), eNotImplemented);
    EXPECT_EQ(app.SetLocalMachineUint32(section, key, 3), eNotImplemented);
    EXPECT_EQ(number, 17u);
    EXPECT_EQ(app.SetCursorLoc(gCPoint(3, 4)), eNotImplemented);
}

} // namespace
