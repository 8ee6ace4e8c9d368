#pragma once

#include <QObject>

// The common-query module: the saves of users, profiles and approvers that several screens share.
// Start-up creates it before the log-in; its queries come with the screens that use them.
class TDM_COM : public QObject {
    Q_OBJECT
public:
    explicit TDM_COM(QObject* Owner);
    ~TDM_COM() override;
};

// The module while it exists.
extern TDM_COM* DM_COM;
