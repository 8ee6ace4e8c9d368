#pragma once

#include "InMemoryAppServer.h"
#include "platform/data/TClientDataSet.h"

// A server's thousand employees "S1" to "S1000" in four departments (the number modulo 4), open
// in a dataset that fetches them a hundred at a time.
struct ThousandEmployees {
    InMemoryAppServer server;
    TClientDataSet ds;

    ThousandEmployees() {
        InMemoryTable& t = server.addTable(
            "JOV_EMPLOYEE",
            {{"EMP_HID", ftInteger}, {"SURNAME", ftString, 30}, {"DEPT", ftInteger}});
        for (int i = 1; i <= 1000; ++i)
            t.appendRow({i, QStringLiteral("S%1").arg(i), i % 4});
        InMemoryAppServer::Provider p;
        p.table = "JOV_EMPLOYEE";
        p.keyFields = "EMP_HID";
        server.addProvider("dsp", p);
        ds.setRemoteServer(&server);
        ds.setProviderName("dsp");
        ds.setPacketRecords(100);
        ds.Open();
    }
};
