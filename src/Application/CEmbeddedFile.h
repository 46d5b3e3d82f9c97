// One file embedded in the data file: its name and where its bytes lie.
// The bytes are copied out only when the file is first opened.
#pragma once

#include <cstddef>
#include <string>

class CFile;
class CRunApp;

class CEmbeddedFile {
public:
    explicit CEmbeddedFile(CRunApp* app) : app(app) {}

    // Reads one record of the embedded-file chunk at the file's position
    // and skips the file's bytes.
    void preLoad(CFile& file);

    CRunApp* app;
    // The file name without its directories.
    std::u16string path;
    size_t length = 0;
    size_t offset = 0;
};
