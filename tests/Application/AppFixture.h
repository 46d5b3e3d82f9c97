// Loads a data file written by the writer into a CRunApp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The application and everything it owns, which the tests read.
#include "Application/CEmbeddedFile.h"
#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Application/CSoundPlayer.h"
#include "Application/CSysEvent.h"
#include "Banks/CFontBank.h"
#include "Banks/CImageBank.h"
#include "Banks/CSoundBank.h"
#include "Extensions/CExtLoader.h"
#include "Extensions/CExtStorage.h"
#include "OI/COIList.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CSaveGlobal.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "writer/AppWriter.h"

namespace apptest {

// The bytes and the byte array over them live apart from the handle, so the
// application that reads them in place stays valid when the handle moves.
struct Asset {
    std::vector<uint8_t> bytes;
    ByteArray data;
};

struct LoadedApp {
    std::unique_ptr<Asset> asset;
    std::unique_ptr<CRunApp> app;

    CRunApp* operator->() const { return app.get(); }
    const std::vector<uint8_t>& bytes() const { return asset->bytes; }
    ByteArray* data() const { return &asset->data; }
};

// Builds the application over bytes without loading it.
inline LoadedApp makeApp(std::vector<uint8_t> bytes, host::Host* host = nullptr) {
    LoadedApp loaded;
    loaded.asset = std::make_unique<Asset>();
    loaded.asset->bytes = std::move(bytes);
    loaded.asset->data.bytes = loaded.asset->bytes;
    loaded.app = std::make_unique<CRunApp>(&loaded.asset->data, host,
                                           std::vector<std::pair<std::u16string, std::u16string>>{}, u"");
    return loaded;
}

inline LoadedApp loadBytes(std::vector<uint8_t> bytes, host::Host* host = nullptr) {
    LoadedApp loaded = makeApp(std::move(bytes), host);
    loaded.app->load();
    return loaded;
}

inline LoadedApp loadApp(const writer::AppDesc& desc, host::Host* host = nullptr) {
    return loadBytes(writer::writeApplication(desc), host);
}

// A file head and the given chunks, ended by an end marker.
template <typename Build> std::vector<uint8_t> handMade(Build build, bool unicode = false) {
    writer::AppDesc head;
    head.unicode = unicode;
    writer::ByteWriter out(unicode);
    writer::writeFileHead(out, head);
    build(out);
    return out.take();
}

} // namespace apptest
