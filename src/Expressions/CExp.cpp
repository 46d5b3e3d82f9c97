#include "Expressions/CExp.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

std::unique_ptr<CExp> CExp::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, END_TOKEN_SIZE, "expression token");
    auto token = std::make_unique<CExp>();
    token->code = file.readAInt();
    if (token->code == 0) {
        token->size = END_TOKEN_SIZE;
        return token;
    }
    records::need(file, end, 2, "expression token size");
    token->size = file.readAShort();
    const size_t tokenEnd = records::recordEnd(start, token->size, TOKEN_HEAD, end, "expression token");
    token->data = file.readBuffer(tokenEnd - file.getFilePointer());
    return token;
}
