/*
 * Saves the next frame as a PNG by hooking the director twice, after the draw and at the frame's
 * end. Both hooks share one CaptureRequest, and whichever runs first does the whole job in
 * complete(): it removes both hooks, reads and writes the picture, offers it to the keeper, logs
 * and calls back. Failed checks lead to the same last steps, so the callback hears of them too.
 */
#include "engine/services/screen_capture.h"

#include <memory>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/png_writer.h"
#include "engine/services/services.h"

namespace engine {
namespace {

CaptureKeeper& keeper() {
    static CaptureKeeper installed;
    return installed;
}

struct CaptureRequest {
    CaptureCallback done;
    std::string fileName;
    std::string path;
    int afterDrawHook = 0;
    int endHook = 0;
    bool finished = false;
};

// An empty result means the name can be used. The cast to unsigned keeps UTF-8 bytes above 0x7F
// from comparing as negative where char is signed, which would make them pass for control
// characters.
std::string problemWithName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return "the file name is empty or a directory";
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '/' || c < 0x20 || c == 0x7F)
            return "the file name holds '/' or a control character";
    }
    return {};
}

void complete(const std::shared_ptr<CaptureRequest>& request) {
    if (request->finished) return;
    // Set before any outside code runs, so a second call for this request does nothing, even from
    // the other hook.
    request->finished = true;
    Director& director = Director::instance();
    director.removeFrameHook(request->afterDrawHook);
    director.removeFrameHook(request->endHook);

    bool ok = false;
    std::string error = problemWithName(request->fileName);
    if (error.empty() && Services::writableDirectory().empty())
        error = "there is no writable directory";
    if (error.empty()) {
        FrameImage image;
        const FrameReader& reader = Services::frameReader();
        // The reader is tested before it is called, because calling an empty std::function throws.
        if (!reader || !reader(image) || !image.isValid()) {
            error = "no picture of the frame could be read";
        } else {
            ok = writePngFile(request->path, image, error);
            if (ok && keeper()) keeper()(image, request->path);
        }
    }
    if (ok) {
        logInfo("capture: saved '%s'", request->path.c_str());
    } else {
        logError("capture: '%s' not saved: %s", request->path.c_str(), error.c_str());
    }
    // Moved out of the request, so whatever the callback captured is released when this function
    // returns.
    CaptureCallback done = std::move(request->done);
    if (done) done(ok, request->path);
}

}  // namespace

CaptureKeeper setCaptureKeeper(CaptureKeeper k) {
    CaptureKeeper previous = std::move(keeper());
    keeper() = std::move(k);
    return previous;
}

void captureScreen(CaptureCallback done, const std::string& fileName) {
    auto request = std::make_shared<CaptureRequest>();
    request->done = std::move(done);
    request->fileName = fileName;
    // Built even for a bad name, since the callback reports it; complete() checks the name before
    // writing.
    request->path = Services::writableDirectory() + fileName;
    Director& director = Director::instance();
    // With a renderer the after-draw step comes first; without one only the end step runs.
    request->afterDrawHook =
        director.addFrameHook(FramePhase::AfterDraw, [request] { complete(request); });
    request->endHook = director.addFrameHook(FramePhase::End, [request] { complete(request); });
}

}  // namespace engine
