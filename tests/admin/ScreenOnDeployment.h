#pragma once

#include "ServerDeployment.h"
#include "ServerLogon.h"
#include "ZrmbsrvProcess.h"

#include <memory>

// A screen's test `Fixture` (a DataModuleTest) on one of the deployments: over TCP the module
// logs on as the administrator to zrmbsrv, started on the fresh demo database.
template <typename Fixture>
class ScreenOnDeployment : public Fixture, public ::testing::WithParamInterface<ServerDeployment> {
protected:
    ServerTestDatabase::Engine engine() const override { return GetParam().engine; }
    void SetUp() override {
        if (GetParam().tcp)
            this->connect = [this] {
                ServerLogon::createAdministrator(this->db->location());
                server = std::make_unique<ZrmbsrvProcess>(this->db->location());
                std::unique_ptr<IAppServerConnection> road = server->connection();
                road->Open();
                ServerLogon::logOn(*road);
                return road;
            };
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        server.reset();
    }

    std::unique_ptr<ZrmbsrvProcess> server;
};
