// Files of the application by name: the embedded files of its data file and
// the byte arrays of the per-user store.
#include <algorithm>

#include "Application/CEmbeddedFile.h"
#include "Application/CRunApp.h"
#include "Host/Host.h"
#include "Services/CBinaryFile.h"
#include "Services/CFile.h"
#include "Services/CServices.h"
#include "Services/Utf.h"

// Only the part after the last backslash is looked up, so "data\Level.txt" is searched as
// "Level.txt". Case is ignored and the first match in list order wins. The stored path is compared
// as it stands, and the result stays owned by embeddedFiles.
CEmbeddedFile* CRunApp::getEmbeddedFile(std::u16string_view name) {
    const size_t slash = name.rfind(u'\\');
    if (slash != std::u16string_view::npos) name = name.substr(slash + 1);
    for (const auto& file : embeddedFiles)
        if (CServices::compareStringsIgnoreCase(file->path, name)) return file.get();
    return nullptr;
}

CBinaryFile* CRunApp::openHFile(std::u16string_view name) {
    if (name.empty()) return nullptr;
    CEmbeddedFile* file = getEmbeddedFile(name);
    return file != nullptr ? file->openMem() : nullptr;
}

void CRunApp::closeHFile(std::u16string_view name) {
    if (name.empty()) return;
    if (CEmbeddedFile* file = getEmbeddedFile(name)) file->releaseFile();
}

host::Page* CRunApp::page() const {
    host::Host* h = nearestHost();
    return h != nullptr ? &h->page() : nullptr;
}

// The per-user store is asked first, under the application's name and the full name given, path
// included. An embedded file of the same name is therefore hidden by a stored one. Without a host,
// or with nothing stored, the embedded files are tried.
CBinaryFile* CRunApp::openFile(std::u16string_view name) {
    if (name.empty()) return nullptr;
    if (host::Page* store = page()) {
        if (auto bytes = store->readStored(utf::toUtf8(appName), utf::toUtf8(name))) {
            auto made = std::make_unique<CBinaryFile>(std::move(*bytes), false);
            CBinaryFile* opened = made.get();
            auto same = [name](const auto& entry) { return entry.first == name; };
            auto at = std::find_if(storedFiles.begin(), storedFiles.end(), same);
            // storedFiles keeps the array alive for the caller, one entry a name. Opening a name
            // again puts a new array in its entry, so the pointer from the earlier opening must
            // not be used after that.
            if (at != storedFiles.end())
                at->second = std::move(made);
            else
                storedFiles.emplace_back(std::u16string(name), std::move(made));
            return opened;
        }
    }
    return openHFile(name);
}

const std::u16string& CRunApp::rootLoaderUrl() const {
    const CRunApp* app = this;
    while (app->parentApp != nullptr)
        app = app->parentApp;
    return app->loaderUrl;
}
