#include "Extensions/CExtension.h"

#include <utility>

CExtension::CExtension(std::unique_ptr<CRunExtension> ext) : ext(std::move(ext)) {}

void CExtension::click() {
    if (ext) ext->click();
}

void CExtension::doubleClick() {
    if (ext) ext->doubleClick();
}

void CExtension::setFocus(bool focus) {
    if (ext) ext->setFocus(focus);
}
