// The page's entry point: the loading screen over the real download of the
// data file, then the application, on the browser host. Page parameters:
// data=URL (another data file), ticks=N (stop after N ticks once ready, as
// qdm-player's --ticks), clock=virtual (the headless host's clock, one tick
// per animation frame), burst=K (with it, K ticks per animation frame).
#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "CPreloader.h"
#include "GameSounds.h"
#include "Host/Bitmap.h"
#include "Host/BrowserHost.h"
#include "RuntimeMain.h"

extern "C" {
// The page parameter's value into buf (cut to size); its full length, or -1 when absent.
int qdm_js_page_param(const char* name, char* buf, int size);
// The splash image the page decoded before the start, as 0xAARRGGBB words.
int qdm_js_splash_size(int* width, int* height);
void qdm_js_splash_pixels(uint32_t* out);
void qdm_js_download(const char* url);
void qdm_js_status(const char* state, const char* utf8);
}

namespace {

// Everything lives as long as the page: main returns while the page plays.
struct Page {
    std::unique_ptr<host::BrowserHost> host;
    std::unique_ptr<framework::AppFramework> framework;
    std::unique_ptr<RuntimeMain> main;
    std::vector<uint8_t> data;
    // The download failed: the stop that follows is no normal end.
    bool failed = false;
};
Page* page = nullptr;

std::string pageParam(const char* name, bool* present = nullptr) {
    std::vector<char> buf(1024);
    const int n = qdm_js_page_param(name, buf.data(), static_cast<int>(buf.size()));
    if (present) *present = n >= 0;
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<size_t>(std::min<int>(n, static_cast<int>(buf.size()) - 1)));
}

std::unique_ptr<host::Bitmap> splash() {
    int w = 0, h = 0;
    if (!qdm_js_splash_size(&w, &h) || w <= 0 || h <= 0) return nullptr;
    auto bitmap = std::make_unique<host::Bitmap>(w, h);
    qdm_js_splash_pixels(bitmap->mutablePixels().data());
    return bitmap;
}

void ended() {
    if (!page || page->failed) return;
    if (std::exception_ptr error = page->framework->error()) {
        std::string what = "cannot play";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = std::string("cannot load data file: ") + e.what();
        } catch (...) {
        }
        page->host->debug("qdm: " + what);
        qdm_js_status("error", what.c_str());
        return;
    }
    qdm_js_status("ended", "");
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qdm_browser_download_progress(double loaded, double total) {
    if (page) page->framework->reportDownload(loaded, total);
}

// The page hands over the whole file, in a buffer it made with malloc.
EMSCRIPTEN_KEEPALIVE void qdm_browser_download_done(uint8_t* bytes, int length) {
    if (!page) return;
    page->data.assign(bytes, bytes + std::max(length, 0));
    std::free(bytes);
    page->main->qdm = page->data;
    page->main->qdmByteArray = ByteArray{page->data};
    page->framework->reportDownload(page->data.size(), page->data.size());
    page->framework->finishDownload();
    qdm_js_status("playing", "");
}

EMSCRIPTEN_KEEPALIVE void qdm_browser_download_failed(const char* why) {
    if (!page) return;
    const std::string what = std::string("cannot load data file: ") + why;
    page->failed = true;
    page->host->debug("qdm: " + what);
    page->host->quit();
    qdm_js_status("error", what.c_str());
}

}

int main() {
    page = new Page;
    page->host = std::make_unique<host::BrowserHost>();
    page->host->setVirtualClock(pageParam("clock") == "virtual");
    int ticks = 0;
    const std::string ticksText = pageParam("ticks");
    std::from_chars(ticksText.data(), ticksText.data() + ticksText.size(), ticks);
    int burst = 1;
    const std::string burstText = pageParam("burst");
    std::from_chars(burstText.data(), burstText.data() + burstText.size(), burst);
    page->host->setTicksPerFrame(std::min(burst, 1000));

    page->framework = std::make_unique<framework::AppFramework>(*page->host);
    page->main = std::make_unique<RuntimeMain>(std::span<const uint8_t>{}, game_assets::sounds());
    page->framework->setTickLimit(std::max(ticks, 0));
    page->framework->expectDownload();
    page->host->setQuitHandler(ended);
    page->framework->start(*page->main, std::make_unique<CPreloader>(splash()), 0);
    page->framework->run();

    bool present = false;
    std::string url = pageParam("data", &present);
    if (!present || url.empty()) url = "default.qdm";
    qdm_js_download(url.c_str());
    return 0;
}
