#pragma once

#include "ServerTestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Where a test meets the application server: in process or over TCP to zrmbsrv on SQLite, and in
// process on PostgreSQL when JOV_TEST_PG names one.
struct ServerDeployment {
    ServerTestDatabase::Engine engine;
    bool tcp;
};

inline void PrintTo(const ServerDeployment& s, std::ostream* os) {
    *os << engineName(s.engine) << (s.tcp ? " over TCP" : " in process");
}

inline std::string serverDeploymentName(const ::testing::TestParamInfo<ServerDeployment>& info) {
    return std::string(engineName(info.param.engine)) + (info.param.tcp ? "Tcp" : "InProcess");
}

inline auto serverDeployments() {
    using Engine = ServerTestDatabase::Engine;
    return ::testing::Values(ServerDeployment{Engine::SQLite, false},
                             ServerDeployment{Engine::SQLite, true},
                             ServerDeployment{Engine::PostgreSQL, false});
}
