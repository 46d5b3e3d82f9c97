// One file embedded in the data file: its name and where its bytes lie.
// The bytes are copied out only when the file is first opened.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Services/CBinaryFile.h"

class CFile;
class CRunApp;

class CEmbeddedFile {
public:
    explicit CEmbeddedFile(CRunApp* app) : app(app) {}

    // Reads one record of the embedded-file chunk at the file's position
    // and skips the file's bytes.
    void preLoad(CFile& file);
    // The file's bytes as a byte buffer in the application's string mode:
    // a copy made on the first call, afterwards the same buffer rewound.
    CBinaryFile* openMem();
    // Drops the copy; the next openMem copies again.
    void releaseFile() { data.reset(); }

    CRunApp* app;
    // The file name without its directories.
    std::u16string path;
    size_t length = 0;
    size_t offset = 0;
    std::unique_ptr<CBinaryFile> data;
};
