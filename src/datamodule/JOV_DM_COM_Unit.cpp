#include "JOV_DM_COM_Unit.h"

TDM_COM* DM_COM = nullptr;

TDM_COM::TDM_COM(QObject* Owner) : QObject(Owner) {
    setObjectName(QStringLiteral("DM_COM"));
    DM_COM = this;
}

TDM_COM::~TDM_COM() {
    if (DM_COM == this)
        DM_COM = nullptr;
}
