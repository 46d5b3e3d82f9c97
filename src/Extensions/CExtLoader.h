// The application's extension list: which extension each extension object
// kind (JTV_BASE + handle) is, named by its file name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Extensions/CRunExtension.h"

class CFile;
class CRunApp;

// One record of the extension list.
class CExtLoad {
public:
    // Reads one record at the file's position and continues after it.
    void loadInfo(CFile& file);
    // A new instance of the class of that name (any case), or null.
    std::unique_ptr<CRunExtension> loadRunObject() const;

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
    // For an object kind: a new instance of its extension, or null for a
    // kind below JTV_BASE, beyond the table or without a class.
    std::unique_ptr<CRunExtension> loadRunObject(int type) const;
    int getNumberOfConditions(int type) const;

    CRunApp* app;
    // Indexed by handle; a later record of a handle replaces the earlier.
    // Only records whose name has a class are kept.
    std::vector<std::unique_ptr<CExtLoad>> extensions;
    // Indexed by handle: conditions declared by the extension.
    std::vector<int> numOfConditions;
};
