/*
 * Checks the Services access point: what it answers with nothing installed, how HeadlessServices
 * plugs recorders into it, and when queued work is delivered. Requests and downloads are started
 * first and report their results when Services::pump runs, so the tests look at results after a
 * pump. Settings are written by frameEnded or enteredBackground. HeadlessServices installs itself
 * for its own lifetime and then puts the previous services back, which is why several tests use
 * inner scopes. A last test covers the desktop device by itself.
 */
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_services.h"
#include "engine/services/desktop_device.h"
#include "engine/services/link_gate.h"
#include "engine/services/settings_file.h"
#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// Each test starts from nothing installed and leaves nothing installed.
class ServicesTest : public ::testing::Test {
  protected:
    // The installed services are global to the process, so they are cleared on both sides of each
    // test to keep one test's setup out of the next.
    void SetUp() override { Services::uninstall(); }
    void TearDown() override { Services::uninstall(); }
    test::TempDir dir;
};

TEST_F(ServicesTest, WithNothingInstalledEveryServiceAnswersHarmlessly) {
    Services::settings().setInt("levelCount", 2);
    // Even with nothing installed a stored value can be read back; the default 0 would show that
    // it was dropped.
    EXPECT_EQ(Services::settings().getInt("levelCount", 0), 2);
    EXPECT_EQ(Services::audio().playEffect("a.mp3", false, 1.f, 0.f, 1.f), kNoEffect);
    EXPECT_FALSE(Services::audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(Services::host().callVoidInt("loadAd", 1));
    openLinkOutOfGame("market://details?id=x");  // no opener: logged, nothing opens
    EXPECT_FALSE(Services::device().hasAccelerometer());
    EXPECT_EQ(Services::writableDirectory(), "");

    HttpResponse response;
    // Set to true beforehand, so the false expected below proves that the handler really ran.
    response.succeeded = true;
    Services::http().send(
        {"http://promo.test/a", "t", [&](const HttpResponse& r) { response = r; }});
    DownloadError failure;
    auto downloader = Services::createDownloader();
    downloader->setErrorHandler([&](const DownloadTask&, const DownloadError& e) { failure = e; });
    downloader->start({"http://promo.test/a.jpg", "/tmp/a.jpg", ""});
    // Both failures arrive here rather than inside send or start. The downloader has to stay alive
    // until then, as do the locals its handler writes to.
    Services::pump();
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.error, TransferError::ConnectFailed);
    EXPECT_EQ(failure.error, TransferError::ConnectFailed);
}

TEST_F(ServicesTest, HeadlessSetupPointsTheSettingsAtAFreshDirectory) {
    {
        HeadlessServices services(dir.path());
        // The writable directory ends in a slash, so callers can append a file name directly.
        EXPECT_EQ(Services::writableDirectory(), dir.path() + "/");
        EXPECT_EQ(&Services::settings(), &services.settings());
        Services::settings().setBool("soundState", false);
        // The end of a frame is enough to write the changed setting to disk, with no explicit
        // flush.
        Services::frameEnded();
        EXPECT_TRUE(test::fileExists(dir.file(FileSettingsStorage::kFileName)));
    }
    HeadlessServices again(dir.path());
    // The default is true, so reading false proves that the second setup loaded the file the first
    // one left.
    EXPECT_FALSE(Services::settings().getBool("soundState", true));
}

TEST_F(ServicesTest, HeadlessSetupRoutesEveryServiceToItsRecorder) {
    HeadlessServices services;
    // The answer is registered under a method name and a JNI signature for "no arguments, returns
    // a String"; callString then finds it by the name alone.
    services.host().answer("getUniqueID", "()Ljava/lang/String;", std::string("id-1"));
    Services::audio().playBackgroundMusic("bg.mp3", true);
    EXPECT_EQ(Services::host().callString("getUniqueID"), std::optional<std::string>("id-1"));
    openLinkOutOfGame("market://details?id=x");
    Services::device().setAccelerometerEnabled(true);
    EXPECT_EQ(services.audio().musicPath(), "bg.mp3");
    EXPECT_EQ(services.links().opened().size(), 1u);
    EXPECT_EQ(services.device().switches(), std::vector<bool>{true});
    // Registering an answer is not recorded as a call, so the count is one.
    EXPECT_EQ(services.host().calls().size(), 1u);
}

TEST_F(ServicesTest, PumpDeliversHttpAndEveryLiveDownloader) {
    HeadlessServices services(dir.path());
    services.answers().respond("http://promo.test/feed", 200, "<a>1</a>");
    services.answers().respond("http://promo.test/p.jpg", 200, "jpeg");
    int delivered = 0;
    // Adds 1 for a successful response and 0 for a failed one, so a failure cannot be mistaken for
    // a delivery.
    Services::http().send(
        {"http://promo.test/feed", "t", [&](const HttpResponse& r) { delivered += r.succeeded; }});
    auto first = Services::createDownloader();
    auto second = Services::createDownloader();
    first->setSuccessHandler([&](const DownloadTask&) { ++delivered; });
    second->setSuccessHandler([&](const DownloadTask&) { ++delivered; });
    first->start({"http://promo.test/p.jpg", Services::writableDirectory() + "a.jpg", ""});
    second->start({"http://promo.test/p.jpg", Services::writableDirectory() + "b.jpg", ""});
    EXPECT_EQ(services.downloaders().size(), 2u);
    // Destroying the downloader drops its started download, so neither its handler runs nor its
    // file appears.
    second.reset();  // its owner let go: nothing more is pumped for it
    Services::pump();
    // One for the feed and one for the first downloader.
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(test::readFile(dir.file("a.jpg")), "jpeg");
    EXPECT_FALSE(test::fileExists(dir.file("b.jpg")));
}

TEST_F(ServicesTest, DownloadsOutsideTheWritableDirectoryAreRefused) {
    // The writable directory is a subfolder, which puts the target below, in its parent, outside
    // the permitted area.
    HeadlessServices services(dir.path() + "/data");
    // A good answer is ready for this address, so the error can come only from the refused path,
    // not from the transfer.
    services.answers().respond("http://promo.test/p.jpg", 200, "jpeg");
    auto d = Services::createDownloader();
    DownloadError seen;
    d->setErrorHandler([&](const DownloadTask&, const DownloadError& e) { seen = e; });
    d->start({"http://promo.test/p.jpg", dir.file("elsewhere.jpg"), ""});
    Services::pump();
    EXPECT_EQ(seen.error, TransferError::InvalidRequest);
    EXPECT_FALSE(test::fileExists(dir.file("elsewhere.jpg")));
}

TEST_F(ServicesTest, HoldingKeepsRequestsInFlightAcrossPumps) {
    HeadlessServices services(dir.path());
    services.setHolding(true);
    services.answers().respond("http://promo.test/a.jpg", 200, "x");
    auto d = Services::createDownloader();
    int done = 0;
    d->setSuccessHandler([&](const DownloadTask&) { ++done; });
    d->start({"http://promo.test/a.jpg", dir.file("a.jpg"), ""});
    Services::pump();
    EXPECT_EQ(done, 0);
    // A held download still counts as pending after a pump and has put nothing at its target path.
    EXPECT_EQ(d->pendingCount(), 1u);
    EXPECT_FALSE(test::fileExists(dir.file("a.jpg")));
    services.releaseAll();
    // Releasing alone is not relied on for delivery: the result is expected after the next pump.
    Services::pump();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(test::readFile(dir.file("a.jpg")), "x");
}

TEST_F(ServicesTest, ShutdownStopsDownloadersTheGameStillHolds) {
    HeadlessServices services;
    auto kept = Services::createDownloader();
    Services::shutdown();
    // Capture begins after the shutdown, so the one warning counted comes from the late start,
    // which also leaves nothing pending.
    test::LogCapture log;
    kept->start({"http://promo.test/a.jpg", "/tmp/a.jpg", ""});
    EXPECT_EQ(kept->pendingCount(), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning, "shut down"), 1);
}

TEST_F(ServicesTest, BackgroundSavesTheSettings) {
    HeadlessServices services(dir.path());
    Services::settings().setInt("levelCount", 4);
    // No frame ends in this test, so the single save comes from going to the background.
    Services::enteredBackground();
    EXPECT_FALSE(Services::settings().isDirty());
    EXPECT_EQ(Services::settings().saveCount(), 1u);
}

TEST_F(ServicesTest, NestedHeadlessSetupPutsThePreviousServicesBack) {
    HeadlessServices outer;
    Services::settings().setString("who", "outer");
    {
        HeadlessServices inner;
        // The inner setup has settings of its own, so the outer value is hidden and the default
        // comes back.
        EXPECT_EQ(Services::settings().getString("who", "none"), "none");
    }
    EXPECT_EQ(Services::settings().getString("who", "none"), "outer");
    // Comparing addresses shows that the very same outer objects are back, not fresh ones that
    // behave alike.
    EXPECT_EQ(&Services::audio(), &outer.audio());
}

TEST(DesktopDevice, HasNoAccelerometerButKeepsTheSwitch) {
    DesktopDevice device;
    test::LogCapture log;
    device.setAccelerometerEnabled(true);
    // Enabling twice must log the missing sensor once, while the switch still reads as on.
    device.setAccelerometerEnabled(true);
    EXPECT_TRUE(device.isAccelerometerEnabled());
    EXPECT_FALSE(device.hasAccelerometer());
    EXPECT_EQ(log.count(LogLevel::Info, "no accelerometer"), 1);
    device.setAccelerometerEnabled(false);
    EXPECT_FALSE(device.isAccelerometerEnabled());
}

}  // namespace
}  // namespace engine
