#include "JOV_AllImages_Unit.h"

TdmAllImages* dmAllImages = nullptr;

TdmAllImages::TdmAllImages(QObject* Owner) : QObject(Owner) {
    setObjectName(QStringLiteral("dmAllImages"));
    dmAllImages = this;
}

TdmAllImages::~TdmAllImages() {
    if (dmAllImages == this)
        dmAllImages = nullptr;
}

void TdmAllImages::Save_Style_Sheets() {
    // No style has been changed yet: the styles themselves come with the grids.
}
