/*
 * End-to-end tests that run provider scripts against the registered pooler object. That object
 * reaches a TdmZRMB module over an in-process connection to a fresh SQLite database. SetUp
 * installs scripted dialogs, then builds the database and the module, then registers the COM
 * objects. TearDown undoes this in reverse and also clears any terminate request, so a later test
 * does not inherit state.
 */
#include "ServerTestDatabase.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrRazavodaPooler.h"
#include "framework/server/zrTransport.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/COM_zrShell.h"
#include "framework/settings/zrShellWeb_Exceptions.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/os/ComObjectRegistry.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

// Scripts against the server's automation object over a fresh demo database.
class ComProviderEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        module = std::make_unique<TdmZRMB>(
            nullptr, std::make_unique<InProcessConnection>(db->location()), QString());
        RegisterComObjects();
    }
    void TearDown() override {
        ComObjectRegistry::Unregister(QString::fromLatin1(TzrRazavodaPooler::ProgID));
        module.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }
    // Each call makes a fresh provider, so nothing is carried over from one script to the next.
    QVariant run(const QString& script) {
        TzrCOMProvider provider(QString::fromLatin1(TzrRazavodaPooler::ProgID), script);
        // Scripts write :Relation, which stands for the relation name PARAM_JOV_LOCATION.
        provider.SetVariable("Relation", "PARAM_JOV_LOCATION");
        QVariant result;
        provider.Execute(result);
        return result;
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TdmZRMB> module;
};

TEST_F(ComProviderEndToEnd, ReadsARelationAsATransportPackageOverTheConnection) {
    const QVariant bytes = run("GetRelationData(:Relation, \"\");");
    // The transport package must come back as raw bytes before it can be turned into a dataset.
    ASSERT_EQ(bytes.metaType(), QMetaType::fromType<QByteArray>());
    const std::unique_ptr<TClientDataSet> locations =
        DataSetFromVariant(Variant(bytes.toByteArray()));
    QStringList names;
    for (locations->First(); !locations->Eof(); locations->Next())
        names << locations->FieldByName("LOC_DESC")->AsString();
    // The expected list also fixes the order in which the rows arrive.
    EXPECT_EQ(names, QStringList({"Dublin", "Cork", "Galway"}));

    // A valid relation name gives a positive ID.
    EXPECT_GT(run("GetRelationID(\"PARAM_JOV_DEPTHEAD\");").toInt(), 0);
    EXPECT_TRUE(run("ServerTime();").toDateTime().isValid());
    // An unknown relation tests the failure path.
    EXPECT_THROW(run("GetRelationData(\"NO_SUCH_RELATION\", \"\");"), EzrComMethod)
        << "the server's refusal comes back as the method's failure";
}

TEST_F(ComProviderEndToEnd, NothingIsMadeWithoutAConnection) {
    // With the module gone, the registered object has no connection to use. The call fails at
    // invocation, not as a method error.
    module.reset();
    EXPECT_THROW(run("ServerTime();"), EzrComInvocation);
}
