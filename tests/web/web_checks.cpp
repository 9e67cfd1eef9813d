// Checks of the web backends that the game's play does not reach, run in the browser by the
// browser test (tests/web/checks.html, served with the test routes of tools/web/serve.py):
// the network rules (status, size caps with and without a declared length, time-outs, a body
// cut short, refused addresses and destinations, abandoned requests), downloads into the
// writable folder, the link opener's addresses, the key table, and pages read by the browser's
// HTML parser into the web view's text blocks (the same blocks gumbo gives on the desktop), and
// text drawn by the WebGL renderer in a label's own font file. Results go to
// window.salonChecks = {done, passed, failures}.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/render_queue.h"
#include "engine/services/html_text.h"
#include "engine/web/web_bridge.h"
#include "engine/web/web_input.h"
#include "engine/web/web_link_opener.h"
#include "engine/web/web_network.h"
#include "engine/web/web_renderer.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;

std::vector<std::string> gFailures;
int gPassed = 0;

void expect(bool ok, const std::string& what) {
    if (ok)
        ++gPassed;
    else
        gFailures.push_back(what);
}

// The JavaScript bodies are not C++: the formatter leaves them alone.
// clang-format off
EM_JS(int, opened_link_count, (), { return window.openedLinks.length; });
EM_JS(int, last_link_is, (const char* url), {
    var links = window.openedLinks;
    return links.length > 0 && links[links.length - 1].url === UTF8ToString(url);
});
EM_JS(int, links_in_new_tabs, (), {
    return window.openedLinks.every(function(l) { return l.target === '_blank' && /noopener/.test(l.features); });
});
EM_JS(void, report_checks, (int passed, const char* failures), {
    window.salonChecks = {done: true, passed: passed, failures: JSON.parse(UTF8ToString(failures))};
});
// clang-format on

// One request with its own client and limits, and what must come of it.
struct RequestCase {
    std::string name;
    std::string path;  // on this origin, or a whole address
    HttpLimits limits;
    TransferError want;
    long wantStatus = -1;  // -1: any
    std::unique_ptr<WebHttpClient> client;
    std::optional<HttpResponse> got;
};

struct DownloadCase {
    std::string name;
    std::string path;
    std::string destination;
    TransferError want;
    std::shared_ptr<WebDownloader> downloader;
    std::optional<DownloadError> got;
    bool succeeded = false;
};

std::vector<RequestCase> gRequests;
std::vector<DownloadCase> gDownloads;
std::unique_ptr<WebHttpClient> gAbandoned;
bool gAbandonedRan = false;
double gStarted = 0;

HttpLimits limits(std::chrono::milliseconds connect, std::chrono::milliseconds total,
                  std::size_t cap) {
    HttpLimits l;
    l.connectTimeout = connect;
    l.requestTimeout = total;
    l.maxBodyBytes = cap;
    return l;
}

void startRequests(const std::string& base) {
    const HttpLimits normal;
    gRequests.push_back(
        {"feed", base + "/promo/mobileGameAd.xml", normal, TransferError::None, 200});
    gRequests.push_back(
        {"missing file", base + "/promo/no-such-feed.xml", normal, TransferError::HttpStatus, 404});
    gRequests.push_back({"declared length over the cap", base + "/promo/mobileGameAd.xml",
                         limits(10s, 30s, 64), TransferError::TooLarge});
    gRequests.push_back({"streamed body over the cap", base + "/test/chunked",
                         limits(10s, 30s, 10000), TransferError::TooLarge});
    gRequests.push_back({"streamed body under the cap", base + "/test/chunked",
                         limits(10s, 30s, 200000), TransferError::None, 200});
    gRequests.push_back({"connect time-out", base + "/test/slow", limits(300ms, 30s, 1000),
                         TransferError::Timeout});
    gRequests.push_back(
        {"whole time-out", base + "/test/slow", limits(10s, 400ms, 1000), TransferError::Timeout});
    gRequests.push_back(
        {"body cut short", base + "/test/truncated", normal, TransferError::Truncated});
    gRequests.push_back(
        {"ftp address", "ftp://127.0.0.1/feed.xml", normal, TransferError::InvalidRequest});
    gRequests.push_back(
        {"address with a space", base + "/promo/a b.xml", normal, TransferError::InvalidRequest});
    for (RequestCase& c : gRequests) {
        c.client = std::make_unique<WebHttpClient>(c.limits);
        HttpRequest r;
        r.url = c.path;
        r.tag = c.name;
        RequestCase* self = &c;
        r.onResponse = [self](const HttpResponse& response) { self->got = response; };
        c.client->send(std::move(r));
        expect(!c.got, c.name + ": the handler ran inside send()");
    }
    // A request abandoned by shutdown never reports.
    gAbandoned = std::make_unique<WebHttpClient>();
    gAbandoned->send(
        {base + "/test/slow", "abandoned", [](const HttpResponse&) { gAbandonedRan = true; }});
    gAbandoned->shutdown();
    expect(gAbandoned->pendingCount() == 0, "shutdown left requests pending");
}

void startDownloads(const std::string& base) {
    ::mkdir("/data", 0755);
    {
        std::ofstream keep("/data/kept.png", std::ios::binary);
        keep << "old";
    }
    DownloadLimits l;
    l.allowedDirectory = "/data/";
    gDownloads.push_back(
        {"picture", base + "/promo/pics/tile0.png", "/data/tile0.png", TransferError::None});
    gDownloads.push_back({"missing picture keeps the old file", base + "/promo/pics/none.png",
                          "/data/kept.png", TransferError::HttpStatus});
    gDownloads.push_back({"destination outside the writable folder", base + "/promo/pics/tile0.png",
                          "/tmp/tile0.png", TransferError::InvalidRequest});
    gDownloads.push_back({"destination with ..", base + "/promo/pics/tile0.png",
                          "/data/../tile0.png", TransferError::InvalidRequest});
    for (DownloadCase& c : gDownloads) {
        c.downloader = std::make_shared<WebDownloader>(l);
        DownloadCase* self = &c;
        c.downloader->setSuccessHandler([self](const DownloadTask&) { self->succeeded = true; });
        c.downloader->setErrorHandler(
            [self](const DownloadTask&, const DownloadError& e) { self->got = e; });
        c.downloader->start({c.path, c.destination, c.name});
    }
}

// Each block as "kind level marker|text", the blocks joined by newlines.
std::string describe(const std::vector<TextBlock>& blocks) {
    std::string out;
    for (const TextBlock& b : blocks) {
        const char* kind = b.kind == TextBlock::Kind::Heading    ? "h"
                           : b.kind == TextBlock::Kind::ListItem ? "li"
                                                                 : "p";
        out += std::string(kind) + " " + std::to_string(b.level) + " " + b.marker + "|" +
               b.plainText() + "\n";
    }
    return out;
}

void checkPageText() {
    struct {
        const char* html;
        const char* blocks;
    } cases[] = {
        {"<!DOCTYPE "
         "html><html><head><title>Privacy</title><style>h1{color:red}</style></head><body>"
         "<h1>Privacy</h1><p>We keep\n   nothing.</p><h2>Lists</h2>"
         "<ul><li>one</li><li>two "
         "<b>bold</b></li></ul><ol><li>first</li><li>second</li></ol></body></html>",
         "h 1 |Privacy\np 0 |We keep nothing.\nh 2 |Lists\nli 1 •|one\nli 1 •|two bold\n"
         "li 1 1.|first\nli 1 2.|second\n"},
        {"<head><title>T</title><script>var a = '<p>no</p>';</script></head>"
         "<body><!-- hidden --><noscript>x</noscript><p>shown</p><button>Press</button>"
         "<template><p>later</p></template><img alt=\"a picture\"></body>",
         "p 0 |shown\np 0 |a picture\n"},
        {"<p>  a&amp;b \t\n c&nbsp;d &lt;e&gt; caf&eacute; </p><p>   </p><p>x<br>y</p>",
         "p 0 |a&b c d <e> café\np 0 |x y\n"},
        {"<ul><li><p>outer</p><ul><li>inner</li></ul></li><li>next</li></ul>",
         "li 1 •|outer\nli 2 •|inner\nli 1 •|next\n"},
        {"just words", "p 0 |just words\n"},
        {"<p>unclosed <b>bold<li>item", "p 0 |unclosed bold\nli 1 •|item\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string got = describe(htmlToTextBlocks(c.html));
        expect(got == c.blocks, std::string("page text of '") + c.html + "': got '" + got + "'");
    }
    std::vector<TextBlock> linked = htmlToTextBlocks(
        "<p>Read <a href=\"/terms.html\">our terms</a>, or <a>no target</a> here.</p>");
    std::vector<TextRun> runs{
        {"Read ", ""}, {"our terms", "/terms.html"}, {", or no target here.", ""}};
    expect(linked.size() == 1 && linked[0].runs == runs,
           "page text: links keep their address per run");
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<div>";
    expect(describe(htmlToTextBlocks(deep + "deep")) == "p 0 |deep\n", "page text: deep nesting");
}

void checkLinksAndKeys() {
    // window.open is replaced by the page with a recorder (checks.html). A store link opens the
    // store's web page (engine::browserAddress, the desktop's mapping too); one without a page
    // opens nothing.
    struct OpenableLinks : WebLinkOpener {
        using LinkOpener::open;
    } links;
    struct {
        const char* link;
        bool opens;
    } const opens[] = {
        {"javascript:alert(1)", false},     {"file:///etc/passwd", false},
        {"http://example.com/", false},     {"https://example.com/a b", false},
        {"https://example.com/page", true}, {"market://details?id=net.zorbeta.salon", true},
        {"market://search?q=salon", false},
    };
    for (const auto& o : opens) {
        int before = opened_link_count();
        bool opened = links.open(o.link);
        int after = opened_link_count();
        expect(opened == o.opens && (after - before == (o.opens ? 1 : 0)),
               std::string("opening ") + o.link);
    }
    expect(last_link_is("https://play.google.com/store/apps/details?id=net.zorbeta.salon") != 0,
           "a store link opens the store's web page");
    expect(links_in_new_tabs() != 0, "links open in a new tab without an opener");

    struct {
        const char* key;
        KeyCode code;
    } const keys[] = {{"Escape", KeyCode::Back},      {"Backspace", KeyCode::Backspace},
                      {"BrowserBack", KeyCode::Back}, {"Enter", KeyCode::Enter},
                      {" ", KeyCode::Space},          {"ArrowLeft", KeyCode::Left},
                      {"a", KeyCode::Other},          {"", KeyCode::Other}};
    for (const auto& k : keys)
        expect(webKeyFor(k.key) == k.code, std::string("key '") + k.key + "'");
}

// Text in a font file of its own (DejaVu Sans Mono, embedded at /fonts by the build), drawn by
// the renderer on the page's canvas: a row of i's is far wider in the monospaced font than in
// the default one, once the browser has loaded the file; until then the renderer draws the
// stand-in and makes the picture again when the font is ready. A font file that is missing
// draws in the default font.
struct TextCheck {
    static constexpr const char* kMono = "/fonts/DejaVuSansMono.ttf";
    std::unique_ptr<WebRenderer> renderer;
    int defaultWidth = 0;
    bool done = false;
} gText;

// The width of the red ink of `font`'s "iiiiiiii" drawn 40 units tall on the canvas.
int inkWidth(const std::string& font) {
    RenderQueue queue;
    TextStyle style;
    style.fontFile = font;
    style.fontSize = 40;
    style.color = {255, 0, 0, 255};
    queue.addText("iiiiiiii", style, Rect(40, 300, 880, 48), AffineTransform());
    queue.flush(*gText.renderer);
    FrameImage image;
    if (!gText.renderer->readFrame(960, 640, image)) return -1;
    int left = image.width, right = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            if (p[0] > 128 && p[1] < 64) left = std::min(left, x), right = std::max(right, x);
        }
    return right < left ? 0 : right - left + 1;
}

void startTextCheck() {
    std::string error;
    gText.renderer = WebRenderer::create("#canvas", error);
    expect(gText.renderer != nullptr, "text: no WebGL renderer on the checks page: " + error);
    if (!gText.renderer) {
        gText.done = true;
        return;
    }
    gText.renderer->setOutputSize(960, 640);
    gText.defaultWidth = inkWidth("");
    expect(gText.defaultWidth > 40,
           "text: the default font drew " + std::to_string(gText.defaultWidth) + " pixels wide");
    const int missing = inkWidth("/fonts/Missing.ttf");
    expect(std::abs(missing - gText.defaultWidth) <= 1,
           "text: a missing font file drew " + std::to_string(missing) + " pixels wide, not the " +
               std::to_string(gText.defaultWidth) + " of the default font");
    inkWidth(TextCheck::kMono);  // asks for the file: loading
}

void stepTextCheck() {
    if (gText.done || !salon_web_font_ready(TextCheck::kMono)) return;
    gText.done = true;
    const uint64_t before = gText.renderer->stats().textRasterizations;
    const int mono = inkWidth(TextCheck::kMono);
    expect(mono > gText.defaultWidth * 3 / 2,
           "text: the font file drew " + std::to_string(mono) +
               " pixels wide, no wider than the default font's " +
               std::to_string(gText.defaultWidth));
    // Made once more if the first picture was the stand-in, then kept.
    const uint64_t made = gText.renderer->stats().textRasterizations;
    expect(made - before <= 1, "text: the font file's picture was made " +
                                   std::to_string(made - before) + " more times");
    inkWidth(TextCheck::kMono);
    expect(gText.renderer->stats().textRasterizations == made,
           "text: the font file's picture was not kept");
    gText.renderer.reset();
}

bool allDone() {
    if (!gText.done) return false;
    for (const RequestCase& c : gRequests)
        if (!c.got) return false;
    for (const DownloadCase& c : gDownloads)
        if (!c.got && !c.succeeded) return false;
    return true;
}

void finish() {
    expect(gText.done, "text: the font file did not load in time");
    for (const RequestCase& c : gRequests) {
        if (!c.got) {
            expect(false, c.name + ": no answer");
            continue;
        }
        bool ok = c.got->error == c.want &&
                  (c.wantStatus < 0 || c.got->statusCode == c.wantStatus) &&
                  c.got->succeeded == (c.want == TransferError::None);
        expect(ok, c.name + ": got " + transferErrorName(c.got->error) + " status " +
                       std::to_string(c.got->statusCode) + " (" + c.got->errorMessage + "), want " +
                       transferErrorName(c.want));
    }
    const RequestCase& feed = gRequests.front();
    expect(feed.got && feed.got->textUpToFirstZero().find("<bigBanner>") != std::string::npos,
           "feed body");
    for (const DownloadCase& c : gDownloads) {
        TransferError got = c.succeeded ? TransferError::None
                            : c.got     ? c.got->error
                                        : TransferError::Other;
        expect(got == c.want, c.name + ": got " + transferErrorName(got) +
                                  (c.got ? " (" + c.got->message + ")" : ""));
    }
    struct stat st {};
    expect(::stat("/data/tile0.png", &st) == 0 && st.st_size > 100,
           "the downloaded picture is in place");
    std::ifstream kept("/data/kept.png", std::ios::binary);
    std::stringstream keptText;
    keptText << kept.rdbuf();
    expect(keptText.str() == "old", "a failed download leaves the destination untouched");
    expect(!gAbandonedRan, "an abandoned request reported");

    std::string failures = "[";
    for (std::size_t i = 0; i < gFailures.size(); ++i) {
        std::string escaped;
        for (char ch : gFailures[i]) {
            if (ch == '"' || ch == '\\')
                escaped += std::string("\\") + ch;
            else if (static_cast<unsigned char>(ch) < 0x20)
                escaped += ch == '\n' ? "\\n" : "?";  // JSON has no raw controls
            else
                escaped += ch;
        }
        failures += (i ? ",\"" : "\"") + escaped + "\"";
    }
    failures += "]";
    report_checks(gPassed, failures.c_str());
    emscripten_cancel_main_loop();
}

void frame() {
    for (RequestCase& c : gRequests) c.client->pump();
    for (DownloadCase& c : gDownloads) c.downloader->pump();
    stepTextCheck();
    bool late = emscripten_get_now() - gStarted > 15000;
    if (allDone() || late) finish();
}

}  // namespace

int main(int argc, char** argv) {
    // The page hands over its origin, where the server with the test routes answers.
    std::string base = argc > 1 ? argv[1] : "";
    gStarted = emscripten_get_now();
    startRequests(base);
    startDownloads(base);
    checkLinksAndKeys();
    checkPageText();
    startTextCheck();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
