// The application's extension list: which extension each extension object
// kind (JTV_BASE + handle) is, named by its file name.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CFile;
class CRunApp;

// One record of the extension list.
class CExtLoad {
public:
    // Reads one record at the file's position and continues after it.
    void loadInfo(CFile& file);

    int handle = 0;
    // The file name without its extension, '-' turned into '_'.
    std::u16string name;
    std::u16string subType;
};

class CExtLoader {
public:
    static constexpr int JTV_BASE = 32;

    explicit CExtLoader(CRunApp* app) : app(app) {}

    // Reads the extension-list chunk body at the file's position.
    void loadList(CFile& file);

    CRunApp* app;
    // Indexed by handle; a later record of a handle replaces the earlier.
    // Every record is kept: which names map to a run-time class is decided
    // when extension objects are made.
    std::vector<std::unique_ptr<CExtLoad>> extensions;
    // Indexed by handle: conditions declared by the extension.
    std::vector<int> numOfConditions;
};
