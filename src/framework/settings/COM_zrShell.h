#pragma once

#include "framework/settings/zrShellWeb_IObjects.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// Runs a script of method calls against an automation object named by its ProgID and hands back
// the last call's result. The objects are those compiled into the program (ComObjectRegistry);
// an object a call returns is reached with "->" in the next statement and lives as long as the
// provider's object. Statements end with ";"; one leading CR LF is dropped and "//" starts a
// comment; arguments split at every ",", ":name" reads a variable, a double-quoted argument
// loses its first and last character, and the rest become integers, numbers (C locale) or text.
class TzrCOMProvider {
public:
    TzrCOMProvider(const QString& ProgID, const QString& Script);
    ~TzrCOMProvider();

    void SetVariable(const QString& Name, const QString& Value);
    void Execute(QVariant& Result);

    const QString ProgID;
    const QString Script;
    std::unique_ptr<IzrHash> Variables;

private:
    void CreateComObject();
    QVariant ArgumentValue(const QString& Text) const;
    void InvokeMethod(QObject* Object, const QString& MethodName, QVariant& Result,
                      const QVariantList& Args) const;

    std::unique_ptr<QObject> m_object;
};
