#include "Application/CEmbeddedFile.h"

#include "Application/CRunApp.h"
#include "Services/ByteArray.h"
#include "Services/CBinaryFile.h"
#include "Services/CFile.h"

void CEmbeddedFile::preLoad(CFile& file) {
    const size_t nameLength = static_cast<size_t>(file.readAShort());
    std::u16string name = file.readAStringSize(nameLength);
    const size_t slash = name.rfind(u'\\');
    path = slash == std::u16string::npos ? std::move(name) : name.substr(slash + 1);

    const size_t at = file.getFilePointer();
    const int32_t dataLength = file.readAInt();
    // Opening the file later copies this many bytes: they must be there.
    if (dataLength < 0 || static_cast<size_t>(dataLength) > file.remaining())
        throw DataError("bad embedded file length " + std::to_string(dataLength), at);
    length = static_cast<size_t>(dataLength);
    offset = file.getFilePointer();
    file.skipBytes(length);
}

CBinaryFile* CEmbeddedFile::openMem() {
    if (data) {
        data->seek(0);
        return data.get();
    }
    // A reader of its own: the application's may be anywhere in its load.
    ByteArray view{app->qdm->bytes};
    CFile file(&view);
    file.seek(offset);
    data = std::make_unique<CBinaryFile>(file.readBuffer(length), app->bUnicode);
    return data.get();
}
