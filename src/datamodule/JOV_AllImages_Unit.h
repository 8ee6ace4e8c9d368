#pragma once

#include <QObject>

// The images and grid styles every screen shares. Start-up creates it after the log-in and has it
// save the style sheets before it is freed.
class TdmAllImages : public QObject {
    Q_OBJECT
public:
    explicit TdmAllImages(QObject* Owner);
    ~TdmAllImages() override;

    void Save_Style_Sheets();
};

// The module while it exists.
extern TdmAllImages* dmAllImages;
